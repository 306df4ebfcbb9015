/*
 * Works out the sample receipt shown beside the settings form from the unsaved form buffer,
 * putting sample text in for each empty field that has a fallback, and supplies the geometry the
 * slip uses for dashed rules and the torn bottom edge. of() fills meta rows, lines and summary
 * rows in the order the slip draws them, and takes the taxes on the fixed gross from TaxSplit.
 * amount() reads currencySymbol, so of() sets the symbol before formatting any money.
 */
#include "features/settings/presentation/receipt_preview_model.h"

#include "core/domain/money.h"
#include "core/domain/tax_split.h"
#include "features/settings/presentation/models/settings_form_buffer.h"
#include "features/settings/presentation/models/settings_numbers.h"

#include <algorithm>
#include <cmath>

namespace quillo {

namespace {

using Text = SettingsFormBuffer::Text;
using Switch = SettingsFormBuffer::Switch;

// 1,000,000 basis points is a rate of 10,000%.
constexpr qint64 kMaxBasisPoints = 1'000'000;

// A rate text as basis points: the fallback when unreadable, nothing below 0, and no rate so
// large that its basis points would not fit.
qint64 basisPoints(const QString& text, double fallback) {
    const double percent = readDecimalText(text).value_or(fallback);
    // Worked: "7.5" gives 750, "-3" gives 0, "1e9" clamps to 1,000,000, and an unreadable text
    // with fallback f gives f × 100 rounded.
    const double points = std::clamp(percent * 100.0, 0.0, double(kMaxBasisPoints));
    return std::llround(points);
}

}  // namespace

// 2 × 2,850.00 + 1 × 9,500.00 + 3 × 1,200.00 = 18,800.00, the 1,880,000 kobo of kGrossKobo; that
// total and the "6 pcs (3 lines)" text are fixed, not summed from this list, so they have to
// change with it.
QList<ReceiptPreviewModel::SaleLine> ReceiptPreviewModel::sampleSale() {
    return {{QStringLiteral("Peak Full Cream Milk 400g"), 2, 285'000},
            {QStringLiteral("Indomie Onion Chicken 77g (Ctn)"), 1, 950'000},
            {QStringLiteral("Golden Penny Sugar Cubes 500g"), 3, 120'000}};
}

QString ReceiptPreviewModel::amount(qint64 kobo) const {
    return currencySymbol + ' ' + Money::formatKoboDecimal(kobo);
}

ReceiptPreviewModel ReceiptPreviewModel::of(const SettingsFormBuffer& b) {
    const auto value = [&](Text key, const QString& fallback) {
        const QString text = b.text(key).trimmed();
        return text.isEmpty() ? fallback : text;
    };
    ReceiptPreviewModel r;
    r.currencySymbol = value(Text::currencySymbol, QStringLiteral("₦"));
    r.logoIcon = b.logoIcon();
    r.storeName = value(Text::storeName, QStringLiteral("ORSELLA STORE")).toUpper();
    r.contactLines =
        value(Text::address, QStringLiteral("14 Admiralty Way, Lekki Phase 1, Lagos")) +
        QStringLiteral("\nTel: ") + value(Text::phone, QStringLiteral("+234 803 555 0142")) +
        QStringLiteral(" • ") + value(Text::email, QStringLiteral("hello@orsellastore.ng"));
    r.taxNumberLine = QStringLiteral("TIN: ") + value(Text::tin, QStringLiteral("20451876-0001"));
    // The RC line has no fallback: an empty field leaves rcLine unset and the slip skips it, as it
    // does for the perishable advisory below.
    const QString rc = b.text(Text::cacRcNumber).trimmed();
    if (!rc.isEmpty()) r.rcLine = QStringLiteral("RC: ") + rc;
    r.header = value(Text::receiptHeader, QStringLiteral("*** TAX INVOICE / CASH RECEIPT ***"));

    r.meta = {{QStringLiteral("RECEIPT NO"), kReceiptNumber},
              {QStringLiteral("DATE"), QStringLiteral("08/10/2026")},
              {QStringLiteral("TIME"), QStringLiteral("08:24 PM")}};
    if (b.isOn(Switch::showCashierName))
        r.meta.append({QStringLiteral("CASHIER"), QStringLiteral("Cashier 1")});
    r.meta.append({QStringLiteral("TERMINAL"),
                   value(Text::terminalId, QStringLiteral("REG-01")) + QStringLiteral(" (") +
                       value(Text::stationLocation, QStringLiteral("Station A")) + ')'});
    r.meta.append({QStringLiteral("CUSTOMER"), QStringLiteral("Walk-in Customer")});

    for (const SaleLine& line : sampleSale())
        r.lines.append(
            {line.name,
             Money::formatInt(line.quantity) + QStringLiteral(" pcs × ") + r.amount(line.unitKobo),
             r.amount(line.quantity * line.unitKobo)});
    r.itemsSold = QStringLiteral("6 pcs (3 lines)");

    const bool vatOn = b.isOn(Switch::vatEnabled);
    const bool salesTaxOn = b.isOn(Switch::salesTaxEnabled);
    const bool inclusive = b.isOn(Switch::taxInclusiveByDefault);
    const qint64 v =
        vatOn ? basisPoints(b.text(Text::vatRatePercent), SettingsFormBuffer::kVatRateFallback) : 0;
    const qint64 s = salesTaxOn ? basisPoints(b.text(Text::salesTaxRatePercent),
                                              SettingsFormBuffer::kSalesTaxRateFallback)
                                : 0;
    const TaxSplit tax = TaxSplit::of(kGrossKobo, v, s, inclusive);
    r.vatKobo = tax.vatKobo;
    r.salesTaxKobo = tax.salesTaxKobo;
    // Inclusive taxes come out of the gross, exclusive ones go on top: with 1,000.00 of tax,
    // inclusive shows a subtotal of 17,800.00 and total 18,800.00, exclusive shows 18,800.00 and
    // 19,800.00.
    r.subtotalKobo = inclusive ? kGrossKobo - tax.totalKobo() : kGrossKobo;
    r.totalKobo = inclusive ? kGrossKobo : kGrossKobo + tax.totalKobo();

    r.summary.append({QStringLiteral("SUBTOTAL"), r.amount(r.subtotalKobo)});
    const bool breakdown = b.isOn(Switch::showVatBreakdown);
    // The label repeats the rate text as typed, trimmed, while the amount uses the clamped basis
    // points, so an unreadable rate is shown as typed beside an amount worked out from the
    // fallback.
    if (breakdown && vatOn)
        r.summary.append({QStringLiteral("VAT (") + b.text(Text::vatRatePercent).trimmed() +
                              QStringLiteral("%)"),
                          r.amount(r.vatKobo)});
    if (breakdown && salesTaxOn)
        r.summary.append({value(Text::salesTaxLabel, QStringLiteral("Sales Tax")).toUpper() +
                              QStringLiteral(" (") + b.text(Text::salesTaxRatePercent).trimmed() +
                              QStringLiteral("%)"),
                          r.amount(r.salesTaxKobo)});
    r.totalDue = r.amount(r.totalKobo);
    r.tenderedLabel =
        QStringLiteral("TENDERED (") + b.defaultPaymentMethod().toUpper() + QStringLiteral(")");
    r.changeReturned = r.currencySymbol + QStringLiteral(" 0.00");

    r.showsBarcode = b.isOn(Switch::showBarcodeOnReceipt);
    r.footer = value(Text::receiptFooter, QStringLiteral("Thank you for your patronage!"));
    // The sample policy carries the return window, so 14 gives "returnable within 14 days"; a
    // typed policy replaces the whole sentence.
    r.returnPolicy = value(Text::returnPolicyNotice,
                           QStringLiteral("Goods in good condition are returnable within ") +
                               value(Text::returnWindowDays, QStringLiteral("7")) +
                               QStringLiteral(" days with this receipt."));
    const QString advisory = b.text(Text::perishableAdvisory).trimmed();
    if (!advisory.isEmpty()) r.perishableAdvisory = advisory;
    return r;
}

QList<qreal> ReceiptPreviewModel::dashPositions(qreal width) {
    // With width 200: count 28, step (200 - 4) / 27 ≈ 7.26, so dashes start at 0 and the last
    // starts at 196 and ends at 200.
    const int count = int(std::floor(width / 7));
    QList<qreal> lefts;
    if (count <= 0) return lefts;
    if (count == 1) return {0};
    const qreal step = (width - kDashWidth) / (count - 1);
    for (int i = 0; i < count; ++i) lefts.append(i * step);
    return lefts;
}

QPolygonF ReceiptPreviewModel::tornEdge(const QSizeF& size) {
    const qreal w = size.width();
    const qreal bottom = size.height();
    QPolygonF outline;
    outline << QPointF(0, 0) << QPointF(0, bottom - 5);
    // ceil() can make the teeth run past w: with w 95 there are ten teeth, the last ending at x
    // 100, before the outline turns back up to (95, 0).
    const int teeth = int(std::ceil(w / 10));
    for (int i = 0; i < teeth; ++i)
        outline << QPointF(10 * i + 5, bottom) << QPointF(10 * i + 10, bottom - 5);
    outline << QPointF(w, 0) << QPointF(0, 0);
    return outline;
}

}  // namespace quillo
