/*
 * Stores, lists, reads, resumes and deletes parked carts. holdCart prices the cart with the fixed
 * held-cart VAT, builds the order row and its line rows on the caller's side, then inserts them
 * all in one database transaction. resumeOrder and getHeldOrder share the static reader, so a
 * resume hands back exactly what a plain read shows, and resumeOrder and deleteHeldOrder share the
 * static delete. The three coroutine methods await enforceAccess before doing anything else; the
 * watch and the plain read do not.
 */
#include "features/checkout/application/hold_cart_repository.h"

#include "core/domain/errors.h"
#include "features/checkout/domain/held_cart_amounts.h"

#include <qcoro/qcorofuture.h>

namespace quillo {

HoldCartRepository::HoldCartRepository(AppDatabase& db, std::unique_ptr<IdGenerator> ids,
                                       std::shared_ptr<const Clock> clock)
    : db_(db), ids_(std::move(ids)), clock_(std::move(clock)) {}

QCoro::Task<QString> HoldCartRepository::holdCart(std::optional<QString> cashierName,
                                                  QString customerTag,
                                                  std::vector<HeldLineDraft> lines,
                                                  bool taxInclusive) {
    QCoro::Task<> access = enforceAccess();
    co_await access;
    // Checked after the access check and before any id is drawn or anything is written.
    if (lines.empty()) throw ArgumentError(QStringLiteral("Cannot hold an empty cart."));

    const QString orderId = ids_->next();
    // Kept in UTC; its millisecond part also feeds the fallback tag below.
    const QDateTime heldAt = clock_->now().toUTC();

    // The gross is the sum of price × quantity, e.g. lines of 50000 × 2 and 1000 × 1 give 101000
    // kobo; the order's VAT is then split from this sum as a whole.
    qint64 grossKobo = 0;
    for (const HeldLineDraft& line : lines)
        grossKobo += line.product.sellingPriceKobo * line.quantity;
    const HeldCartAmounts amounts = HeldCartAmounts::of(grossKobo, taxInclusive);

    // The stored time keeps whole seconds only, so the fallback tag is the one trace of the
    // milliseconds.
    QString tag = customerTag.trimmed();
    // For a moment ending in .042 seconds the tag is "Order #42": the number is not padded.
    if (tag.isEmpty()) tag = QStringLiteral("Order #%1").arg(heldAt.time().msec());

    HeldOrdersCompanion order = HeldOrdersCompanion::insert({.id = orderId,
                                                             .customerTag = tag,
                                                             .cashierName = cashierName,
                                                             .subtotalKobo = amounts.subtotalKobo,
                                                             .vatKobo = amounts.vatKobo,
                                                             .totalKobo = amounts.totalKobo,
                                                             .taxInclusive = taxInclusive,
                                                             .heldAt = heldAt});
    // The rows are built before the transaction starts, so every line's id comes from the
    // generator on the caller's side.
    std::vector<HeldOrderLinesCompanion> orderLines;
    orderLines.reserve(lines.size());
    for (const HeldLineDraft& line : lines) {
        // Each line's VAT is split from its own total, so the lines' VAT can differ by rounding
        // from the order's VAT on the summed gross.
        const qint64 lineTotal = line.product.sellingPriceKobo * line.quantity;
        orderLines.push_back(HeldOrderLinesCompanion::insert(
            {.id = ids_->next(),
             .heldOrderId = orderId,
             .productId = line.product.id,
             .productName = line.product.name,
             .quantity = line.quantity,
             .unitPriceKobo = line.product.sellingPriceKobo,
             .lineTotalKobo = lineTotal,
             .vatKobo = HeldCartAmounts::lineVatKobo(lineTotal, taxInclusive)}));
    }

    // The lambda holds copies of the rows; the order goes in before its lines, all in one job, so
    // a failure parks nothing.
    QFuture<void> parked = db_.transaction([order, orderLines](Conn& conn) {
        conn.insert(order);
        for (const HeldOrderLinesCompanion& line : orderLines) conn.insert(line);
    });
    co_await parked;
    // The id is handed back only once the transaction has finished.
    co_return orderId;
}

Stream<std::vector<HeldOrder>> HoldCartRepository::watchHeldOrders() {
    // Ties on held_at, which keeps whole seconds, fall to rowid, so of two carts parked in one
    // second the later insert comes first.
    return db_.watch<std::vector<HeldOrder>>(reads<HeldOrder>(), [](Conn& conn) {
        return conn.select<HeldOrder>(QStringLiteral("ORDER BY \"held_at\" DESC, rowid DESC"));
    });
}

QFuture<std::optional<HeldOrderWithLines>> HoldCartRepository::getHeldOrder(QString id) {
    // A plain read: no access check and no transaction.
    return db_.run([id](Conn& conn) { return getHeldOrder(conn, id); });
}

// The read and the delete are one job, so two resumes of the same cart cannot both hand it back.
QCoro::Task<HeldOrderWithLines> HoldCartRepository::resumeOrder(QString id) {
    QCoro::Task<> access = enforceAccess();
    co_await access;
    QFuture<HeldOrderWithLines> resumed = db_.transaction([id](Conn& conn) {
        std::optional<HeldOrderWithLines> held = getHeldOrder(conn, id);
        // An unknown or already resumed id throws inside the job, before anything is deleted.
        if (!held) throw StateError(QStringLiteral("Held order %1 not found.").arg(id));
        deleteHeldOrder(conn, id);
        // The rows are returned only after the delete has run in the same job.
        return std::move(*held);
    });
    co_return co_await resumed;
}

QCoro::Task<> HoldCartRepository::deleteHeldOrder(QString id) {
    QCoro::Task<> access = enforceAccess();
    co_await access;
    // Runs the static delete in a transaction of its own.
    QFuture<void> deleted = db_.transaction([id](Conn& conn) { deleteHeldOrder(conn, id); });
    co_await deleted;
}

std::optional<HeldOrderWithLines> HoldCartRepository::getHeldOrder(Conn& conn, const QString& id) {
    std::optional<HeldOrder> order = conn.findById<HeldOrder>(id);
    // No order row means no result, whatever line rows might carry the id.
    if (!order) return std::nullopt;
    // The lines come back in rowid order, the order in which holdCart inserted them, which is the
    // cart's order.
    return HeldOrderWithLines{
        std::move(*order), conn.select<HeldOrderLine>(
                               QStringLiteral("WHERE \"held_order_id\" = ? ORDER BY rowid"), {id})};
}

void HoldCartRepository::deleteHeldOrder(Conn& conn, const QString& id) {
    // Lines go first, then the order; for an unknown id both filters match nothing.
    conn.deleteWhere<HeldOrderLine>(QStringLiteral("\"held_order_id\" = ?"), {id});
    conn.deleteWhere<HeldOrder>(QStringLiteral("\"id\" = ?"), {id});
}

}  // namespace quillo
