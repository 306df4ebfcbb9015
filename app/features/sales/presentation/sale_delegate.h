#pragma once

#include "core/database/rows.h"

#include <QStyledItemDelegate>

#include <functional>

namespace quillo {

template <typename Row>
requires std::equality_comparable<Row>
class LiveListModel;

// One sale per row, painted as a card: number, tags and time on the left; total, "View Receipt"
// and the return icon on the right. A press anywhere but the icon opens the receipt.
class SaleDelegate : public QStyledItemDelegate {
public:
    SaleDelegate(const LiveListModel<Sale>* rows, std::function<void(int)> open,
                 std::function<void(int)> startReturn, QObject* parent);

    // Where a row paints its return icon.
    static QRect returnIconRect(const QRect& row);

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    const LiveListModel<Sale>* rows_;
    std::function<void(int)> open_;
    std::function<void(int)> startReturn_;
};

}  // namespace quillo
