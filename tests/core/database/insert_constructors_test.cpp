/*
 * Checks the generated insert constructors of the table companions, both at build time and at run
 * time. The QUILLO_TAKES macro makes one variable template per field name; it is true when
 * InsertArgs<C> has a member of that name, tested with a requires-expression. The static_asserts
 * then break the build if a table gains or loses such an argument. The runtime tests check three
 * things. First, which slots a constructor fills itself and which it leaves absent so that column
 * defaults apply. Second, what rows inserted through TestStore read back as. Third, the cloud link
 * upsert, and inserting a plain row struct through insertable and columnMap.
 */
#include "core/database/app_database.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

// Whether a table's insert constructor takes an argument of that name at all.
#define QUILLO_TAKES(field)                                           \
    template <typename C>                                             \
    constexpr bool takes_##field = requires(const InsertArgs<C>& a) { \
        a.field;                                                      \
    };
// Each line defines takes_<field>; the macro is undefined right after, so the name goes no further
// than these checks.
QUILLO_TAKES(id)
QUILLO_TAKES(isActive)
QUILLO_TAKES(status)
QUILLO_TAKES(receivedAt)
QUILLO_TAKES(receivedBy)
QUILLO_TAKES(acknowledgedAt)
QUILLO_TAKES(attemptCount)
QUILLO_TAKES(pullCursor)
#undef QUILLO_TAKES

// Columns a writer never sets on a new row, or that the constructor fixes itself.
static_assert(!takes_isActive<ProductsCompanion> && !takes_isActive<CategoriesCompanion> &&
              !takes_isActive<StaffUsersCompanion> && !takes_isActive<BranchesCompanion>);
// Customers and promotions are the tables here whose insert arguments do include isActive.
static_assert(takes_isActive<CustomersCompanion> && takes_isActive<PromotionsCompanion>);
// Receipt time and receiver cannot be given when a purchase order or stock transfer is created.
static_assert(!takes_receivedAt<PurchaseOrdersCompanion> &&
              !takes_receivedAt<StockTransfersCompanion> &&
              !takes_receivedBy<StockTransfersCompanion>);
// Acknowledgement and attempt count are left to the column defaults, which the second test reads
// back as null and 0.
static_assert(!takes_acknowledgedAt<SyncOutboxCompanion> &&
              !takes_attemptCount<SyncOutboxCompanion>);
// A register shift's status is fixed by its constructor (to "OPEN", as checked below), while
// purchase orders and stock transfers take one.
static_assert(!takes_status<RegisterShiftsCompanion> && takes_status<PurchaseOrdersCompanion> &&
              takes_status<StockTransfersCompanion>);
// Store settings and cloud links get a fixed id from the constructor, so every insert targets the
// same row. The cloud link constructor also sets pullCursor itself, to an explicit null.
static_assert(!takes_id<StoreSettingsCompanion> && !takes_id<CloudLinksCompanion> &&
              !takes_pullCursor<CloudLinksCompanion>);
// The display order is required although the column has a default.
static_assert(
    std::is_same_v<decltype(InsertArgs<CategoriesCompanion>::displayOrder), Required<qint64>>);
// A Slot argument may be left out, unlike the Required display order above.
static_assert(
    std::is_same_v<decltype(InsertArgs<StockTransferLinesCompanion>::unitCostKobo), Slot<qint64>>);

// One fixed instant for every row, so read-back comparisons do not depend on the current time.
const QDateTime kAt = QDateTime::fromSecsSinceEpoch(1748779200);

// Gives only the required arguments, so every other column comes from a fixed value or a default.
RegisterShiftsCompanion plainShift() {
    return RegisterShiftsCompanion::insert(
        {.id = "s1", .cashierId = "u1", .cashierName = "Ada Obi", .openedAt = kAt});
}

// Only the URL varies between calls, so two links differ in that column alone.
CloudLinksCompanion link(const QString& url) {
    return CloudLinksCompanion::insert(
        {.apiBaseUrl = url, .deviceToken = "tok", .hardwareId = "hw-1", .linkedAt = kAt});
}

}  // namespace

