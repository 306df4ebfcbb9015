/*
 * Checks that ReceiptPreviewModel::of turns a SettingsFormBuffer into a sample receipt. It covers
 * tax summaries computed from the switches and rates, blank texts replaced by fallbacks, and the
 * store's own texts and currency symbol carried through. It also checks the geometry helpers for
 * the dashed rule and the torn bottom edge. Each test fills a fresh buffer, builds the model once
 * and compares its ready-made strings, so a change to formatting or rounding shows up here as
 * text.
 */
#include "features/settings/presentation/receipt_preview_model.h"

#include "features/settings/presentation/models/settings_form_buffer.h"

#include <gtest/gtest.h>

using namespace quillo;

namespace {

using Text = SettingsFormBuffer::Text;
using Switch = SettingsFormBuffer::Switch;

// Flattens the summary rows to "LABEL value" strings, then appends the total and tendered rows.
// Both of those use totalDue, so the expected lists always show the tendered amount equal to the
// total.
QStringList summaryTexts(const ReceiptPreviewModel& r) {
    QStringList out;
    for (const auto& row : r.summary) out << row.label + " " + row.value;
    out << "TOTAL DUE " + r.totalDue << r.tenderedLabel + " " + r.totalDue;
    return out;
}

// Every case sells the same ₦ 18,800.00 sample. Inclusive prices divide the tax out: 18,800 /
// 1.075 = 17,488.37 plus 1,311.63 VAT, and with 5 % sales tax as well, 18,800 / 1.125 = 16,711.11.
// Prices with tax on top add it instead: 18,800 × 1.075 = 20,210.00, and both taxes give 18,800 ×
// 1.125 = 21,150.00. The rate label repeats the typed text, so "abc" still reads "abc%" while the
// figures match the 7.5 defaults. A rate of 1,000,000 % computes as 10,000 %: 18,800 × 100 =
// 1,880,000.00.
TEST(ReceiptPreviewModelTest, TotalsOfTheSampleSaleToTheKobo) {
    const struct {
        const char* name;
        bool vat;
        QString vatRate;
        bool salesTax;
        QString salesTaxRate;
        bool inclusive;
        bool breakdown;
        QStringList rows;
    } cases[] = {
        {"the defaults",
         true,
         "7.5",
         false,
         "",
         true,
         true,
         {"SUBTOTAL ₦ 17,488.37", "VAT (7.5%) ₦ 1,311.63", "TOTAL DUE ₦ 18,800.00",
          "TENDERED (CASH) ₦ 18,800.00"}},
        {"VAT on top of prices",
         true,
         "7.5",
         false,
         "",
         false,
         true,
         {"SUBTOTAL ₦ 18,800.00", "VAT (7.5%) ₦ 1,410.00", "TOTAL DUE ₦ 20,210.00",
          "TENDERED (CASH) ₦ 20,210.00"}},
        {"VAT and sales tax inside prices",
         true,
         "7.5",
         true,
         "5.0",
         true,
         true,
         {"SUBTOTAL ₦ 16,711.11", "VAT (7.5%) ₦ 1,253.33", "SALES TAX (5.0%) ₦ 835.56",
          "TOTAL DUE ₦ 18,800.00", "TENDERED (CASH) ₦ 18,800.00"}},
        {"sales tax alone",
         false,
         "7.5",
         true,
         "5.0",
         true,
         true,
         {"SUBTOTAL ₦ 17,904.76", "SALES TAX (5.0%) ₦ 895.24", "TOTAL DUE ₦ 18,800.00",
          "TENDERED (CASH) ₦ 18,800.00"}},
        {"letters as the VAT rate",
         true,
         "abc",
         false,
         "",
         true,
         true,
         {"SUBTOTAL ₦ 17,488.37", "VAT (abc%) ₦ 1,311.63", "TOTAL DUE ₦ 18,800.00",
          "TENDERED (CASH) ₦ 18,800.00"}},
        {"no breakdown",
         true,
         "7.5",
         true,
         "5.0",
         false,
         false,
         {"SUBTOTAL ₦ 18,800.00", "TOTAL DUE ₦ 21,150.00", "TENDERED (CASH) ₦ 21,150.00"}},
        {"a rate beyond 10,000 % counts as 10,000 %",
         true,
         "1000000",
         false,
         "",
         false,
         true,
         {"SUBTOTAL ₦ 18,800.00", "VAT (1000000%) ₦ 1,880,000.00", "TOTAL DUE ₦ 1,898,800.00",
          "TENDERED (CASH) ₦ 1,898,800.00"}},
    };
    // Each case gets its own buffer so no switch carries over from the previous one; SCOPED_TRACE
    // names the case in any failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFormBuffer buffer;
        buffer.setOn(Switch::vatEnabled, c.vat);
        buffer.setText(Text::vatRatePercent, c.vatRate);
        buffer.setOn(Switch::salesTaxEnabled, c.salesTax);
        buffer.setText(Text::salesTaxRatePercent, c.salesTaxRate);
        buffer.setOn(Switch::taxInclusiveByDefault, c.inclusive);
        buffer.setOn(Switch::showVatBreakdown, c.breakdown);
        const ReceiptPreviewModel r = ReceiptPreviewModel::of(buffer);
        EXPECT_EQ(summaryTexts(r), c.rows);
        // With inclusive prices the subtotal and both taxes must add back to the gross exactly,
        // kobo for kobo. With tax on top, the subtotal alone is the gross.
        EXPECT_EQ(r.subtotalKobo + (c.inclusive ? r.vatKobo + r.salesTaxKobo : 0),
                  ReceiptPreviewModel::kGrossKobo);
    }
}

