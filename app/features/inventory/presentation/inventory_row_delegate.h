#pragma once

#include <QStyledItemDelegate>

#include <array>

namespace quillo {

// One product of the inventory list, painted in columns under the list's captions: the name,
// the category, the reorder level, the stock on hand (red, with a "Low stock" badge, when low)
// and a chevron that says the row opens the product. The roles are in stock_row_roles.h.
class InventoryRowDelegate : public QStyledItemDelegate {
public:
    // The columns' relative widths, shared with the captions; the chevron's room follows them.
    static constexpr std::array<int, 4> kStretch = {40, 24, 14, 22};
    static constexpr int kMargin = 20;
    static constexpr int kChevron = 36;

    using QStyledItemDelegate::QStyledItemDelegate;

    // Column c's cell inside a row's rectangle.
    static QRect cell(const QRect& row, int column);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace quillo
