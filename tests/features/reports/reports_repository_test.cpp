/*
 * Tests how ReportsRepository sums sales, payments, register shifts, drawer movements and sale
 * lines over one local day into four reports: end of day, profit and loss, product performance and
 * the per-shift drawer audit. The fixture seeds rows through TestStore with small insert helpers,
 * then each accessor awaits one repository query over the fixed range. The tests pin the half-open
 * time window and the split between open and closed shifts. They also pin how products are
 * grouped, ranked and cut at twenty, and why a margin falls back to zero.
 */
#include "features/reports/application/reports_repository.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

// A local day, as a manager would pick it.
const QDateTime kRangeStart(QDate(2026, 3, 13), QTime(0, 0));
// The end is exclusive: a sale or movement stamped exactly at kRangeEnd falls outside the day,
// while one at kRangeStart is inside.
const QDateTime kRangeEnd = kRangeStart.addSecs(24 * 3600);

class ReportsRepositoryTest : public ::testing::Test {
protected:
    // The selling price is set to twice the cost. The cost is what the product report multiplies
    // by the units sold, and a missing category later shows as "General".
    void insertProduct(const QString& id, qint64 costKobo,
                       std::optional<QString> category = std::nullopt) {
        store_.sync([=](Conn& c) {
            c.insert(ProductsCompanion::insert({.id = id,
                                                .name = id,
                                                .categoryName = category,
                                                .costPriceKobo = costKobo,
                                                .sellingPriceKobo = costKobo * 2,
                                                .createdAt = kRangeStart,
                                                .updatedAt = kRangeStart}));
            return 0;
        });
    }

    // Describes one sale line to seed. totalKobo is the line total that revenue is summed from,
    // and quantity also sets the unit price.
    struct Line {
        QString productId;
        QString name;
        qint64 quantity;
        qint64 totalKobo;
    };

    // The stored VAT is always a tenth of the subtotal, and the total is subtotal minus discount
    // plus sales tax. For example, 10,000 with a discount of 500 and tax of 250 stores VAT 1,000
    // and a total of 9,750.
    void insertSale(const QString& id, const QDateTime& at, qint64 subtotal,
                    std::vector<std::pair<QString, qint64>> payments = {},
                    std::vector<Line> lines = {}, qint64 discount = 0, qint64 salesTax = 0) {
        store_.sync([=](Conn& c) {
            // paymentMethod is always "cash" here. Test two still splits its totals by the payment
            // rows, and card and transfer show up there, so the split comes from those rows.
            c.insert(SalesCompanion::insert({.id = id,
                                             .receiptNumber = "R-" + id,
                                             .subtotalKobo = subtotal,
                                             .discountKobo = discount,
                                             .vatKobo = subtotal / 10,
                                             .totalKobo = subtotal - discount + salesTax,
                                             .paymentMethod = "cash",
                                             .completedAt = at,
                                             .salesTaxKobo = salesTax}));
            // One counter runs across both loops, so payment and line ids under the same sale
            // never collide.
            int n = 0;
            for (const auto& [method, kobo] : payments)
                c.insert(SalePaymentsCompanion::insert({.id = id + "-pay" + QString::number(n++),
                                                        .saleId = id,
                                                        .paymentMethod = method,
                                                        .amountKobo = kobo}));
            for (const Line& line : lines)
                c.insert(
                    SaleLinesCompanion::insert({.id = id + "-line" + QString::number(n++),
                                                .saleId = id,
                                                .productId = line.productId,
                                                .productName = line.name,
                                                .quantity = line.quantity,
                                                .unitPriceKobo = line.totalKobo / line.quantity,
                                                .lineTotalKobo = line.totalKobo,
                                                .vatKobo = 0}));
            return 0;
        });
    }

    // A closed shift stores its expected, counted and difference figures; an open one none.
    void insertShift(const QString& id, const QDateTime& opened, qint64 floatKobo, qint64 cashSales,
                     std::optional<qint64> expected = std::nullopt,
                     std::optional<qint64> counted = std::nullopt,
                     std::optional<qint64> difference = std::nullopt) {
        // The row goes in first with expected cash set. Only a closed shift is then updated with a
        // close time eight hours after opening, its counted cash, its difference and status
        // CLOSED.
        store_.sync([=](Conn& c) {
            c.insert(RegisterShiftsCompanion::insert({.id = id,
                                                      .cashierId = "staff-1",
                                                      .cashierName = "Ada " + id,
                                                      .openedAt = opened,
                                                      .openingFloatKobo = floatKobo,
                                                      .expectedCashKobo = expected,
                                                      .totalCashSalesKobo = cashSales}));
            if (expected) {
                RegisterShiftsCompanion close;
                close.closedAt = std::optional<QDateTime>(opened.addSecs(8 * 3600));
                close.closingCountedCashKobo = counted;
                close.cashDifferenceKobo = difference;
                close.status = QStringLiteral("CLOSED");
                c.updateById(close, id);
            }
            return 0;
        });
    }

