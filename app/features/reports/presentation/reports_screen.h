#pragma once

#include "core/widgets/page_frame.h"
#include "features/register/application/z_report_service.h"
#include "features/reports/presentation/reports_screen_view_model.h"

#include <qcoro/qcorotask.h>
#include <QStringList>

class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTabBar;

namespace quillo {

class ListStateView;
class ChipRow;
class DrawerAuditView;
class EndOfDayView;
class ProductPerformanceView;
class ProfitAndLossView;
class VoidsAndDiscountsView;

// The manager's window on the business: five reports of one range in tabs, exported as PDF or
// CSV, the end-of-day report printed after a preview, and any shift's X or Z report opened from
// the drawer audit.
class ReportsScreen : public PageFrame {
    Q_OBJECT
public:
    struct Services {
        ReportsRepository& reports;
        TillAuditReport& audit;
        const ZReportService& zReports;
        ReportsScreenViewModel::ConfigLoader configLoader = {};
        FileDialogs& fileDialogs;
        std::shared_ptr<UrlOpener> urlOpener;
    };

    explicit ReportsScreen(Services services, QWidget* parent = nullptr);

    ReportsScreenViewModel* viewModel() const { return viewModel_; }
    QMenu* exportMenu() const { return exportMenu_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render();
    void chipSelected(const QString& key);
    QCoro::Task<> pickCustomRange();
    QCoro::Task<> exportReport(ReportsScreenViewModel::ExportChoice choice);
    QCoro::Task<> printZReport();
    void openZReport(const QString& shiftId);

    ReportsScreenViewModel* viewModel_;
    ReportsScreenViewModel::ConfigLoader configLoader_;
    ZReportService zReports_;
    bool started_ = false;
    QStringList chipLabels_;
    int shownLoad_ = 0;
    QPushButton* print_;
    QPushButton* export_;
    QMenu* exportMenu_;
    ChipRow* chips_;
    QPushButton* refresh_;
    QTabBar* tabs_;
    ListStateView* states_;
    QStackedWidget* pages_;
    EndOfDayView* endOfDay_;
    ProfitAndLossView* profitAndLoss_;
    DrawerAuditView* drawerAudit_;
    ProductPerformanceView* products_;
    VoidsAndDiscountsView* voids_;
};

}  // namespace quillo
