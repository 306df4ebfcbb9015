#pragma once

#include "xlsx_fixture.h"

#include <zlib.h>
#include <QStringEncoder>

#include <algorithm>
#include <utility>
#include <vector>

namespace quillo::test {

// Hand-made workbooks that test the reader's bounds on the file as a whole: its list of sheets,
// its relationships, and how much XML all its parts hold. Also used by the benchmarks, at full
// size.

// A sheet row of inline texts, from column A.
inline QByteArray inlineRow(const QList<QByteArray>& texts) {
    QByteArray row = "<row>";
    for (const QByteArray& text : texts)
        row += "<c t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
    return row + "</row>";
}

// A price list of one good product, its header and the row.
inline QByteArray onePriceSheet() {
    return sheetXml(inlineRow({"product_name", "category", "cost_price", "selling_price"}) +
                    inlineRow({"Rice 1kg", "Grains", "1", "2"}));
}

// `count` empty elements, as a padding that holds no value in any part: 4 bytes each, the
// cheapest markup to write and about the dearest to read.
inline QByteArray emptyElements(qsizetype count) {
    return QByteArray("<x/>").repeated(count);
}

inline QByteArray relationship(const QByteArray& id, const QByteArray& kind,
                               const QByteArray& target) {
    return "<Relationship Id=\"" + id + "\" Type=\"http://schemas.openxmlformats.org/" +
           "officeDocument/2006/relationships/" + kind + "\" Target=\"" + target + "\"/>";
}

inline QByteArray sheetEntry(int number, const QByteArray& id) {
    return "<sheet name=\"S" + QByteArray::number(number) + "\" sheetId=\"" +
           QByteArray::number(number) + "\" r:id=\"" + id + "\"/>";
}

// A workbook whose price list is its last sheet. Before it stand the sheet parts of
// `sheetsBefore`; each padding goes first in its part; `moreSheets` and `moreRelationships` are
// listed after the workbook's own.
struct BoundsWorkbook {
    std::vector<QByteArray> sheetsBefore;
    QByteArray priceList = onePriceSheet();
    QByteArray rootPadding;
    QByteArray workbookPadding;
    QByteArray relationshipPadding;
    QByteArray moreSheets;
    QByteArray moreRelationships;
    // Empty entries the package holds beside the workbook's own, which nothing names, each
    // named with at least `otherNameChars` characters.
    int otherEntries = 0;
    int otherNameChars = 0;

    QByteArray zipped() const { return zipParts(parts()); }

    std::vector<std::pair<QString, QByteArray>> parts() const {
        const QByteArray relationshipsOpen =
            "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
            "package/2006/relationships\">";
        QByteArray sheets;
        QByteArray listed;
        std::vector<std::pair<QString, QByteArray>> parts;
        const int count = int(sheetsBefore.size()) + 1;
        for (int i = 1; i <= count; ++i) {
            const QByteArray id = "rId" + QByteArray::number(i);
            const QByteArray target = "worksheets/sheet" + QByteArray::number(i) + ".xml";
            sheets += sheetEntry(i, id);
            listed += relationship(id, "worksheet", target);
            parts.emplace_back("xl/" + target,
                               i < count ? sheetsBefore[std::size_t(i - 1)] : priceList);
        }
        parts.emplace_back("_rels/.rels",
                           relationshipsOpen + rootPadding +
                               relationship("rId1", "officeDocument", "xl/workbook.xml") +
                               "</Relationships>");
        parts.emplace_back(
            "xl/workbook.xml",
            "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/"
            "spreadsheetml/2006/main\" xmlns:r=\"http://schemas.openxmlformats.org/"
            "officeDocument/2006/relationships\">" +
                workbookPadding + "<sheets>" + sheets + moreSheets + "</sheets></workbook>");
        parts.emplace_back("xl/_rels/workbook.xml.rels", relationshipsOpen + relationshipPadding +
                                                             listed + moreRelationships +
                                                             "</Relationships>");
        const QString padding(std::max(0, otherNameChars - 12), u'n');
        for (int i = 0; i < otherEntries; ++i)
            parts.emplace_back("other/" + padding + QString::number(i, 36), QByteArray());
        return parts;
    }
};

// The default workbook with one of its texts given.
inline BoundsWorkbook boundsWorkbook(QByteArray BoundsWorkbook::*field, QByteArray value) {
    BoundsWorkbook workbook;
    workbook.*field = std::move(value);
    return workbook;
}

// A ZIP file written by hand, its parts stored as they are: for the shapes a ZIP library does not
// write, such as extra fields of any number, or a count of entries as Info-ZIP writes it.
struct HandmadeZip {
    std::vector<std::pair<QString, QByteArray>> parts;
    QByteArray centralExtra = {};  // the extra fields of every directory entry
    // Past 65,535 entries the count goes in a ZIP64 end record, or, as Info-ZIP writes it,
    // modulo 65,536 in the plain one.
    bool countModulo = false;
    // Directory entries give their place, or their sizes and place, in a ZIP64 extra field, as
    // streaming writers do.
    enum class Zip64Fields { None, Place, SizesAndPlace };
    Zip64Fields zip64Fields = Zip64Fields::None;
    bool deflated = false;
    // Names are written in UTF-8, marked so or not, or one byte a character (code page 437).
    enum class Names { Utf8, Utf8Unmarked, OneByteEach };
    Names names = Names::Utf8;

