/*
 * Builds the stock screens' services over one TestStore and one FakeClock set to a fixed morning
 * time, and gives tests helpers that write products, stock movements, suppliers and batches
 * straight into the store as rows. All four repositories share the store's database and the clock,
 * so helper rows and repository rows land in the same tables with times from the same clock.
 * services() hands those same objects to an InventoryScreenViewModel, while stockOf() and
 * labelText() read results back from the store and from a built screen.
 */
#pragma once

#include "core/database/stock_queries.h"
#include "features/catalog/application/product_repository.h"
#include "features/catalog/catalog_test_support.h"
#include "features/inventory/application/batch_repository.h"
#include "features/inventory/application/inventory_repository.h"
#include "features/inventory/presentation/inventory_screen_view_model.h"
#include "features/purchasing/application/purchasing_repository.h"
#include "support/screen_fixture.h"
#include "support/sequence_id_generator.h"
#include "support/widget_driver.h"

#include <QLabel>

namespace quillo::test {

// The stock screens over a real store: products, movements, batches and suppliers written as
// rows, so a test sets stock and expiry exactly.
class StockScreenFixture : public ScreenFixture {
protected:
    TestStore store;
    // Held as a shared_ptr because each repository is given shared ownership of it; services()
    // passes the same clock by reference, so advancing it moves the view model's and the
    // repositories' time together.
    std::shared_ptr<FakeClock> clock =
        std::make_shared<FakeClock>(QDateTime(QDate(2026, 5, 4), QTime(8, 0)));
    // Members are built in declaration order, so store and clock must stay above the repositories
    // that read store.db() and clock here; each repository gets its own id prefix.
    InventoryRepository inventory{store.db(), std::make_unique<SequenceIdGenerator>("mv-"), clock};
    BatchRepository batches{store.db(), std::make_unique<SequenceIdGenerator>("batch-"), clock};
    ProductRepository products{store.db(), std::make_unique<SequenceIdGenerator>("prod-"), clock};
    PurchasingRepository purchasing{store.db(), std::make_unique<SequenceIdGenerator>("po-"),
                                    clock};

    // The returned Services refers to this fixture's members, so it and any view model built from
    // it must not outlive the fixture.
    InventoryScreenViewModel::Services services() {
        return {.inventory = inventory,
                .batches = batches,
                .products = products,
                .purchasing = purchasing,
                .clock = *clock};
    }

    // The product is inserted first and then given its reorder level and cost by a second update,
    // since insertProduct is handed only id, name, category and active flag. Stock is seeded as
    // one IN movement with reference OPENING_STOCK, dated an hour before now, under the id "seed-"
    // plus the product id; a stock of 0 writes no movement, and a negative stock writes an IN
    // movement with a negative delta.
    void addProduct(const QString& id, const QString& name, qint64 stock, qint64 reorderLevel = 0,
                    std::optional<QString> category = std::nullopt, qint64 costKobo = 100,
                    bool active = true) {
        const QDateTime at = clock->now();
        store.sync([=](Conn& c) {
            insertProduct(c,
                          {.id = id, .name = name, .categoryName = category, .isActive = active});
            ProductsCompanion update;
            update.reorderLevel = reorderLevel;
            update.costPriceKobo = costKobo;
            c.updateById(update, id);
            if (stock != 0)
                c.insert(StockMovementsCompanion::insert({.id = "seed-" + id,
                                                          .productId = id,
                                                          .movementType = "IN",
                                                          .quantityDelta = stock,
                                                          .referenceType = "OPENING_STOCK",
                                                          .referenceId = id,
                                                          .occurredAt = at.addSecs(-3600)}));
        });
    }
    // The movement's own id doubles as its reference id, and it is dated a minute before now, so
    // it falls after any opening stock that addProduct seeded at the same clock time.
    void addMovement(const QString& id, const QString& product, const QString& type, qint64 delta,
                     const QString& referenceType, std::optional<QString> reason = std::nullopt) {
        const QDateTime at = clock->now();
        store.sync([=](Conn& c) {
            c.insert(StockMovementsCompanion::insert({.id = id,
                                                      .productId = product,
                                                      .movementType = type,
                                                      .quantityDelta = delta,
                                                      .referenceType = referenceType,
                                                      .referenceId = id,
                                                      .reason = reason,
                                                      .occurredAt = at.addSecs(-60)}));
        });
    }
    void addSupplier(const QString& id, const QString& name) {
        store.sync([=](Conn& c) {
            c.insert(SuppliersCompanion::insert(
                {.id = id, .name = name, .createdAt = QDateTime::fromSecsSinceEpoch(0)}));
        });
    }
    // A batch `days` from today (local midnight), with `remaining` of `received` units left.
    void addBatch(const QString& id, const QString& product, qint64 days, qint64 remaining,
                  qint64 costKobo = 100, std::optional<QString> supplier = std::nullopt,
                  std::optional<qint64> received = std::nullopt) {
        // Midnight of today's local date shifted by `days`: 0 expires at the start of today, and a
        // negative value gives a batch already expired.
        const QDateTime expiry(clock->now().date().addDays(days), QTime(0, 0));
        store.sync([=](Conn& c) {
            // Receipt and creation times are fixed near the epoch, apart from the clock; the batch
            // number is the id in upper case, and `received` defaults to `remaining`, an untouched
            // batch.
            const QDateTime created = QDateTime::fromSecsSinceEpoch(1'000);
            c.insert(
                ProductBatchesCompanion::insert({.id = id,
                                                 .productId = product,
                                                 .batchNumber = id.toUpper(),
                                                 .quantityReceived = received.value_or(remaining),
                                                 .quantityRemaining = remaining,
                                                 .costPriceKobo = costKobo,
                                                 .expiryDate = expiry,
                                                 .receivedAt = created,
                                                 .supplierId = supplier,
                                                 .createdAt = created}));
        });
    }
    qint64 stockOf(const QString& id) {
        return store.sync([id](Conn& c) { return StockQueries::stockOnHand(c, id); });
    }
    // Empty when control() finds no QLabel of that name under root and returns null.
    QString labelText(QWidget* root, const QString& name) {
        auto* label = control<QLabel>(root, name);
        return label ? label->text() : QString();
    }
};

}  // namespace quillo::test