// Two spaces count as blank for every listed text. Store name, header, footer and return policy
// take fixed wording, while the perishable advisory and RC line disappear altogether. The meta
// rows come from the fixed sample sale, so they compare exactly, and no CASHIER row appears
// because the cashier switch is off.
TEST(ReceiptPreviewModelTest, BlankFieldsTakeTheirFallbacks) {
    SettingsFormBuffer buffer;
    for (Text key :
         {Text::storeName, Text::receiptHeader, Text::receiptFooter, Text::returnPolicyNotice,
          Text::returnWindowDays, Text::perishableAdvisory, Text::cacRcNumber, Text::terminalId,
          Text::stationLocation, Text::currencySymbol})
        buffer.setText(key, QStringLiteral("  "));
    buffer.setOn(Switch::showCashierName, false);
    const ReceiptPreviewModel r = ReceiptPreviewModel::of(buffer);
    EXPECT_EQ(r.storeName, "ORSELLA STORE");
    EXPECT_EQ(r.header, "*** TAX INVOICE / CASH RECEIPT ***");
    EXPECT_EQ(r.footer, "Thank you for your patronage!");
    EXPECT_EQ(r.returnPolicy,
              "Goods in good condition are returnable within 7 days with this receipt.");
    EXPECT_EQ(r.perishableAdvisory, std::nullopt);
    EXPECT_EQ(r.rcLine, std::nullopt);
    // Only the prefix is checked, because the tax number itself is not blanked here.
    EXPECT_TRUE(r.taxNumberLine.startsWith("TIN: "));
    QStringList meta;
    for (const auto& row : r.meta) meta << row.label + "=" + row.value;
    EXPECT_EQ(meta, (QStringList{"RECEIPT NO=R-1791487400944", "DATE=08/10/2026", "TIME=08:24 PM",
                                 "TERMINAL=REG-01 (Station A)", "CUSTOMER=Walk-in Customer"}));
    // The blank currency symbol falls back to ₦ inside the quantity line.
    EXPECT_EQ(r.lines.front().quantity, "2 pcs × ₦ 2,850.00");
}

// The store name is trimmed and upper-cased, and an emptied return notice still produces the
// template sentence with the typed 14 days. The sales tax label is upper-cased with its rate, and
// the payment method is upper-cased inside TENDERED. Change is zero because the tendered amount
// equals the total.
TEST(ReceiptPreviewModelTest, TheStoresOwnTextsAndSymbol) {
    SettingsFormBuffer buffer;
    buffer.setText(Text::storeName, QStringLiteral("Mama Put Stores "));
    buffer.setText(Text::currencySymbol, QStringLiteral("$"));
    buffer.setText(Text::cacRcNumber, QStringLiteral("RC 1234567"));
    buffer.setText(Text::returnWindowDays, QStringLiteral("14"));
    buffer.setText(Text::returnPolicyNotice, {});
    buffer.setText(Text::salesTaxLabel, QStringLiteral("Lagos levy"));
    buffer.setOn(Switch::salesTaxEnabled, true);
    buffer.setText(Text::salesTaxRatePercent, QStringLiteral("5.0"));
    buffer.setDefaultPaymentMethod(QStringLiteral("transfer"));
    const ReceiptPreviewModel r = ReceiptPreviewModel::of(buffer);
    EXPECT_EQ(r.storeName, "MAMA PUT STORES");
    EXPECT_EQ(r.rcLine, "RC: RC 1234567");
    EXPECT_EQ(r.returnPolicy,
              "Goods in good condition are returnable within 14 days with this receipt.");
    EXPECT_EQ(r.lines[1].quantity, "1 pcs × $ 9,500.00");
    EXPECT_EQ(r.lines[1].amount, "$ 9,500.00");
    EXPECT_EQ(r.summary.back().label, "LAGOS LEVY (5.0%)");
    EXPECT_EQ(r.tenderedLabel, "TENDERED (TRANSFER)");
    EXPECT_EQ(r.changeReturned, "$ 0.00");
}

TEST(ReceiptPreviewModelTest, DashesSpreadFromEdgeToEdge) {
    // A width of 95 gives 13 dashes, the first at 0 and the last ending at 95. With 12 gaps of 91
    // / 12, the last dash starts at 91, so kDashWidth works out to 4. A width of 13 leaves room
    // for a single dash and 6 for none.
    const QList<qreal> dashes = ReceiptPreviewModel::dashPositions(95);
    ASSERT_EQ(dashes.size(), 13);
    EXPECT_DOUBLE_EQ(dashes.front(), 0);
    EXPECT_DOUBLE_EQ(dashes[1], 91.0 / 12);
    EXPECT_DOUBLE_EQ(dashes.back() + ReceiptPreviewModel::kDashWidth, 95);
    EXPECT_EQ(ReceiptPreviewModel::dashPositions(13), QList<qreal>{0});
    EXPECT_TRUE(ReceiptPreviewModel::dashPositions(6).isEmpty());
}

TEST(ReceiptPreviewModelTest, TheTornEdgeRunsLeftToRight) {
    // 25 wide and 40 high: three teeth (25 / 10 rounded up), the last one past the right edge.
    const QPolygonF expected{{0, 0},   {0, 35},  {5, 40},  {10, 35}, {15, 40},
                             {20, 35}, {25, 40}, {30, 35}, {25, 0},  {0, 0}};
    // The outline starts at the top-left and drops to 5 above the bottom. It then zigzags between
    // heights 35 and 40 in steps of 5, climbs from x 30 back to (25, 0) and closes at the origin.
    EXPECT_EQ(ReceiptPreviewModel::tornEdge(QSizeF(25, 40)), expected);
}

}  // namespace
