/*
 * Writes Latin-1 printer output and reads it back for an on-screen preview. encode cleans each
 * text once, and the line helpers pad by that cleaned byte count before line adds the line feed.
 * The command methods append raw ESC/POS sequences to the same buffer out_. previewText walks such
 * a buffer, steps over each command by the length commandLength finds, and tracks the alignment
 * command so that centred lines can be padded.
 */
#include "core/hardware/latin1_line_writer.h"

#include "core/domain/date_formats.h"
#include "core/domain/money.h"
#include "core/hardware/esc_pos_bytes.h"

#include <algorithm>

namespace quillo {
namespace {

using esc_pos::kEsc;
using esc_pos::kGs;
using esc_pos::kLf;

// Covers the C0 controls, DEL and the C1 range 128 to 159; Latin-1 letters from 160 up pass.
bool isControl(char32_t c) {
    return c < 32 || (c >= 127 && c <= 159);
}

// How many bytes the command starting at `at` (an ESC or GS byte) takes, never past the end.
qsizetype commandLength(const QByteArray& bytes, qsizetype at) {
    // Reads past the end as 0, so a command cut short still gets a length.
    const auto byteAt = [&](qsizetype i) {
        return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
    };
    const char command = static_cast<char>(byteAt(at + 1));
    qsizetype length = 2;
    if (bytes[at] == kEsc) {
        if (command == 'a' || command == 'E') length = 3;
        if (command == 'p') length = 5;  // drawer kick: connector and two pulse times
    } else {
        if (command == '!' || command == 'h' || command == 'w' || command == 'H') length = 3;
        // A mode of 65 or more takes one more parameter byte.
        if (command == 'V') length = byteAt(at + 2) >= 65 ? 4 : 3;
        if (command == 'k') {
            // A barcode: its data counted by a length byte, or (older forms) ended by a zero.
            const unsigned char system = byteAt(at + 2);
            if (system >= 65) {
                // This is the length-prefixed form, GS k m n followed by n data bytes: for n = 5
                // the command is 9 bytes.
                length = 4 + byteAt(at + 3);
            } else {
                const qsizetype end = bytes.indexOf('\0', at + 3);
                length = (end < 0 ? bytes.size() : end + 1) - at;
            }
        }
    }
    // A length byte larger than what remains is clamped to the bytes left, so the caller's index
    // lands at the end at most.
    return std::min(length, bytes.size() - at);
}

}  // namespace

QByteArray Latin1LineWriter::encode(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    // By code point, so a character beyond the first plane becomes one "?", not two.
    for (const char32_t c : text.toUcs4()) {
        if (isControl(c)) continue;
        out.append(c <= 255 ? static_cast<char>(c) : '?');
    }
    return out;
}

QString Latin1LineWriter::previewText(const QByteArray& bytes, int columns) {
    QString out;
    out.reserve(bytes.size());
    // The printer takes the alignment in force when a line begins.
    bool centring = false;
    bool lineCentred = false;
    QString line;
    const auto endLine = [&] {
        // Pads with half the spare width, rounded down: a 10-character line in 42 columns gets 16
        // blanks. A line as wide as the paper, or wider, gets none.
        if (lineCentred && !line.isEmpty() && line.size() < columns)
            out.append(QString((columns - line.size()) / 2, QLatin1Char(' ')));
        out.append(line);
        line.clear();
    };
    for (qsizetype i = 0; i < bytes.size();) {
        const char b = bytes[i];
        if (b == kEsc || b == kGs) {
            if (b == kEsc && i + 2 < bytes.size() && bytes[i + 1] == 'a')
                centring = bytes[i + 2] == 1 || bytes[i + 2] == '1';
            i += commandLength(bytes, i);
            continue;
        }
        if (b == kLf) {
            endLine();
            out.append(QLatin1Char('\n'));
        } else if (!isControl(static_cast<unsigned char>(b))) {
            // The alignment is fixed when the first printed character of a line arrives, so a
            // change later in the line does not move it.
            if (line.isEmpty()) lineCentred = centring;
            line.append(QLatin1Char(b));
        }
        ++i;
    }
    endLine();
    return out;
}

QString Latin1LineWriter::amountText(std::int64_t kobo) {
    return QStringLiteral("NGN ") + Money::formatKoboDecimal(kobo);
}

QString Latin1LineWriter::dateTimeText(const QDateTime& instant) {
    return formatDateTime(instant);
}

void Latin1LineWriter::initialise() {
    out_.append(kEsc).append('@');
}

void Latin1LineWriter::alignCentre() {
    out_.append(kEsc).append('a').append(char(1));
}

void Latin1LineWriter::alignLeft() {
    out_.append(kEsc).append('a').append(char(0));
}

void Latin1LineWriter::bold(bool on) {
    out_.append(kEsc).append('E').append(char(on ? 1 : 0));
}

void Latin1LineWriter::characterSize(int widthFactor, int heightFactor) {
    const int w = std::clamp(widthFactor, 1, 8) - 1;
    const int h = std::clamp(heightFactor, 1, 8) - 1;
    // The width factor goes in the high nibble and the height in the low, each minus one: (2, 3)
    // gives 0x12. Values outside 1 to 8 are clamped first.
    out_.append(kGs).append('!').append(static_cast<char>((w << 4) | h));
}

void Latin1LineWriter::feed(int lines) {
    out_.append(QByteArray(std::max(lines, 0), kLf));
}

void Latin1LineWriter::cut() {
    out_.append(kGs).append('V').append(char(0));
}

void Latin1LineWriter::raw(const QByteArray& bytes) {
    out_.append(bytes);
}

void Latin1LineWriter::line(const QByteArray& encoded) {
    out_.append(encoded).append(kLf);
}

void Latin1LineWriter::text(const QString& line) {
    this->line(encode(line));
}

void Latin1LineWriter::emptyLine() {
    out_.append(kLf);
}

void Latin1LineWriter::rule(char c) {
    line(QByteArray(columns_, c));
}

void Latin1LineWriter::row(const QString& label, const QString& value) {
    const QByteArray left = encode(label);
    const QByteArray right = encode(value);
    // At 42 columns, "Total" and "NGN 1,234.56" leave a gap of 25 blanks. A 30-character label
    // with a 15-character value gets 1 blank and makes 46 characters.
    const qsizetype gap = std::max<qsizetype>(1, columns_ - left.size() - right.size());
    line(left + QByteArray(gap, ' ') + right);
}

void Latin1LineWriter::rightAligned(const QString& text) {
    const QByteArray encoded = encode(text);
    line(QByteArray(std::max<qsizetype>(0, columns_ - encoded.size()), ' ') + encoded);
}

void Latin1LineWriter::centred(const QString& text) {
    const QByteArray encoded = encode(text);
    line(QByteArray(std::max<qsizetype>(0, (columns_ - encoded.size()) / 2), ' ') + encoded);
}

}  // namespace quillo
