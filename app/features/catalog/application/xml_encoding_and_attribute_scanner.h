#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringConverter>

#include <optional>

namespace quillo {

// The look a workbook's XML part gets before the XML parser is given any of it, and then before
// each piece: it settles the part's encoding, as the parser will decode it, and counts the
// attributes of each start tag. The parser compares each attribute of a tag with every other, so
// one tag of 80,000 took 24 s inside a single call; the count must therefore be made in the
// encoding the parser reads. The package allows UTF-8 and UTF-16 only: a part in any other, or
// whose declaration names another or names one twice (the parser takes the last named), is
// refused. Texts, quoted values, comments, processing instructions, CDATA sections and a document
// type declaration hold no attribute; every '=' outside quotes in a start tag counts as one, so a
// tag is never counted short. Every refusal is a FormatError.
class XmlEncodingAndAttributeScanner {
public:
    XmlEncodingAndAttributeScanner(const QByteArray& bytes, const QString& part);

    // The next piece of the part, in order; it refuses the part at a start tag of more than
    // XlsxWorkbookReader::kMaxAttributes attributes.
    void scan(QByteArrayView piece);

private:
    enum class State {
        Text,
        Opened,
        Bang,
        StartTag,
        Quoted,
        EndTag,
        Comment,
        Instruction,
        Cdata,
        Doctype
    };

    void checkDeclaration(QByteArrayView bytes);
    void step(char16_t c);
    bool opensQuote(char16_t c);
    void closeAfter(char16_t c, char16_t closer, int times);

    QString part_;
    QStringConverter::Encoding encoding_ = QStringConverter::Utf8;
    std::optional<uchar> halfUnit_;
    State state_ = State::Text;
    State quotedIn_ = State::StartTag;
    char16_t quote_ = u'"';
    QString opener_;
    char16_t last_ = 0;
    char16_t beforeLast_ = 0;
    int attributes_ = 0;
    int brackets_ = 0;
};

}  // namespace quillo
