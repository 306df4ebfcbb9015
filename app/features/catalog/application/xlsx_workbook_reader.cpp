#include "features/catalog/application/xlsx_workbook_reader.h"

#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "features/catalog/application/xml_encoding_and_attribute_scanner.h"
#include "features/catalog/domain/csv_table_reader.h"

#include <QDir>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

namespace quillo {

namespace {

[[noreturn]] void malformed(const QString& detail) {
    qCWarning(lcQuillo) << "workbook refused:" << detail;
    throw FormatError(XlsxWorkbookReader::unreadableText());
}

[[noreturn]] void readingStopped() {
    throw FormatError(CsvTableReader::stoppedText());
}

// The parts of one workbook and what reading them has taken so far. Every part is taken out of
// the package through here, so the quit and the budget of the whole file hold for each of them.
struct WorkbookParts {
    const XlsxPackage& package;
    const std::stop_token& stop;
    qsizetype& xmlBytesRead;

    // The part's bytes, none when the package has no such part. The whole part counts: every
    // part taken is read to its end or refused.
    std::optional<QByteArray> take(const QString& name) const {
        if (stop.stop_requested()) readingStopped();
        std::optional<QByteArray> bytes = package.part(name);
        if (!bytes) return bytes;
        xmlBytesRead += bytes->size();
        if (xmlBytesRead > XlsxWorkbookReader::kMaxXmlBytes) {
            qCWarning(lcQuillo) << "workbook refused: more than" << XlsxWorkbookReader::kMaxXmlBytes
                                << "bytes of XML by" << name;
            throw FormatError(QStringLiteral("The workbook is too large to read."));
        }
        return bytes;
    }
};

enum class Presence { Required, Optional };

// An XML part of the package, read token by token. A document type declaration could define
// entities that expand without bound, so it is refused outright. The part is handed to the
// parser a piece at a time; the parser keeps a token it has not seen the end of and scans it
// again with every piece, so a token that needs more than a few pieces is refused.
class PartXml {
public:
    // A part that is optional and missing reads as one without a token.
    PartXml(const WorkbookParts& parts, const QString& part, Presence presence = Presence::Required)
        : PartXml(parts.take(part), part, parts.stop) {
        if (!found_ && presence == Presence::Required)
            malformed(QStringLiteral("missing part ") + part);
    }

    bool found() const { return found_; }
    qsizetype size() const { return bytes_.size(); }

