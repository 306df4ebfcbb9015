#pragma once

#include <QStyledItemDelegate>

namespace quillo {

// One row of a stock list, painted: an optional plus or minus in a circle, the title over its
// subtitle, the trailing text on the right, and a divider below. The roles are in
// stock_row_roles.h.
class StockRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace quillo