TEST(InsertConstructorsTest, FixedValuesArePresentAndUngivenSlotsAbsent) {
    const RegisterShiftsCompanion shift = plainShift();
    // Present although never passed: the constructor fills it.
    EXPECT_EQ(shift.status, Slot<QString>(QStringLiteral("OPEN")));
    EXPECT_FALSE(shift.openingFloatKobo.isPresent());
    EXPECT_FALSE(shift.closedAt.isPresent());
    // rowid is absent, so the database assigns it.
    EXPECT_FALSE(shift.rowid.isPresent());

    const auto branch = BranchesCompanion::insert(
        {.id = "branch_hq", .name = "HQ", .code = "WH-01", .createdAt = kAt, .updatedAt = kAt});
    // isActive is fixed to true, while isHeadquarters is left absent for the column default.
    EXPECT_EQ(branch.isActive, Slot<bool>(true));
    EXPECT_FALSE(branch.isHeadquarters.isPresent());

    const auto settings = StoreSettingsCompanion::insert({.updatedAt = kAt});
    EXPECT_EQ(settings.id, Slot<QString>(QStringLiteral("primary")));
    EXPECT_FALSE(settings.storeName.isPresent());

    const CloudLinksCompanion cloud = link(QStringLiteral("https://a.example"));
    EXPECT_EQ(cloud.id, Slot<QString>(QStringLiteral("default")));
    // The cursor is present and holds an explicit null, unlike an absent slot, so an upsert writes
    // NULL over an older cursor.
    ASSERT_TRUE(cloud.pullCursor.isPresent());
    EXPECT_FALSE(cloud.pullCursor.value().has_value());

    // A given optional value, even a null one, is present.
    const auto line = SalePaymentsCompanion::insert({.id = "p1",
                                                     .saleId = "x",
                                                     .paymentMethod = "cash",
                                                     .amountKobo = 100,
                                                     .referenceNote = std::nullopt});
    // Presence follows whether the argument was written in the initializer, not whether its value
    // is null: passing nullopt marks it present, and omitting it leaves it absent.
    EXPECT_TRUE(line.referenceNote.isPresent());
    const auto noNote = SalePaymentsCompanion::insert(
        {.id = "p1", .saleId = "x", .paymentMethod = "cash", .amountKobo = 100});
    EXPECT_FALSE(noNote.referenceNote.isPresent());
}

TEST(InsertConstructorsTest, PlainInsertsReadBackWithColumnDefaults) {
    TestStore store;
    store.sync([](Conn& c) {
        c.insert(plainShift());
        c.insert(SyncOutboxCompanion::insert({.id = "o1",
                                              .eventType = "stock.levels",
                                              .aggregateId = "stock",
                                              .payloadJson = "{}",
                                              .createdAt = kAt}));
        c.insert(StaffUsersCompanion::insert({.id = "u1",
                                              .fullName = "Ada Obi",
                                              .username = "ada",
                                              .pinHash = "ab12",
                                              .createdAt = kAt,
                                              .updatedAt = kAt}));
        c.insert(BranchesCompanion::insert(
            {.id = "b1", .name = "HQ", .code = "WH-01", .createdAt = kAt, .updatedAt = kAt}));
        c.insert(StoreSettingsCompanion::insert({.updatedAt = kAt}));
        // The supplier is inserted before the purchase order that names it, so the reference check
        // at the end finds it.
        c.insert(SuppliersCompanion::insert({.id = "sup", .name = "Dangote", .createdAt = kAt}));
        c.insert(PurchaseOrdersCompanion::insert({.id = "po",
                                                  .orderNumber = "PO-1",
                                                  .supplierId = "sup",
                                                  .supplierName = "Dangote",
                                                  .orderedAt = kAt}));
    });

    RegisterShift expectedShift{
        .id = "s1", .cashierId = "u1", .cashierName = "Ada Obi", .openedAt = kAt, .status = "OPEN"};
    // Fields not set in expectedShift keep RegisterShift's own member initializers, so the
    // equality also checks that the columns absent from the insert read back as those values.
    EXPECT_EQ(store.sync([](Conn& c) { return c.getById<RegisterShift>("s1"); }), expectedShift);

    const auto outbox = store.sync([](Conn& c) { return c.getById<SyncOutboxData>("o1"); });
    EXPECT_FALSE(outbox.acknowledgedAt.has_value());
    EXPECT_EQ(outbox.attemptCount, 0);

    const auto staff = store.sync([](Conn& c) { return c.getById<StaffUser>("u1"); });
    // Role and permission overrides come from column defaults, and isActive from the value the
    // constructor fixed.
    EXPECT_EQ(staff.role, "cashier");
    EXPECT_EQ(staff.permissionOverrides, "{}");
    EXPECT_TRUE(staff.isActive);

    const auto branch = store.sync([](Conn& c) { return c.getById<Branche>("b1"); });
    EXPECT_TRUE(branch.isActive);
    EXPECT_FALSE(branch.isHeadquarters);
    EXPECT_FALSE(branch.isCurrentStore);

    const auto settings = store.sync([](Conn& c) { return c.getById<StoreSetting>("primary"); });
    // Every settings column except updatedAt comes from its default, since the insert passed only
    // that field.
    EXPECT_EQ(settings, (StoreSetting{.id = "primary",
                                      .storeName = "QUILLO Store",
                                      .tin = std::nullopt,
                                      .receiptFooter = "Thank you for your patronage.",
                                      .taxInclusiveByDefault = true,
                                      .updatedAt = kAt}));

    const auto order = store.sync([](Conn& c) { return c.getById<PurchaseOrder>("po"); });
    EXPECT_EQ(order.status, "DRAFT");
    EXPECT_EQ(order.totalAmountKobo, 0);
    EXPECT_FALSE(order.receivedAt.has_value());
    // Checks that every foreign key in the inserted rows points at an existing row.
    expectNoDanglingReferences(store.db());
}

