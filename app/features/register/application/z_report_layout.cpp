/*
 * Lays out an X or Z shift report as a list of styled lines for a receipt printer of a given
 * column width. Those lines are then rendered either as printer bytes or as plain preview text.
 * The Lines builder pads label–value pairs to the full width and draws signature rules, and
 * lines() fills it section by section from the shift row and the report totals. Both renderers
 * pass each line through printableAscii and expand rule lines to a row of dashes as wide as the
 * columns.
 */
#include "features/register/application/z_report_layout.h"

#include "core/domain/money.h"
#include "core/hardware/printable_ascii.h"
#include "features/register/domain/shift_status.h"

namespace quillo {

namespace {

// Lengths are counted in characters, before folding, as a person reads the text.
qsizetype characterCount(const QString& text) {
    return text.toUcs4().size();
}

// Zero-pads to two digits: 7 becomes "07" and 12 stays "12".
QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// dd/MM/yyyy HH:mm in local time.
QString timeText(const QDateTime& instant) {
    // Converts to local time first, so printed times follow the device's time zone.
    const QDateTime local = instant.toLocalTime();
    return twoDigits(local.date().day()) + QLatin1Char('/') + twoDigits(local.date().month()) +
           QLatin1Char('/') + QString::number(local.date().year()) + QLatin1Char(' ') +
           twoDigits(local.time().hour()) + QLatin1Char(':') + twoDigits(local.time().minute());
}

QString moneyText(qint64 kobo) {
    return QStringLiteral("NGN ") + Money::formatKoboDecimal(kobo);
}

// Matched without regard to case, so "cash" and "CASH" both read "Cash refunds"; an unknown method
// prints as given, indented two spaces.
QString refundLabel(const QString& method) {
    const QString code = method.toUpper();
    if (code == QLatin1String("CASH")) return QStringLiteral("  Cash refunds");
    if (code == QLatin1String("STORE_CREDIT")) return QStringLiteral("  Store credit");
    if (code == QLatin1String("CARD_REVERSAL")) return QStringLiteral("  Card / transfer");
    return QStringLiteral("  ") + method;
}

class Lines {
public:
    explicit Lines(int columns) : columns_(columns) {}

    void add(const QString& text, ZLineStyle style = ZLineStyle::normal, bool centred = false) {
        lines_.append(ZLine{text, style, centred});
    }
    void rule() { add({}, ZLineStyle::rule); }
    void blank() { add({}); }
    void heading(const QString& text) { add(text, ZLineStyle::bold); }

    // Label left, value right; never less than one space between them.
    void pair(const QString& label, const QString& value, bool bold = false) {
        // With 32 columns, "Transactions" (12) and "15" (2) get 18 spaces between them. When label
        // and value fill the width or more, one space is kept and the line runs past the width.
        const qsizetype gap = columns_ - characterCount(label) - characterCount(value);
        add(label + QString(std::max<qsizetype>(gap, 1), QLatin1Char(' ')) + value,
            bold ? ZLineStyle::bold : ZLineStyle::normal);
    }
    void count(const QString& label, qint64 n) { pair(label, QString::number(n)); }
    void money(const QString& label, qint64 kobo, bool bold = false) {
        pair(label, moneyText(kobo), bold);
    }
    void signature(const QString& label) {
        // With 32 columns, "Cashier: " takes 9 and leaves 23 underscores; a label wider than the
        // paper gets none.
        const QString lead = label + QStringLiteral(": ");
        add(lead +
            QString(std::max<qsizetype>(columns_ - characterCount(lead), 0), QLatin1Char('_')));
    }

