/*
 * Tests PurchasingRepository against a real TestStore, covering suppliers, purchase orders,
 * receipts into stock, the sync outbox, the access guard and the watched lists. SetUp seeds three
 * products. The fixture helpers create a supplier or an order through the repository and read
 * stock, cost, outbox rows and stock movements back through store.sync. Ids come from a
 * SequenceIdGenerator and times from a FakeClock that stays at kNewYear until a test sets or
 * advances it, so ids, order numbers and timestamps are fixed and can be asserted exactly.
 */
#include "features/purchasing/application/purchasing_repository.h"

#include "core/database/collect_stream.h"
#include "core/database/stock_queries.h"
#include "features/catalog/catalog_test_support.h"
#include "support/sequence_id_generator.h"
#include "support/test_store.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

// Start instant of the fake clock; every row written before a test calls clock->set carries this
// time.
const QDateTime kNewYear(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
// Carries 250 ms on purpose, so tests can show that receipt times lose their milliseconds;
// expectations use kDelivery.addMSecs(-250).
const QDateTime kDelivery(QDate(2026, 1, 2), QTime(10, 15, 30, 250), Qt::UTC);

// Reads an expected payload from the purchasing test data folder and trims it so a trailing
// newline in the file does not break the comparison. If the file cannot be opened, EXPECT_TRUE
// records a failure but the test goes on with empty text, so the payload comparison fails as well.
QString readGolden(const QString& name) {
    QFile f(QStringLiteral(QUILLO_TEST_DATA_DIR "/purchasing/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(f.readAll()).trimmed();
}

// Runs a task to completion and turns its result into a string: empty on success, the display text
// on a QuilloError. Other exception types propagate. Plain strings let the concurrent-receipt test
// sort outcomes without knowing which task won.
QString outcomeOf(QCoro::Task<> task) {
    try {
        await(std::move(task));
    } catch (const QuilloError& error) {
        return error.displayText();
    }
    return {};
}

class PurchasingRepositoryTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so store and clock must stay above repo, which
    // takes the database and the clock in its initialiser.
    TestStore store;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(kNewYear);
    PurchasingRepository repo{store.db(), std::make_unique<SequenceIdGenerator>(), clock};

    // Order lines refer to these three ids. Soap appears only in the extra lines of the receipt
    // test, where it shows a free item leaving its cost alone.
    void SetUp() override {
        store.sync([](Conn& c) {
            insertProduct(c, {.id = "rice", .name = "Rice 5kg", .categoryName = std::nullopt});
            insertProduct(c, {.id = "salt", .name = "Salt", .categoryName = std::nullopt});
            insertProduct(c, {.id = "soap", .name = "Soap", .categoryName = std::nullopt});
        });
    }

    // Only name and phone are passed; the other optional fields stay absent. The default name is
    // what order supplierName and the movement reasons are checked against.
    Supplier supplier(const QString& name = QStringLiteral("Dangote Foods"),
                      std::optional<QString> phone = std::nullopt) {
        return await(repo.createSupplier(name, std::nullopt, phone, std::nullopt, std::nullopt,
                                         std::nullopt));
    }
    // 3 x 1,500 of rice and 2 x 250 of salt, plus whatever `extra` adds.
    PurchaseOrder order(const QString& supplierId, std::vector<PurchaseOrderLineDraft> extra = {}) {
        // Worked total: 3 × 1,500 + 2 × 250 = 4,500 + 500 = 5,000 kobo, which is the
        // totalAmountKobo asserted below.
        std::vector<PurchaseOrderLineDraft> lines = {{"rice", "Rice 5kg", 3, 1'500},
                                                     {"salt", "Salt", 2, 250}};
        // Extras go after the two base lines, so line order is rice, salt, then the extras; the
        // receipt test's {3, 2, 4, 0, 0} depends on this.
        lines.insert(lines.end(), extra.begin(), extra.end());
        // The notes are only spaces, which the repository stores as none. Order numbers come from
        // the clock's instant, so two calls without moving the clock collide.
        return await(repo.createPurchaseOrder(supplierId, lines, QStringLiteral("  ")));
    }
    qint64 stockOf(const QString& id) {
        return store.sync([id](Conn& c) { return StockQueries::stockOnHand(c, id); });
    }
    qint64 costOf(const QString& id) {
        return store.sync([id](Conn& c) { return c.getById<Product>(id).costPriceKobo; });
    }
    // Ordered by rowid, i.e. insertion order, which lets tests index events[0..2] and use back()
    // for the newest event.
    std::vector<SyncOutboxData> outbox() {
        return store.sync(
            [](Conn& c) { return c.select<SyncOutboxData>(QStringLiteral("ORDER BY rowid")); });
    }
    std::vector<StockMovement> movements() {
        return store.sync(
            [](Conn& c) { return c.select<StockMovement>(QStringLiteral("ORDER BY rowid")); });
    }
};

// The unreachable co_return makes this function a coroutine. As a result, the exception travels
// inside the returned task and surfaces where the task is awaited, not at the call itself.
QCoro::Task<> refuse() {
    throw StateError(QStringLiteral(
        "Access denied: Purchasing & suppliers. Ask an administrator to update your permissions."));
    co_return;
}

}  // namespace

TEST_F(PurchasingRepositoryTest, OutboxPayloadsMatchTheCloudsForm) {
    // A padded name and a whitespace-only phone, so the golden supplier payload shows the trimmed
    // name and no phone.
    const Supplier dangote = supplier(QStringLiteral("  Dangote Foods "), QStringLiteral("   "));
    const PurchaseOrder po = order(dangote.id);
    // The clock moves only after ordering, so the two creation events keep kNewYear and only the
    // receipt gets the delivery time.
    clock->set(kDelivery);
    // With the flag off, receiving does not change product costs.
    await(repo.receivePurchaseOrder(po.id, false));

    const std::vector<SyncOutboxData> events = outbox();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].eventType, "SUPPLIER_CREATED");
    EXPECT_EQ(events[0].aggregateId, "id-0001");
    EXPECT_EQ(events[0].createdAt, kNewYear);
    EXPECT_EQ(events[0].payloadJson, readGolden("supplier_created.json"));
    EXPECT_EQ(events[1].eventType, "PURCHASE_ORDER_CREATED");
    EXPECT_EQ(events[1].aggregateId, "id-0003");
    EXPECT_EQ(events[1].createdAt, kNewYear);
    EXPECT_EQ(events[1].payloadJson, readGolden("purchase_order_created.json"));
    EXPECT_EQ(events[2].eventType, "PURCHASE_ORDER_RECEIVED");
    EXPECT_EQ(events[2].aggregateId, "id-0003");
    EXPECT_EQ(events[2].createdAt, kDelivery.addMSecs(-250));  // stored in whole seconds
    EXPECT_EQ(events[2].payloadJson, readGolden("purchase_order_received.json"));
    // Every freshly written event starts with no delivery attempts.
    for (const SyncOutboxData& event : events) EXPECT_EQ(event.attemptCount, 0);
    expectNoDanglingReferences(store.db());
}

