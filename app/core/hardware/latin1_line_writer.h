#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>

namespace quillo {

// Builds a printout of fixed-width text lines in Latin-1 for the receipt printer (credit notes,
// waybills, the end-of-day report). Unlike the sale receipt, texts keep their accented letters;
// a character outside Latin-1 prints as "?", and control characters (below 32, and 127 to 159)
// are dropped, so no name or note can carry a printer command. Widths count characters after
// that cleaning, which in Latin-1 are also bytes.
class Latin1LineWriter {
public:
    static constexpr int kColumns = 42;

    explicit Latin1LineWriter(int columns = kColumns) : columns_(columns) {}

    int columns() const { return columns_; }

    // The Latin-1 bytes of a data text, cleaned as described above.
    static QByteArray encode(const QString& text);
    // What the paper shows of printer bytes, for an on-screen preview: the printed text line by
    // line, Latin-1 letters included, a line printed centred padded on the left to stand in the
    // middle of `columns`. The till's own commands (this writer's, the drawer kick, the sale
    // receipt's barcode) go with all of their parameter bytes; any other escape leaves out its
    // command byte; other control bytes are not printed.
    static QString previewText(const QByteArray& bytes, int columns = kColumns);
    // "NGN " and the kobo as naira with thousands separators: "NGN 1,234.56", "NGN -0.50".
    static QString amountText(std::int64_t kobo);
    // The instant in local time as "dd/MM/yyyy HH:mm", built from the numbers so that no
    // locale touches the digits.
    static QString dateTimeText(const QDateTime& instant);

    // Printer commands, written as their raw ESC/POS bytes.
    void initialise();                                      // ESC @
    void alignCentre();                                     // ESC a 1
    void alignLeft();                                       // ESC a 0
    void bold(bool on);                                     // ESC E 1 / ESC E 0
    void characterSize(int widthFactor, int heightFactor);  // GS ! n, factors 1 to 8
    void feed(int lines);                                   // that many line feeds
    void cut();                                             // GS V 0
    void raw(const QByteArray& bytes);

    // One text line: the cleaned text and a line feed. Longer texts are not cut; the printer
    // runs them on.
    void text(const QString& line);
    void emptyLine();
    // A line of `columns()` copies of `c`.
    void rule(char c = '-');
    // The label, blanks, then the value, making `columns()` characters with at least one blank;
    // a pair that does not fit keeps one blank and runs past the width.
    void row(const QString& label, const QString& value);
    // The text padded on the left with blanks to `columns()` characters (never cut).
    void rightAligned(const QString& text);
    // The text preceded by (columns − length) ÷ 2 blanks, for printouts that centre by padding
    // rather than by the alignment command; no trailing blanks.
    void centred(const QString& text);

    const QByteArray& bytes() const { return out_; }
    QByteArray take() { return std::move(out_); }

private:
    void line(const QByteArray& encoded);

    int columns_;
    QByteArray out_;
};

}  // namespace quillo
