#pragma once

#include "features/reports/presentation/report_tab_model.h"

#include <QAbstractTableModel>

namespace quillo {

// A report table for a view: the display text is the cell's text, the accessible text adds its
// second line, and the whole cell is there for the delegate that draws it.
class ReportTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ReportTableModel(QObject* parent = nullptr);

    void setTable(ReportTable table);
    const ReportCell& cell(const QModelIndex& index) const;
    bool isRightAligned(int column) const;
    // Where the table is short of width, each caption of more than one word shows on two lines.
    void setHeadersWrapped(bool wrapped);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    ReportTable table_;
    bool headersWrapped_ = false;
};

}  // namespace quillo