    QByteArray bytes() const {
        QByteArray out;
        QByteArray directory;
        for (const auto& [name, data] : parts) {
            const QByteArray nameBytes =
                names == Names::OneByteEach ? name.toLatin1() : name.toUtf8();
            const QByteArray stored = deflated ? rawDeflate(data) : data;
            const quint32 crc = quint32(
                crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
            const quint64 size = quint64(data.size());
            // Version needed, flags, method, a time and date, the checksum and sizes.
            const QByteArray common = le(20, 2) + le(names == Names::Utf8 ? 0x0800 : 0, 2) +
                                      le(deflated ? 8 : 0, 2) + le(0, 2) + le(0x21, 2) +
                                      le(crc, 4) + le(quint64(stored.size()), 4) + le(size, 4) +
                                      le(quint64(nameBytes.size()), 2);
            QByteArray central = common;
            QByteArray extra = centralExtra;
            quint64 localAt = quint64(out.size());
            if (zip64Fields == Zip64Fields::SizesAndPlace) {
                central.replace(14, 8, QByteArray(8, '\xFF'));
                extra += le(0x0001, 2) + le(24, 2) + le(size, 8) + le(quint64(stored.size()), 8) +
                         le(localAt, 8);
            } else if (zip64Fields == Zip64Fields::Place) {
                extra += le(0x0001, 2) + le(8, 2) + le(localAt, 8);
            }
            if (zip64Fields != Zip64Fields::None) localAt = 0xFFFFFFFF;
            directory += "PK\x01\x02" + le(20, 2) + central + le(quint64(extra.size()), 2) +
                         le(0, 2) + le(0, 2) + le(0, 2) + le(0, 4) + le(localAt, 4) + nameBytes +
                         extra;
            out += "PK\x03\x04" + common + le(0, 2) + nameBytes + stored;
        }
        const quint64 count = parts.size();
        const quint64 directoryAt = quint64(out.size());
        out += directory;
        if (count > 0xFFFF && !countModulo) {
            const quint64 recordAt = quint64(out.size());
            out += "PK\x06\x06" + le(44, 8) + le(45, 2) + le(45, 2) + le(0, 4) + le(0, 4) +
                   le(count, 8) + le(count, 8) + le(quint64(directory.size()), 8) +
                   le(directoryAt, 8);
            out += "PK\x06\x07" + le(0, 4) + le(recordAt, 8) + le(1, 4);
            return out + "PK\x05\x06" + le(0, 4) + le(0xFFFF, 2) + le(0xFFFF, 2) +
                   le(0xFFFFFFFF, 4) + le(0xFFFFFFFF, 4) + le(0, 2);
        }
        return out + "PK\x05\x06" + le(0, 4) + le(count & 0xFFFF, 2) + le(count & 0xFFFF, 2) +
               le(quint64(directory.size()), 4) + le(directoryAt, 4) + le(0, 2);
    }

    // The data deflated as a ZIP entry holds it, without a header or checksum of its own.
    static QByteArray rawDeflate(const QByteArray& data) {
        z_stream stream{};
        deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), '\0');
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
        stream.avail_in = uInt(data.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = uInt(out.size());
        deflate(&stream, Z_FINISH);
        out.truncate(qsizetype(stream.total_out));
        deflateEnd(&stream);
        return out;
    }

