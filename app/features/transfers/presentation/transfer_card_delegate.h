#pragma once

#include "features/transfers/domain/stock_transfer_record.h"

#include <QStyledItemDelegate>

#include <functional>

namespace quillo {

// One transfer per row, painted as a card: number, status chip and date; the branches, driver
// and totals; one line per product; and the "Waybill Note" button, with "Receive Goods into
// Stock" beside it where the transfer can be received.
class TransferCardDelegate : public QStyledItemDelegate {
public:
    struct Actions {
        // The transfer shown in a row of the list's model.
        std::function<const StockTransferRecord&(int row)> transferAt;
        std::function<bool(const StockTransferRecord&)> canReceive;
        std::function<void(int row)> openWaybill;
        std::function<void(int row)> receive;
    };

    TransferCardDelegate(Actions actions, QObject* parent);

    // Where the painted buttons of a row lie, for the pointer and for tests.
    static QRect cardRect(const QRect& row);
    static QRect waybillRect(const QRect& row, const QFont& font, bool withReceive);
    static QRect receiveRect(const QRect& row, const QFont& font);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    Actions actions_;
};

}  // namespace quillo
