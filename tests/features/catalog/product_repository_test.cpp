/*
 * Tests ProductRepository against a TestStore database, with ids from a SequenceIdGenerator
 * prefixed "id-" and a FakeClock fixed at a UTC instant. Each write command is awaited. The tests
 * then read the products, stock_movements and sync_outbox tables directly through store.sync.
 * catalogue subscribes to watchCatalogue and pumps the event loop until the first emission
 * arrives. The cases pin trimming, handling of blank and absent fields, validation order and
 * messages, rollback on a unique barcode, ordering of queued transactions, one outbox event per
 * change, and an access guard that refuses before anything else runs.
 */
#include "features/catalog/application/product_repository.h"

#include "catalog_test_support.h"
#include "support/fail_on_error.h"
#include "support/sequence_id_generator.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QObject>
#include <nlohmann/json.hpp>

using namespace quillo;
using namespace quillo::test;

namespace {

// A valid command whose name, barcode and category carry padding, to exercise trimming. Prices are
// in kobo with selling above cost, and opening stock of 5 should produce one IN movement.
CreateProductCommand milk() {
    CreateProductCommand c;
    c.name = QStringLiteral("  Fresh Milk 1L ");
    c.barcode = QStringLiteral(" 200100000001 ");
    c.imagePath = QStringLiteral("https://example.invalid/milk.jpg");
    c.categoryName = QStringLiteral("  Dairy & Refrigerated ");
    c.reorderLevel = 6;
    c.costPriceKobo = 145000;
    c.sellingPriceKobo = 180000;
    c.wholesalePriceKobo = 170000;
    c.openingStock = 5;
    c.isTaxable = false;
    return c;
}

// An edit that restates milk's stored values after trimming, so each test changes only the fields
// it checks. imagePath, wholesalePriceKobo and removeImage are left at their defaults, which the
// update test shows keep the stored values.
UpdateProductCommand editOf(const QString& id) {
    UpdateProductCommand u;
    u.productId = id;
    u.name = QStringLiteral("Fresh Milk 1L");
    u.sellingPriceKobo = 180000;
    u.costPriceKobo = 145000;
    u.reorderLevel = 6;
    u.categoryName = QStringLiteral("Dairy & Refrigerated");
    u.isTaxable = false;
    return u;
}

class ProductRepositoryTest : public ::testing::Test {
protected:
    // The repository shares the fixture's clock, so advancing it in a test changes the timestamps
    // the repository writes.
    ProductRepositoryTest()
        : repo(store.db(), std::make_unique<SequenceIdGenerator>(QStringLiteral("id-")), clock) {}
    ~ProductRepositoryTest() override { expectNoDanglingReferences(store.db()); }

    Product product(const QString& id) {
        return store.sync([id](Conn& c) { return c.getById<Product>(id); });
    }
    std::vector<SyncOutboxData> outbox() {
        return store.sync([](Conn& c) { return c.select<SyncOutboxData>("ORDER BY rowid"); });
    }
    // Parses the newest outbox row's JSON. ordered_json keeps the payload's key order.
    nlohmann::ordered_json lastPayload() {
        return nlohmann::ordered_json::parse(outbox().back().payloadJson.toStdString());
    }
    std::vector<StockMovement> movements() {
        return store.sync([](Conn& c) { return c.select<StockMovement>("ORDER BY rowid"); });
    }
    // The order is products, stock movements, outbox rows. Tests compare whole arrays to prove a
    // failed command wrote nothing.
    std::array<qint64, 3> counts() {
        return {countRows(store, "products"), countRows(store, "stock_movements"),
                countRows(store, "sync_outbox")};
    }
    // The QObject bounds the listener's lifetime, and failOnError fails the test on any stream
    // error. The subscription ends when the function returns.
    std::vector<CatalogProduct> catalogue() {
        QObject context;
        std::optional<std::vector<CatalogProduct>> seen;
        Subscription sub = repo.watchCatalogue().listen(
            &context, [&](const CatalogueRows& v) { seen = v.toVector(); }, failOnError());
        // The watch delivers asynchronously, so events are processed until the first emission sets
        // seen.
        pumpUntil([&] { return seen.has_value(); });
        return *seen;
    }