    bool next() {
        if (!found_) return false;
        if (xml_.atEnd() && !awaitsMore()) return false;
        xml_.readNext();
        qsizetype fedForToken = 0;
        while (awaitsMore()) {
            if (stop_.stop_requested()) readingStopped();
            if (fedForToken >= XlsxWorkbookReader::kMaxTokenBytes)
                malformed(QStringLiteral("one token past %1 bytes in ")
                              .arg(XlsxWorkbookReader::kMaxTokenBytes) +
                          part_);
            const qsizetype piece = std::min(kPieceBytes, bytes_.size() - fed_);
            scanner_.scan(QByteArrayView(bytes_).sliced(fed_, piece));
            xml_.addData(bytes_.sliced(fed_, piece));
            fed_ += piece;
            fedForToken += piece;
            xml_.readNext();
        }
        if (++tokensSinceStopCheck_ == kTokensBetweenStopChecks) {
            tokensSinceStopCheck_ = 0;
            if (stop_.stop_requested()) readingStopped();
        }
        if (xml_.tokenType() == QXmlStreamReader::StartElement &&
            ++depth_ > XlsxWorkbookReader::kMaxNesting) {
            qCWarning(lcQuillo) << "workbook refused: elements nested past"
                                << XlsxWorkbookReader::kMaxNesting << "in" << part_;
            throw FormatError(
                QStringLiteral("The workbook is nested deeper than a price list can be."));
        }
        // The parser looks each name up among every namespace declared around it.
        if (xml_.tokenType() == QXmlStreamReader::StartElement) {
            declaredAt_.push_back(int(xml_.namespaceDeclarations().size()));
            namespacesInScope_ += declaredAt_.back();
            if (namespacesInScope_ > XlsxWorkbookReader::kMaxNamespacesInScope)
                malformed(QStringLiteral("more than %1 namespaces in scope in ")
                              .arg(XlsxWorkbookReader::kMaxNamespacesInScope) +
                          part_);
        }
        if (xml_.tokenType() == QXmlStreamReader::EndElement) {
            --depth_;
            if (!declaredAt_.empty()) {
                namespacesInScope_ -= declaredAt_.back();
                declaredAt_.pop_back();
            }
        }
        if (xml_.tokenType() == QXmlStreamReader::DTD) {
            qCWarning(lcQuillo) << "workbook refused: document type declaration in" << part_;
            throw FormatError(
                QStringLiteral("The workbook holds a document type declaration and is not read."));
        }
        if (xml_.hasError()) malformed(xml_.errorString() + QStringLiteral(" in ") + part_);
        if (!xml_.atEnd()) return true;
        // The parser holds what it was given: the part's own bytes are no longer needed.
        bytes_ = QByteArray();
        return false;
    }
    bool startOf(QLatin1StringView name) const {
        return xml_.tokenType() == QXmlStreamReader::StartElement && xml_.name() == name;
    }
    bool endOf(QLatin1StringView name) const {
        return xml_.tokenType() == QXmlStreamReader::EndElement && xml_.name() == name;
    }
    QString attribute(QLatin1StringView name) const {
        return xml_.attributes().value(name).toString();
    }
    bool hasAttribute(QLatin1StringView name) const { return xml_.attributes().hasAttribute(name); }
    // The relationship id of an element (r:id), whatever prefix its namespace has.
    QString relationshipId() const {
        for (const QXmlStreamAttribute& a : xml_.attributes())
            if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
                return a.value().toString();
        return {};
    }
    // The current element's text as the spreadsheet shows it: what a value (<v>) holds, or what
    // the <t> elements of a string (<is>, <si>) hold, in order. White space between elements
    // is no part of it, nor are phonetic runs; inside a <t> nothing is trimmed. Escapes are
    // decoded. Of a longer text only the first `maxChars` + 1 characters are kept: enough to
    // tell that it is too long.
    QString text(qsizetype maxChars) {
        QString gathered;
        // The characters of the <v> or <t> being read, escapes not yet decoded: an escape can
        // span two pieces the parser gives. Decoding gives at least one character for seven,
        // so a run past seven times the cap is too long decoded too.
        QString run;
        const qsizetype maxRunChars = 7 * (maxChars + 1);
        int depth = 1;
        // The depth of the element whose characters count; 0 while none is open.
        int runDepth =
            xml_.name() == QLatin1String("v") || xml_.name() == QLatin1String("t") ? 1 : 0;
        while (depth > 0 && next()) {
            if (xml_.tokenType() == QXmlStreamReader::StartElement) {
                if (xml_.name() == QLatin1String("rPh")) {
                    skip(QLatin1String("rPh"));
                    continue;
                }
                ++depth;
                if (runDepth == 0 && xml_.name() == QLatin1String("t")) runDepth = depth;
            } else if (xml_.tokenType() == QXmlStreamReader::EndElement) {
                if (depth == runDepth) {
                    if (gathered.size() <= maxChars)
                        gathered += decodedEscapes(run).left(maxChars + 1 - gathered.size());
                    run.clear();
                    runDepth = 0;
                }
                --depth;
            } else if (xml_.tokenType() == QXmlStreamReader::Characters && depth == runDepth) {
                if (run.size() <= maxRunChars)
                    run += xml_.text().left(maxRunChars + 1 - run.size());
            }
        }
        return gathered;
    }
    void skip(QLatin1StringView name) {
        int depth = 1;
        while (depth > 0 && next()) {
            if (xml_.tokenType() == QXmlStreamReader::StartElement) ++depth;
            if (xml_.tokenType() == QXmlStreamReader::EndElement) --depth;
        }
        Q_UNUSED(name);
    }
    void finish() {
        while (next()) {
        }
    }

private:
    static constexpr int kTokensBetweenStopChecks = 1 << 14;
    static constexpr qsizetype kPieceBytes = qsizetype(1) << 20;

