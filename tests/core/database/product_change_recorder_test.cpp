/*
 * Tests ProductChangeRecorder. Inside a caller's transaction it reads a product by id and appends
 * a "product.upserted" outbox row, with an id from an IdGenerator and a time from a Clock. The
 * payload is checked two ways: against a golden file for a stored row, and against an inline
 * string built from productSyncPayload through SyncOutboxStore::payloadText. Other tests show that
 * each change gives its own row and that an unknown product gives none. The last test shows that a
 * failing outbox insert rolls back everything the transaction did.
 */
#include "core/database/product_change_recorder.h"
#include "core/database/sync_outbox_store.h"
#include "support/sequence_id_generator.h"
#include "support/test_store.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTimeZone>

using namespace quillo;
using namespace quillo::test;

namespace {

const QDateTime kJuneNoonUtc(QDate(2025, 6, 1), QTime(12, 0), QTimeZone::utc());

// The name holds double quotes and a non-ASCII dash, so the golden comparison covers JSON escaping
// and UTF-8 output.
ProductsCompanion minimalProduct() {
    return ProductsCompanion::insert({.id = QStringLiteral("p-0001"),
                                      .name = QStringLiteral("Garri \"Ijebu\" – 2kg"),
                                      .reorderLevel = qint64{5},
                                      .costPriceKobo = 350000,
                                      .sellingPriceKobo = 420000,
                                      .createdAt = kJuneNoonUtc.addDays(-30),
                                      .updatedAt = kJuneNoonUtc});
}

// The directory comes from a build-time macro. If the open fails, the test records it and compares
// against an empty string rather than stopping.
QString golden(const char* name) {
    QFile f(QStringLiteral(QUILLO_TEST_DATA_DIR "/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(f.readAll());
}

// Returns the same id every time, to collide with an outbox row already stored under it.
class FixedIdGenerator final : public IdGenerator {
public:
    QString next() override { return QStringLiteral("taken"); }
};

}  // namespace

// Runs under UTC and under UTC+14: the product's time reads back local, the text stays UTC.
TEST(ProductChangeRecorderTest, RecordsTheGoldenPayloadThroughTheEnvelope) {
    TestStore store;
    // The clock has 250 ms, but the expected createdAt has none, so the stored time keeps whole
    // seconds only.
    FakeClock clock(QDateTime(QDate(2025, 6, 2), QTime(8, 30, 15, 250), QTimeZone::utc()));
    // Ids come out as the prefix plus a four-digit counter, starting at "ev-0001".
    SequenceIdGenerator ids(QStringLiteral("ev-"));
    ProductChangeRecorder recorder(clock, ids);
    // The recorder writes through the transaction's Conn, so the outbox row commits together with
    // the product.
    await(store.db().transaction([&recorder](Conn& c) {
        c.insert(minimalProduct());
        recorder.recordProductChange(c, QStringLiteral("p-0001"));
    }));

    const auto rows = store.sync([](Conn& c) { return c.select<SyncOutboxData>(); });
    ASSERT_EQ(rows.size(), 1u);
    SyncOutboxData expected;
    expected.id = "ev-0001";
    expected.eventType = "product.upserted";
    expected.aggregateId = "p-0001";
    expected.payloadJson = golden("product_upserted_minimal.json");
    expected.createdAt =
        QDateTime(QDate(2025, 6, 2), QTime(8, 30, 15), QTimeZone::utc()).toLocalTime();
    expected.acknowledgedAt = std::nullopt;
    expected.attemptCount = 0;
    EXPECT_EQ(rows[0], expected);
    expectNoDanglingReferences(store.db());
}

// The payload leaves out imagePath and createdAt. updatedAt is written in UTC with milliseconds
// and a Z even though the value here is local time. payloadText prints compact JSON with the keys
// in insertion order.
TEST(ProductChangeRecorderTest, PayloadHasTheTwelveKeysInOrderWithTheirValueKinds) {
    Product p;
    p.id = "p-9";
    p.barcode = "5012345678900";
    p.name = "Milo 400g";
    p.imagePath = "/somewhere/image.png";
    p.categoryName = "Beverages";
    p.reorderLevel = 12;
    p.costPriceKobo = 150000;
    p.sellingPriceKobo = 185050;
    p.wholesalePriceKobo = 170000;
    p.productType = "BUNDLE";
    p.isTaxable = false;
    p.isActive = false;
    p.createdAt = kJuneNoonUtc;
    p.updatedAt = QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59), QTimeZone::utc()).toLocalTime();
    EXPECT_EQ(SyncOutboxStore::payloadText(ProductChangeRecorder::productSyncPayload(p)),
              QStringLiteral(
                  R"({"id":"p-9","barcode":"5012345678900","name":"Milo 400g",)"
                  R"("categoryName":"Beverages","costPriceKobo":150000,"sellingPriceKobo":185050,)"
                  R"("wholesalePriceKobo":170000,"productType":"BUNDLE","isTaxable":false,)"
                  R"("reorderLevel":12,"isActive":false,"updatedAt":"2025-12-31T23:59:59.000Z"})"));
}