// insertOrUpdate keyed on the fixed id "default" inserts the first time and replaces afterwards.
// updateById with a companion whose only present slot is pullCursor changes just that column.
TEST(InsertConstructorsTest, RelinkingReplacesTheLinkAndClearsTheCursor) {
    TestStore store;
    const auto read = [&store] {
        return store.sync([](Conn& c) { return c.select<CloudLink>(); });
    };
    store.sync([](Conn& c) { c.insertOrUpdate(link(QStringLiteral("https://a.example"))); });
    // A default-built companion has every slot absent, so setting one slot limits the update to
    // that column.
    CloudLinksCompanion cursor;
    cursor.pullCursor = std::optional<QString>(QStringLiteral("2025-06-01T12:00:00Z"));
    store.sync([cursor](Conn& c) { c.updateById(cursor, QStringLiteral("default")); });
    ASSERT_EQ(read().size(), 1u);
    EXPECT_EQ(read()[0].pullCursor, QStringLiteral("2025-06-01T12:00:00Z"));

    // The second upsert writes the constructor's explicit null cursor, so the cursor stored a step
    // earlier is cleared.
    store.sync([](Conn& c) { c.insertOrUpdate(link(QStringLiteral("https://b.example"))); });
    const auto rows = read();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, "default");
    EXPECT_EQ(rows[0].apiBaseUrl, "https://b.example");
    EXPECT_FALSE(rows[0].pullCursor.has_value());
}

TEST(InsertConstructorsTest, APromotionIsInsertedFromItsRowLeavingNullFieldsOut) {
    const Promotion tenPercent{.id = "promo1",
                               .name = "Ten off",
                               .promoType = "PERCENTAGE",
                               .targetType = "ALL",
                               .discountPercent = 12.5,
                               .isActive = true,
                               .createdAt = kAt};
    // insertable turns a row into a companion, leaving its nullopt fields absent. The collected
    // column list therefore has only the fields the row sets, in declaration order.
    const ColumnValues map = columnMap(insertable(tenPercent));
    QStringList columns;
    for (const ColumnInfo* c : map.columns) columns << QLatin1String(c->sqlName);
    EXPECT_EQ(columns, (QStringList{"id", "name", "promo_type", "target_type", "discount_percent",
                                    "is_active", "created_at"}));

    TestStore store;
    store.sync([tenPercent](Conn& c) { c.insert(tenPercent); });
    EXPECT_EQ(store.sync([](Conn& c) { return c.getById<Promotion>("promo1"); }), tenPercent);

    // The flag is always written, so a promotion made switched off does not take the default.
    Promotion switchedOff = tenPercent;
    switchedOff.id = "promo2";
    // The row is inserted with isActive false; reading it back as false shows the flag was written
    // rather than left to the column default.
    switchedOff.isActive = false;
    store.sync([switchedOff](Conn& c) { c.insert(switchedOff); });
    EXPECT_FALSE(store.sync([](Conn& c) { return c.getById<Promotion>("promo2"); }).isActive);
}