TEST_F(PurchasingRepositoryTest, SupplierTextsAreTrimmedAndBlankOnesStoredAsNone) {
    // A name of only spaces and a tab is refused before anything is written, as the row count of
    // zero after it shows.
    EXPECT_EQ(failureText([&] {
                  return repo.createSupplier(" \t ", "Ada", "0803", std::nullopt, std::nullopt,
                                             std::nullopt);
              }),
              "Invalid argument(s): Supplier name cannot be empty.");
    EXPECT_EQ(countRows(store, "suppliers"), 0);

    // Every optional text here is blank, empty or a tab, and each one is stored as none rather
    // than as an empty string.
    const Supplier blank = await(repo.createSupplier(" Dangote Foods ", "  ", " ", "", "\t", " "));
    EXPECT_EQ(blank.name, "Dangote Foods");
    EXPECT_EQ(blank.contactPerson, std::nullopt);
    EXPECT_EQ(blank.phone, std::nullopt);
    EXPECT_EQ(blank.email, std::nullopt);
    EXPECT_EQ(blank.address, std::nullopt);
    EXPECT_EQ(blank.notes, std::nullopt);
    EXPECT_EQ(blank.createdAt, kNewYear);

    const Supplier full = await(repo.createSupplier("Olam", " Ada Obi ", " 0803 000 0000 ",
                                                    " sales@olam.ng", "Apapa ", " Mondays only "));
    EXPECT_EQ(full.contactPerson, "Ada Obi");
    EXPECT_EQ(full.phone, "0803 000 0000");
    EXPECT_EQ(full.email, "sales@olam.ng");
    EXPECT_EQ(full.address, "Apapa");
    EXPECT_EQ(full.notes, "Mondays only");
    // Contact, email, address and notes are stored, but the outbox payload carries only id, name
    // and phone.
    EXPECT_EQ(outbox().back().payloadJson,
              QStringLiteral(R"({"id":"%1","name":"Olam","phone":"0803 000 0000"})").arg(full.id));
    // Reading the supplier back gives a value equal to the one createSupplier returned.
    EXPECT_EQ(await(repo.getSupplier(full.id)), full);
    expectNoDanglingReferences(store.db());
}

