/*
 * Fills the drawer audit tab. setRows rebuilds the page from scratch, showing either a no-shifts
 * message or a table built by ReportTabModel::drawerAudit. It turns a click on a row's action cell
 * into reportRequested with that row's shift id.
 */
#include "features/reports/presentation/drawer_audit_view.h"

#include "features/reports/presentation/report_table_view.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quillo {

DrawerAuditView::DrawerAuditView(QWidget* parent)
    : ReportTabPage(QStringLiteral("drawerAuditView"), parent) {}

void DrawerAuditView::setRows(const std::vector<ShiftDrawerAuditRow>& rows) {
    clear(column());
    table_ = nullptr;
    // Cleared together with the table, so a click can never index ids left from an earlier set of
    // rows.
    shiftIds_.clear();
    if (rows.empty()) {
        column()->addWidget(
            emptyText(QStringLiteral("noShifts"), ReportTabModel::kNoShifts, content()));
        column()->addStretch(1);
        return;
    }
    // shiftIds_ follows the order of rows, which is also the table's row order, so a clicked row
    // index maps straight to its shift.
    for (const ShiftDrawerAuditRow& row : rows) shiftIds_.push_back(row.shiftId);
    table_ = new ReportTableView(QStringLiteral("drawerAuditTable"), content());
    table_->setAccessibleName(QStringLiteral("Register shifts"));
    table_->setTable(ReportTabModel::drawerAudit(rows));
    connect(table_, &ReportTableView::actionTriggered, this, [this](int row) {
        if (row >= 0 && row < static_cast<int>(shiftIds_.size()))
            emit reportRequested(shiftIds_[static_cast<std::size_t>(row)]);
    });
    column()->addWidget(table_);
    column()->addStretch(1);
}

}  // namespace quillo
