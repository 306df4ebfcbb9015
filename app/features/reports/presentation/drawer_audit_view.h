#pragma once

#include "features/reports/presentation/report_tab_page.h"

namespace quillo {

class ReportTableView;

// Tab "Drawer Audit": every shift of the range with its drawer cash; each row opens the shift's
// X or Z report.
class DrawerAuditView : public ReportTabPage {
    Q_OBJECT
public:
    explicit DrawerAuditView(QWidget* parent = nullptr);
    void setRows(const std::vector<ShiftDrawerAuditRow>& rows);
    // Null while there are no rows.
    ReportTableView* table() const { return table_; }

signals:
    void reportRequested(const QString& shiftId);

private:
    ReportTableView* table_ = nullptr;
    std::vector<QString> shiftIds_;
};

}  // namespace quillo