    void insertMovement(const QString& id, const QString& shiftId, const QString& type, qint64 kobo,
                        const QDateTime& at) {
        store_.sync([=](Conn& c) {
            c.insert(CashDrawerMovementsCompanion::insert({.id = id,
                                                           .shiftId = shiftId,
                                                           .movementType = type,
                                                           .amountKobo = kobo,
                                                           .reason = "Fuel",
                                                           .occurredAt = at}));
            return 0;
        });
    }

    // The accessors query the same fixed day; each call runs a fresh query, so a test can add rows
    // between calls and see the change.
    EndOfDayReport endOfDay() { return await(repo_.getEndOfDayReport(kRangeStart, kRangeEnd)); }
    ProfitAndLossReport profitAndLoss() {
        return await(repo_.getProfitAndLossReport(kRangeStart, kRangeEnd));
    }
    std::vector<ProductSalesMetric> products() {
        return await(repo_.getProductPerformance(kRangeStart, kRangeEnd));
    }
    std::vector<ShiftDrawerAuditRow> audit() {
        return await(repo_.getCashDrawerAudit(kRangeStart, kRangeEnd));
    }

    TestStore store_;
    // The repository reads the test store's database and is given a FakeClock.
    ReportsRepository repo_{store_.db(), std::make_shared<FakeClock>()};
};

TEST_F(ReportsRepositoryTest, AnEmptyRangeGivesZerosAndEmptyLists) {
    // Opened one second before the start, so the shift is left out. The sale below sits exactly at
    // the end and is left out too.
    insertShift("before", kRangeStart.addSecs(-1), 5'000, 1'000);
    insertSale("after", kRangeEnd, 9'000, {{"cash", 9'000}});

    // A default report with only the range set is what the repository must return when nothing is
    // in range.
    EndOfDayReport expected;
    expected.start = kRangeStart;
    expected.end = kRangeEnd;
    EXPECT_EQ(endOfDay(), expected);
    const ProfitAndLossReport pl = profitAndLoss();
    EXPECT_EQ(pl.grossRevenueKobo, 0);
    EXPECT_EQ(pl.totalUnits, 0);
    EXPECT_EQ(pl.marginPercent, 0.0);
    EXPECT_TRUE(products().empty());
    EXPECT_TRUE(audit().empty());
}

