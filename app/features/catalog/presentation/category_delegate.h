#pragma once

#include "features/catalog/domain/category_with_product_count.h"

#include <QStyledItemDelegate>

namespace quillo {

class CategoriesScreen;

// One category per row, painted: badge, name with its tags, the order line, and on the right
// the product chip with the edit and delete buttons.
class CategoryDelegate : public QStyledItemDelegate {
public:
    CategoryDelegate(CategoriesScreen* screen, QObject* parent);

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override;
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    const CategoryWithProductCount& rowOf(const QModelIndex& index) const;

    CategoriesScreen* screen_;
};

}  // namespace quillo
