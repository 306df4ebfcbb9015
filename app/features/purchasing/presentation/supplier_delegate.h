#pragma once

#include "core/database/rows.h"

#include <QStyledItemDelegate>

namespace quillo {

template <typename Row>
requires std::equality_comparable<Row>
class LiveListModel;

// One supplier per row: the initial in a round badge, the name, the contact line and the
// address when there is one.
class SupplierDelegate : public QStyledItemDelegate {
public:
    SupplierDelegate(const LiveListModel<Supplier>* rows, QObject* parent);

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    const LiveListModel<Supplier>* rows_;
};

}  // namespace quillo
