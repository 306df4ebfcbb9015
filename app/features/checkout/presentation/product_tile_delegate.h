#pragma once

#include <QStyledItemDelegate>

namespace quillo {

// Paints one product tile of the selling screen's grid: the picture or a stock-box placeholder
// with the stock badge, the category, the name on up to two lines and the price. Only tiles in
// view are painted, so the grid stays smooth with a very large catalogue.
class ProductTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The model gives the whole product under this role.
    static constexpr int kProductRole = Qt::UserRole + 40;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    void setTileSize(QSize size) { tileSize_ = size; }

private:
    QSize tileSize_{200, 250};
};

}  // namespace quillo
