/*
 * Tests the till audit report, which reads cart voids from the staff access log and discounted
 * sales from the store. CartVoidEntry::fromEvent turns one event into an entry and is checked
 * directly against hand-written JSON details. TillAuditReport then queries a TestStore seeded
 * through insertEvent and a local sale helper. Every timestamp is a whole number of minutes from
 * kBase, so ordering and the half-open range bounds can be read straight from the minute
 * arguments.
 */
#include "features/reports/application/till_audit_report.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

// A fixed instant, so stored and expected times compare exactly.
const QDateTime kBase = QDateTime::fromSecsSinceEpoch(1'772'000'000);

// Builds an event in memory with a fixed id, actor, target and time. Only the details and the
// action vary, and the action defaults to a cart void so that fromEvent accepts it.
StaffAccessEvent event(const QString& details,
                       const QString& action = QStringLiteral("cart.void")) {
    StaffAccessEvent e;
    e.id = QStringLiteral("ev");
    e.actorId = QStringLiteral("staff-7");
    e.targetId = QStringLiteral("staff-7");
    e.action = action;
    e.detailsJson = details;
    e.occurredAt = kBase;
    return e;
}

// Stores an event row the given number of minutes after kBase; a negative minute places it before
// kBase.
void insertEvent(Conn& c, const QString& id, int minute, const QString& details,
                 const QString& action = QStringLiteral("cart.void")) {
    c.insert(StaffAccessEventsCompanion::insert({.id = id,
                                                 .actorId = "staff-7",
                                                 .targetId = "staff-7",
                                                 .action = action,
                                                 .detailsJson = details,
                                                 .occurredAt = kBase.addSecs(60 * minute)}));
}

// Details as the void log writes them: a one-line cart worth 300 kobo, with a shiftId key appended
// only when the shift is non-empty. Tests swap the staff name with replace to tell rows apart.
QString voidDetails(const QString& shift) {
    return QStringLiteral(
               R"({"staffName":"Ada","cleared":false,"valueKobo":300,)"
               R"("lines":[{"productId":"p1","name":"Soap","quantity":2,"unitPriceKobo":150}])") +
           (shift.isEmpty() ? QString()
                            : QStringLiteral(R"(,"shiftId":")") + shift + QLatin1Char('"')) +
           QLatin1Char('}');
}

// Collects staff names rather than ids, because each seeded row carries a distinct staff name.
QStringList idsOf(const std::vector<CartVoidEntry>& entries) {
    QStringList names;
    for (const CartVoidEntry& e : entries) names << e.staffName;
    return names;
}

}  // namespace

TEST(CartVoidEntryTest, ReadsTheVoidLogAndRecomputesItsTotals) {
    const auto entry = CartVoidEntry::fromEvent(event(QStringLiteral(
        R"({"staffName":"Ada Obi","cleared":true,"valueKobo":1,"lines":[)"
        R"({"productId":"p1","name":"Soap","quantity":2,"unitPriceKobo":150},)"
        R"({"productId":"p2","name":"Rice","quantity":3,"unitPriceKobo":1000}],"shiftId":"s-1"})")));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->staffName, "Ada Obi");
    EXPECT_TRUE(entry->cleared);
    EXPECT_EQ(entry->shiftId, QStringLiteral("s-1"));
    EXPECT_EQ(entry->occurredAt, kBase);
    ASSERT_EQ(entry->lines.size(), 2u);
    EXPECT_EQ(entry->lines[1], (VoidedLine{"p2", "Rice", 3, 1000}));
    // The stored total (1) is not trusted.
    EXPECT_EQ(entry->quantity(), 5);
    // The value comes from the lines: 2 × 150 + 3 × 1000 = 3300. The quantity of 5 is likewise 2 +
    // 3.
    EXPECT_EQ(entry->valueKobo(), 3'300);
}

TEST(CartVoidEntryTest, LenientWhereTheLogIsAndSkipsWhatItNeverWrites) {
    // Each case is either skipped, meaning fromEvent yields nothing, or gives an entry with the
    // listed staff name, cleared flag and line count. The defaults describe a named, uncleared
    // entry with no lines.
    struct Case {
        const char* name;
        const char* details;
        bool skipped;
        QString staffName = QStringLiteral("Ada");
        bool cleared = false;
        std::size_t lines = 0;
    };
    // A missing staff name falls back to the actor id, a cleared flag given as text reads as
    // false, non-object items in lines are dropped, and 2.9 becomes a quantity of 2. A value of
    // the wrong kind where text, an array or a line number is read skips the event. So do
    // malformed JSON, a non-object root and an integer beyond 64 bits.
    const Case cases[] = {
        {"no staff name shows the actor", R"({"cleared":true})", false, "staff-7", true},
        {"cleared as text is not cleared", R"({"staffName":"Ada","cleared":"true"})", false},
        {"a number beside two objects", R"({"staffName":"Ada","lines":[{"quantity":1},7,{}]})",
         false, "Ada", false, 2},
        {"no lines key", R"({"staffName":"Ada"})", false},
        {"fractional quantity truncated", R"({"staffName":"Ada","lines":[{"quantity":2.9}]})",
         false, "Ada", false, 1},
        {"not JSON", R"({"staffName":"Ada")", true},
        {"not an object", R"([1,2])", true},
        {"number as staff name", R"({"staffName":5})", true},
        {"object as lines", R"({"staffName":"Ada","lines":{"quantity":1}})", true},
        {"line field of the wrong kind", R"({"staffName":"Ada","lines":[{"quantity":"2"}]})", true},
        {"quantity beyond 64 bits",
         R"({"staffName":"Ada","lines":[{"quantity":99999999999999999999}]})", true},
        {"number as shift", R"({"staffName":"Ada","shiftId":12})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto entry = CartVoidEntry::fromEvent(event(QString::fromUtf8(c.details)));
        ASSERT_EQ(!entry, c.skipped);
        if (!entry) continue;
        EXPECT_EQ(entry->staffName, c.staffName);
        EXPECT_EQ(entry->cleared, c.cleared);
        EXPECT_EQ(entry->lines.size(), c.lines);
        // No case carries a shiftId key, so none gets a shift.
        EXPECT_EQ(entry->shiftId, std::nullopt);
    }
    // A well-formed void payload under another action is still skipped, so the action alone
    // decides.
    EXPECT_FALSE(
        CartVoidEntry::fromEvent(event(voidDetails("s"), QStringLiteral("drawer.no_sale"))));
}

TEST(TillAuditReportTest, VoidsByTimeAndShiftNewestFirst) {
    TestStore store;
    store.sync([](Conn& c) {
        insertEvent(c, "e1", 0, voidDetails("s-1").replace("Ada", "first"));
        // Malformed details: this row is left out of the listing rather than failing the query.
        insertEvent(c, "e2", 1, QStringLiteral("{not json"));
        insertEvent(c, "e3", 2, voidDetails({}).replace("Ada", "no shift"));
        insertEvent(c, "e4", 3, voidDetails("s-2").replace("Ada", "other shift"));
        insertEvent(c, "e5", 4, voidDetails("s-1").replace("Ada", "last"));
        // Valid void details under the no-sale action, so this row is never listed.
        insertEvent(c, "e6", 5, voidDetails("s-1"), QStringLiteral("drawer.no_sale"));
        // The shift written with an escape, and the shift's id under another key.
        insertEvent(c, "e7", -2, QStringLiteral(R"({"staffName":"escaped","shiftId":"s\u002d1"})"));
        insertEvent(c, "e8", -1, QStringLiteral(R"({"staffName":"s-1","note":"s-1"})"));
    });
    TillAuditReport audit(store.db());

    // Newest first across minutes 4, 3, 2, 0, −1 and −2. The malformed row and the no-sale row
    // never appear.
    EXPECT_EQ(idsOf(await(audit.voids())),
              (QStringList{"last", "other shift", "no shift", "first", "s-1", "escaped"}));
    // The shift filter matches the parsed shiftId. The escaped form counts, while the row holding
    // s-1 only as its name and a note does not.
    EXPECT_EQ(idsOf(await(audit.voids({.shiftId = QStringLiteral("s-1")}))),
              (QStringList{"last", "first", "escaped"}));
    // Start included, end excluded.
    EXPECT_EQ(idsOf(await(audit.voids({.start = kBase.addSecs(120)}))),
              (QStringList{"last", "other shift", "no shift"}));
    // From minute 1 to minute 3: the malformed row at minute 1 lists nothing, minute 2 stays, and
    // minute 3 is the excluded end.
    EXPECT_EQ(idsOf(await(audit.voids({.start = kBase.addSecs(60), .end = kBase.addSecs(180)}))),
              (QStringList{"no shift"}));
    // Only the row without a shift is in that window, so adding the shift filter leaves nothing.
    EXPECT_EQ(idsOf(await(audit.voids({.start = kBase.addSecs(60),
                                       .end = kBase.addSecs(180),
                                       .shiftId = QStringLiteral("s-1")}))),
              QStringList{});
}

// Only sales with a non-zero discount completed in [kBase, kBase + 3 min) come back, newest first.
// Minute −1 is before the range, minute 3 is the excluded end, and the undiscounted sale at minute
// 1 is left out.
TEST(TillAuditReportTest, DiscountedSalesInTheHalfOpenRange) {
    TestStore store;
    store.sync([](Conn& c) {
        // Every sale has a 10,000 subtotal and a total reduced by its discount; only the id,
        // discount and minute vary.
        auto sale = [&](const QString& id, qint64 discount, int minute) {
            c.insert(SalesCompanion::insert({.id = id,
                                             .receiptNumber = "R-" + id,
                                             .subtotalKobo = 10'000,
                                             .discountKobo = discount,
                                             .vatKobo = 0,
                                             .totalKobo = 10'000 - discount,
                                             .paymentMethod = "cash",
                                             .completedAt = kBase.addSecs(60 * minute)}));
        };
        sale("before", 100, -1);
        sale("at-start", 100, 0);
        sale("no-discount", 0, 1);
        sale("later", 250, 2);
        sale("at-end", 100, 3);
    });
    const auto sales =
        await(TillAuditReport(store.db()).discountedSales(kBase, kBase.addSecs(180)));
    QStringList ids;
    for (const Sale& s : sales) ids << s.id;
    EXPECT_EQ(ids, (QStringList{"later", "at-start"}));
}