    QList<ZLine> take() { return std::move(lines_); }

private:
    int columns_;
    QList<ZLine> lines_;
};

}  // namespace

ZReportLayout ZReportLayout::forPaperWidth(int paperWidthMm) {
    // Paper wider than 58 mm gets the wide layout; 58 mm itself is narrow.
    return ZReportLayout(paperWidthMm > 58 ? kWideColumns : kNarrowColumns);
}

QList<ZLine> ZReportLayout::lines(const ZReport& report, const QStringList& headerLines,
                                  const std::optional<QString>& storeName) const {
    const RegisterShift& shift = report.shift;
    Lines out(columns_);

    const QString name = storeName ? storeName->trimmed() : QString();
    // A missing or blank store name falls back to QUILLO, and blank header lines are dropped.
    out.add(name.isEmpty() ? QStringLiteral("QUILLO") : name, ZLineStyle::bold, true);
    for (const QString& header : headerLines) {
        const QString trimmed = header.trimmed();
        if (!trimmed.isEmpty()) out.add(trimmed, ZLineStyle::normal, true);
    }
    // Only a closed shift prints as a Z report; any other status prints as X.
    out.add(shift.status == shift_status::kClosed ? QStringLiteral("Z REPORT - SHIFT CLOSE")
                                                  : QStringLiteral("X REPORT - SHIFT OPEN"),
            ZLineStyle::title, true);
    out.rule();
    out.pair(QStringLiteral("Shift"), shift.id.left(8));
    out.pair(QStringLiteral("Cashier"), shift.cashierName);
    out.pair(QStringLiteral("Opened"), timeText(shift.openedAt));
    out.pair(QStringLiteral("Closed"),
             shift.closedAt ? timeText(*shift.closedAt) : QStringLiteral("still open"));
    out.pair(QStringLiteral("Printed"), timeText(report.generatedAt));
    out.rule();

    out.heading(QStringLiteral("SALES"));
    out.count(QStringLiteral("Transactions"), report.salesCount);
    out.money(QStringLiteral("Total sales"), report.salesTotalKobo);
    // Discounts appear only when positive, and the voided value and cleared carts only when some
    // item was voided.
    if (report.discountTotalKobo > 0)
        out.money(QStringLiteral("Discounts given"), report.discountTotalKobo);
    out.money(QStringLiteral("VAT included"), report.vatTotalKobo);
    out.count(QStringLiteral("Items voided"), report.voidedQuantity);
    if (report.voidedQuantity > 0) {
        out.money(QStringLiteral("Value voided"), report.voidedValueKobo);
        out.count(QStringLiteral("Carts cleared"), report.clearedCarts);
    }
    out.rule();

    out.heading(QStringLiteral("PAYMENTS RECEIVED"));
    out.money(QStringLiteral("Cash"), shift.totalCashSalesKobo);
    out.money(QStringLiteral("Card / POS"), shift.totalCardSalesKobo);
    out.money(QStringLiteral("Bank transfer"), shift.totalTransferSalesKobo);
    if (shift.totalCreditSalesKobo > 0)
        out.money(QStringLiteral("Customer credit"), shift.totalCreditSalesKobo);
    // Sums all four tenders, including credit even when its own line is hidden.
    out.money(QStringLiteral("Total"),
              shift.totalCashSalesKobo + shift.totalCardSalesKobo + shift.totalTransferSalesKobo +
                  shift.totalCreditSalesKobo,
              true);
    out.rule();

    out.heading(QStringLiteral("RETURNS"));
    out.count(QStringLiteral("Returns"), report.returnsCount);
    for (const auto& [method, kobo] : report.refundsByMethod)
        out.pair(refundLabel(method), moneyText(kobo));
    out.money(QStringLiteral("Total refunded"), report.refundTotalKobo);
    out.rule();

    out.heading(QStringLiteral("CASH DRAWER"));
    out.money(QStringLiteral("Opening float"), shift.openingFloatKobo);
    out.money(QStringLiteral("+ Cash sales"), shift.totalCashSalesKobo);
    out.money(QStringLiteral("+ Pay-ins"), report.payInsKobo);
    // Pay-outs and cash refunds are negated so they print as subtractions; the expected cash
    // itself comes from the report, not from these lines.
    out.money(QStringLiteral("- Pay-outs"), -report.payOutsKobo);
    out.money(QStringLiteral("- Cash refunds"), -report.cashRefundsKobo);
    out.money(QStringLiteral("= Expected cash"), report.expectedCashKobo, true);
    // Counted cash and its verdict appear only once a count is recorded, and a missing difference
    // counts as balanced.
    if (shift.closingCountedCashKobo) {
        out.money(QStringLiteral("Counted"), *shift.closingCountedCashKobo);
        const qint64 difference = report.differenceKobo().value_or(0);
        // Zero is Balanced, below zero SHORT and above zero OVER; the verdict becomes the label of
        // the difference line.
        const QString verdict = difference == 0  ? QStringLiteral("Balanced")
                                : difference < 0 ? QStringLiteral("SHORT")
                                                 : QStringLiteral("OVER");
        out.money(verdict, difference, true);
    }
    out.count(QStringLiteral("No-sale drawer opens"), report.noSaleCount);
    const QString notes = shift.closingNotes.value_or(QString()).trimmed();
    if (!notes.isEmpty()) {
        out.rule();
        // Not cut: the printer wraps a long note.
        out.add(QStringLiteral("Notes: ") + notes);
    }
    out.rule();
    out.blank();
    out.signature(QStringLiteral("Cashier"));
    out.blank();
    out.signature(QStringLiteral("Supervisor"));
    return out.take();
}

QByteArray ZReportLayout::escPos(const QList<ZLine>& lines) const {
    // The lines are framed by a fixed opening sequence and, at the end, by three feeds and a
    // closing sequence.
    QByteArray bytes("\x1b\x40", 2);
    for (const ZLine& line : lines) {
        if (line.style == ZLineStyle::rule) {
            // Rule lines are always left-aligned and columns_ dashes long.
            bytes.append("\x1b\x61\x00", 3);
            bytes.append(QByteArray(columns_, '-'));
            bytes.append('\n');
            continue;
        }
        // Titles get both the emphasis sequence and their own. Each is switched off after the
        // newline in reverse order, so no style carries into the next line.
        const bool emphasised = line.style == ZLineStyle::bold || line.style == ZLineStyle::title;
        const bool title = line.style == ZLineStyle::title;
        bytes.append("\x1b\x61", 2);
        // The byte after this prefix follows line.centred and is written for every line, so a
        // centred line never leaves the next one centred.
        bytes.append(line.centred ? '\x01' : '\x00');
        if (emphasised) bytes.append("\x1b\x45\x01", 3);
        if (title) bytes.append("\x1d\x21\x01", 3);
        bytes.append(printableAscii(line.text).toLatin1());
        bytes.append('\n');
        if (title) bytes.append("\x1d\x21\x00", 3);
        if (emphasised) bytes.append("\x1b\x45\x00", 3);
    }
    bytes.append("\x1b\x61\x00", 3);
    bytes.append("\n\n\n", 3);
    bytes.append("\x1d\x56\x00", 3);
    return bytes;
}

QString ZReportLayout::preview(const QList<ZLine>& lines) const {
    QStringList texts;
    texts.reserve(lines.size());
    for (const ZLine& line : lines) {
        if (line.style == ZLineStyle::rule) {
            texts << QString(columns_, QLatin1Char('-'));
            continue;
        }
        const QString folded = printableAscii(line.text);
        // Centres by padding half the free width on the left, so 10 characters in 32 columns get
        // 11 spaces, and a line as wide as the paper is left as it is. Width here is measured
        // after folding, unlike pair().
        if (line.centred && folded.size() < columns_)
            texts << QString((columns_ - folded.size()) / 2, QLatin1Char(' ')) + folded;
        else
            texts << folded;
    }
    return texts.join(QLatin1Char('\n'));
}

}  // namespace quillo
