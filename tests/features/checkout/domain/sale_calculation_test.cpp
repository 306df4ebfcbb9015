/*
 * Checks how one checkout line is priced under inclusive or exclusive VAT and sales tax, with
 * rates given in basis points. It also checks how a sale sums its undiscounted lines, takes a
 * discount only off the final total, and never goes below zero.
 */
#include "features/checkout/domain/sale_calculation.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillo {
namespace {

// Builds a one-product line whose id doubles as its name; lines are taxable unless told otherwise.
CheckoutLine line(const QString& id, qint64 priceKobo, qint64 quantity, bool taxable = true) {
    CatalogProduct product;
    product.id = id;
    product.name = id;
    product.isTaxable = taxable;
    product.sellingPriceKobo = priceKobo;
    return CheckoutLine{product, quantity};
}

TEST(LineAmountsTest, TaxesEachKindOfLine) {
    struct Row {
        const char* name;
        CheckoutLine line;
        bool inclusive;
        qint64 vatBps;
        qint64 salesTaxBps;
        LineAmounts expected;  // net, line total, VAT, sales tax
    };
    // Inclusive with both taxes: 10000 / 1.095 = 9132.42 gives a net of 9132, and the 868 of tax
    // splits 750 : 200 into 685 and 183. Exclusive: 3000 × 7.5 % = 225 and 3000 × 2 % = 60, for a
    // total of 3285.
    const Row rows[] = {
        {"untaxable", line("yam", 1000, 3, false), true, 750, 200, {3000, 3000, 0, 0}},
        {"untaxable, exclusive", line("yam", 1000, 3, false), false, 750, 200, {3000, 3000, 0, 0}},
        {"zero price", line("bag", 0, 2), false, 750, 200, {0, 0, 0, 0}},
        {"both rates 0", line("pen", 1234, 1), false, 0, 0, {1234, 1234, 0, 0}},
        {"inclusive VAT 7.5 % of 10,750",
         line("tea", 10750, 1),
         true,
         750,
         0,
         {10000, 10750, 750, 0}},
        {"inclusive quantity times price",
         line("tea", 1075, 2),
         true,
         750,
         0,
         {2000, 2150, 150, 0}},
        {"inclusive both taxes in proportion",
         line("tea", 10000, 1),
         true,
         750,
         200,
         {9132, 10000, 685, 183}},
        {"exclusive 7.5 % of 100", line("gum", 100, 1), false, 750, 0, {100, 108, 8, 0}},
        {"exclusive both taxes", line("tea", 3000, 1), false, 750, 200, {3000, 3285, 225, 60}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Untaxable lines keep their price at any rate, and so does any line when both rates are
        // 0.
        EXPECT_EQ(LineAmounts::of(row.line, row.inclusive, row.vatBps, row.salesTaxBps),
                  row.expected);
    }
}

TEST(SaleCalculationTest, SumsUndiscountedLinesAndChargesTheDiscountOnlyOnTheTotal) {
    const std::vector<CheckoutLine> lines = {line("tea", 1075, 2), line("yam", 500, 1, false)};
    const SaleCalculation sale = SaleCalculation::of(lines, true, 750, 0);

    ASSERT_EQ(sale.lines.size(), 2u);
    EXPECT_EQ(sale.lines[0], (LineAmounts{2000, 2150, 150, 0}));
    EXPECT_EQ(sale.lines[1], (LineAmounts{500, 500, 0, 0}));
    // The subtotal sums the line nets, 2000 + 500, and the gross total sums the line totals, 2150
    // + 500.
    EXPECT_EQ(sale.subtotalKobo, 2500);
    EXPECT_EQ(sale.vatKobo, 150);
    EXPECT_EQ(sale.salesTaxKobo, 0);
    EXPECT_EQ(sale.grossTotalKobo, 2650);

    // The discount comes off the gross total alone: 150 off gives 2500, and any discount of the
    // whole 2650 or more gives 0.
    EXPECT_EQ(sale.saleTotalKobo(0), 2650);
    EXPECT_EQ(sale.saleTotalKobo(150), 2500);
    EXPECT_EQ(sale.saleTotalKobo(2650), 0);
    EXPECT_EQ(sale.saleTotalKobo(5000), 0);
}

TEST(SaleCalculationTest, ExclusiveTaxesAreRoundedLineByLine) {
    // Each 100-kobo line rounds 7.5 kobo up to 8; taxing the 200 together would give 15.
    const std::vector<CheckoutLine> lines = {line("gum", 100, 1), line("mint", 100, 1)};
    const SaleCalculation sale = SaleCalculation::of(lines, false, 750, 0);

    EXPECT_EQ(sale.vatKobo, 16);
    EXPECT_EQ(sale.subtotalKobo, 200);
    // The 200 of net plus the two rounded 8s makes 216.
    EXPECT_EQ(sale.grossTotalKobo, 216);
}

}  // namespace
}  // namespace quillo