    TestStore store;
    std::shared_ptr<FakeClock> clock =
        std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 2), QTime(9, 30, 15), Qt::UTC));
    ProductRepository repo;
};

TEST_F(ProductRepositoryTest, CreateStoresTheTrimmedProductItsOpeningStockAndOneEvent) {
    const QString id = await(repo.createProduct(milk()));

    const Product stored = product(id);
    EXPECT_EQ(stored.name, "Fresh Milk 1L");
    EXPECT_EQ(stored.barcode, QStringLiteral("200100000001"));
    EXPECT_EQ(stored.categoryName, QStringLiteral("Dairy & Refrigerated"));
    EXPECT_EQ(stored.imagePath, QStringLiteral("https://example.invalid/milk.jpg"));
    EXPECT_EQ(stored.wholesalePriceKobo, 170000);
    EXPECT_EQ(stored.productType, "STANDARD");
    EXPECT_FALSE(stored.isTaxable);
    EXPECT_TRUE(stored.isActive);
    EXPECT_EQ(stored.reorderLevel, 6);
    // Both timestamps come from the injected clock, not from wall time.
    EXPECT_EQ(stored.createdAt, clock->now());
    EXPECT_EQ(stored.updatedAt, clock->now());

    const std::vector<StockMovement> moved = movements();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].productId, id);
    EXPECT_EQ(moved[0].movementType, "IN");
    EXPECT_EQ(moved[0].quantityDelta, 5);
    EXPECT_EQ(moved[0].referenceType, "OPENING_STOCK");
    // An opening-stock movement refers to the product's own id.
    EXPECT_EQ(moved[0].referenceId, id);
    EXPECT_EQ(moved[0].reason, std::nullopt);
    EXPECT_EQ(moved[0].occurredAt, clock->now());

    ASSERT_EQ(outbox().size(), 1u);
    EXPECT_EQ(outbox()[0].eventType, "product.upserted");
    EXPECT_EQ(outbox()[0].aggregateId, id);
    EXPECT_EQ(lastPayload()["barcode"], "200100000001");
    // The catalogue's stock on hand matches the single opening movement of 5.
    EXPECT_EQ(catalogue().at(0).stockOnHand, 5);
}

TEST_F(ProductRepositoryTest, CreateWithoutStockOrBarcodeWritesNoMovementAndNoBarcode) {
    CreateProductCommand free = milk();
    free.openingStock = 0;
    free.costPriceKobo = 0;
    free.sellingPriceKobo = 0;
    free.barcode = QStringLiteral("   ");
    free.categoryName = QStringLiteral("  ");
    // A whitespace-only barcode and category are stored as absent. Zero cost and selling prices
    // pass, since selling equals cost.
    free.wholesalePriceKobo = -50;
    const QString first = await(repo.createProduct(free));
    // A second product with no barcode is accepted, so an absent barcode does not collide with
    // another.
    free.barcode = std::nullopt;
    free.wholesalePriceKobo = std::nullopt;
    const QString second = await(repo.createProduct(free));

    EXPECT_EQ(product(first).barcode, std::nullopt);
    EXPECT_EQ(product(first).categoryName, std::nullopt);
    EXPECT_EQ(product(first).wholesalePriceKobo, -50);
    EXPECT_EQ(product(second).wholesalePriceKobo, std::nullopt);
    // Zero opening stock writes no movement, yet each create still writes one outbox event.
    EXPECT_TRUE(movements().empty());
    EXPECT_EQ(outbox().size(), 2u);
    EXPECT_EQ(catalogue().at(0).stockOnHand, 0);
}