// Each transaction appends its own row with the next sequence id, and a missing product gives no
// row and no error.
TEST(ProductChangeRecorderTest, EachChangeIsItsOwnRowAndAnUnknownProductRecordsNothing) {
    TestStore store;
    FakeClock clock;
    SequenceIdGenerator ids(QStringLiteral("ev-"));
    ProductChangeRecorder recorder(clock, ids);
    store.sync([](Conn& c) { c.insert(minimalProduct()); });
    for (qint64 price : {430000, 440000}) {
        await(store.db().transaction([&recorder, price](Conn& c) {
            ProductsCompanion edit;
            edit.sellingPriceKobo = price;
            c.updateById(edit, QStringLiteral("p-0001"));
            recorder.recordProductChange(c, QStringLiteral("p-0001"));
        }));
    }
    await(store.db().transaction(
        [&recorder](Conn& c) { recorder.recordProductChange(c, QStringLiteral("missing")); }));

    const auto rows = store.sync(
        [](Conn& c) { return c.select<SyncOutboxData>(QStringLiteral("ORDER BY rowid")); });
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, "ev-0001");
    EXPECT_EQ(rows[1].id, "ev-0002");
    EXPECT_TRUE(rows[0].payloadJson.contains(QStringLiteral("\"sellingPriceKobo\":430000")));
    EXPECT_TRUE(rows[1].payloadJson.contains(QStringLiteral("\"sellingPriceKobo\":440000")));
    expectNoDanglingReferences(store.db());
}

// An outbox row with id "taken" is stored first, so the recorder's append hits a duplicate id. The
// resulting DatabaseError rolls back the product and its stock movement too.
TEST(ProductChangeRecorderTest, AFailingOutboxInsertTakesTheWholeCreationBack) {
    TestStore store;
    store.sync([](Conn& c) {
        SyncOutboxStore::append(c, QStringLiteral("taken"), QStringLiteral("sale.created"),
                                QStringLiteral("s1"), nlohmann::ordered_json::object(),
                                QDateTime::currentDateTimeUtc());
    });
    FakeClock clock;
    FixedIdGenerator ids;
    ProductChangeRecorder recorder(clock, ids);
    EXPECT_THROW(await(store.db().transaction([&recorder](Conn& c) {
                     c.insert(minimalProduct());
                     // The movement refers to the product, so it comes after the product insert in
                     // the same transaction.
                     c.insert(StockMovementsCompanion::insert(
                         {.id = QStringLiteral("m1"),
                          .productId = QStringLiteral("p-0001"),
                          .movementType = QStringLiteral("IN"),
                          .quantityDelta = 10,
                          .referenceType = QStringLiteral("OPENING_STOCK"),
                          .referenceId = QStringLiteral("p-0001"),
                          .occurredAt = kJuneNoonUtc}));
                     recorder.recordProductChange(c, QStringLiteral("p-0001"));
                 })),
                 DatabaseError);
    // Both counts summing to 0 shows that neither insert survived the rollback.
    EXPECT_EQ(store.sync([](Conn& c) {
        return c.queryInteger(QStringLiteral(
            "SELECT (SELECT count(*) FROM products) + (SELECT count(*) FROM stock_movements)"));
    }),
              0);
}
