/*
 * Writes manual stock adjustments as ledger movements and passes the inventory screens' live reads
 * straight to the stock queries. adjustStock awaits the access guard and validates the command. It
 * then takes an id and a UTC timestamp, and runs the stock check and the insert inside one
 * database transaction, so the check sees the stock the insert changes. The new movement's id
 * doubles as its reference id.
 */
#include "features/inventory/application/inventory_repository.h"

#include "core/domain/errors.h"

#include <qcoro/qcorofuture.h>

namespace quillo {
namespace {

// Every adjustment row carries this movement type and this reference type.
const QString kAdjustmentMovement = QStringLiteral("ADJUSTMENT");
const QString kAdjustmentReference = QStringLiteral("STOCK_ADJUSTMENT");

// The stock check and the movement it guards, in one transaction.
void storeAdjustment(Conn& conn, const QString& movementId, const StockAdjustmentCommand& command,
                     const QDateTime& occurredAt) {
    // Stock already below zero may only be raised to zero or above: a removal, or an addition too
    // small to clear the deficit, is refused alike.
    if (StockQueries::stockOnHand(conn, command.productId) + command.quantityDelta < 0)
        throw StateError(QStringLiteral("Adjustment would reduce stock below zero."));
    // An adjustment is its own document, so it references itself.
    conn.insert(StockMovementsCompanion::insert({.id = movementId,
                                                 .productId = command.productId,
                                                 .movementType = kAdjustmentMovement,
                                                 .quantityDelta = command.quantityDelta,
                                                 .referenceType = kAdjustmentReference,
                                                 .referenceId = movementId,
                                                 .reason = command.reason,
                                                 .occurredAt = occurredAt}));
}

}  // namespace

InventoryRepository::InventoryRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids,
                                         std::shared_ptr<const Clock> clock)
    : database_(&database), ids_(std::move(ids)), clock_(std::move(clock)), stock_(database) {}

QCoro::Task<> InventoryRepository::adjustStock(StockAdjustmentCommand command) {
    // The guard is awaited before the command is looked at, so validation runs only once the guard
    // has completed.
    auto access = enforceAccess();
    co_await access;
    if (command.quantityDelta == 0)
        throw ArgumentError(QStringLiteral("Adjustment quantity cannot be zero."));
    // The stored reason is the trimmed one; a reason of only spaces trims to empty and is refused
    // below.
    command.reason = command.reason.trimmed();
    if (command.reason.isEmpty())
        throw ArgumentError(QStringLiteral("A reason is required for every stock adjustment."));

    // The id and time are taken outside the transaction and captured by value, so the lambda needs
    // nothing from the repository while it runs.
    const QString id = ids_->next();
    const QDateTime occurredAt = clock_->now().toUTC();
    QFuture<void> stored = database_->transaction(
        [id, command, occurredAt](Conn& conn) { storeAdjustment(conn, id, command, occurredAt); });
    // The task completes only once the transaction has.
    co_await stored;
}

// Reads take no access guard and go straight to the stock queries.
Stream<std::vector<InventoryMovement>> InventoryRepository::watchMovements(
    const QString& productId) const {
    return stock_.watchInventoryMovements(productId);
}

Stream<CatalogueRows> InventoryRepository::watchCatalogue() const {
    return stock_.watchCatalogue();
}

}  // namespace quillo
