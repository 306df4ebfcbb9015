#pragma once

#include "core/database/app_database.h"
#include "core/domain/clock.h"
#include "core/domain/id_generator.h"
#include "core/domain/permission_enforcement.h"
#include "core/domain/stream.h"
#include "features/checkout/domain/held_line_draft.h"
#include "features/checkout/domain/held_order_with_lines.h"

#include <qcoro/qcorotask.h>
#include <QFuture>

#include <optional>
#include <vector>

namespace quillo {

// Carts parked at this till so that it can serve someone else first. They touch no stock and
// send nothing to the cloud. The access guard checks the `checkout` permission.
class HoldCartRepository : public PermissionEnforcement {
public:
    HoldCartRepository(AppDatabase& db, std::unique_ptr<IdGenerator> ids,
                       std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>());

    // Parks the cart (order and lines in one transaction) and gives the new order's id. A blank
    // tag becomes "Order #" and the millisecond part of the parking moment.
    QCoro::Task<QString> holdCart(std::optional<QString> cashierName, QString customerTag,
                                  std::vector<HeldLineDraft> lines, bool taxInclusive);
    // Newest first.
    Stream<std::vector<HeldOrder>> watchHeldOrders();
    QFuture<std::optional<HeldOrderWithLines>> getHeldOrder(QString id);
    // Hands the parked cart back and removes it; a second resume of the same id finds nothing.
    QCoro::Task<HeldOrderWithLines> resumeOrder(QString id);
    // An id that matches nothing deletes nothing.
    QCoro::Task<> deleteHeldOrder(QString id);

    static std::optional<HeldOrderWithLines> getHeldOrder(Conn& conn, const QString& id);
    // The lines go with their order: the store does not enforce the cascade.
    static void deleteHeldOrder(Conn& conn, const QString& id);

private:
    AppDatabase& db_;
    std::unique_ptr<IdGenerator> ids_;
    std::shared_ptr<const Clock> clock_;
};

}  // namespace quillo
