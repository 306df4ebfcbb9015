/*
 * Renders an EndOfDayReport as a fixed-layout thermal slip through a Latin1LineWriter. It prints a
 * centred bold header, then left-aligned label and amount rows for sales, payment methods and
 * drawer reconciliation, separated by rules, and a signature line before the feed and cut. The
 * writer records commands in call order and take() returns the bytes, so each alignment or bold
 * switch applies to every line until it is changed.
 */
#include "features/reports/application/thermal_z_report_encoder.h"

#include "core/domain/date_formats.h"
#include "core/domain/money.h"
#include "core/hardware/latin1_line_writer.h"

namespace quillo {

namespace {

// The sign goes before the currency, so naira("-", 5000) gives "-NGN " followed by Money's decimal
// text for 5000 kobo.
QString naira(const char* sign, qint64 kobo) {
    return QLatin1String(sign) + QStringLiteral("NGN ") + Money::formatKoboDecimal(kobo);
}

}  // namespace

QByteArray ThermalZReportEncoder::encode(const EndOfDayReport& r) const {
    Latin1LineWriter out(Latin1LineWriter::kColumns);
    out.initialise();
    out.alignCentre();
    out.bold(true);
    out.text(QStringLiteral("QUILLO"));
    out.text(QStringLiteral("END-OF-DAY Z-REPORT"));
    out.bold(false);
    // Only the day the range starts on: a week's report shows its Monday.
    out.text(QStringLiteral("Date: ") + formatDate(r.start));
    out.text(QStringLiteral("Shifts: %1 | Completed Sales: %2").arg(r.shiftCount).arg(r.saleCount));
    out.rule();
    out.alignLeft();

    out.row(QStringLiteral("Gross Sales:"), naira("", r.grossSubtotalKobo));
    // Optional rows appear only for positive amounts, so a day without discounts has no Discounts
    // row.
    if (r.discountKobo > 0)
        out.row(QStringLiteral("Discounts Granted:"), naira("-", r.discountKobo));
    // Net is worked out here from the report's gross and discount rather than read from a field.
    out.row(QStringLiteral("Net Sales:"), naira("", r.grossSubtotalKobo - r.discountKobo));
    out.row(QStringLiteral("VAT Collected:"), naira("", r.vatKobo));
    if (r.salesTaxKobo > 0)
        out.row(QStringLiteral("Sales Tax Collected:"), naira("", r.salesTaxKobo));
    out.bold(true);
    out.row(QStringLiteral("GRAND TOTAL:"), naira("", r.grandTotalKobo));
    out.bold(false);
    out.rule();

    out.text(QStringLiteral("PAYMENT BREAKDOWN:"));
    // Stored method texts are the only data printed; the writer turns anything beyond Latin-1
    // into "?" rather than failing the print.
    for (const auto& [method, kobo] : r.paymentTotals)
        out.row(QStringLiteral("  ") + method.toUpper() + QLatin1Char(':'), naira("", kobo));
    out.rule();

    out.text(QStringLiteral("DRAWER CASH RECONCILIATION:"));
    out.row(QStringLiteral("  Opening Float:"), naira("", r.totalFloatKobo));
    out.row(QStringLiteral("  Cash Sales:"), naira("+", r.cashSalesKobo));
    if (r.cashInKobo > 0)
        out.row(QStringLiteral("  Cash In (Repayments):"), naira("+", r.cashInKobo));
    if (r.cashOutKobo > 0)
        out.row(QStringLiteral("  Cash Out (Suppliers):"), naira("-", r.cashOutKobo));
    out.row(QStringLiteral("  Expected Drawer Cash:"), naira("", r.expectedCashKobo));
    out.row(QStringLiteral("  Actual Counted Cash:"), naira("", r.countedCashKobo));
    out.bold(true);
    // The sign is always printed: a variance of -1,500 kobo shows "-" with 1,500, and 0 shows "+".
    out.row(QStringLiteral("  CASH VARIANCE:"),
            r.varianceKobo < 0 ? naira("-", -r.varianceKobo) : naira("+", r.varianceKobo));
    out.bold(false);
    out.rule();

    out.emptyLine();
    out.text(QStringLiteral("Manager Signature: __________________"));
    out.emptyLine();
    out.alignCentre();
    out.text(QStringLiteral("END OF REPORT"));
    out.feed(3);
    out.cut();
    return out.take();
}

}  // namespace quillo