TEST_F(ProductRepositoryTest, CreateValidationStopsAtTheFirstBrokenRule) {
    // Each case breaks milk in one way and gives the exact message expected. Cases that break two
    // rules show which rule is checked first.
    const struct {
        std::function<void(CreateProductCommand&)> change;
        QString expected;
    } cases[] = {
        {[](auto& c) { c.name = " a "; },
         "Invalid argument (name): Must be at least 2 characters.: \" a \""},
        {[](auto& c) {
             // A short name together with a negative cost reports the name, so the name is checked
             // before prices.
             c.name = "x";
             c.costPriceKobo = -1;
         },
         "Invalid argument (name): Must be at least 2 characters.: \"x\""},
        {[](auto& c) { c.costPriceKobo = -1; }, "Invalid argument(s): Prices cannot be negative."},
        {[](auto& c) {
             // Two negative prices still give the single negative-price message.
             c.costPriceKobo = -2;
             c.sellingPriceKobo = -1;
         },
         "Invalid argument(s): Prices cannot be negative."},
        {[](auto& c) { c.sellingPriceKobo = c.costPriceKobo - 1; },
         "Invalid argument(s): Selling price cannot be lower than cost price."},
        {[](auto& c) {
             // Opening stock is checked before reorder level.
             c.openingStock = -1;
             c.reorderLevel = -1;
         },
         "Invalid argument (openingStock): Cannot be negative.: -1"},
        {[](auto& c) { c.reorderLevel = -2; },
         "Invalid argument (reorderLevel): Cannot be negative.: -2"},
    };
    for (const auto& c : cases) {
        CreateProductCommand command = milk();
        c.change(command);
        EXPECT_EQ(failureText([&] { return repo.createProduct(command); }), c.expected);
    }
    // None of the refused creates left a row in any of the three tables.
    EXPECT_EQ(counts(), (std::array<qint64, 3>{0, 0, 0}));

    // Both boundaries pass: " ab " trims to exactly 2 characters, and selling equal to cost is
    // allowed.
    CreateProductCommand edge = milk();
    edge.name = " ab ";
    edge.sellingPriceKobo = edge.costPriceKobo;
    edge.barcode = std::nullopt;
    EXPECT_EQ(product(await(repo.createProduct(edge))).name, "ab");
}

TEST_F(ProductRepositoryTest, DuplicateBarcodeOfAnInactiveProductLeavesNothingBehind) {
    const QString first = await(repo.createProduct(milk()));
    // The deactivated product keeps its barcode, so the unique constraint still applies to it.
    await(repo.setActive(first, false));
    const auto before = counts();

    try {
        await(repo.createProduct(milk()));
        FAIL() << "the duplicate barcode was stored";
    } catch (const DatabaseError& error) {
        // The failure surfaces as a DatabaseError carrying SQLite's extended unique-constraint
        // code.
        EXPECT_EQ(error.extendedCode(), SQLITE_CONSTRAINT_UNIQUE);
    }
    CreateProductCommand other = milk();
    other.barcode = QStringLiteral("999");
    const QString second = await(repo.createProduct(other));
    const auto afterSecond = counts();
    // updateBarcode trims before writing, so the padded code collides with the first product's
    // barcode.
    EXPECT_THROW(await(repo.updateBarcode(second, QStringLiteral(" 200100000001 "))),
                 DatabaseError);

    // Before the failures there were 1 product, 1 opening movement and 2 outbox rows (create plus
    // deactivate). The failing update leaves the counts as they were after the second create, so
    // its transaction was rolled back.
    EXPECT_EQ(before, (std::array<qint64, 3>{1, 1, 2}));
    EXPECT_EQ(counts(), afterSecond);
    EXPECT_EQ(product(second).barcode, QStringLiteral("999"));
}

