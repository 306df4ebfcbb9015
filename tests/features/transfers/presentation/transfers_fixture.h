/*
 * Builds a real store for the transfer screen tests and drives the transfer repository directly,
 * so shipments exist before any screen opens. The constructor sets the fake clock to one day after
 * kSeeded and then awaits the default branches. Products and stock movements are written
 * synchronously through the store, and dispatch() moves the clock forward before each transfer.
 * The repositories share one store database and one clock, so a screen built from them sees every
 * write made here. The repository's access guard can be replaced so that it counts calls or
 * refuses them.
 */
#pragma once

#include "core/database/stock_queries.h"
#include "core/domain/clock.h"
#include "core/domain/errors.h"
#include "features/catalog/application/product_repository.h"
#include "features/inventory/application/batch_repository.h"
#include "features/transfers/application/transfers_repository.h"
#include "support/sequence_id_generator.h"
#include "support/test_store.h"

#include <QTimeZone>

namespace quillo::test {

// A guard that lets every call through; the coroutine finishes without suspending.
inline QCoro::Task<> allowTransferAccess() {
    co_return;
}

// The throw is inside the coroutine body, so the coroutine's promise takes the exception instead
// of letting it escape the call that creates the task. The co_return after it is what makes this
// function a coroutine at all, since it has no other co_ keyword.
inline QCoro::Task<> refuseTransferAccess() {
    throw StateError(QStringLiteral(
        "Access denied: Transfers. Ask an administrator to update your permissions."));
    co_return;
}

// A real store with the four seeded branches (WH-01 current), a few products with opening
// stock and the repositories the transfer screens use.
class TransfersStore {
public:
    // One fixed instant stamps every seeded product and movement row.
    static inline const QDateTime kSeeded =
        QDateTime::fromSecsSinceEpoch(1772000000, QTimeZone::utc());

    TransfersStore() {
        // The clock is set before ensureDefaultBranches runs, so anything the repository stamps
        // during setup reads the fake time one day after kSeeded.
        clock->set(kSeeded.addDays(1));
        await(transfers.ensureDefaultBranches());
    }

    // The selling price is always twice the cost. With zero stock no movement row is written, so
    // addProduct("salt", ..., 0, 300) leaves only the product row and the product has no stock
    // history.
    void addProduct(const QString& id, const QString& name, qint64 stock, qint64 costKobo = 2500) {
        store.sync([=](Conn& c) {
            c.insert(ProductsCompanion::insert({.id = id,
                                                .name = name,
                                                .costPriceKobo = costKobo,
                                                .sellingPriceKobo = costKobo * 2,
                                                .createdAt = kSeeded,
                                                .updatedAt = kSeeded}));
            if (stock == 0) return;
            // The opening stock is an IN movement whose id is "opening-" followed by the product
            // id, with the product id as its reference.
            c.insert(StockMovementsCompanion::insert({.id = "opening-" + id,
                                                      .productId = id,
                                                      .movementType = "IN",
                                                      .quantityDelta = stock,
                                                      .referenceType = "OPENING_STOCK",
                                                      .referenceId = id,
                                                      .occurredAt = kSeeded}));
        });
    }

    // A change of stock made elsewhere while a dialog is open.
    void takeStock(const QString& id, qint64 units) {
        store.sync([=](Conn& c) {
            // The OUT movement stores the negative of units. Its id depends only on the product,
            // so a second call for the same product writes the same id again.
            c.insert(StockMovementsCompanion::insert({.id = "taken-" + id,
                                                      .productId = id,
                                                      .movementType = "OUT",
                                                      .quantityDelta = -units,
                                                      .referenceType = "ADJUSTMENT",
                                                      .referenceId = id,
                                                      .occurredAt = kSeeded}));
        });
    }

    qint64 onHand(const QString& productId) {
        // stockOnHand takes only the product id, so the figure is not tied to any one branch.
        return store.sync([productId](Conn& c) { return StockQueries::stockOnHand(c, productId); });
    }

    static CreateTransferLineCommand line(const QString& productId, const QString& name,
                                          qint64 quantity, qint64 unitCost = 2500) {
        // The same quantity is passed as both the third and fourth values of the command. The unit
        // cost defaults to 2,500, the same default addProduct uses for cost.
        return {productId, name, quantity, quantity, unitCost};
    }

    StockTransferRecord dispatch(const QString& fromId, const QString& fromName,
                                 const QString& toId, const QString& toName,
                                 std::vector<CreateTransferLineCommand> lines,
                                 std::optional<QString> driver = std::nullopt,
                                 std::optional<QString> vehicle = std::nullopt) {
        // Each dispatch moves the clock forward one minute, so transfers made in one test get
        // distinct, rising times. The screen tests depend on this: the first transfer dispatched
        // shows up as the last outgoing row.
        clock->advanceMs(60'000);
        return await(
            transfers.createAndDispatchTransfer({.sourceBranchId = fromId,
                                                 .sourceBranchName = fromName,
                                                 .destinationBranchId = toId,
                                                 .destinationBranchName = toName,
                                                 .lines = std::move(lines),
                                                 .courierOrDriver = std::move(driver),
                                                 .vehicleNumber = std::move(vehicle),
                                                 .notes = std::nullopt,
                                                 .dispatchedBy = QStringLiteral("Store Manager")}));
    }

    // From the warehouse to Lekki.
    StockTransferRecord toLekki(std::vector<CreateTransferLineCommand> lines,
                                std::optional<QString> driver = std::nullopt,
                                std::optional<QString> vehicle = std::nullopt) {
        return dispatch(QStringLiteral("branch_hq"), QStringLiteral("Central Warehouse (Ikeja HQ)"),
                        QStringLiteral("branch_lekki"),
                        QStringLiteral("Lekki Phase 1 Retail Store"), std::move(lines),
                        std::move(driver), std::move(vehicle));
    }

    void receive(const StockTransferRecord& transfer, qint64 received, qint64 lost) {
        // Every line gets the same received and lost counts and no loss reason.
        std::vector<LineReceiptResult> counts;
        for (const StockTransferLineRecord& l : transfer.lines)
            counts.push_back({l.id, received, lost, std::nullopt});
        await(transfers.receiveTransfer(
            {transfer.id, QStringLiteral("Bola Ade"), std::move(counts), std::nullopt}));
    }

    // Counts the guarded calls that reach the repository.
    void countCalls() {
        // The lambda increments guardedCalls each time the guard is invoked and then hands back
        // the allowing task.
        transfers.accessGuard = [this]() -> QCoro::Task<> {
            ++guardedCalls;
            return allowTransferAccess();
        };
    }

    // The guard the selling screen installs, refusing as it does for staff without the right.
    void refuseTransfers() {
        transfers.accessGuard = [] { return refuseTransferAccess(); };
    }

    // Members are initialised in declaration order. store and clock must stay above the
    // repositories that take store.db() and clock, and batches must stay above transfers, which is
    // built from it.
    int guardedCalls = 0;
    TestStore store;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    BatchRepository batches{store.db(), std::make_unique<SequenceIdGenerator>("batch-"), clock};
    TransfersRepository transfers{store.db(), std::make_unique<SequenceIdGenerator>("tr-"), batches,
                                  clock};
    ProductRepository products{store.db(), std::make_unique<SequenceIdGenerator>("p-"), clock};
};

}  // namespace quillo::test
