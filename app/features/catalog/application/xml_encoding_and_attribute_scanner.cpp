#include "features/catalog/application/xml_encoding_and_attribute_scanner.h"

#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "features/catalog/application/xlsx_workbook_reader.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace quillo {

namespace {

[[noreturn]] void refusedByScan(const QString& detail) {
    qCWarning(lcQuillo) << "workbook refused:" << detail;
    throw FormatError(XlsxWorkbookReader::unreadableText());
}

}  // namespace

XmlEncodingAndAttributeScanner::XmlEncodingAndAttributeScanner(const QByteArray& bytes,
                                                               const QString& part)
    : part_(part) {
    // The marks hold zero bytes: each is given with its length.
    const auto opens = [&](const char* mark, qsizetype size) {
        return bytes.startsWith(QByteArrayView(mark, size));
    };
    if (opens("\0\0\xFE\xFF", 4) || opens("\xFF\xFE\0\0", 4) || opens("\0\0\0<", 4) ||
        opens("<\0\0\0", 4))
        refusedByScan(QStringLiteral("UTF-32 in ") + part);
    qsizetype start = 0;
    if (opens("\xEF\xBB\xBF", 3)) {
        start = 3;
    } else if (opens("\xFF\xFE", 2) || opens("<\0", 2)) {
        encoding_ = QStringConverter::Utf16LE;
        start = bytes.startsWith('<') ? 0 : 2;
    } else if (opens("\xFE\xFF", 2) || opens("\0<", 2)) {
        encoding_ = QStringConverter::Utf16BE;
        start = bytes.startsWith('\0') ? 0 : 2;
    }
    checkDeclaration(QByteArrayView(bytes).sliced(start));
}

void XmlEncodingAndAttributeScanner::scan(QByteArrayView piece) {
    if (encoding_ == QStringConverter::Utf8) {
        for (qsizetype at = 0; at < piece.size(); ++at) {
            // Only ASCII is markup; in a text only '<' ends it.
            if (state_ == State::Text) {
                const void* open = std::memchr(piece.data() + at, '<', piece.size() - at);
                if (!open) return;
                at = static_cast<const char*>(open) - piece.data();
            }
            step(char16_t(uchar(piece[at])));
        }
        return;
    }
    for (const char byte : piece) {
        if (!halfUnit_) {
            halfUnit_ = uchar(byte);
            continue;
        }
        const char16_t first = char16_t(*halfUnit_);
        const char16_t second = char16_t(uchar(byte));
        halfUnit_.reset();
        step(encoding_ == QStringConverter::Utf16LE ? char16_t(first | second << 8)
                                                    : char16_t(first << 8 | second));
    }
}

// A declaration names the part's own encoding once, or none; it is ASCII in either. The parser
// decodes in the last encoding a declaration names, so a second one is refused whatever it names:
// the word may stand nowhere else in a declaration the parser takes.
void XmlEncodingAndAttributeScanner::checkDeclaration(QByteArrayView bytes) {
    constexpr qsizetype kLongest = XlsxWorkbookReader::kMaxDeclarationChars;
    const QByteArrayView head = bytes.first(
        std::min(bytes.size(), encoding_ == QStringConverter::Utf8 ? kLongest : 2 * kLongest));
    const QString text = QStringDecoder(encoding_, QStringConverter::Flag::Stateless)(head);
    static const QRegularExpression opening(QStringLiteral("^<\\?xml\\s"));
    if (!opening.match(text).hasMatch()) return;
    const qsizetype end = text.indexOf(QLatin1String("?>"));
    if (end < 0) refusedByScan(QStringLiteral("no end to the XML declaration in ") + part_);
    const QString declaration = text.left(end);
    const qsizetype named = declaration.count(QLatin1String("encoding"));
    if (named == 0) return;
    if (named > 1) refusedByScan(QStringLiteral("an encoding named twice in ") + part_);
    static const QRegularExpression encoding(
        QStringLiteral("\\sencoding\\s*=\\s*([\"'])([^\"']*)\\1"));
    const QRegularExpressionMatch match = encoding.match(declaration);
    if (!match.hasMatch()) refusedByScan(QStringLiteral("an unreadable encoding in ") + part_);
    const QString name = match.captured(2);
    const std::optional<QStringConverter::Encoding> declared =
        QStringConverter::encodingForName(name.toLatin1().constData());
    const bool same =
        declared && (*declared == encoding_ ||
                     (*declared == QStringConverter::Utf16 && encoding_ != QStringConverter::Utf8));
    if (!same) refusedByScan(QStringLiteral("encoding %1 in ").arg(name) + part_);
}

void XmlEncodingAndAttributeScanner::step(char16_t c) {
    switch (state_) {
        case State::Text:
            if (c == u'<') state_ = State::Opened;
            return;
        case State::Opened:
            state_ = c == u'!'   ? State::Bang
                     : c == u'?' ? State::Instruction
                     : c == u'/' ? State::EndTag
                                 : State::StartTag;
            attributes_ = 0;
            opener_.clear();
            last_ = beforeLast_ = 0;
            if (state_ == State::StartTag) step(c);
            return;
        case State::Bang: {
            const QLatin1StringView comment("--");
            const QLatin1StringView cdata("[CDATA[");
            opener_ += QChar(c);
            if (opener_ == comment) {
                state_ = State::Comment;
            } else if (opener_ == cdata) {
                state_ = State::Cdata;
            } else if (!comment.startsWith(opener_) && !cdata.startsWith(opener_)) {
                state_ = State::Doctype;
                step(c);
            }
            return;
        }
        case State::StartTag:
            if (opensQuote(c)) return;
            if (c == u'=' && ++attributes_ > XlsxWorkbookReader::kMaxAttributes)
                refusedByScan(QStringLiteral("a start tag of more than %1 attributes in ")
                                  .arg(XlsxWorkbookReader::kMaxAttributes) +
                              part_);
            if (c == u'>') state_ = State::Text;
            return;
        case State::Quoted:
            if (c == quote_) state_ = quotedIn_;
            return;
        case State::EndTag:
            if (c == u'>') state_ = State::Text;
            return;
        case State::Comment:
            closeAfter(c, u'-', 2);
            return;
        case State::Instruction:
            closeAfter(c, u'?', 1);
            return;
        case State::Cdata:
            closeAfter(c, u']', 2);
            return;
        case State::Doctype:
            // The parser reports the declaration whole, and it is refused then.
            if (opensQuote(c)) return;
            if (c == u'[') ++brackets_;
            if (c == u']') --brackets_;
            if (c == u'>' && brackets_ <= 0) state_ = State::Text;
            return;
    }
}

bool XmlEncodingAndAttributeScanner::opensQuote(char16_t c) {
    if (c != u'"' && c != u'\'') return false;
    quote_ = c;
    quotedIn_ = state_;
    state_ = State::Quoted;
    return true;
}

// A comment, instruction or CDATA section ends at '>' after `times` of `closer`: "-->", "?>",
// "]]>".
void XmlEncodingAndAttributeScanner::closeAfter(char16_t c, char16_t closer, int times) {
    if (c == u'>' && last_ == closer && (times == 1 || beforeLast_ == closer)) state_ = State::Text;
    beforeLast_ = last_;
    last_ = c;
}

}  // namespace quillo
