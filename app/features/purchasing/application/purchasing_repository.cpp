/*
 * Implements the purchasing store over AppDatabase. Reads run as one-shot queries or watched
 * streams built from the static query helpers, so both give the same ordering. Each of the three
 * writes first awaits enforceAccess, takes its ids and a UTC time, then writes all its rows and
 * its SyncOutboxStore event in one database transaction lambda. Ids come from one IdGenerator
 * behind a mutex, because receivePurchaseOrder draws ids inside its lambda while the other writes
 * draw them outside.
 */
#include "features/purchasing/application/purchasing_repository.h"

#include "core/database/sync_outbox_store.h"
#include "core/domain/document_numbers.h"
#include "core/domain/errors.h"
#include "core/domain/iso_time.h"
#include "core/domain/optional_text.h"
#include "features/purchasing/domain/purchase_order_status.h"

#include <qcoro/qcorofuture.h>

namespace quillo {
namespace {

// Movement type and reference type written on every stock movement a receipt creates.
const QString kMovementIn = QStringLiteral("IN");
const QString kPurchaseOrderReference = QStringLiteral("PURCHASE_ORDER");

}  // namespace

PurchasingRepository::PurchasingRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids,
                                           std::shared_ptr<const Clock> clock)
    : database_(&database), ids_(std::move(ids)), clock_(std::move(clock)) {}

// Serialises use of the generator; receivePurchaseOrder calls this from inside its transaction
// lambda.
QString PurchasingRepository::nextId() {
    const std::lock_guard lock(idMutex_);
    return ids_->next();
}

std::vector<Supplier> PurchasingRepository::suppliers(Conn& conn) {
    return conn.select<Supplier>(QStringLiteral("ORDER BY \"name\" ASC"));
}

std::vector<PurchaseOrder> PurchasingRepository::purchaseOrders(Conn& conn) {
    // Newest order first; when two orders share an ordered_at, rowid puts the later insert first.
    return conn.select<PurchaseOrder>(QStringLiteral("ORDER BY \"ordered_at\" DESC, rowid DESC"));
}

std::vector<PurchaseOrderLine> PurchasingRepository::purchaseOrderLines(Conn& conn,
                                                                        const QString& orderId) {
    // Lines in rowid order, which is the order createPurchaseOrder inserted them.
    return conn.select<PurchaseOrderLine>(
        QStringLiteral("WHERE \"purchase_order_id\" = ? ORDER BY rowid"), {orderId});
}

Stream<std::vector<Supplier>> PurchasingRepository::watchSuppliers() const {
    return database_->watch<std::vector<Supplier>>(reads<Supplier>(),
                                                   [](Conn& conn) { return suppliers(conn); });
}

QFuture<std::vector<Supplier>> PurchasingRepository::getSuppliers() const {
    return database_->run([](Conn& conn) { return suppliers(conn); });
}

QFuture<std::optional<Supplier>> PurchasingRepository::getSupplier(const QString& id) const {
    // The id is captured by value, because the lambda may run after the caller's reference is
    // gone.
    return database_->run([id](Conn& conn) { return conn.findById<Supplier>(id); });
}

Stream<std::vector<PurchaseOrder>> PurchasingRepository::watchPurchaseOrders() const {
    return database_->watch<std::vector<PurchaseOrder>>(
        reads<PurchaseOrder>(), [](Conn& conn) { return purchaseOrders(conn); });
}

QFuture<std::optional<PurchaseOrder>> PurchasingRepository::getPurchaseOrder(
    const QString& id) const {
    return database_->run([id](Conn& conn) { return conn.findById<PurchaseOrder>(id); });
}

QFuture<std::vector<PurchaseOrderLine>> PurchasingRepository::getPurchaseOrderLines(
    const QString& orderId) const {
    return database_->run([orderId](Conn& conn) { return purchaseOrderLines(conn, orderId); });
}