    // A spreadsheet text with its escapes decoded: _xHHHH_ stands for the UTF-16 unit of hex
    // HHHH, read from the left, so _x005F_x0041_ reads _x0041_ (Excel writes a literal "_x"
    // so). A surrogate left without its partner becomes U+FFFD: every text stays UTF-16 that
    // UTF-8 carries unchanged.
    static QString decodedEscapes(const QString& text) {
        const auto hexDigit = [](QChar c) {
            const char16_t u = c.unicode();
            return u >= u'0' && u <= u'9'   ? u - u'0'
                   : u >= u'a' && u <= u'f' ? u - u'a' + 10
                   : u >= u'A' && u <= u'F' ? u - u'A' + 10
                                            : -1;
        };
        QString decoded;
        qsizetype copied = 0;
        for (qsizetype at = text.indexOf(QLatin1String("_x")); at >= 0 && at + 7 <= text.size();
             at = text.indexOf(QLatin1String("_x"), at)) {
            int unit = 0;
            bool escape = text.at(at + 6) == u'_';
            for (qsizetype i = at + 2; escape && i < at + 6; ++i) {
                const int digit = hexDigit(text.at(i));
                escape = digit >= 0;
                unit = unit * 16 + digit;
            }
            if (!escape) {
                ++at;
                continue;
            }
            decoded += QStringView(text).sliced(copied, at - copied);
            decoded += QChar(char16_t(unit));
            at += 7;
            copied = at;
        }
        if (copied == 0) return text;
        decoded += QStringView(text).sliced(copied);
        for (qsizetype i = 0; i < decoded.size(); ++i) {
            const QChar c = decoded.at(i);
            if (c.isHighSurrogate() && i + 1 < decoded.size() && decoded.at(i + 1).isLowSurrogate())
                ++i;
            else if (c.isSurrogate())
                decoded[i] = QChar::ReplacementCharacter;
        }
        return decoded;
    }

    // The parser stopped at the end of what it was given, and there is more.
    bool awaitsMore() const {
        return fed_ < bytes_.size() &&
               (fed_ == 0 || xml_.error() == QXmlStreamReader::PrematureEndOfDocumentError);
    }

    PartXml(std::optional<QByteArray> bytes, const QString& part, const std::stop_token& stop)
        : found_(bytes.has_value()),
          bytes_(bytes ? std::move(*bytes) : QByteArray()),
          scanner_(bytes_, part),
          part_(part),
          stop_(stop) {}

