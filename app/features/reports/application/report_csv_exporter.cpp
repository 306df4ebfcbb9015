/*
 * Turns the report records into CSV text: each export fills a QStringList with rows, and joinLines
 * writes them out. The end-of-day and profit-and-loss exports write label,value rows in sections
 * split by blank lines. The drawer audit, product and void exports write one fixed header row and
 * then one row per record. Text cells go through quoted, which doubles any inner quote. Names
 * coming from staff or imported files also go through quotedName. Money cells are the
 * Money::formatNaira text inside quotes, so the formatted amount stays one cell whatever it
 * contains.
 */
#include "features/reports/application/report_csv_exporter.h"

#include "core/domain/iso_time.h"
#include "core/domain/money.h"
#include "core/domain/typed_amount.h"

#include <QStringList>

namespace quillo {

namespace {

QString quoted(QString text) {
    // Doubling is how CSV escapes a quote inside a quoted cell: a"b becomes "a""b".
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Names come from staff entry and imported product files: one starting like a formula is kept as
// text by the spreadsheet through a leading apostrophe.
QString quotedName(const QString& name) {
    // Only the first character is checked: "=SUM(A1)" is written as "'=SUM(A1)", while "A=B" stays
    // "A=B".
    static const QString kFormulaStarts = QStringLiteral("=+-@");
    // The apostrophe goes inside the quotes, so it is part of the cell text.
    if (!name.isEmpty() && kFormulaStarts.contains(name.front()))
        return quoted(QLatin1Char('\'') + name);
    return quoted(name);
}

// Takes kobo and formats through Money::formatNaira; the quoting matches the money-cell rule of
// the class.
QString money(qint64 kobo) {
    return quoted(Money::formatNaira(kobo));
}

// Counts are written bare, without quotes, so a spreadsheet reads them as numbers.
QString number(qint64 value) {
    return QString::number(value);
}

// Each line followed by a line feed, the last one too.
QString joinLines(const QStringList& lines) {
    QString out;
    // Every line gets its own line feed, so the text ends with one. An empty list gives an empty
    // string.
    for (const QString& line : lines) out += line + QLatin1Char('\n');
    return out;
}

}  // namespace

QString ReportCsvExporter::exportEodCsv(const EndOfDayReport& r) const {
    QStringList lines;
    lines << QStringLiteral("QUILLO END-OF-DAY Z-REPORT");
    // The period bounds are written as UTC timestamps; the list exports below use isoLocalMillis
    // instead.
    lines << QStringLiteral("Period Start,") + isoUtcMillis(r.start);
    lines << QStringLiteral("Period End,") + isoUtcMillis(r.end);
    lines << QStringLiteral("Total Shifts,") + number(r.shiftCount);
    lines << QStringLiteral("Total Completed Sales,") + number(r.saleCount);
    // An empty entry becomes a blank line between sections.
    lines << QString();
    lines << QStringLiteral("SALES SUMMARY,NGN AMOUNT");
    lines << QStringLiteral("Gross Subtotal,") + money(r.grossSubtotalKobo);
    lines << QStringLiteral("Total Discounts Granted,") + money(r.discountKobo);
    // The net amount is derived here rather than read from the report: a gross of 500000 kobo less
    // 25000 discount gives 475000.
    lines << QStringLiteral("Net Subtotal,") + money(r.grossSubtotalKobo - r.discountKobo);
    lines << QStringLiteral("VAT Collected,") + money(r.vatKobo);
    // The sales tax row appears only for a positive amount; zero leaves the row out entirely.
    if (r.salesTaxKobo > 0) lines << QStringLiteral("Sales Tax Collected,") + money(r.salesTaxKobo);
    lines << QStringLiteral("Grand Total Revenue,") + money(r.grandTotalKobo);
    lines << QString();
    lines << QStringLiteral("PAYMENT METHOD BREAKDOWN,NGN AMOUNT");
    // One row per entry in the order paymentTotals yields them. The method name is upper-cased and
    // written without quotes.
    for (const auto& [method, kobo] : r.paymentTotals)
        lines << method.toUpper() + QLatin1Char(',') + money(kobo);
    lines << QString();
    lines << QStringLiteral("DRAWER CASH RECONCILIATION,NGN AMOUNT");
    lines << QStringLiteral("Opening Cash Float,") + money(r.totalFloatKobo);
    lines << QStringLiteral("Cash Sales,") + money(r.cashSalesKobo);
    lines << QStringLiteral("Cash In (Debt Repayments / Pay-Ins),") + money(r.cashInKobo);
    lines << QStringLiteral("Cash Out (Supplier Drops / Pay-Outs),") + money(r.cashOutKobo);
    lines << QStringLiteral("Expected Cash in Drawer,") + money(r.expectedCashKobo);
    lines << QStringLiteral("Actual Counted Cash,") + money(r.countedCashKobo);
    lines << QStringLiteral("Cash Variance (Over / Short),") + money(r.varianceKobo);
    return joinLines(lines);
}

QString ReportCsvExporter::exportProfitAndLossCsv(const ProfitAndLossReport& r) const {
    // COGS as a share of net revenue: 300000 of 400000 kobo gives 75.0, which is passed to
    // formatPercent. When net revenue is zero or below, the fixed "0.0%" is used, which also
    // avoids dividing by zero.
    const QString costShare = r.netRevenueKobo > 0
                                  ? formatPercent(static_cast<double>(r.cogsKobo) /
                                                  static_cast<double>(r.netRevenueKobo) * 100.0)
                                  : QStringLiteral("0.0%");
    QStringList lines;
    lines << QStringLiteral("QUILLO PROFIT AND LOSS STATEMENT");
    lines << QStringLiteral("Period Start,") + isoUtcMillis(r.start);
    lines << QStringLiteral("Period End,") + isoUtcMillis(r.end);
    lines << QStringLiteral("Total Units Sold,") + number(r.totalUnits);
    lines << QString();
    lines << QStringLiteral("LINE ITEM,NGN AMOUNT,% OF NET REVENUE");
    // ",-" fills the percentage column for rows that have no share.
    lines << QStringLiteral("Gross Sales Revenue,") + money(r.grossRevenueKobo) +
                 QStringLiteral(",-");
    lines << QStringLiteral("Discounts & Reductions,") + money(r.discountsKobo) +
                 QStringLiteral(",-");
    lines << QStringLiteral("Net Sales Revenue,") + money(r.netRevenueKobo) +
                 QStringLiteral(",100.0%");
    lines << QStringLiteral("Cost of Goods Sold (COGS),") + money(r.cogsKobo) + QLatin1Char(',') +
                 costShare;
    // The margin comes from the report's marginPercent and is not recomputed from the amounts in
    // these rows.
    lines << QStringLiteral("Gross Profit,") + money(r.grossProfitKobo) + QLatin1Char(',') +
                 formatPercent(r.marginPercent);
    lines << QString();
    lines << QStringLiteral("TAX LIABILITY,NGN AMOUNT");
    lines << QStringLiteral("VAT Collected (Payable),") + money(r.vatCollectedKobo);
    if (r.salesTaxCollectedKobo > 0)
        lines << QStringLiteral("Sales Tax Collected (Payable),") + money(r.salesTaxCollectedKobo);
    return joinLines(lines);
}

QString ReportCsvExporter::exportDrawerAuditCsv(
    const std::vector<ShiftDrawerAuditRow>& rows) const {
    QStringList lines;
    // Twelve columns; the cells built per row below must keep this exact order.
    lines << QStringLiteral(
        "Shift ID,Cashier,Opened,Closed,Status,Opening Float (NGN),Cash Sales (NGN),"
        "Cash In (NGN),Cash Out (NGN),Expected (NGN),Counted (NGN),Over/Short (NGN)");
    for (const ShiftDrawerAuditRow& row : rows) {
        // The shift ID is quoted, while the status is written bare.
        const QStringList cells{quoted(row.shiftId),
                                quotedName(row.cashierName),
                                isoLocalMillis(row.openedAt),
                                row.closedAt ? isoLocalMillis(*row.closedAt) : QString(),
                                row.status,
                                money(row.openingFloatKobo),
                                money(row.cashSalesKobo),
                                money(row.cashInKobo),
                                money(row.cashOutKobo),
                                money(row.expectedCashKobo),
                                money(row.countedCashKobo),
                                money(row.cashDifferenceKobo)};
        lines << cells.join(QLatin1Char(','));
    }
    return joinLines(lines);
}

QString ReportCsvExporter::exportProductPerformanceCsv(
    const std::vector<ProductSalesMetric>& products) const {
    QStringList lines;
    lines << QStringLiteral(
        "Product ID,Product Name,Category,Quantity Sold,Revenue (NGN),COGS (NGN),"
        "Gross Profit (NGN),Margin %");
    for (const ProductSalesMetric& p : products) {
        // Both the product and category names go through quotedName, since either can come from an
        // imported file.
        const QStringList cells{quoted(p.productId),        quotedName(p.productName),
                                quotedName(p.categoryName), number(p.quantitySold),
                                money(p.revenueKobo),       money(p.costKobo),
                                money(p.grossProfitKobo),   formatPercent(p.marginPercent)};
        lines << cells.join(QLatin1Char(','));
    }
    return joinLines(lines);
}

QString ReportCsvExporter::exportVoidsCsv(const std::vector<CartVoidEntry>& entries) const {
    QStringList lines;
    lines << QStringLiteral(
        "Time,Staff,Cart Cleared,Product,Quantity,Unit Price (NGN),Value (NGN),Shift ID");
    for (const CartVoidEntry& entry : entries) {
        // One row per voided line, with the entry's time, staff, cleared flag and shift repeated
        // on each row. An entry with no lines writes no row.
        for (const VoidedLine& line : entry.lines) {
            const QStringList cells{isoLocalMillis(entry.occurredAt),
                                    quotedName(entry.staffName),
                                    entry.cleared ? QStringLiteral("YES") : QStringLiteral("NO"),
                                    quotedName(line.name),
                                    number(line.quantity),
                                    money(line.unitPriceKobo),
                                    money(line.quantity * line.unitPriceKobo),
                                    quoted(entry.shiftId.value_or(QString()))};
            lines << cells.join(QLatin1Char(','));
        }
    }
    return joinLines(lines);
}

}  // namespace quillo
