#pragma once

#include "core/database/rows.h"
#include "core/domain/stream.h"
#include "features/checkout/domain/held_order_with_lines.h"

#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QObject>

#include <optional>
#include <vector>

namespace quillo {

class HoldCartRepository;

// The list of parked carts, live from the store, with discarding and resuming one.
class HeldOrdersViewModel : public QObject {
    Q_OBJECT
public:
    explicit HeldOrdersViewModel(HoldCartRepository& holdCarts, QObject* parent = nullptr);

    // The local time of day as "HH:mm".
    static QString formatTime(const QDateTime& instant);
    static QString heldByText(const HeldOrder& order);

    bool isLoaded() const { return orders_.has_value(); }
    const std::vector<HeldOrder>& orders() const;
    QString error() const { return error_; }

    // Deletes the order at once; the live list drops it. False with error() set on failure.
    QCoro::Task<bool> discard(QString id);
    // The order with its lines, gone from the store; none with error() set on failure.
    QCoro::Task<std::optional<HeldOrderWithLines>> resume(QString id);

signals:
    void changed();

private:
    HoldCartRepository& holdCarts_;
    std::optional<std::vector<HeldOrder>> orders_;
    QString error_;
    Subscription subscription_;
};

}  // namespace quillo