QCoro::Task<Supplier> PurchasingRepository::createSupplier(
    QString name, std::optional<QString> contactPerson, std::optional<QString> phone,
    std::optional<QString> email, std::optional<QString> address, std::optional<QString> notes) {
    // Access is checked before validation, so a denied caller gets the access failure even for a
    // blank name.
    auto access = enforceAccess();
    co_await access;
    name = name.trimmed();
    // Trimming first means a name made only of spaces is rejected too.
    if (name.isEmpty()) throw ArgumentError(QStringLiteral("Supplier name cannot be empty."));

    const QString id = nextId();
    const QString outboxId = nextId();
    // Both ids and the timestamp are taken before the transaction; the row and the outbox event
    // get the same createdAt.
    const QDateTime createdAt = clock_->now().toUTC();
    const SuppliersCompanion row =
        SuppliersCompanion::insert({.id = id,
                                    .name = name,
                                    .contactPerson = trimmedOrNull(contactPerson),
                                    .phone = trimmedOrNull(phone),
                                    .email = trimmedOrNull(email),
                                    .address = trimmedOrNull(address),
                                    .notes = trimmedOrNull(notes),
                                    .createdAt = createdAt});
    // The event payload carries only id, name and phone, in that key order, and none of the other
    // contact fields.
    nlohmann::ordered_json payload = nlohmann::ordered_json::object();
    payload["id"] = codec::jsonValue(id);
    payload["name"] = codec::jsonValue(name);
    payload["phone"] = codec::jsonValue(trimmedOrNull(phone));

    QFuture<Supplier> stored = database_->transaction([=](Conn& conn) {
        conn.insert(row);
        SyncOutboxStore::append(conn, outboxId, kSupplierCreated, id, payload, createdAt);
        // Returns the row as read back inside the same transaction.
        return conn.getById<Supplier>(id);
    });
    co_return co_await stored;
}

QCoro::Task<PurchaseOrder> PurchasingRepository::createPurchaseOrder(
    QString supplierId, std::vector<PurchaseOrderLineDraft> lines, std::optional<QString> notes) {
    auto access = enforceAccess();
    co_await access;
    // Only an empty list is rejected; quantities and costs are not checked here.
    if (lines.empty())
        throw ArgumentError(QStringLiteral("Purchase order must have at least one product line."));

    const QString orderId = nextId();
    const QDateTime orderedAt = clock_->now().toUTC();
    // The order number is derived from the same instant that is stored as orderedAt.
    const QString orderNumber = purchaseOrderNumber(orderedAt);
    qint64 totalKobo = 0;
    std::vector<PurchaseOrderLinesCompanion> orderLines;
    orderLines.reserve(lines.size());
    for (const PurchaseOrderLineDraft& line : lines) {
        // Line total is quantity × unit cost, e.g. 4 × 2500 = 10000; the order total is the sum of
        // the line totals.
        const qint64 lineTotalKobo = line.quantity * line.unitCostKobo;
        totalKobo += lineTotalKobo;
        // Each line gets its own id; quantityReceived starts at 0 and is set only when the order
        // is received.
        orderLines.push_back(PurchaseOrderLinesCompanion::insert({.id = nextId(),
                                                                  .purchaseOrderId = orderId,
                                                                  .productId = line.productId,
                                                                  .productName = line.productName,
                                                                  .quantityOrdered = line.quantity,
                                                                  .quantityReceived = 0,
                                                                  .unitCostKobo = line.unitCostKobo,
                                                                  .lineTotalKobo = lineTotalKobo}));
    }
    const QString outboxId = nextId();
    // Blank notes are stored as null.
    notes = trimmedOrNull(notes);

    // The supplier is looked up in the transaction that copies its name into the order.
    QFuture<PurchaseOrder> stored = database_->transaction([=](Conn& conn) {
        // The throw comes before any insert, so a missing supplier leaves nothing of the order
        // written.
        const std::optional<Supplier> supplier = conn.findById<Supplier>(supplierId);
        if (!supplier)
            throw StateError(QStringLiteral("Supplier ") + supplierId +
                             QStringLiteral(" was not found."));
        // The supplier's name is copied onto the order row; the order keeps that copy.
        conn.insert(PurchaseOrdersCompanion::insert({.id = orderId,
                                                     .orderNumber = orderNumber,
                                                     .supplierId = supplier->id,
                                                     .supplierName = supplier->name,
                                                     .status = purchase_order_status::kOrdered,
                                                     .totalAmountKobo = totalKobo,
                                                     .orderedAt = orderedAt,
                                                     .notes = notes}));
        for (const PurchaseOrderLinesCompanion& line : orderLines) conn.insert(line);
        nlohmann::ordered_json payload = nlohmann::ordered_json::object();
        payload["id"] = codec::jsonValue(orderId);
        payload["order_number"] = codec::jsonValue(orderNumber);
        payload["supplier_id"] = codec::jsonValue(supplier->id);
        // The total goes into the payload as a plain JSON number.
        payload["total_kobo"] = totalKobo;
        SyncOutboxStore::append(conn, outboxId, kPurchaseOrderCreated, orderId, payload, orderedAt);
        return conn.getById<PurchaseOrder>(orderId);
    });
    co_return co_await stored;
}

