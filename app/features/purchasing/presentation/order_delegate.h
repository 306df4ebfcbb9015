#pragma once

#include "core/database/rows.h"

#include <QStyledItemDelegate>

#include <functional>

namespace quillo {

template <typename Row>
requires std::equality_comparable<Row>
class LiveListModel;

// One purchase order per row, painted: status icon, number, status chip, supplier and date on
// the left; total and its receipt date or the receive button on the right.
class OrderDelegate : public QStyledItemDelegate {
public:
    OrderDelegate(const LiveListModel<PurchaseOrder>* rows, std::function<void(int)> receive,
                  QObject* parent);

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // Where a pending order's "Receive (GRN)" button is drawn inside its row.
    static QRect receiveButton(const QRect& row);

private:
    const LiveListModel<PurchaseOrder>* rows_;
    std::function<void(int)> receive_;
};

}  // namespace quillo