    bool found_;
    QByteArray bytes_;
    XmlEncodingAndAttributeScanner scanner_;
    qsizetype fed_ = 0;
    QXmlStreamReader xml_;
    QString part_;
    std::stop_token stop_;
    int depth_ = 0;
    // The namespaces each open element declares, and their sum.
    std::vector<int> declaredAt_;
    int namespacesInScope_ = 0;
    int tokensSinceStopCheck_ = 0;
};

// A relationship's target as a part name: relative to the folder of the part that names it, or
// from the package root when it starts with "/". Some writers separate folders with "\". As in
// a web address, ".." never climbs above the root; the name is only ever looked up in the
// package.
QString resolveTarget(const QString& sourceFolder, const QString& target) {
    const QString path = QString(target).replace(u'\\', u'/');
    const QString joined = path.startsWith(u'/') ? path : sourceFolder + u'/' + path;
    QString clean = QDir::cleanPath(u'/' + joined);
    while (clean.startsWith(QLatin1String("/../")) || clean == QLatin1String("/.."))
        clean.remove(0, 3);
    while (clean.startsWith(u'/')) clean.remove(0, 1);
    return clean;
}

struct Relationship {
    QString type;
    QString target;
};

// Relationship id -> relationship, for the part at `partName`. Every relationship listed counts
// against the cap, an external one too.
QHash<QString, Relationship> relationshipsOf(const WorkbookParts& parts, const QString& partName) {
    const qsizetype slash = partName.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : partName.left(slash);
    const QString file = partName.mid(slash + 1);
    const QString relsName = (folder.isEmpty() ? QString() : folder + u'/') +
                             QStringLiteral("_rels/") + file + QStringLiteral(".rels");
    QHash<QString, Relationship> found;
    PartXml xml(parts, relsName, Presence::Optional);
    int listed = 0;
    while (xml.next()) {
        if (!xml.startOf(QLatin1String("Relationship"))) continue;
        if (++listed > XlsxWorkbookReader::kMaxRelationships)
            malformed(QStringLiteral("more than %1 relationships in ")
                          .arg(XlsxWorkbookReader::kMaxRelationships) +
                      relsName);
        if (xml.attribute(QLatin1String("TargetMode")) == QLatin1String("External")) continue;
        found.insert(xml.attribute(QLatin1String("Id")),
                     {xml.attribute(QLatin1String("Type")),
                      resolveTarget(folder, xml.attribute(QLatin1String("Target")))});
    }
    return found;
}

QString workbookPart(const WorkbookParts& parts) {
    for (const Relationship& r : relationshipsOf(parts, QString()))
        if (r.type.endsWith(QLatin1String("/officeDocument"))) return r.target;
    return QStringLiteral("xl/workbook.xml");
}

// "AB" -> 27 (1-based); 0 when the text holds no column letters or names a column past XFD.
qint64 columnOf(const QString& reference) {
    qint64 column = 0;
    qsizetype i = 0;
    for (; i < reference.size(); ++i) {
        const QChar c = reference.at(i).toUpper();
        if (c < u'A' || c > u'Z') break;
        column = column * 26 + (c.unicode() - u'A' + 1);
        if (column > XlsxWorkbookReader::kMaxColumns) return 0;
    }
    return column;
}

// The digits of a number written as a whole one, in whichever form (450, 450.00, -0,
// 6.151000003456E12), without leading zeros; none when it has a fraction. `text` reads as a
// finite double, so its whole part runs to at most 309 digits.
std::optional<QString> wholeNumber(const QString& text) {
    const bool negative = text.startsWith(u'-');
    qsizetype at = negative || text.startsWith(u'+') ? 1 : 0;
    QString digits;
    qsizetype point = -1;
    for (; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (c == u'.')
            point = digits.size();
        else
            break;
    }
    if (point < 0) point = digits.size();
    qsizetype lead = 0;
    while (lead < digits.size() && digits.at(lead) == u'0') ++lead;
    digits.remove(0, lead);
    point -= lead;
    if (digits.isEmpty()) return QStringLiteral("0");
    qint64 exponent = 0;
    if (at + 1 < text.size()) {
        bool ok = false;
        exponent = QStringView(text).sliced(at + 1).toLongLong(&ok);
        if (!ok) return std::nullopt;
    }
    qsizetype significant = digits.size();
    while (digits.at(significant - 1) == u'0') --significant;
    const qint64 units = qint64(point) + exponent;
    if (units < significant || units > std::numeric_limits<double>::max_exponent10 + 1)
        return std::nullopt;
    digits.truncate(qsizetype(units));
    digits += QString(qsizetype(units) - digits.size(), u'0');
    return negative ? u'-' + digits : digits;
}

// The number a number cell holds; the workbook is malformed when it holds none.
double numberOf(const QString& stored) {
    bool ok = false;
    const double value = stored.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) malformed(QStringLiteral("number cell holds ") + stored);
    return value;
}

// The double nearest `value` rounded to the 15 significant digits a spreadsheet shows. Any
// decimal of 15 digits reads back as a double of its own, so the shortest form of the result
// holds those digits and no more. None where the rounding passes the largest double, as it does
// for a number within half a unit of the 15th digit below it.
std::optional<double> shownValue(double value) {
    const double shown = QString::number(value, 'e', 14).toDouble();
    if (!std::isfinite(shown)) return std::nullopt;
    return shown;
}

// A number cell's text as the spreadsheet shows it, in plain decimal form. A whole number keeps
// every digit written: past 2^53 a double no longer holds every whole number, and a barcode
// stays as typed. Any other is rounded to 15 significant digits, as the spreadsheet shows it:
// Excel stores what a formula computes in full, so a price of =C2*1.15 over 2.6 is stored as
// 2.9899999999999998 and shown as 2.99, and a typed 10.2 may be stored as 10.199999999999999.
// Exponent forms are spelt out. A plain form longer than any price, quantity or barcode (1E+308
// spells 309 digits) is refused with the sheet's row number, as is a number whose rounding
// passes the largest double, which would spell more.
QString numberText(const QString& stored, qint64 rowNumber) {
    const double value = numberOf(stored);
    std::optional<QString> text = wholeNumber(stored.trimmed());
    if (!text) {
        if (const std::optional<double> shown = shownValue(value))
            text = QString::number(*shown, 'f', QLocale::FloatingPointShortest);
    }
    if (!text || text->size() > XlsxWorkbookReader::kMaxNumberChars)
        throw FormatError(
            QStringLiteral("Row %1 holds a number longer than a price, quantity or barcode can be.")
                .arg(rowNumber));
    return *text;
}

}  // namespace