// The order is read, checked and booked in one transaction: of two receipts of the same order,
// the second sees the first's "RECEIVED" and adds no stock.
QCoro::Task<> PurchasingRepository::receivePurchaseOrder(QString orderId, bool updateCostPrices) {
    auto access = enforceAccess();
    co_await access;
    // Receipt time and outbox id are taken before the transaction; movement ids are taken inside
    // it.
    const QDateTime receivedAt = clock_->now().toUTC();
    const QString outboxId = nextId();

    // Movement ids are drawn on the worker, where the number of lines is known.
    QFuture<void> received = database_->transaction([=, this](Conn& conn) {
        const std::optional<PurchaseOrder> order = conn.findById<PurchaseOrder>(orderId);
        if (!order)
            throw StateError(QStringLiteral("Purchase Order ") + orderId +
                             QStringLiteral(" not found."));
        // This check comes before any update, so an order that is already received is left
        // untouched.
        if (purchase_order_status::isReceived(order->status))
            throw StateError(QStringLiteral("Purchase Order ") + order->orderNumber +
                             QStringLiteral(" has already been received."));

        PurchaseOrdersCompanion receipt;
        receipt.status = purchase_order_status::kReceived;
        receipt.receivedAt = std::optional<QDateTime>(receivedAt);
        // Only status and receivedAt are assigned on the companion passed to updateById.
        conn.updateById(receipt, orderId);

        const QString reason = QStringLiteral("Received PO ") + order->orderNumber +
                               QStringLiteral(" from ") + order->supplierName;
        for (const PurchaseOrderLine& line : purchaseOrderLines(conn, orderId)) {
            // Lines with a quantity below 1 get no received quantity, no movement and no cost
            // update.
            if (line.quantityOrdered < 1) continue;
            PurchaseOrderLinesCompanion lineReceipt;
            // Each line is received in full: quantityReceived becomes quantityOrdered.
            lineReceipt.quantityReceived = line.quantityOrdered;
            conn.updateById(lineReceipt, line.id);
            // One IN movement per line, with the ordered quantity as a positive delta and this
            // order as its reference; e.g. a line of 5 adds +5.
            conn.insert(StockMovementsCompanion::insert({.id = nextId(),
                                                         .productId = line.productId,
                                                         .movementType = kMovementIn,
                                                         .quantityDelta = line.quantityOrdered,
                                                         .referenceType = kPurchaseOrderReference,
                                                         .referenceId = orderId,
                                                         .reason = reason,
                                                         .occurredAt = receivedAt}));
            // A free line (cost 0) says nothing about what the product costs.
            if (updateCostPrices && line.unitCostKobo >= 1) {
                // The product's cost price becomes this line's unit cost. If several lines name
                // the same product, the last line in rowid order is the one that stays.
                ProductsCompanion cost;
                cost.costPriceKobo = line.unitCostKobo;
                cost.updatedAt = receivedAt;
                conn.updateById(cost, line.productId);
            }
        }

        nlohmann::ordered_json payload = nlohmann::ordered_json::object();
        payload["id"] = codec::jsonValue(orderId);
        payload["order_number"] = codec::jsonValue(order->orderNumber);
        // The receipt time goes into the payload as an ISO UTC text with milliseconds.
        payload["received_at"] = isoUtcMillis(receivedAt).toStdString();
        SyncOutboxStore::append(conn, outboxId, kPurchaseOrderReceived, orderId, payload,
                                receivedAt);
    });
    co_await received;
}

}  // namespace quillo