TEST_F(ProductRepositoryTest, UpdateChangesOnlyWhatAnEditMayChange) {
    const QString id = await(repo.createProduct(milk()));
    // 90,000 ms is 90 seconds, which shows up as the gap between createdAt and updatedAt.
    clock->advanceMs(90'000);

    UpdateProductCommand edit = editOf(id);
    edit.name = "  Whole Milk 1L  ";
    edit.sellingPriceKobo = 190000;
    edit.costPriceKobo = 150000;
    edit.reorderLevel = 0;
    // A blank category clears the stored one.
    edit.categoryName = "   ";
    edit.isTaxable = true;
    edit.imagePath = QStringLiteral("/pictures/new.png");
    await(repo.updateProduct(edit));

    Product stored = product(id);
    EXPECT_EQ(stored.name, "Whole Milk 1L");
    EXPECT_EQ(stored.sellingPriceKobo, 190000);
    EXPECT_EQ(stored.costPriceKobo, 150000);
    EXPECT_EQ(stored.reorderLevel, 0);
    EXPECT_EQ(stored.categoryName, std::nullopt);
    EXPECT_TRUE(stored.isTaxable);
    EXPECT_EQ(stored.imagePath, QStringLiteral("/pictures/new.png"));
    EXPECT_EQ(stored.wholesalePriceKobo, 170000);  // absent keeps it
    EXPECT_EQ(stored.barcode, QStringLiteral("200100000001"));
    EXPECT_EQ(stored.productType, "STANDARD");
    EXPECT_EQ(stored.createdAt.secsTo(stored.updatedAt), 90);
    EXPECT_EQ(lastPayload()["name"], "Whole Milk 1L");

    edit = editOf(id);
    edit.categoryName = " Dairy ";
    edit.wholesalePriceKobo = 160000;
    await(repo.updateProduct(edit));
    EXPECT_EQ(product(id).imagePath, QStringLiteral("/pictures/new.png"));  // absent keeps it
    EXPECT_EQ(product(id).categoryName, QStringLiteral("Dairy"));
    EXPECT_EQ(product(id).wholesalePriceKobo, 160000);

    edit.imagePath = QStringLiteral("/pictures/other.png");
    // removeImage wins over an imagePath given in the same edit.
    edit.removeImage = true;
    await(repo.updateProduct(edit));
    EXPECT_EQ(product(id).imagePath, std::nullopt);

    // One create plus three updates make 4 events. Updates write no stock movement.
    EXPECT_EQ(outbox().size(), 4u);
    EXPECT_EQ(movements().size(), 1u);
}

// Update refusals use their own wording, different from create's.
TEST_F(ProductRepositoryTest, UpdateRefusalsHaveTheirOwnMessages) {
    const QString id = await(repo.createProduct(milk()));
    const struct {
        std::function<void(UpdateProductCommand&)> change;
        QString expected;
    } cases[] = {
        {[](auto& u) { u.name = " a "; },
         "Invalid argument(s): Product name must have at least 2 characters."},
        {[](auto& u) { u.sellingPriceKobo = -1; },
         "Invalid argument(s): Price and reorder level cannot be negative."},
        {[](auto& u) { u.reorderLevel = -1; },
         "Invalid argument(s): Price and reorder level cannot be negative."},
        {[](auto& u) { u.sellingPriceKobo = u.costPriceKobo - 1; },
         "Invalid argument(s): Selling price cannot be lower than cost price."},
        {[](auto& u) {
             // An unknown id with a bad price reports the missing product, so existence is checked
             // before the selling-versus-cost rule.
             u.productId = "gone";
             u.sellingPriceKobo = u.costPriceKobo - 1;
         },
         "Bad state: Product no longer exists."},
    };
    const Product before = product(id);
    for (const auto& c : cases) {
        UpdateProductCommand edit = editOf(id);
        c.change(edit);
        EXPECT_EQ(failureText([&] { return repo.updateProduct(edit); }), c.expected);
    }
    EXPECT_EQ(product(id), before);
    EXPECT_EQ(outbox().size(), 1u);
}

TEST_F(ProductRepositoryTest, AnEditIsWholeBeforeAWriteQueuedAfterItRuns) {
    const QString id = await(repo.createProduct(milk()));
    UpdateProductCommand edit = editOf(id);
    edit.name = QStringLiteral("Whole Milk 1L");
    // The edit is started but not awaited, so the transaction below is queued while the edit is in
    // progress.
    QCoro::Task<> editing = repo.updateProduct(edit);
    // Another till's write, queued while the edit is under way: it must not land between the
    // edit's check and its write.
    QFuture<QString> seen = store.db().transaction([id](Conn& c) {
        const QString name = c.getById<Product>(id).name;
        // The deactivation runs in the same queued transaction. The final state must hold both the
        // new name and is_active 0.
        c.execute(QStringLiteral("UPDATE products SET is_active = 0 WHERE id = ?"), {id});
        return name;
    });
    EXPECT_EQ(await(seen), QStringLiteral("Whole Milk 1L"))
        << "the other write ran between the edit's check and its write";
    await(std::move(editing));
    EXPECT_EQ(product(id).name, QStringLiteral("Whole Milk 1L"));
    EXPECT_FALSE(product(id).isActive);
}

TEST_F(ProductRepositoryTest, DeactivationAndBarcodeLinksRecordOneEventEach) {
    const QString id = await(repo.createProduct(milk()));
    CreateProductCommand other = milk();
    other.name = "Bread";
    other.barcode = std::nullopt;
    const QString bread = await(repo.createProduct(other));

    await(repo.updateBarcode(bread, QStringLiteral("  6150000000017 ")));
    EXPECT_EQ(product(bread).barcode, QStringLiteral("6150000000017"));
    EXPECT_EQ(lastPayload()["barcode"], "6150000000017");
    // A blank code stores no barcode, so several products can be without one.
    await(repo.updateBarcode(bread, QStringLiteral("   ")));
    // An empty QString clears the barcode just as blanks do.
    await(repo.updateBarcode(id, QString()));
    EXPECT_EQ(product(bread).barcode, std::nullopt);
    EXPECT_EQ(product(id).barcode, std::nullopt);

    await(repo.setActive(id, false));
    EXPECT_FALSE(product(id).isActive);
    EXPECT_EQ(lastPayload()["isActive"], false);
    // Only active products appear in the catalogue, so after milk is deactivated only bread
    // remains.
    ASSERT_EQ(catalogue().size(), 1u);
    EXPECT_EQ(catalogue()[0].id, bread);

    const std::size_t events = outbox().size();
    // Two creates, three barcode updates and one deactivation make 6 events.
    EXPECT_EQ(events, 6u);
    // Unknown ids complete without error and record no event.
    await(repo.setActive(QStringLiteral("unknown"), false));
    await(repo.updateBarcode(QStringLiteral("unknown"), QStringLiteral("1")));
    EXPECT_EQ(outbox().size(), events);
    for (const SyncOutboxData& row : outbox()) EXPECT_EQ(row.eventType, "product.upserted");
}

TEST_F(ProductRepositoryTest, RefusingGuardReadsAndWritesNothing) {
    const QString id = await(repo.createProduct(milk()));
    const Product before = product(id);
    // The guard is replaced after setup, so the create above ran unguarded.
    repo.accessGuard = [] { return refusingGuard(); };
    const QString refused = QStringLiteral("Bad state: Access denied: Product catalogue");
    CreateProductCommand invalid = milk();
    invalid.name = "x";
    UpdateProductCommand missing = editOf(QStringLiteral("gone"));

    // Invalid and missing inputs still receive the guard's message, so the guard runs before
    // validation and lookup.
    EXPECT_EQ(failureText([&] { return repo.createProduct(invalid); }), refused);
    EXPECT_EQ(failureText([&] { return repo.updateProduct(missing); }), refused);
    EXPECT_EQ(failureText([&] { return repo.updateProduct(editOf(id)); }), refused);
    EXPECT_EQ(failureText([&] { return repo.setActive(id, false); }), refused);
    EXPECT_EQ(failureText([&] { return repo.updateBarcode(id, "1"); }), refused);

    EXPECT_EQ(product(id), before);
    // Only the original create's product, movement and event remain.
    EXPECT_EQ(counts(), (std::array<qint64, 3>{1, 1, 1}));
    EXPECT_EQ(catalogue().size(), 1u);
}

}  // namespace