QString XlsxWorkbookReader::unreadableText() {
    return QStringLiteral("The file is not a readable Excel workbook.");
}

XlsxWorkbookReader::XlsxWorkbookReader(QByteArray bytes, std::stop_token stop)
    : package_(std::move(bytes)), stop_(std::move(stop)) {
    const WorkbookParts parts{package_, stop_, xmlBytesRead_};
    const QString workbook = workbookPart(parts);
    const QHash<QString, Relationship> relationships = relationshipsOf(parts, workbook);

    PartXml sheets(parts, workbook);
    // A part listed again would only be read again.
    QSet<QString> listedParts;
    int listed = 0;
    while (sheets.next()) {
        if (!sheets.startOf(QLatin1String("sheet"))) continue;
        if (++listed > kMaxSheets)
            malformed(QStringLiteral("more than %1 sheets listed").arg(kMaxSheets));
        const auto found = relationships.constFind(sheets.relationshipId());
        if (found == relationships.constEnd()) malformed(QStringLiteral("sheet without a part"));
        if (!found->type.endsWith(QLatin1String("/worksheet"))) continue;
        if (listedParts.contains(found->target)) continue;
        listedParts.insert(found->target);
        sheetParts_.push_back(found->target);
    }

    QString sharedStringsPart;
    for (const Relationship& r : relationships)
        if (r.type.endsWith(QLatin1String("/sharedStrings"))) sharedStringsPart = r.target;
    if (sharedStringsPart.isEmpty()) return;
    PartXml xml(parts, sharedStringsPart, Presence::Optional);
    if (!xml.found()) return;
    // The UTF-8 form of the part's text is never longer than the part: only what is written is
    // taken up.
    sharedText_.reserve(xml.size());
    while (xml.next()) {
        if (!xml.startOf(QLatin1String("si"))) continue;
        if (qsizetype(sharedEnds_.size()) == kMaxSharedStrings)
            throw FormatError(
                QStringLiteral("The file has more cells than a price list can hold."));
        const QString text = xml.text(CsvTableReader::kMaxCellChars);
        const bool tooLong = text.size() > CsvTableReader::kMaxCellChars;
        // The XML reader refuses lone surrogates, so every text comes back from UTF-8 unchanged.
        if (!tooLong) sharedText_ += text.toUtf8();
        sharedEnds_.push_back(quint32(sharedText_.size()));
        sharedTooLong_.push_back(tooLong);
    }
    sharedText_.squeeze();
}

quint32 XlsxWorkbookReader::sharedBegin(std::size_t index) const {
    return index == 0 ? 0 : sharedEnds_[index - 1];
}

QString XlsxWorkbookReader::sharedString(std::size_t index) const {
    const quint32 begin = sharedBegin(index);
    return QString::fromUtf8(sharedText_.constData() + begin, sharedEnds_[index] - begin);
}

