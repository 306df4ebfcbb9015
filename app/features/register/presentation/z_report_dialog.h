#pragma once

#include "features/register/application/z_report_service.h"
#include "features/register/presentation/z_report_dialog_view_model.h"

#include <QFrame>
#include <QFuture>

class QLabel;
class QPushButton;

namespace quillo {

class NoticeBox;
class PaperPreview;
class ProgressSpinner;

// Shows one shift's X or Z report as a fixed-width preview and prints it on the receipt
// printer of the screen it was opened from.
class ZReportDialog : public QFrame {
    Q_OBJECT
public:
    using ConfigLoader = ZReportDialogViewModel::ConfigLoader;

    // Shown through the dialog host above `context` (a click outside closes it); the future
    // completes when the dialog has closed. With printOnOpen the report prints once loaded.
    static QFuture<void> show(QWidget* context, ConfigLoader configLoader, ZReportService service,
                              QString shiftId, bool printOnOpen = false);

    ZReportDialog(ZReportService service, QString shiftId, ConfigLoader configLoader,
                  bool printOnOpen, std::function<void()> close, QWidget* parent = nullptr);

    ZReportDialogViewModel* viewModel() const { return viewModel_; }
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render();

    ZReportDialogViewModel* viewModel_;
    bool started_ = false;
    NoticeBox* error_;
    ProgressSpinner* loading_;
    PaperPreview* preview_;
    NoticeBox* status_;
    QPushButton* print_;
    ProgressSpinner* printing_;
};

}  // namespace quillo