    // `value` in `bytes` bytes, least significant first.
    static QByteArray le(quint64 value, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
        return out;
    }
};

// `count` extra fields without data.
inline QByteArray emptyExtraFields(int count) {
    return QByteArray("\xFE\xCA\x00\x00", 4).repeated(count);
}

// One extra field of `bytes` bytes in all.
inline QByteArray extraFieldOf(qsizetype bytes) {
    return HandmadeZip::le(0xCAFE, 2) + HandmadeZip::le(quint64(bytes - 4), 2) +
           QByteArray(bytes - 4, '\0');
}

// The end record of a ZIP file without a comment, as a ZIP library writes it, found again
// `copies` more times after it.
inline QByteArray withEndRecordCopies(const QByteArray& zip, int copies) {
    return zip + zip.right(22).repeated(copies);
}

// `records` end records after the file that each claim `claimed` entries of a directory that is
// not where they say.
inline QByteArray withEndRecordsLeadingNowhere(const QByteArray& zip, int records,
                                               quint64 claimed) {
    using Z = HandmadeZip;
    return zip + ("PK\x05\x06" + Z::le(0, 4) + Z::le(claimed, 2) + Z::le(claimed, 2) + Z::le(0, 4) +
                  Z::le(0, 4) + Z::le(0, 2))
                     .repeated(records);
}

// The file with `records` ZIP64 end records in place of its own end record, each claiming
// `claimed` entries of its directory and found through a locator and a plain end record of its
// own, all at the file's end.
inline QByteArray withZip64EndRecords(const QByteArray& zip, int records, quint64 claimed) {
    const auto field = [&](qsizetype fromEnd) {
        return quint64(quint8(zip.at(zip.size() - fromEnd))) |
               quint64(quint8(zip.at(zip.size() - fromEnd + 1))) << 8 |
               quint64(quint8(zip.at(zip.size() - fromEnd + 2))) << 16 |
               quint64(quint8(zip.at(zip.size() - fromEnd + 3))) << 24;
    };
    const quint64 directorySize = field(10);
    const quint64 directoryAt = field(6);
    using Z = HandmadeZip;
    QByteArray out = zip.chopped(22);
    QByteArray ends;
    for (int i = 0; i < records; ++i) {
        const quint64 recordAt = quint64(out.size());
        out += "PK\x06\x06" + Z::le(44, 8) + Z::le(45, 2) + Z::le(45, 2) + Z::le(0, 4) +
               Z::le(0, 4) + Z::le(claimed, 8) + Z::le(claimed, 8) + Z::le(directorySize, 8) +
               Z::le(directoryAt, 8);
        ends += "PK\x06\x07" + Z::le(0, 4) + Z::le(recordAt, 8) + Z::le(1, 4) + "PK\x05\x06" +
                Z::le(0, 4) + Z::le(0xFFFF, 2) + Z::le(0xFFFF, 2) + Z::le(0xFFFFFFFF, 4) +
                Z::le(0xFFFFFFFF, 4) + Z::le(0, 2);
    }
    return out + ends;
}

// The file with a 16-bit field of its last directory entry, `at` bytes into the entry, set to
// `value`: 28 for the length of its name, 30 of its extra fields, 32 of its comment.
inline QByteArray withLastEntryField(QByteArray zip, qsizetype at, quint16 value) {
    const qsizetype entry = zip.lastIndexOf("PK\x01\x02");
    return zip.replace(entry + at, 2, HandmadeZip::le(value, 2));
}

// An empty ZIP file, as a workbook may hold one among its parts: an end record naming no entry.
inline QByteArray emptyZip() {
    return "PK\x05\x06" + QByteArray(18, '\0');
}

// The price list in a package of `entries` entries in all.
inline BoundsWorkbook packageOfEntries(int entries) {
    BoundsWorkbook workbook;
    // The root and workbook relationships, the workbook part and the price list.
    workbook.otherEntries = entries - 4;
    return workbook;
}

// The price list after sheet parts without a value.
inline BoundsWorkbook afterSheets(std::vector<QByteArray> sheets) {
    BoundsWorkbook workbook;
    workbook.sheetsBefore = std::move(sheets);
    return workbook;
}

// `count` sheets listed after the price list, each with a relationship of its own to a part of
// its own that the package does not hold.
inline BoundsWorkbook manySheets(int count) {
    BoundsWorkbook workbook;
    for (int i = 0; i < count; ++i) {
        const QByteArray id = "s" + QByteArray::number(i);
        workbook.moreSheets += sheetEntry(i + 2, id);
        workbook.moreRelationships +=
            relationship(id, "worksheet", "worksheets/more" + QByteArray::number(i) + ".xml");
    }
    return workbook;
}

// `count` short relationships beside the workbook's own, none to a part it reads.
inline BoundsWorkbook manyRelationships(int count) {
    BoundsWorkbook workbook;
    for (int i = 0; i < count; ++i)
        workbook.moreRelationships +=
            "<Relationship Id=\"x" + QByteArray::number(i, 36) + "\" Type=\"t\" Target=\"t\"/>";
    return workbook;
}

// The price list written in IBM037 (EBCDIC) after a declaration that names UTF-8 first: the XML
// parser decodes in the last encoding named. Its header row's first tag holds `attributes`
// attributes.
inline QByteArray twiceDeclaredPriceList(int attributes) {
    QByteArray many;
    for (int i = 0; i < attributes; ++i) many += " a" + QByteArray::number(i) + "=\"u\"";
    QByteArray sheet = onePriceSheet();
    sheet.replace("<row>", "<row" + many + ">");
    sheet.replace("<?xml version=\"1.0\"?>", "");
    QStringEncoder ebcdic("IBM037");
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" encoding=\"IBM037\"?>" +
           QByteArray(ebcdic(QString::fromUtf8(sheet)));
}

}  // namespace quillo::test
