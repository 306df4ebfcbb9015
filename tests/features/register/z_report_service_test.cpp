/*
 * Builds Z reports with the report service over rows written straight into a test database. It
 * checks that an empty open shift gives zeros, and that sales, refunds, drawer movements, no-sale
 * and void events count only when they belong to the requested shift and are well formed. It also
 * checks that a closed shift's stored figures win over recomputed ones, and the error for an
 * unknown id. Each fixture helper inserts one row in a sync call; build makes a fresh service on
 * the shared fake clock and waits for its result.
 */
#include "features/register/application/z_report_service.h"
#include "core/domain/errors.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

// Row times are set from this opening time, all before the clock's 18:06.
const QDateTime kOpened(QDate(2026, 3, 7), QTime(8, 0));

class ZReportServiceTest : public ::testing::Test {
protected:
    ZReportServiceTest()
        : clock_(std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 7), QTime(18, 6)))) {}

    // Inserts an open shift whose cash sales total is stored on the row, which the expected-cash
    // rule then adds to the float.
    void openShift(const QString& id, qint64 floatKobo, qint64 cashSalesKobo = 0) {
        store_.sync([=](Conn& c) {
            c.insert(RegisterShiftsCompanion::insert({.id = id,
                                                      .cashierId = "staff-1",
                                                      .cashierName = "Ada Obi",
                                                      .openedAt = kOpened,
                                                      .openingFloatKobo = floatKobo,
                                                      .totalCashSalesKobo = cashSalesKobo}));
        });
    }
    // Marks a shift closed an hour after opening with the counted cash; expected cash and
    // difference are written as given, so passing none leaves them without a value.
    void close(const QString& id, qint64 counted, std::optional<qint64> expected,
               std::optional<qint64> difference) {
        store_.sync([=](Conn& c) {
            RegisterShiftsCompanion change;
            change.status = QStringLiteral("CLOSED");
            change.closedAt = std::optional<QDateTime>(kOpened.addSecs(3600));
            change.closingCountedCashKobo = std::optional<qint64>(counted);
            change.expectedCashKobo = expected;
            change.cashDifferenceKobo = difference;
            c.updateById(change, id);
        });
    }
    // Subtotal is total plus discount. The fixed 999 in salesTaxKobo lets the VAT check show that
    // only vatKobo is summed: 7,000 + 3,500 = 10,500.
    void sale(const QString& id, std::optional<QString> shift, qint64 total, qint64 discount,
              qint64 vat) {
        store_.sync([=](Conn& c) {
            c.insert(SalesCompanion::insert({.id = id,
                                             .receiptNumber = "R-" + id,
                                             .shiftId = shift,
                                             .subtotalKobo = total + discount,
                                             .discountKobo = discount,
                                             .vatKobo = vat,
                                             .totalKobo = total,
                                             .paymentMethod = "cash",
                                             .completedAt = kOpened.addSecs(60),
                                             .salesTaxKobo = 999}));
        });
    }
    // Written directly: the returns repository is not involved in reading them back.
    void refund(const QString& id, const QString& shift, const QString& method, qint64 kobo) {
        store_.sync([=](Conn& c) {
            c.insert(ReturnsCompanion::insert({.id = id,
                                               .returnNumber = "RT-" + id,
                                               .shiftId = std::optional<QString>(shift),
                                               .subtotalKobo = kobo,
                                               .vatKobo = 0,
                                               .totalRefundKobo = kobo,
                                               .refundMethod = method,
                                               .reason = "DAMAGED",
                                               .createdAt = kOpened.addSecs(120)}));
        });
    }
    // Inserts a cash drawer movement, with type and reason stored exactly as passed, letter case
    // included.
    void movement(const QString& id, const QString& shift, const QString& type, qint64 kobo,
                  const QString& reason) {
        store_.sync([=](Conn& c) {
            c.insert(CashDrawerMovementsCompanion::insert({.id = id,
                                                           .shiftId = shift,
                                                           .movementType = type,
                                                           .amountKobo = kobo,
                                                           .reason = reason,
                                                           .occurredAt = kOpened.addSecs(180)}));
        });
    }
    // Inserts a staff access event whose details are raw text, valid JSON or not.
    void accessEvent(const QString& id, const QString& action, const QString& details) {
        store_.sync([=](Conn& c) {
            c.insert(StaffAccessEventsCompanion::insert({.id = id,
                                                         .actorId = "staff-1",
                                                         .targetId = "staff-1",
                                                         .action = action,
                                                         .detailsJson = details,
                                                         .occurredAt = kOpened.addSecs(240)}));
        });
    }
    // Uses a new service on each call over the shared database and clock, blocking until the
    // report is ready.
    ZReport build(const QString& id) {
        return await(ZReportService(store_.db(), clock_).build(id));
    }

    TestStore store_;
    std::shared_ptr<FakeClock> clock_;
};

}  // namespace

