/*
 * Turns loaded report records into display data for the report tabs: lists of ReportFigure for
 * cards and statement rows, PaymentShare entries, and ReportTable grids of ReportCell. Every
 * method is static and builds its result from its arguments alone, formatting kobo amounts as
 * naira text through Money and choosing a Tone for each value. Helpers in the anonymous namespace
 * hold the shared rules for signs and for the thresholds that decide amber, green and red. Views
 * lay out whatever comes back, so the order and count of returned rows decide what is shown.
 */
#include "features/reports/presentation/report_tab_model.h"

#include "core/domain/date_formats.h"
#include "core/domain/money.h"
#include "core/domain/typed_amount.h"

#include <algorithm>

namespace quillo {

namespace {

// The typographic minus sign, placed before amounts shown as deductions or losses.
const QString kMinus = QStringLiteral("\u2212");
// Margins at or above this percentage are green and those below are amber: 20.0 is green, 19.9 is
// amber.
constexpr double kHealthyMargin = 20.0;

QString naira(qint64 kobo) {
    return Money(kobo).toNaira();
}

QString absoluteNaira(qint64 kobo) {
    // Money's text of a negative amount starts with "-": the rest is the absolute amount.
    QString text = naira(kobo);
    // Zero and positive amounts pass through unchanged.
    if (kobo < 0) text.remove(0, 1);
    return text;
}

// Amber for any positive amount; zero and negative amounts stay grey.
Tone amberWhenAny(qint64 amount) {
    return amount >= 1 ? Tone::warning : Tone::muted;
}

// Zero counts as a gain, so it is shown green rather than red.
Tone gainTone(qint64 kobo) {
    return kobo >= 0 ? Tone::success : Tone::critical;
}

Tone marginTone(double percent) {
    return percent >= kHealthyMargin ? Tone::success : Tone::warning;
}

// Right-aligned cell for numeric columns; the tone defaults to neutral.
ReportCell right(QString text, Tone tone = Tone::neutral) {
    return {.text = std::move(text), .tone = tone, .rightAligned = true};
}

// Lines of 2 Bread and 1 Milk give "2 x Bread, 1 x Milk". An entry with no lines gives an empty
// string.
QString itemsRemoved(const CartVoidEntry& entry) {
    QStringList items;
    for (const VoidedLine& line : entry.lines)
        items << QString::number(line.quantity) + QStringLiteral(" x ") + line.name;
    return items.join(QStringLiteral(", "));
}

}  // namespace

const QString ReportTabModel::kNoTransactions =
    QStringLiteral("No transactions recorded for this period.");
const QString ReportTabModel::kNoShifts =
    QStringLiteral("No register shifts found for this time period.");
const QString ReportTabModel::kNoProducts =
    QStringLiteral("No product sales recorded in this time period.");
const QString ReportTabModel::kNoVoids = QStringLiteral("No voids in this period.");
const QString ReportTabModel::kNoDiscountedSales =
    QStringLiteral("No discounted sales in this period.");

// An input of 150000 gets "+" before the amount, -150000 gets U+2212 before the same absolute
// text, and 0 gets no sign.
QString ReportTabModel::signedNaira(qint64 kobo) {
    if (kobo > 0) return QLatin1Char('+') + absoluteNaira(kobo);
    if (kobo < 0) return kMinus + absoluteNaira(kobo);
    return absoluteNaira(kobo);
}

Tone ReportTabModel::varianceTone(qint64 kobo) {
    if (kobo == 0) return Tone::success;
    return kobo < 0 ? Tone::critical : Tone::accent;
}

std::vector<ReportFigure> ReportTabModel::endOfDayCards(const EndOfDayReport& r) {
    const qint64 variance = r.varianceKobo;
    // Four cards in a fixed order. Discounts always get the minus prefix, even at zero. A positive
    // variance gets "+", while a negative one keeps Money's own leading "-" rather than U+2212,
    // unlike signedNaira.
    return {
        {.label = QStringLiteral("Gross Sales"), .value = naira(r.grossSubtotalKobo)},
        {.label = QStringLiteral("Discounts Granted"),
         .value = kMinus + naira(r.discountKobo),
         .tone = amberWhenAny(r.discountKobo)},
        {.label = QStringLiteral("Net Revenue"),
         .value = naira(r.grandTotalKobo),
         .tone = Tone::accent,
         .emphasised = true},
        {.label = QStringLiteral("Cash Drawer Variance"),
         .value = variance > 0 ? QLatin1Char('+') + naira(variance) : naira(variance),
         .tone = varianceTone(variance),
         .checkMark = variance == 0,
         .warningMark = variance != 0},
    };
}

// One entry per payment method, in the order r.paymentTotals iterates.
std::vector<PaymentShare> ReportTabModel::paymentShares(const EndOfDayReport& r) {
    std::vector<PaymentShare> shares;
    for (const auto& [method, kobo] : r.paymentTotals) {
        // For example, 30000 of a 120000 grand total gives 25.0. A grand total below 1 kobo gives
        // 0 for every method instead of dividing by it.
        const double share =
            r.grandTotalKobo < 1
                ? 0.0
                : static_cast<double>(kobo) / static_cast<double>(r.grandTotalKobo) * 100.0;
        // The method name is upper-cased, so cash shows as CASH; the amount text carries the
        // percentage in brackets after it.
        shares.push_back(
            {.method = method.toUpper(),
             .amount = naira(kobo) + QStringLiteral(" (") + formatPercent(share) + QLatin1Char(')'),
             .share = share});
    }
    return shares;
}

std::vector<ReportFigure> ReportTabModel::salesTotals(const EndOfDayReport& r) {
    // The sale count and VAT rows are always present; sales tax is added only when positive. The
    // end-of-day view relies on having at least two rows.
    std::vector<ReportFigure> rows{
        {.label = QStringLiteral("Total Completed Sales:"),
         .value = Money::formatInt(r.saleCount),
         .bold = true},
        {.label = QStringLiteral("VAT Collected:"), .value = naira(r.vatKobo)}};
    if (r.salesTaxKobo > 0)
        rows.push_back(
            {.label = QStringLiteral("Sales Tax Collected:"), .value = naira(r.salesTaxKobo)});
    return rows;
}

ReportFigure ReportTabModel::reconciliationBadge(const EndOfDayReport& r) {
    // Any non-zero variance, whether over or short, gives the red badge.
    if (r.varianceKobo != 0)
        return {.label = QStringLiteral("VARIANCE DETECTED"), .tone = Tone::critical};
    return {.label = QStringLiteral("BALANCED"), .tone = Tone::success};
}

std::vector<ReportFigure> ReportTabModel::reconciliation(const EndOfDayReport& r) {
    // Every amount except the variance loses its sign through absoluteNaira. The variance row uses
    // signedNaira, so an over shows "+" and a short shows U+2212.
    return {
        {.label = QStringLiteral("Opening Float"), .value = absoluteNaira(r.totalFloatKobo)},
        {.label = QStringLiteral("Cash Sales"),
         .value = absoluteNaira(r.cashSalesKobo),
         .tone = Tone::success},
        {.label = QStringLiteral("Cash In (Customer Repayments / Pay-Ins)"),
         .value = absoluteNaira(r.cashInKobo),
         .tone = Tone::success},
        {.label = QStringLiteral("Cash Out (Supplier Payments / Drops)"),
         .value = absoluteNaira(r.cashOutKobo)},
        {.label = QStringLiteral("Expected Cash in Drawer"),
         .value = absoluteNaira(r.expectedCashKobo),
         .bold = true,
         .dividerAbove = true},
        {.label = QStringLiteral("Actual Counted Cash"),
         .value = absoluteNaira(r.countedCashKobo),
         .bold = true},
        {.label = QStringLiteral("Variance (Over / Short)"),
         .value = signedNaira(r.varianceKobo),
         .tone = varianceTone(r.varianceKobo),
         .bold = true,
         .dividerAbove = true},
    };
}

std::vector<ReportFigure> ReportTabModel::profitAndLossCards(const ProfitAndLossReport& r) {
    // Gross profit is green from zero up and red below it. The margin is green from 20% up and
    // amber below.
    return {
        {.label = QStringLiteral("Gross Sales Revenue"), .value = naira(r.grossRevenueKobo)},
        {.label = QStringLiteral("Cost of Goods Sold (COGS)"), .value = naira(r.cogsKobo)},
        {.label = QStringLiteral("Gross Profit"),
         .value = naira(r.grossProfitKobo),
         .tone = gainTone(r.grossProfitKobo),
         .emphasised = true},
        {.label = QStringLiteral("Gross Margin %"),
         .value = formatPercent(r.marginPercent),
         .tone = marginTone(r.marginPercent)},
    };
}

std::vector<ReportFigure> ReportTabModel::statement(const ProfitAndLossReport& r) {
    // Deductions show U+2212 before the absolute amount; a zero deduction shows no sign.
    const auto less = [](qint64 kobo) {
        return kobo != 0 ? kMinus + absoluteNaira(kobo) : absoluteNaira(kobo);
    };
    // Rows run gross, discounts, net, cost, gross profit. Only the last row flags both emphasis
    // and a heavy rule above it.
    return {
        {.label = QStringLiteral("1. Gross Sales (Goods Sold)"),
         .value = absoluteNaira(r.grossRevenueKobo)},
        {.label = QStringLiteral("   Less: Promotional & VIP Discounts"),
         .value = less(r.discountsKobo),
         .tone = Tone::critical},
        {.label = QStringLiteral("2. Net Sales Revenue"),
         .value = absoluteNaira(r.netRevenueKobo),
         .bold = true,
         .dividerAbove = true},
        {.label = QStringLiteral("   Less: Cost of Goods Sold (Direct Inventory Cost)"),
         .value = less(r.cogsKobo),
         .tone = Tone::critical},
        {.label = QStringLiteral("3. GROSS PROFIT"),
         .value = absoluteNaira(r.grossProfitKobo),
         .tone = gainTone(r.grossProfitKobo),
         .bold = true,
         .emphasised = true,
         .dividerAbove = true,
         .heavyDivider = true},
    };
}

std::vector<ReportFigure> ReportTabModel::taxLiability(const ProfitAndLossReport& r) {
    // VAT always appears; sales tax appears only when positive.
    std::vector<ReportFigure> rows{{.label = QStringLiteral("VAT Collected (Tax Liability)"),
                                    .value = naira(r.vatCollectedKobo)}};
    if (r.salesTaxCollectedKobo > 0)
        rows.push_back({.label = QStringLiteral("Sales Tax Collected (Tax Liability)"),
                        .value = naira(r.salesTaxCollectedKobo)});
    return rows;
}

ReportTable ReportTabModel::drawerAudit(const std::vector<ShiftDrawerAuditRow>& rows) {
    // Nine columns; each row below supplies nine cells in the same order.
    ReportTable table{.headers = {QStringLiteral("Shift ID / Cashier"),
                                  QStringLiteral("Opened / Closed"),
                                  QStringLiteral("Opening Float"), QStringLiteral("Cash Sales"),
                                  QStringLiteral("Expected Cash"), QStringLiteral("Counted Cash"),
                                  QStringLiteral("Variance"), QStringLiteral("Status"),
                                  QStringLiteral("Z Report")}};
    for (const ShiftDrawerAuditRow& row : rows) {
        // Status is compared exactly with "OPEN". Any other value counts as closed and gets the Z
        // report action and a muted badge.
        const bool open = row.status == QStringLiteral("OPEN");
        // The shift id is cut to its first 8 characters, and a missing closing time reads "In
        // progress".
        table.rows.push_back({
            {.text = row.cashierName,
             .detail = QStringLiteral("ID: ") + row.shiftId.left(8),
             .bold = true},
            {.text = formatDateTime(row.openedAt),
             .detail =
                 row.closedAt ? formatDateTime(*row.closedAt) : QStringLiteral("In progress")},
            right(naira(row.openingFloatKobo)),
            right(naira(row.cashSalesKobo)),
            right(naira(row.expectedCashKobo)),
            right(naira(row.countedCashKobo)),
            right(signedNaira(row.cashDifferenceKobo), varianceTone(row.cashDifferenceKobo)),
            {.text = row.status, .tone = open ? Tone::accent : Tone::muted, .badge = true},
            {.text = open ? QStringLiteral("X report") : QStringLiteral("Z report"),
             .action = true,
             .tooltip = open ? QStringLiteral("X report (shift still open)")
                             : QStringLiteral("View / reprint Z report")},
        });
    }
    return table;
}

ReportTable ReportTabModel::productPerformance(const std::vector<ProductSalesMetric>& products) {
    // Eight columns, matching the eight cells of each row.
    ReportTable table{.headers = {QStringLiteral("#"), QStringLiteral("Product"),
                                  QStringLiteral("Category"), QStringLiteral("Qty Sold"),
                                  QStringLiteral("Total Revenue"), QStringLiteral("COGS"),
                                  QStringLiteral("Gross Profit"), QStringLiteral("Margin %")}};
    // The rank follows input order, starting at 1; products are not sorted here.
    int rank = 0;
    for (const ProductSalesMetric& p : products)
        table.rows.push_back({
            {.text = QString::number(++rank), .tone = Tone::muted, .rightAligned = true},
            {.text = p.productName, .semiBold = true},
            {.text = p.categoryName},
            right(Money::formatInt(p.quantitySold)),
            right(naira(p.revenueKobo)),
            right(naira(p.costKobo)),
            right(naira(p.grossProfitKobo), gainTone(p.grossProfitKobo)),
            {.text = formatPercent(p.marginPercent),
             .tone = marginTone(p.marginPercent),
             .badge = true,
             .rightAligned = true},
        });
    return table;
}

std::vector<ReportFigure> ReportTabModel::voidCards(const std::vector<CartVoidEntry>& voids,
                                                    const std::vector<Sale>& discounted) {
    qint64 items = 0;
    qint64 value = 0;
    // Items and value are summed over every void entry.
    for (const CartVoidEntry& entry : voids) {
        items += entry.quantity();
        value += entry.valueKobo();
    }
    qint64 discounts = 0;
    // Discounts are summed from the discounted sales, not from the voids.
    for (const Sale& sale : discounted) discounts += sale.discountKobo;
    // Each card turns amber as soon as its total is positive.
    return {
        {.label = QStringLiteral("Items Voided"),
         .value = Money::formatInt(items),
         .tone = amberWhenAny(items)},
        {.label = QStringLiteral("Value Voided"),
         .value = naira(value),
         .tone = amberWhenAny(value)},
        {.label = QStringLiteral("Discounts Given"),
         .value = naira(discounts),
         .tone = amberWhenAny(discounts)},
    };
}

ReportTable ReportTabModel::voidsByStaff(const std::vector<CartVoidEntry>& voids) {
    struct Total {
        QString name;
        qint64 items = 0;
        qint64 value = 0;
    };
    std::vector<Total> totals;
    for (const CartVoidEntry& entry : voids) {
        // A linear search keeps totals in order of first appearance, which the stable sort then
        // preserves among equal values.
        auto found = std::find_if(totals.begin(), totals.end(),
                                  [&](const Total& t) { return t.name == entry.staffName; });
        // A new staff name starts with zero items and zero value.
        if (found == totals.end()) found = totals.insert(totals.end(), {entry.staffName});
        found->items += entry.quantity();
        found->value += entry.valueKobo();
    }
    // Sorted by value only; item counts never break ties. Values A 5000, B 8000, C 5000 come out
    // as B, A, C.
    std::stable_sort(totals.begin(), totals.end(),
                     [](const Total& a, const Total& b) { return a.value > b.value; });
    ReportTable table{
        .headers = {QStringLiteral("Staff"), QStringLiteral("Items"), QStringLiteral("Value")}};
    for (const Total& t : totals)
        table.rows.push_back({{.text = t.name, .semiBold = true},
                              right(Money::formatInt(t.items)),
                              right(naira(t.value), Tone::warning)});
    return table;
}

ReportTable ReportTabModel::voidLog(const std::vector<CartVoidEntry>& voids) {
    ReportTable table{.headers = {QStringLiteral("Time"), QStringLiteral("Staff"),
                                  QStringLiteral("Items removed"), QStringLiteral("Value")}};
    for (const CartVoidEntry& entry : voids) {
        // The full item list becomes the tooltip, since the cell shows at most two lines. A
        // cleared cart gets a prefix and semi-bold text.
        const QString items = itemsRemoved(entry);
        table.rows.push_back({
            {.text = formatDateTime(entry.occurredAt), .tone = Tone::muted},
            {.text = entry.staffName},
            {.text = entry.cleared ? QStringLiteral("Cleared cart: ") + items : items,
             .semiBold = entry.cleared,
             .maxLines = 2,
             .tooltip = items},
            right(naira(entry.valueKobo())),
        });
    }
    return table;
}

ReportTable ReportTabModel::discountedSales(const std::vector<Sale>& sales) {
    ReportTable table{.headers = {QStringLiteral("Time"), QStringLiteral("Receipt"),
                                  QStringLiteral("Customer"), QStringLiteral("Discount"),
                                  QStringLiteral("Paid")}};
    for (const Sale& sale : sales) {
        // A missing or whitespace-only customer name shows as Walk-in; any other name is shown as
        // stored, untrimmed.
        const QString customer = sale.customerName && !sale.customerName->trimmed().isEmpty()
                                     ? *sale.customerName
                                     : QStringLiteral("Walk-in");
        table.rows.push_back({
            {.text = formatDateTime(sale.completedAt), .tone = Tone::muted},
            {.text = sale.receiptNumber, .semiBold = true},
            {.text = customer},
            right(naira(sale.discountKobo), Tone::warning),
            right(naira(sale.totalKobo)),
        });
    }
    return table;
}

}  // namespace quillo