TEST_F(PurchasingRepositoryTest, OrderTotalsItsLinesAndIsNumberedFromItsInstant) {
    const Supplier dangote = supplier();
    const PurchaseOrder po = order(dangote.id);
    // The number is derived from the order instant, kNewYear. Changing the fixture clock's start
    // changes this string.
    EXPECT_EQ(po.orderNumber, "PO-MJUOHS00");
    EXPECT_EQ(po.totalAmountKobo, 5'000);
    EXPECT_EQ(po.status, "ORDERED");
    EXPECT_EQ(po.supplierId, dangote.id);
    EXPECT_EQ(po.supplierName, "Dangote Foods");
    EXPECT_EQ(po.orderedAt, kNewYear);
    EXPECT_EQ(po.receivedAt, std::nullopt);
    EXPECT_EQ(po.notes, std::nullopt);  // blank notes

    const std::vector<PurchaseOrderLine> lines = await(repo.getPurchaseOrderLines(po.id));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].productId, "rice");
    EXPECT_EQ(lines[0].productName, "Rice 5kg");
    EXPECT_EQ(lines[0].quantityOrdered, 3);
    EXPECT_EQ(lines[0].unitCostKobo, 1'500);
    EXPECT_EQ(lines[0].lineTotalKobo, 4'500);
    // Salt line: 2 × 250 = 500 kobo.
    EXPECT_EQ(lines[1].lineTotalKobo, 500);
    for (const PurchaseOrderLine& line : lines) {
        EXPECT_EQ(line.purchaseOrderId, po.id);
        EXPECT_EQ(line.quantityReceived, 0);
    }
    EXPECT_TRUE(movements().empty());  // ordering moves no stock

    // Two orders in the same millisecond would share a number: the second is refused whole.
    EXPECT_THROW(order(dangote.id), DatabaseError);
    // The colliding second order left neither an order row nor any lines, so the order and its
    // lines are written together or not at all.
    EXPECT_EQ(countRows(store, "purchase_orders"), 1);
    EXPECT_EQ(countRows(store, "purchase_order_lines"), 2);
    expectNoDanglingReferences(store.db());
}

TEST_F(PurchasingRepositoryTest, OrderNeedsLinesAndAKnownSupplier) {
    const Supplier dangote = supplier();
    // An empty line list is refused as an invalid argument, which is checked before the supplier
    // lookup.
    EXPECT_EQ(failureText([&] { return repo.createPurchaseOrder(dangote.id, {}, std::nullopt); }),
              "Invalid argument(s): Purchase order must have at least one product line.");
    // An unknown supplier id is refused as a bad state, and no order or lines are written.
    EXPECT_EQ(failureText([&] {
                  return repo.createPurchaseOrder("sup-gone", {{"rice", "Rice 5kg", 1, 100}},
                                                  std::nullopt);
              }),
              "Bad state: Supplier sup-gone was not found.");
    EXPECT_EQ(countRows(store, "purchase_orders"), 0);
    EXPECT_EQ(countRows(store, "purchase_order_lines"), 0);
    EXPECT_EQ(outbox().size(), 1u);  // the supplier's own
}

TEST_F(PurchasingRepositoryTest, ReceiptBooksEveryOrderedLineIntoStockOnce) {
    const Supplier dangote = supplier();
    // A line of 0 and one of -1 are skipped; the free soap leaves its cost alone.
    const PurchaseOrder po =
        order(dangote.id,
              {{"soap", "Soap", 4, 0}, {"salt", "Salt", 0, 300}, {"rice", "Rice 5kg", -1, 900}});
    clock->set(kDelivery);
    await(repo.receivePurchaseOrder(po.id, true));

    // Rice holds 3 because the -1 rice line is skipped. Salt holds 2 because its 0-quantity line
    // is skipped. Soap holds the 4 received at zero cost.
    EXPECT_EQ(stockOf("rice"), 3);
    EXPECT_EQ(stockOf("salt"), 2);
    EXPECT_EQ(stockOf("soap"), 4);
    const std::vector<StockMovement> booked = movements();
    // One IN movement for each booked line: rice, salt and soap. Skipped lines leave no movement.
    ASSERT_EQ(booked.size(), 3u);
    for (const StockMovement& m : booked) {
        EXPECT_EQ(m.movementType, "IN");
        EXPECT_EQ(m.referenceType, "PURCHASE_ORDER");
        EXPECT_EQ(m.referenceId, po.id);
        // The reason is built from the order number and the supplier's name.
        EXPECT_EQ(m.reason, "Received PO PO-MJUOHS00 from Dangote Foods");
        EXPECT_EQ(m.occurredAt, kDelivery.addMSecs(-250));
    }

    const PurchaseOrder received = *await(repo.getPurchaseOrder(po.id));
    EXPECT_EQ(received.status, "RECEIVED");
    EXPECT_EQ(received.receivedAt, kDelivery.addMSecs(-250));
    std::vector<qint64> receivedQuantities;
    for (const PurchaseOrderLine& line : await(repo.getPurchaseOrderLines(po.id)))
        receivedQuantities.push_back(line.quantityReceived);
    // Skipped lines keep quantityReceived at 0.
    EXPECT_EQ(receivedQuantities, (std::vector<qint64>{3, 2, 4, 0, 0}));

    // With the flag on, costs follow the order's unit costs of at least 1 kobo.
    EXPECT_EQ(costOf("rice"), 1'500);
    EXPECT_EQ(costOf("salt"), 250);
    // Soap's unit cost of 0 is below 1 kobo, so its cost stays at the 100 it already had. Rice
    // keeps 1,500 because its skipped -1 line at 900 did not overwrite it.
    EXPECT_EQ(costOf("soap"), 100);
    const auto updatedAt = [&](const QString& id) {
        return store.sync([id](Conn& c) { return c.getById<Product>(id).updatedAt; });
    };
    EXPECT_EQ(updatedAt("rice"), kDelivery.addMSecs(-250));
    // Soap's row was not touched, so its updatedAt differs from the receipt time.
    EXPECT_NE(updatedAt("soap"), kDelivery.addMSecs(-250));
    // Cost updates made by a receipt add no product upsert event to the outbox.
    for (const SyncOutboxData& event : outbox()) EXPECT_NE(event.eventType, "product.upserted");

    // A second receipt of the same order is refused, quoting the order number; an unknown id is
    // refused quoting the id.
    EXPECT_EQ(outcomeOf(repo.receivePurchaseOrder(po.id, true)),
              "Bad state: Purchase Order PO-MJUOHS00 has already been received.");
    EXPECT_EQ(outcomeOf(repo.receivePurchaseOrder("po-gone", true)),
              "Bad state: Purchase Order po-gone not found.");
    // Neither refusal changed anything: stock is still 3, and the outbox still holds only the
    // supplier, order-created and order-received events.
    EXPECT_EQ(stockOf("rice"), 3);
    EXPECT_EQ(outbox().size(), 3u);
    expectNoDanglingReferences(store.db());
}

TEST_F(PurchasingRepositoryTest, ReceiptWithoutTheFlagLeavesCostsAlone) {
    const PurchaseOrder po = order(supplier().id);
    await(repo.receivePurchaseOrder(po.id, false));
    EXPECT_EQ(stockOf("rice"), 3);
    // 100 is the cost the products already had; the flag-off receipt leaves it unchanged even
    // though the order says 1,500 and 250.
    EXPECT_EQ(costOf("rice"), 100);
    EXPECT_EQ(costOf("salt"), 100);
    expectNoDanglingReferences(store.db());
}

TEST_F(PurchasingRepositoryTest, TwoReceiptsStartedTogetherAddStockOnce) {
    const PurchaseOrder po = order(supplier().id);
    // Both are under way before either has touched the store.
    QCoro::Task<> first = repo.receivePurchaseOrder(po.id, false);
    QCoro::Task<> second = repo.receivePurchaseOrder(po.id, false);
    // Outcomes are sorted so that the success (empty text) comes first whichever task finished
    // first.
    QStringList outcomes = {outcomeOf(std::move(first)), outcomeOf(std::move(second))};
    outcomes.sort();
    EXPECT_EQ(outcomes, (QStringList{"",
                                     "Bad state: Purchase Order PO-MJUOHS00 has already been "
                                     "received."}));
    // Stock shows a single receipt: 3 rice and 2 salt, not double.
    EXPECT_EQ(stockOf("rice"), 3);
    EXPECT_EQ(stockOf("salt"), 2);
    EXPECT_EQ(outbox().back().eventType, "PURCHASE_ORDER_RECEIVED");
    EXPECT_EQ(outbox().size(), 3u);
    expectNoDanglingReferences(store.db());
}

TEST_F(PurchasingRepositoryTest, RefusedAccessWritesNothing) {
    const PurchaseOrder po = order(supplier().id);
    // Taken after the order exists, so any change in the count can only come from the refused
    // calls below.
    const qint64 eventsBefore = countRows(store, "sync_outbox");
    // From here on, every write command awaits a guard that always throws the access-denied
    // StateError.
    repo.accessGuard = [] { return refuse(); };
    const QString denied =
        "Bad state: Access denied: Purchasing & suppliers. Ask an administrator to update your "
        "permissions.";
    // Invalid commands too: the guard answers first.
    EXPECT_EQ(failureText([&] {
                  return repo.createSupplier(" ", std::nullopt, std::nullopt, std::nullopt,
                                             std::nullopt, std::nullopt);
              }),
              denied);
    // Empty lines would be invalid, but the guard refusal is what comes back.
    EXPECT_EQ(failureText([&] { return repo.createPurchaseOrder(po.supplierId, {}, {}); }), denied);
    EXPECT_EQ(outcomeOf(repo.receivePurchaseOrder(po.id, true)), denied);
    // No refused command wrote an outbox event or a stock movement.
    EXPECT_EQ(countRows(store, "sync_outbox"), eventsBefore);
    EXPECT_TRUE(movements().empty());
    EXPECT_EQ(await(repo.getPurchaseOrder(po.id))->status, "ORDERED");  // reads stay open
}

TEST_F(PurchasingRepositoryTest, ListsSortSuppliersByNameAndOrdersNewestFirst) {
    // Both watches are subscribed before any data exists, so the first emitted list of each is
    // empty.
    CollectStream<std::vector<Supplier>> suppliers(repo.watchSuppliers());
    CollectStream<std::vector<PurchaseOrder>> orders(repo.watchPurchaseOrders());
    EXPECT_TRUE(suppliers.waitFor(1).back().empty());
    EXPECT_TRUE(orders.waitFor(1).back().empty());

    const Supplier olam = supplier("Olam");
    const Supplier dangote = supplier("Dangote Foods");
    // Three emissions are waited for, one per state: empty, then after each supplier is created.
    // Dangote sorts before Olam by name even though it was created second.
    EXPECT_EQ(suppliers.waitFor(3).back(), (std::vector<Supplier>{dangote, olam}));
    EXPECT_EQ(await(repo.getSuppliers()), (std::vector<Supplier>{dangote, olam}));
    EXPECT_EQ(await(repo.getSupplier("sup-gone")), std::nullopt);

    const PurchaseOrder older = order(olam.id);
    // Moving the clock 2 s gives the second order a different number (avoiding the collision shown
    // earlier) and a later orderedAt, so it lists first.
    clock->advanceMs(2'000);
    const PurchaseOrder newer = order(dangote.id);
    EXPECT_EQ(orders.waitFor(3).back(), (std::vector<PurchaseOrder>{newer, older}));
    EXPECT_EQ(await(repo.getPurchaseOrder("po-gone")), std::nullopt);
    expectNoDanglingReferences(store.db());
}