TEST_F(ZReportServiceTest, AnOpenShiftWithNothingInIt) {
    openShift("s-1", 500'000);
    const ZReport report = build("s-1");
    EXPECT_EQ(report.shift.id, "s-1");
    EXPECT_EQ(report.generatedAt, clock_->now());
    // Every counter and total is zero, summed into one check, and expected cash is just the float.
    EXPECT_EQ(report.salesCount + report.salesTotalKobo + report.discountTotalKobo +
                  report.vatTotalKobo + report.returnsCount + report.refundTotalKobo +
                  report.payInsKobo + report.payOutsKobo + report.cashRefundsKobo +
                  report.noSaleCount + report.voidedQuantity + report.voidedValueKobo +
                  report.clearedCarts,
              0);
    EXPECT_TRUE(report.refundsByMethod.empty());
    EXPECT_EQ(report.expectedCashKobo, 500'000);
    EXPECT_FALSE(report.isClosed());
    // An open shift without a count has no difference.
    EXPECT_EQ(report.differenceKobo(), std::nullopt);
}

TEST_F(ZReportServiceTest, GathersTheShiftsOwnFiguresOnly) {
    openShift("s-1", 1'000'000, 650'000);
    openShift("s-2", 0);
    // Only a and b belong to s-1, giving totals of 150,000, discount 5,000 and VAT 7,000 + 3,500;
    // c belongs to another shift and d has no shift.
    sale("a", QStringLiteral("s-1"), 100'000, 5'000, 7'000);
    sale("b", QStringLiteral("s-1"), 50'000, 0, 3'500);
    sale("c", QStringLiteral("s-2"), 70'000, 1'000, 1'000);
    sale("d", std::nullopt, 90'000, 0, 0);
    // s-1's refunds are r1, r2 and r4: three returns worth 1,800, grouped as CASH 1,000 + 300 and
    // STORE_CREDIT 500.
    refund("r1", "s-1", "CASH", 1'000);
    refund("r2", "s-1", "STORE_CREDIT", 500);
    refund("r3", "s-2", "CARD_REVERSAL", 700);
    refund("r4", "s-1", "CASH", 300);
    // Only the upper-case IN of m1 is a pay-in, while m6's lower-case in and m7 of s-2 add
    // nothing. Pay-outs are m3 + m4 + m5 = 900, so only m2, whose reason begins exactly REFUND - ,
    // is kept out of them; m3 (lower case) and m4 (no spaces) stay pay-outs.
    movement("m1", "s-1", "IN", 5'000, "Change top-up");
    movement("m2", "s-1", "OUT", 1'300, "REFUND - RT-r1");
    movement("m3", "s-1", "OUT", 200, "refund - x");
    movement("m4", "s-1", "OUT", 300, "REFUND-x");
    movement("m5", "s-1", "OUT", 400, "Fuel");
    movement("m6", "s-1", "in", 9'999, "not a movement type");
    movement("m7", "s-2", "IN", 8'888, "other shift");
    // No-sales counted are n1, n2 with an extra key, and n8, whose JSON-escaped hyphen decodes to
    // s-1. The others name another shift, lack shiftId, are not JSON, are an array, have another
    // action, or hold s-1 under a different key.
    accessEvent("n1", "drawer.no_sale", R"({"shiftId":"s-1"})");
    accessEvent("n2", "drawer.no_sale", R"({"shiftId":"s-1","note":1})");
    accessEvent("n3", "drawer.no_sale", R"({"shiftId":"s-2"})");
    accessEvent("n4", "drawer.no_sale", "{}");
    accessEvent("n5", "drawer.no_sale", "not json");
    accessEvent("n6", "drawer.no_sale", R"(["s-1"])");
    accessEvent("n7", "receipt.reprinted", R"({"shiftId":"s-1"})");
    accessEvent("n8", "drawer.no_sale", R"({"shiftId":"s\u002d1"})");
    accessEvent("n9", "drawer.no_sale", R"({"note":"s-1"})");
    // Only v1 and v2 count. Their quantities are 2 + 3 + 1 = 6 and their value is 2×150 + 3×1,000
    // + 1×50 = 3,350, taken from the lines rather than v1's valueKobo of 0, and only v1 is a
    // cleared cart. v3 is another shift's, v4 names none, and v5 adds nothing though it names s-1,
    // having a numeric staffName and a line with no price.
    accessEvent("v1", "cart.void",
                R"({"staffName":"Ada","cleared":true,"valueKobo":0,"lines":[)"
                R"({"quantity":2,"unitPriceKobo":150},{"quantity":3,"unitPriceKobo":1000}],)"
                R"("shiftId":"s-1"})");
    accessEvent("v2", "cart.void",
                R"({"staffName":"Ada","cleared":false,"lines":[{"quantity":1,"unitPriceKobo":50}],)"
                R"("shiftId":"s-1"})");
    accessEvent("v3", "cart.void",
                R"({"cleared":true,"lines":[{"quantity":9,"unitPriceKobo":9}],"shiftId":"s-2"})");
    accessEvent("v4", "cart.void", R"({"cleared":true,"lines":[{"quantity":9}]})");
    accessEvent("v5", "cart.void", R"({"staffName":5,"shiftId":"s-1","lines":[{"quantity":4}]})");

    const ZReport report = build("s-1");
    EXPECT_EQ(report.salesCount, 2);
    EXPECT_EQ(report.salesTotalKobo, 150'000);
    EXPECT_EQ(report.discountTotalKobo, 5'000);
    EXPECT_EQ(report.vatTotalKobo, 10'500);
    EXPECT_EQ(report.returnsCount, 3);
    EXPECT_EQ(report.refundTotalKobo, 1'800);
    const std::vector<std::pair<QString, qint64>> byMethod{{"CASH", 1'300}, {"STORE_CREDIT", 500}};
    EXPECT_EQ(report.refundsByMethod, byMethod);
    EXPECT_EQ(report.payInsKobo, 5'000);
    EXPECT_EQ(report.cashRefundsKobo, 1'300);
    EXPECT_EQ(report.payOutsKobo, 900);
    // Float + cash sales + "IN" − every "OUT".
    EXPECT_EQ(report.expectedCashKobo, 1'000'000 + 650'000 + 5'000 - 900 - 1'300);
    EXPECT_EQ(report.noSaleCount, 3);
    EXPECT_EQ(report.voidedQuantity, 6);
    EXPECT_EQ(report.voidedValueKobo, 3'350);
    EXPECT_EQ(report.clearedCarts, 1);
    expectNoDanglingReferences(store_.db());
}

TEST_F(ZReportServiceTest, AClosedShiftKeepsWhatItWasClosedAgainst) {
    // The stored expected cash of 100,000 and difference of −5,000 stand even though a 7,000
    // pay-in arrives after closing, which still shows in payInsKobo.
    openShift("stored", 100'000);
    close("stored", 95'000, 100'000, -5'000);
    movement("late", "stored", "IN", 7'000, "after closing");
    const ZReport stored = build("stored");
    EXPECT_TRUE(stored.isClosed());
    EXPECT_EQ(stored.payInsKobo, 7'000);
    EXPECT_EQ(stored.expectedCashKobo, 100'000);
    EXPECT_EQ(stored.differenceKobo(), -5'000);

    // A count without a stored difference: count − expected.
    openShift("counted", 100'000);
    // 130,000 counted − 120,000 stored expected = 10,000.
    close("counted", 130'000, 120'000, std::nullopt);
    EXPECT_EQ(build("counted").differenceKobo(), 10'000);
    // No stored expected cash: the rule over the movements.
    openShift("bare", 100'000, 20'000);
    close("bare", 130'000, std::nullopt, std::nullopt);
    movement("in", "bare", "IN", 1'000, "top-up");
    // 100,000 float + 20,000 cash sales + 1,000 pay-in = 121,000, and 130,000 counted − 121,000 =
    // 9,000.
    EXPECT_EQ(build("bare").expectedCashKobo, 121'000);
    EXPECT_EQ(build("bare").differenceKobo(), 9'000);
    expectNoDanglingReferences(store_.db());
}

TEST_F(ZReportServiceTest, AnUnknownShiftIsNotFound) {
    // Another shift exists, so the failure comes from the id lookup and not from an empty table.
    openShift("s-1", 0);
    try {
        build("nope");
        FAIL() << "built a report of no shift";
    } catch (const StateError& error) {
        // The error is a StateError whose display text names the missing id.
        EXPECT_EQ(error.displayText(), "Bad state: Shift nope was not found.");
    }
}
