/*
 * Keeps the till's parked orders in step with the store's live query. It turns a discard or a
 * resume into a result plus an error text for the modal. Each new list, and each failed discard or
 * resume, emits changed so the view redraws.
 */
#include "features/checkout/presentation/held_orders_view_model.h"

#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "features/checkout/application/hold_cart_repository.h"

#include <qcoro/qcorotask.h>
#include <QPointer>

namespace quillo {

HeldOrdersViewModel::HeldOrdersViewModel(HoldCartRepository& holdCarts, QObject* parent)
    : QObject(parent), holdCarts_(holdCarts) {
    subscription_ = holdCarts_.watchHeldOrders().listen(
        this,
        [this](const std::vector<HeldOrder>& orders) {
            // The first emission makes isLoaded true; until then orders() answers an empty list.
            orders_ = orders;
            emit changed();
        },
        [](std::exception_ptr) { qCWarning(lcQuillo) << "The parked orders could not be read."; });
}

QString HeldOrdersViewModel::formatTime(const QDateTime& instant) {
    // The instant is converted to local time first, so a stored UTC time shows in the till's own
    // zone, as in 14:05.
    return instant.toLocalTime().time().toString(QStringLiteral("HH:mm"));
}

QString HeldOrdersViewModel::heldByText(const HeldOrder& order) {
    // An order with no cashier name reads "Held by: Cashier".
    return QStringLiteral("Held by: ") + order.cashierName.value_or(QStringLiteral("Cashier"));
}

const std::vector<HeldOrder>& HeldOrdersViewModel::orders() const {
    // A static empty list lets orders() return a reference even before the first load.
    static const std::vector<HeldOrder> kNone;
    return orders_ ? *orders_ : kNone;
}

QCoro::Task<bool> HeldOrdersViewModel::discard(QString id) {
    // The coroutine can outlive the view model. self guards the writes to error_ after the await,
    // while the log line needs no object.
    QPointer<HeldOrdersViewModel> self(this);
    try {
        auto deleting = holdCarts_.deleteHeldOrder(id);
        co_await deleting;
        co_return true;
    } catch (const std::exception& failure) {
        qCWarning(lcQuillo).noquote() << "Discarding a parked order failed:" << failure.what();
        if (self) {
            error_ = staffTextOf(failure);
            emit changed();
        }
    }
    co_return false;
}

QCoro::Task<std::optional<HeldOrderWithLines>> HeldOrdersViewModel::resume(QString id) {
    QPointer<HeldOrdersViewModel> self(this);
    try {
        auto resuming = holdCarts_.resumeOrder(id);
        HeldOrderWithLines order = co_await resuming;
        co_return order;
    } catch (const std::exception& failure) {
        qCWarning(lcQuillo).noquote() << "Resuming a parked order failed:" << failure.what();
        if (self) {
            error_ = staffTextOf(failure);
            emit changed();
        }
    }
    co_return std::nullopt;
}

}  // namespace quillo
