#include "features/catalog/application/zip_directory_scanner.h"

#include "features/catalog/application/zip_record_fields.h"

#include <zlib.h>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <optional>

namespace quillo {

namespace {

using zip_record::kEnd64Length;
using zip_record::kEndLength;
using zip_record::kEntryLength;
using zip_record::kLocatorLength;
constexpr qint64 kSearchedBytes = ZipDirectoryScanner::kSearchedBytes;

bool signatureAt(QByteArrayView bytes, quint64 at, const char* signature) {
    return at <= quint64(bytes.size()) && quint64(bytes.size()) - at >= 4 &&
           std::memcmp(bytes.data() + at, signature, 4) == 0;
}

using zip_record::u16;
using zip_record::u32;
using zip_record::u64;

// An end record: the entries it claims and where the directory it names lies.
struct EndRecord {
    quint64 claimed = 0;
    quint64 offset = 0;
    quint64 size = 0;
};

// The record at `at`, read as libzip reads it: through the ZIP64 locator just before it when
// there is one, in which case the plain record's own fields count for nothing. None where libzip
// gives the record up before it reads a directory.
std::optional<EndRecord> endRecordAt(QByteArrayView bytes, qint64 at, qint64 searchedFrom) {
    // libzip gives up a record whose comment runs past the end of the file.
    if (u16(bytes, at + 20) > bytes.size() - at - kEndLength) return std::nullopt;
    const qint64 locator = at - kLocatorLength;
    if (locator >= searchedFrom && signatureAt(bytes, quint64(locator), "PK\x06\x07")) {
        const quint64 record = u64(bytes, locator + 8);
        if (record > quint64(locator) || quint64(locator) - record < quint64(kEnd64Length) ||
            !signatureAt(bytes, record, "PK\x06\x06"))
            return std::nullopt;
        const qint64 r = qint64(record);
        if (u64(bytes, r + 24) != u64(bytes, r + 32)) return std::nullopt;
        return EndRecord{u64(bytes, r + 32), u64(bytes, r + 48), u64(bytes, r + 40)};
    }
    // A directory spread over several disks, or disagreeing with itself.
    if (u32(bytes, at + 4) != 0 || u16(bytes, at + 8) != u16(bytes, at + 10)) return std::nullopt;
    const EndRecord found{u16(bytes, at + 10), u32(bytes, at + 16), u32(bytes, at + 12)};
    if (found.offset + found.size > quint64(at)) return std::nullopt;
    return found;
}

// Whether the record claims no entries and names an empty directory, as an empty ZIP's does.
bool namesEmptyDirectory(const EndRecord& record) {
    return record.size == 0 && record.claimed == 0;
}

// Whether the record names a directory: an empty one, or one whose first entry is where the
// record says.
bool leadsToDirectory(QByteArrayView bytes, const EndRecord& record) {
    return namesEmptyDirectory(record) || signatureAt(bytes, record.offset, "PK\x01\x02");
}

// Code page 437 from 0x80 on, in which a name that is not UTF-8 is written.
constexpr char16_t kCodePage437[] =
    u"\u00C7\u00FC\u00E9\u00E2\u00E4\u00E0\u00E5\u00E7\u00EA\u00EB\u00E8\u00EF"
    u"\u00EE\u00EC\u00C4\u00C5\u00C9\u00E6\u00C6\u00F4\u00F6\u00F2\u00FB\u00F9"
    u"\u00FF\u00D6\u00DC\u00A2\u00A3\u00A5\u20A7\u0192\u00E1\u00ED\u00F3\u00FA"
    u"\u00F1\u00D1\u00AA\u00BA\u00BF\u2310\u00AC\u00BD\u00BC\u00A1\u00AB\u00BB"
    u"\u2591\u2592\u2593\u2502\u2524\u2561\u2562\u2556\u2555\u2563\u2551\u2557"
    u"\u255D\u255C\u255B\u2510\u2514\u2534\u252C\u251C\u2500\u253C\u255E\u255F"
    u"\u255A\u2554\u2569\u2566\u2560\u2550\u256C\u2567\u2568\u2564\u2565\u2559"
    u"\u2558\u2552\u2553\u256B\u256A\u2518\u250C\u2588\u2584\u258C\u2590\u2580"
    u"\u03B1\u00DF\u0393\u03C0\u03A3\u03C3\u00B5\u03C4\u03A6\u0398\u03A9\u03B4"
    u"\u221E\u03C6\u03B5\u2229\u2261\u00B1\u2265\u2264\u2320\u2321\u00F7\u2248"
    u"\u00B0\u2219\u00B7\u221A\u207F\u00B2\u25A0\u00A0";

// Bytes read as UTF-8, and whether they are valid UTF-8. A byte order mark stays a character,
// as libzip keeps its bytes.
struct Utf8Reading {
    QString text;
    bool valid = false;
};

Utf8Reading readUtf8(QByteArrayView raw) {
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8(raw);
    return {std::move(text), !utf8.hasError()};
}

// A name's bytes: UTF-8 where the entry says so or the bytes are valid UTF-8, as libzip guesses,
// else code page 437.
QString decodedName(QByteArrayView raw, bool markedUtf8) {
    Utf8Reading asUtf8 = readUtf8(raw);
    if (markedUtf8 || asUtf8.valid) return std::move(asUtf8.text);
    QString name;
    name.reserve(raw.size());
    for (const char c : raw) {
        const auto byte = quint8(c);
        name += byte < 0x80 ? QChar(byte) : QChar(kCodePage437[byte - 0x80]);
    }
    return name;
}

// The entry's name: its Info-ZIP Unicode path when the first such extra field, from `field` to
// `extraEnd`, was written for the bytes of the name (a version of 1, the name's checksum, then
// the name in UTF-8) and its text is valid UTF-8, as libzip takes it; else the name's own bytes.
QString nameOf(QByteArrayView bytes, qint64 field, qint64 extraEnd, QByteArrayView raw,
               bool markedUtf8) {
    for (; extraEnd - field >= 4; field += 4 + u16(bytes, field + 2)) {
        if (u16(bytes, field) != 0x7075) continue;
        const qint64 length = u16(bytes, field + 2);
        const qint64 data = field + 4;
        if (length < 5 || data + length > extraEnd || quint8(bytes.at(data)) != 1) break;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(raw.data()), uInt(raw.size()));
        if (u32(bytes, data + 1) != quint32(crc)) break;
        // libzip keeps the entry's own name for a path it cannot take as UTF-8.
        Utf8Reading path = readUtf8(bytes.sliced(data + 5, length - 5));
        if (!path.valid) break;
        return std::move(path.text);
    }
    return decodedName(raw, markedUtf8);
}

ZipDirectoryScanner::Result refused(ZipDirectoryScanner::Verdict verdict, const QString& detail) {
    return {verdict, detail, {}};
}

}  // namespace