std::vector<QStringList> XlsxWorkbookReader::sheetRows(
    int index, const std::optional<QStringList>& keptHeaders) const {
    const QString part = sheetParts_.at(static_cast<std::size_t>(index));
    PartXml xml({package_, stop_, xmlBytesRead_}, part);
    const qint64 lastRowAllowed = CsvTableReader::kMaxDataRows + 1;
    std::vector<QStringList> rows;
    // Row 1 as read, column -> text, until the kept columns are known.
    std::map<qint64, QString> firstRow;
    // Column -> position in a kept row; none until row 1 is over, or without kept headers.
    std::optional<std::map<qint64, qsizetype>> kept;
    qint64 lastValuedRow = 0;
    qint64 rowNumber = 0;
    qint64 column = 0;
    bool inSheetData = false;

    // The cells that name a shared string, made into texts once the sheet is read: by then the
    // part is let go, and each string is made once and shared by every cell naming it, with no
    // table of the strings made. A sheet that names one long string in every row holds it once.
    struct NamedCell {
        quint32 string;
        quint32 row;  // from 0
        quint32 at;
    };
    constexpr quint32 kWrittenOver = std::numeric_limits<quint32>::max();
    std::vector<NamedCell> named;
    // The current row's entry in `named` for each position, plus 1; 0 for none. A cell written
    // again takes the later value, whichever kind each is.
    std::vector<quint32> namedAt;
    std::size_t namedOfRow = 0;
    qsizetype longestKept = 0;
    if (keptHeaders)
        for (const QString& name : *keptHeaders) longestKept = std::max(longestKept, name.size());

    auto keepColumnsOfFirstRow = [&] {
        if (!keptHeaders || kept) return;
        std::map<QString, qint64> lastOf;
        // Lower-casing never shortens a text: a longer one names no kept column.
        for (const auto& [at, text] : firstRow)
            if (text.size() <= longestKept && keptHeaders->contains(text.toLower()))
                lastOf[text.toLower()] = at;
        std::vector<qint64> columns;
        for (const auto& named : lastOf) columns.push_back(named.second);
        std::sort(columns.begin(), columns.end());
        kept.emplace();
        for (std::size_t at = 0; at < columns.size(); ++at)
            kept->emplace(columns[at], qsizetype(at));
        if (!firstRow.empty()) {
            QStringList header;
            for (qint64 at : columns) header.append(firstRow.at(at));
            rows.at(0) = header;
        }
    };

    while (xml.next()) {
        if (xml.startOf(QLatin1String("sheetData"))) inSheetData = true;
        if (xml.endOf(QLatin1String("sheetData"))) inSheetData = false;
        if (!inSheetData) continue;
        if (xml.startOf(QLatin1String("row"))) {
            const qint64 previous = rowNumber;
            if (xml.hasAttribute(QLatin1String("r"))) {
                bool ok = false;
                rowNumber = xml.attribute(QLatin1String("r")).toLongLong(&ok);
                if (!ok) malformed(QStringLiteral("bad row number"));
            } else {
                ++rowNumber;
            }
            if (rowNumber < 1 || rowNumber > kMaxRows)
                malformed(QStringLiteral("row out of range"));
            // Rows stand in ascending order, so row 1 is whole before any other is kept.
            if (rowNumber <= previous) malformed(QStringLiteral("rows out of order"));
            if (rowNumber > 1) keepColumnsOfFirstRow();
            column = 0;
            for (std::size_t i = namedOfRow; i < named.size(); ++i) namedAt[named[i].at] = 0;
            namedOfRow = named.size();
            continue;
        }
        if (!xml.startOf(QLatin1String("c"))) continue;
        if (rowNumber == 0) malformed(QStringLiteral("cell outside a row"));
        if (xml.hasAttribute(QLatin1String("r"))) {
            column = columnOf(xml.attribute(QLatin1String("r")));
            if (column == 0) malformed(QStringLiteral("bad cell reference"));
        } else {
            ++column;
            if (column > kMaxColumns) malformed(QStringLiteral("column out of range"));
        }
        const QString type = xml.attribute(QLatin1String("t"));

        std::optional<QString> stored;
        std::optional<QString> inlineText;
        while (xml.next() && !xml.endOf(QLatin1String("c"))) {
            if (xml.startOf(QLatin1String("v"))) {
                stored = xml.text(CsvTableReader::kMaxCellChars);
            } else if (xml.startOf(QLatin1String("is"))) {
                inlineText = xml.text(CsvTableReader::kMaxCellChars);
            } else if (xml.startOf(QLatin1String("f"))) {
                xml.skip(QLatin1String("f"));
            }
        }

        // The same bound as a CSV file's cells, before a number is spelt out.
        const auto tooLong = [](const std::optional<QString>& text) {
            return text && text->size() > CsvTableReader::kMaxCellChars;
        };
        if (tooLong(stored) || tooLong(inlineText))
            throw FormatError(CsvTableReader::cellTooLongText());
        QString value;
        // A shared string is made into a text only when its cell is kept.
        std::optional<std::size_t> shared;
        if (type == QLatin1String("inlineStr")) {
            value = inlineText.value_or(QString());
        } else if (!stored || (type != QLatin1String("str") && stored->trimmed().isEmpty())) {
            // An empty value is none: openpyxl writes a formula it never calculated as
            // <f>D2-C2</f><v></v>, and some exports write a shared string cell with one.
            continue;
        } else if (type == QLatin1String("s")) {
            bool ok = false;
            const qint64 at = stored->trimmed().toLongLong(&ok);
            if (!ok || at < 0 || at >= qint64(sharedEnds_.size()))
                malformed(QStringLiteral("shared string out of range"));
            shared = std::size_t(at);
            if (sharedTooLong_[*shared]) throw FormatError(CsvTableReader::cellTooLongText());
            if (sharedEnds_[*shared] == sharedBegin(*shared)) continue;
        } else if (type == QLatin1String("b")) {
            value = stored->trimmed() == QLatin1String("1") ? QStringLiteral("TRUE")
                                                            : QStringLiteral("FALSE");
        } else if (type == QLatin1String("str") || type == QLatin1String("e") ||
                   type == QLatin1String("d")) {
            value = *stored;
        } else if (!keptHeaders || (kept && kept->contains(column))) {
            value = numberText(*stored, rowNumber);
        } else {
            // Only a column the import reads is held to what a number cell must hold; a cell of
            // any other column never refuses the file. One that holds no finite number has no
            // value, so that in row 1 it cannot name a kept column; nor has one whose rounding
            // passes the largest double. Only a number of 309 digits can, so no other is rounded.
            bool ok = false;
            const double number = stored->trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(number)) continue;
            if (std::abs(number) >= 1e308 && !shownValue(number)) continue;
            value = *stored;
        }
        if (tooLong(value)) throw FormatError(CsvTableReader::cellTooLongText());
        // Only cells with a value count: an empty one reads the same as no cell at all.
        if (!shared && value.isEmpty()) continue;

        if (rowNumber > lastRowAllowed) throw FormatError(CsvTableReader::tooManyRowsText());
        lastValuedRow = rowNumber;
        if (rows.size() < std::size_t(rowNumber)) rows.resize(std::size_t(rowNumber));
        if (keptHeaders && rowNumber == 1) {
            // UTF-8 takes at most three bytes for each character: a longer string names no kept
            // column and is not made.
            if (shared && sharedEnds_[*shared] - sharedBegin(*shared) > 3 * longestKept)
                firstRow.erase(column);
            else
                firstRow[column] = shared ? sharedString(*shared) : value;
            continue;
        }
        qsizetype at = column - 1;
        if (kept) {
            const auto found = kept->find(column);
            if (found == kept->end()) continue;
            at = found->second;
        }
        QStringList& row = rows[std::size_t(rowNumber - 1)];
        while (row.size() <= at) row.append(QString());
        if (namedAt.size() <= std::size_t(at)) namedAt.resize(std::size_t(at) + 1);
        quint32& entry = namedAt[std::size_t(at)];
        if (shared) {
            if (entry == 0) {
                named.push_back({quint32(*shared), quint32(rowNumber - 1), quint32(at)});
                entry = quint32(named.size());
            } else {
                named[entry - 1].string = quint32(*shared);
            }
        } else {
            row[at] = value;
            if (entry != 0) named[entry - 1].string = kWrittenOver;
        }
    }
    keepColumnsOfFirstRow();
    rows.resize(std::size_t(lastValuedRow));

    std::sort(named.begin(), named.end(),
              [](const NamedCell& a, const NamedCell& b) { return a.string < b.string; });
    QString text;
    for (std::size_t i = 0; i < named.size() && named[i].string != kWrittenOver; ++i) {
        if (i == 0 || named[i].string != named[i - 1].string) text = sharedString(named[i].string);
        rows[named[i].row][named[i].at] = text;
    }
    return rows;
}

}  // namespace quillo
