/*
 * Turns a receipt document into one ESC/POS byte job sized for the paper's width. A Writer
 * collects bytes and text lines, and small helpers switch alignment and bold. encode writes the
 * printer reset and the drawer-kick bytes first. It then writes a centred header, left-aligned
 * items, totals, loyalty and payment lines, and a centred barcode and footer, and it ends with
 * feeds and a cut. The column count from forPaperWidth sets the length of the rules, where totals
 * align and how wide the barcode's bars are.
 */
#include "core/hardware/esc_pos_receipt_encoder.h"

#include "core/domain/money.h"
#include "core/hardware/esc_pos_bytes.h"
#include "core/hardware/printable_ascii.h"

namespace quillo {
namespace {

using esc_pos::kEsc;
using esc_pos::kGs;
using esc_pos::kLf;
// Longer receipt numbers would not fit the paper's width as a Code 128 symbol.
constexpr int kMaxBarcodeLength = 30;

// Every amount line uses this text, so its length decides where totalLine starts the amount.
QString amountText(std::int64_t kobo) {
    return QStringLiteral("NGN ") + Money::formatKoboDecimal(kobo);
}

// An absent text and one made only of white space are treated alike.
bool isBlank(const std::optional<QString>& text) {
    return !text || text->trimmed().isEmpty();
}

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Shows local time as day/month/year then hours:minutes:seconds, with each part except the year
// padded to two digits.
QString timestampText(const QDateTime& instant) {
    const QDateTime local = instant.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    return twoDigits(date.day()) + QLatin1Char('/') + twoDigits(date.month()) + QLatin1Char('/') +
           QString::number(date.year()) + QLatin1Char(' ') + twoDigits(time.hour()) +
           QLatin1Char(':') + twoDigits(time.minute()) + QLatin1Char(':') +
           twoDigits(time.second());
}

// Appends bytes and folded lines; the one place where text becomes printer bytes.
class Writer {
public:
    explicit Writer(int columns) : columns_(columns) {}

    void command(std::initializer_list<char> bytes) {
        for (const char b : bytes) out_.append(b);
    }
    void raw(const QByteArray& bytes) { out_.append(bytes); }

    // Each text goes through printableAscii and Latin-1 and then gets one line feed.
    void line(const QString& text) {
        out_.append(printableAscii(text).toLatin1());
        out_.append(kLf);
    }

    void rule() { line(QString(columns_, QLatin1Char('-'))); }

    // The amount ends in the last column; a pair too long for the line keeps one space and
    // lets the printer wrap. Lengths are of the texts as given, before folding.
    void totalLine(const QString& label, std::int64_t kobo) {
        const QString amount = amountText(kobo);
        // Example on a 32-column line: a 3-character label and a 9-character amount get 20 spaces
        // between them.
        const qsizetype gap = columns_ - label.size() - amount.size();
        line(label + QString(gap >= 1 ? gap : 1, QLatin1Char(' ')) + amount);
    }

    void barcode(const QString& data) {
        const QByteArray folded = printableAscii(data).toLatin1();
        // Empty or over-long data prints no barcode at all, and the rest of the receipt is
        // unchanged. The length byte sent below counts the two code-set bytes too, so a
        // 6-character number sends 8.
        if (folded.isEmpty() || folded.size() > kMaxBarcodeLength) return;
        // Wider paper gets wider bars.
        const char moduleWidth = columns_ > EscPosReceiptEncoder::kNarrowColumns ? 2 : 1;
        command({kGs, 'h', 60});
        command({kGs, 'w', moduleWidth});
        command({kGs, 'H', 2});  // readable number below the bars
        // "{B" selects code set B; the data follows as folded, braces included.
        command({kGs, 'k', 73, static_cast<char>(folded.size() + 2), '{', 'B'});
        out_.append(folded);
        out_.append(kLf);
    }