ZipDirectoryScanner::Result ZipDirectoryScanner::scan(QByteArrayView bytes, const Limits& limits) {
    const qint64 length = bytes.size();
    if (length < kEndLength)
        return refused(Verdict::Unreadable, QStringLiteral("shorter than an end record"));
    const qint64 searched = length - std::min(length, kSearchedBytes);
    const qint64 searchFrom = length >= kSearchedBytes ? searched + kLocatorLength : searched;

    int leading = 0;
    bool emptyFound = false;
    EndRecord directory;
    const QByteArrayView endSignature("PK\x05\x06", 4);
    for (qint64 at = bytes.indexOf(endSignature, searchFrom); at >= 0 && at + kEndLength <= length;
         at = bytes.indexOf(endSignature, at + 1)) {
        const std::optional<EndRecord> record = endRecordAt(bytes, at, searched);
        if (!record || !leadsToDirectory(bytes, *record)) continue;
        // An empty ZIP stored as a part holds such a record; it hides no entry, and libzip
        // takes a directory with entries over it.
        if (namesEmptyDirectory(*record)) {
            emptyFound = true;
            continue;
        }
        // Which of them holds the package would be a guess.
        if (++leading > 1)
            return refused(Verdict::Unreadable,
                           QStringLiteral("more than one end record leads to entries"));
        directory = *record;
    }
    if (leading == 0 && !emptyFound)
        return refused(Verdict::Unreadable, QStringLiteral("no end record leads to a directory"));
    // Where only empty directories were found, `directory` is one: a package of no entries.
    if (directory.claimed > quint64(limits.maxEntries))
        return refused(Verdict::TooLarge, QStringLiteral("an end record claims %1 entries, past %2")
                                              .arg(directory.claimed)
                                              .arg(limits.maxEntries));
    if (directory.size > quint64(limits.maxDirectoryBytes))
        return refused(Verdict::TooLarge, QStringLiteral("a directory of %1 bytes, past %2")
                                              .arg(directory.size)
                                              .arg(limits.maxDirectoryBytes));
    if (directory.offset > quint64(length) || directory.size > quint64(length) - directory.offset)
        return refused(Verdict::Unreadable, QStringLiteral("a directory past the file's end"));

    // The entries one after another, as libzip reads them: on while the directory has bytes
    // left, whatever count the end record gives, as Info-ZIP writes it modulo 65,536.
    Result read{Verdict::Bounded, QString(), {}};
    const qint64 end = qint64(directory.offset + directory.size);
    for (qint64 at = qint64(directory.offset); at < end;) {
        if (end - at < kEntryLength || !signatureAt(bytes, quint64(at), "PK\x01\x02"))
            return refused(Verdict::Unreadable, QStringLiteral("a malformed directory entry"));
        const qint64 name = u16(bytes, at + 28);
        const qint64 extra = u16(bytes, at + 30);
        const qint64 comment = u16(bytes, at + 32);
        const qint64 next = at + kEntryLength + name + extra + comment;
        if (next > end)
            return refused(Verdict::Unreadable, QStringLiteral("a directory entry cut short"));
        if (qsizetype(read.entries.size()) == limits.maxEntries)
            return refused(Verdict::TooLarge,
                           QStringLiteral("more than %1 directory entries").arg(limits.maxEntries));
        const QByteArrayView raw = bytes.sliced(at + kEntryLength, name);
        const bool markedUtf8 = (u16(bytes, at + 8) & 0x0800) != 0;
        const qint64 fields = at + kEntryLength + name;
        read.entries.push_back({at, nameOf(bytes, fields, fields + extra, raw, markedUtf8)});
        at = next;
    }
    return read;
}

}  // namespace quillo