TEST_F(ReportsRepositoryTest, CountsTheStartSecondAndNotTheEndAndOrdersPaymentsByMethod) {
    insertProduct("p1", 100);
    insertSale("at-start", kRangeStart, 10'000, {{"transfer", 4'000}, {"cash", 6'000}},
               {{"p1", "Soap", 2, 10'000}}, 500, 250);
    insertSale("inside", kRangeStart.addSecs(3600), 20'000, {{"card", 15'000}, {"cash", 5'000}},
               {{"p1", "Soap", 3, 20'000}});
    // These two sales are out of range. Their "aaa" method would sort first if it leaked into the
    // payment totals.
    insertSale("at-end", kRangeEnd, 99'000, {{"aaa", 99'000}}, {{"p1", "Soap", 9, 99'000}});
    insertSale("before", kRangeStart.addSecs(-1), 77'000, {{"aaa", 77'000}});

    const EndOfDayReport eod = endOfDay();
    EXPECT_EQ(eod.saleCount, 2);
    EXPECT_EQ(eod.grossSubtotalKobo, 30'000);
    EXPECT_EQ(eod.discountKobo, 500);
    // VAT sums each sale's stored tenth: 1,000 plus 2,000.
    EXPECT_EQ(eod.vatKobo, 3'000);
    EXPECT_EQ(eod.salesTaxKobo, 250);
    // The at-start sale adds 10,000 - 500 + 250 = 9,750 and the inside sale adds 20,000.
    EXPECT_EQ(eod.grandTotalKobo, 29'750);
    const std::vector<std::pair<QString, qint64>> payments{
        {"card", 15'000}, {"cash", 11'000}, {"transfer", 4'000}};
    EXPECT_EQ(eod.paymentTotals, payments);

    const ProfitAndLossReport pl = profitAndLoss();
    EXPECT_EQ(pl.grossRevenueKobo, 30'000);
    EXPECT_EQ(pl.discountsKobo, 500);
    EXPECT_EQ(pl.netRevenueKobo, 29'500);
    // Cost of goods is 5 units sold times p1's cost of 100. The at-end sale's 9 units are left
    // out.
    EXPECT_EQ(pl.cogsKobo, 500);
    EXPECT_EQ(pl.grossProfitKobo, 29'000);
    EXPECT_DOUBLE_EQ(pl.marginPercent, 29'000.0 / 29'500.0 * 100.0);
    EXPECT_EQ(pl.vatCollectedKobo, 3'000);
    EXPECT_EQ(pl.salesTaxCollectedKobo, 250);
    EXPECT_EQ(pl.totalUnits, 5);
}

TEST_F(ReportsRepositoryTest, ExpectedCashIsTheStoredSumUnlessEveryShiftIsOpen) {
    // Closed shifts store 30,000 and 12,000; the open one adds nothing.
    insertShift("closed-1", kRangeStart.addSecs(3600), 10'000, 20'000, 30'000, 29'000, -1'000);
    insertShift("closed-2", kRangeStart.addSecs(7200), 2'000, 10'000, 12'000, 12'500, 500);
    insertShift("open", kRangeStart.addSecs(9000), 5'000, 7'000);
    insertMovement("in", "open", "IN", 3'000, kRangeStart.addSecs(9100));
    insertMovement("out", "open", "OUT", 1'000, kRangeStart.addSecs(9200));
    // A DROP movement is neither in nor out, so its 50,000 is ignored.
    insertMovement("other", "open", "DROP", 50'000, kRangeStart.addSecs(9300));
    insertMovement("late", "open", "IN", 8'000, kRangeEnd);

    const EndOfDayReport eod = endOfDay();
    EXPECT_EQ(eod.shiftCount, 3);
    // Floats are summed over every shift in range, open or closed: 10,000 + 2,000 + 5,000.
    EXPECT_EQ(eod.totalFloatKobo, 17'000);
    EXPECT_EQ(eod.cashSalesKobo, 37'000);
    EXPECT_EQ(eod.cashInKobo, 3'000);
    EXPECT_EQ(eod.cashOutKobo, 1'000);
    // The stored figures 30,000 + 12,000. The open shift's float, sales and movements are not
    // added here.
    EXPECT_EQ(eod.expectedCashKobo, 42'000);
    EXPECT_EQ(eod.countedCashKobo, 41'500);
    // The variance sums the stored differences, -1,000 + 500, which also equals counted minus
    // expected.
    EXPECT_EQ(eod.varianceKobo, -500);
}

TEST_F(ReportsRepositoryTest, OnlyOpenShiftsGiveFloatPlusCashSalesPlusInMinusOut) {
    insertShift("a", kRangeStart.addSecs(100), 10'000, 4'000);
    insertShift("b", kRangeStart.addSecs(200), 20'000, 6'000);
    insertShift("c", kRangeStart.addSecs(300), 5'000, 0);
    // Movements count by their own time, whichever shift they belong to.
    insertShift("yesterday", kRangeStart.addSecs(-3600), 1'000, 1'000);
    insertMovement("in-1", "a", "IN", 2'500, kRangeStart.addSecs(400));
    insertMovement("in-2", "yesterday", "IN", 500, kRangeStart.addSecs(500));
    insertMovement("out-1", "b", "OUT", 1'200, kRangeStart.addSecs(600));

    const EndOfDayReport eod = endOfDay();
    EXPECT_EQ(eod.shiftCount, 3);
    // Floats of 35,000 plus cash sales of 10,000 plus in of 2,500 and 500 minus out of 1,200 gives
    // 46,300.
    EXPECT_EQ(eod.expectedCashKobo, 35'000 + 10'000 + 3'000 - 1'200);
    // No shift is closed, so nothing counted is summed and the variance stays zero.
    EXPECT_EQ(eod.countedCashKobo, 0);
    EXPECT_EQ(eod.varianceKobo, 0);
}

TEST_F(ReportsRepositoryTest, DrawerAuditWorksOutOpenShiftsAndKeepsClosedOnes) {
    insertShift("closed", kRangeStart.addSecs(3600), 10'000, 20'000, 31'000, 30'500, -500);
    insertShift("open", kRangeStart.addSecs(7200), 5'000, 7'000);
    // Opened after the end, so it gets no row. The movement at end + 20 is also left out of the
    // open shift's figures.
    insertShift("other-day", kRangeEnd.addSecs(10), 1, 1);
    insertMovement("c-in", "closed", "IN", 1'000, kRangeStart.addSecs(3700));
    insertMovement("o-in", "open", "IN", 3'000, kRangeStart.addSecs(7300));
    insertMovement("o-out", "open", "OUT", 1'000, kRangeStart.addSecs(7400));
    insertMovement("o-late", "open", "OUT", 900, kRangeEnd.addSecs(20));

    const std::vector<ShiftDrawerAuditRow> rows = audit();
    ASSERT_EQ(rows.size(), 2u);
    // The open shift opened later and comes first: the rows run from the newest opening.
    const ShiftDrawerAuditRow& open = rows[0];
    EXPECT_EQ(open.shiftId, "open");
    EXPECT_EQ(open.cashierName, "Ada open");
    EXPECT_EQ(open.status, "OPEN");
    EXPECT_EQ(open.openedAt, kRangeStart.addSecs(7200));
    EXPECT_FALSE(open.closedAt);
    EXPECT_EQ(open.cashInKobo, 3'000);
    EXPECT_EQ(open.cashOutKobo, 1'000);
    // Worked out live: float 5,000 + cash sales 7,000 + in 3,000 - out 1,000 = 14,000.
    EXPECT_EQ(open.expectedCashKobo, 5'000 + 7'000 + 3'000 - 1'000);
    EXPECT_EQ(open.countedCashKobo, 0);
    EXPECT_EQ(open.cashDifferenceKobo, 0);

    const ShiftDrawerAuditRow& closed = rows[1];
    EXPECT_EQ(closed.shiftId, "closed");
    EXPECT_EQ(closed.status, "CLOSED");
    EXPECT_EQ(closed.closedAt, kRangeStart.addSecs(3600 + 8 * 3600));
    EXPECT_EQ(closed.cashInKobo, 1'000);
    // The stored 31,000 is kept as is; the closed shift's own 1,000 IN is shown but not added to
    // it.
    EXPECT_EQ(closed.expectedCashKobo, 31'000);
    EXPECT_EQ(closed.countedCashKobo, 30'500);
    EXPECT_EQ(closed.cashDifferenceKobo, -500);
}

TEST_F(ReportsRepositoryTest, ProductsRankByQuantityThenRevenueWithCurrentCostAndGeneral) {
    insertProduct("soap", 300, QStringLiteral("Toiletries"));
    insertProduct("rice", 1'000);
    insertSale("s1", kRangeStart.addSecs(60), 0, {},
               {{"soap", "Soap", 4, 2'000},
                {"rice", "Rice 1kg", 4, 6'000},
                {"gone", "Old Stock", 2, 1'500},
                {"rice", "Rice (1kg)", 1, 1'500}});
    insertSale("s2", kRangeStart.addSecs(120), 0, {}, {{"soap", "Soap", 1, 500}});

    const std::vector<ProductSalesMetric> rows = products();
    ASSERT_EQ(rows.size(), 4u);
    // Soap sold 5 units; the tie on 4 goes to the higher revenue; the renamed rice is its own row.
    EXPECT_EQ(rows[0], (ProductSalesMetric{"soap", "Soap", "Toiletries", 5, 2'500, 1'500, 1'000,
                                           1'000.0 / 2'500.0 * 100.0}));
    EXPECT_EQ(rows[1].productName, "Rice 1kg");
    EXPECT_EQ(rows[1].categoryName, "General");
    // The current product cost times units: 4 × 1,000.
    EXPECT_EQ(rows[1].costKobo, 4'000);
    EXPECT_EQ(rows[2],
              (ProductSalesMetric{"gone", "Old Stock", "General", 2, 1'500, 0, 1'500, 100.0}));
    EXPECT_EQ(rows[3].productName, "Rice (1kg)");
    EXPECT_EQ(rows[3].quantitySold, 1);
}

TEST_F(ReportsRepositoryTest, ProductsStopAtTwentyAndTiesGoByRevenue) {
    std::vector<Line> lines;
    // Every line sells 3 units, so the order comes only from revenue, 1,000 + i.
    for (int i = 0; i < 25; ++i)
        lines.push_back({QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0')),
                         QStringLiteral("Item %1").arg(i), 3, 1'000 + i});
    insertSale("big", kRangeStart.addSecs(60), 0, {}, lines);

    const std::vector<ProductSalesMetric> rows = products();
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows.front().productId, "p24");
    // The highest revenue comes first, p24 down to p05, and p04 to p00 fall past the cap of
    // twenty.
    EXPECT_EQ(rows.back().productId, "p05");
}

TEST_F(ReportsRepositoryTest, AMarginIsZeroWhenNothingWasEarned) {
    insertProduct("p", 100);
    // A net of exactly 0 and then a net below 0 (a discount larger than the subtotal).
    insertSale("zero", kRangeStart.addSecs(60), 1'000, {}, {{"p", "P", 1, 0}}, 1'000);
    EXPECT_EQ(profitAndLoss().netRevenueKobo, 0);
    EXPECT_EQ(profitAndLoss().marginPercent, 0.0);
    EXPECT_EQ(products().front().marginPercent, 0.0);

    insertSale("negative", kRangeStart.addSecs(120), 0, {}, {}, 500);
    EXPECT_EQ(profitAndLoss().netRevenueKobo, -500);
    // Net revenue -500 less cost of goods of 100 (one unit of p from the first sale) gives -600.
    // The margin is still 0, not a negative ratio.
    EXPECT_EQ(profitAndLoss().grossProfitKobo, -600);
    EXPECT_EQ(profitAndLoss().marginPercent, 0.0);
}

}  // namespace