    // Moves the bytes out and leaves the writer empty, so encode takes them once, at the end.
    QByteArray take() { return std::move(out_); }

private:
    int columns_;
    QByteArray out_;
};

void centre(Writer& w) {
    w.command({kEsc, 'a', 1});
}
void left(Writer& w) {
    w.command({kEsc, 'a', 0});
}
void bold(Writer& w, bool on) {
    w.command({kEsc, 'E', static_cast<char>(on ? 1 : 0)});
}

}  // namespace

// Paper wider than 58 mm, such as 80 mm, gets the wide column count; 58 mm and narrower get the
// narrow one.
EscPosReceiptEncoder EscPosReceiptEncoder::forPaperWidth(int paperWidthMm) {
    return EscPosReceiptEncoder(paperWidthMm > 58 ? kWideColumns : kNarrowColumns);
}

QByteArray EscPosReceiptEncoder::encode(const ReceiptPrintDocument& document,
                                        const QByteArray& drawerKick) const {
    Writer w(columns_);
    const ReceiptPrintDocument& d = document;

    // The reset comes first so that modes left by an earlier job do not carry over; the
    // drawer-kick bytes follow it, and an empty array adds nothing.
    w.command({kEsc, '@'});
    w.raw(drawerKick);

    centre(w);
    bold(w, true);
    // A blank store name falls back to the fixed name; a given name is trimmed.
    w.line(isBlank(d.storeName) ? QStringLiteral("QUILLO") : d.storeName->trimmed());
    bold(w, false);
    for (const QString& header : d.headerLines) {
        const QString trimmed = header.trimmed();
        if (!trimmed.isEmpty()) w.line(trimmed);
    }
    // The receipt number always prints, as a blank line when it is empty.
    w.line(d.receiptNumber);
    if (d.reprint) {
        bold(w, true);
        w.line(QStringLiteral("*** REPRINT ***"));
        bold(w, false);
    }
    w.line(timestampText(d.completedAt));
    if (!isBlank(d.cashierName)) w.line(QStringLiteral("Cashier: ") + d.cashierName->trimmed());
    if (!isBlank(d.customerName)) w.line(QStringLiteral("Customer: ") + d.customerName->trimmed());
    w.rule();
    left(w);

    for (const ReceiptPrintLine& item : d.lines) {
        // Each item takes two lines: the quantity and name, then its total ending in the last
        // column. An amount longer than the line is not cut.
        w.line(QString::number(item.quantity) + QStringLiteral(" x ") + item.name);
        w.line(amountText(item.lineTotalKobo).rightJustified(columns_, QLatin1Char(' ')));
    }
    w.rule();

    w.totalLine(QStringLiteral("Subtotal"), d.subtotalKobo);
    if (d.discountKobo > 0) {
        // The discount is passed negated, and any promotion notes follow on their own line.
        w.totalLine(QStringLiteral("Discount"), -d.discountKobo);
        if (d.promoNotes && !d.promoNotes->isEmpty())
            w.line(QStringLiteral("  (") + *d.promoNotes + QLatin1Char(')'));
    }
    // A receipt without any tax still shows a zero VAT line.
    if (d.vatKobo > 0 || d.salesTaxKobo == 0) w.totalLine(QStringLiteral("VAT"), d.vatKobo);
    // So when only sales tax is set, the VAT line is left out and this line shows instead; a blank
    // label falls back to "Sales Tax".
    if (d.salesTaxKobo > 0) {
        const QString label = d.salesTaxLabel.trimmed();
        w.totalLine(label.isEmpty() ? QStringLiteral("Sales Tax") : label, d.salesTaxKobo);
    }
    bold(w, true);
    w.totalLine(QStringLiteral("TOTAL"), d.totalKobo);
    bold(w, false);

    if (d.loyaltyPointsEarned > 0 || d.loyaltyPointsRedeemed > 0) {
        w.rule();
        if (d.loyaltyPointsRedeemed > 0)
            w.line(QStringLiteral("Loyalty Pts Redeemed: %1 pts").arg(d.loyaltyPointsRedeemed));
        if (d.loyaltyPointsEarned > 0)
            w.line(QStringLiteral("Loyalty Pts Earned:   +%1 pts").arg(d.loyaltyPointsEarned));
    }

    // With no tender rows, the single method text prints as given; otherwise each tender gets its
    // own total line, with its method upper-cased.
    if (d.payments.isEmpty()) {
        w.line(QStringLiteral("Payment: ") + d.paymentMethod);
    } else {
        for (const ReceiptPaymentPrintLine& tender : d.payments)
            w.totalLine(QStringLiteral("Paid (") + tender.method.toUpper() + QLatin1Char(')'),
                        tender.amountKobo);
    }

    centre(w);
    // The barcode encodes the same receipt number that is printed above.
    if (d.showBarcode) w.barcode(d.receiptNumber);
    bool footerPrinted = false;
    for (const QString& footer : d.footerLines) {
        const QString trimmed = footer.trimmed();
        if (trimmed.isEmpty()) continue;
        w.line(trimmed);
        footerPrinted = true;
    }
    // The fixed thanks prints only when no footer line has text.
    if (!footerPrinted) w.line(QStringLiteral("Thank you"));

    // Three blank feeds, then GS V 0, the ESC/POS cut command.
    w.command({kLf, kLf, kLf, kGs, 'V', 0});
    return w.take();
}

}  // namespace quillo
