#include "features/catalog/application/zip_directory_scanner.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <optional>

namespace quillo {

namespace {

constexpr qint64 kEndLength = 22;
constexpr qint64 kLocatorLength = 20;
constexpr qint64 kEnd64Length = 56;
constexpr qint64 kEntryLength = 46;
// libzip looks for end records in the last bytes that a comment of the longest length leaves
// room for, and a ZIP64 locator before them.
constexpr qint64 kSearchedBytes = 65'535 + kEndLength + kLocatorLength;

bool signatureAt(QByteArrayView bytes, quint64 at, const char* signature) {
    return at <= quint64(bytes.size()) && quint64(bytes.size()) - at >= 4 &&
           std::memcmp(bytes.data() + at, signature, 4) == 0;
}

// Fields of a record whose whole length has been checked to lie inside the file.
quint16 u16(QByteArrayView bytes, qint64 at) {
    return qFromLittleEndian<quint16>(bytes.data() + at);
}
quint32 u32(QByteArrayView bytes, qint64 at) {
    return qFromLittleEndian<quint32>(bytes.data() + at);
}
quint64 u64(QByteArrayView bytes, qint64 at) {
    return qFromLittleEndian<quint64>(bytes.data() + at);
}

// An end record as libzip takes it: the entries it sets up for it and the directory it names.
struct EndRecord {
    quint64 claimed = 0;
    quint64 offset = 0;
    quint64 size = 0;
};

// The record at `at`; none where libzip gives it up before it sets up any entry. The checks
// are those libzip makes first, or fewer: a record kept here that libzip gives up only makes
// the count stricter.
std::optional<EndRecord> endRecordAt(QByteArrayView bytes, qint64 at, qint64 searchedFrom) {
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

// Whether libzip reads a directory from the record: one that is empty, or whose first entry
// is where the record says.
bool leadsToDirectory(QByteArrayView bytes, const EndRecord& record) {
    return (record.size == 0 && record.claimed == 0) ||
           signatureAt(bytes, record.offset, "PK\x01\x02");
}

ZipDirectoryScanner::Result refused(ZipDirectoryScanner::Verdict verdict, const QString& detail) {
    return {verdict, detail, 0};
}

}  // namespace

ZipDirectoryScanner::Result ZipDirectoryScanner::scan(QByteArrayView bytes, const Limits& limits) {
    const qint64 length = bytes.size();
    if (length < kEndLength)
        return refused(Verdict::Unreadable, QStringLiteral("shorter than an end record"));
    const qint64 searched = length - std::min(length, kSearchedBytes);
    const qint64 searchFrom = length >= kSearchedBytes ? searched + kLocatorLength : searched;

    quint64 claimed = 0;
    int leading = 0;
    EndRecord directory;
    const QByteArrayView endSignature("PK\x05\x06", 4);
    for (qint64 at = bytes.indexOf(endSignature, searchFrom); at >= 0 && at + kEndLength <= length;
         at = bytes.indexOf(endSignature, at + 1)) {
        const std::optional<EndRecord> record = endRecordAt(bytes, at, searched);
        if (!record) continue;
        // `claimed` never passes the cap, so the sum cannot wrap.
        if (record->claimed > quint64(limits.maxEntries) - claimed)
            return refused(
                Verdict::TooLarge,
                QStringLiteral("end records claim more than %1 entries").arg(limits.maxEntries));
        claimed += record->claimed;
        if (!leadsToDirectory(bytes, *record)) continue;
        if (++leading > 1)
            return refused(Verdict::Unreadable,
                           QStringLiteral("more than one end record leads to a directory"));
        directory = *record;
    }
    if (leading == 0)
        return refused(Verdict::Unreadable, QStringLiteral("no end record leads to a directory"));
    if (directory.size > quint64(limits.maxDirectoryBytes))
        return refused(Verdict::TooLarge, QStringLiteral("a directory of %1 bytes, past %2")
                                              .arg(directory.size)
                                              .arg(limits.maxDirectoryBytes));
    if (directory.offset > quint64(length) || directory.size > quint64(length) - directory.offset)
        return refused(Verdict::Unreadable, QStringLiteral("a directory past the file's end"));

    // The entries one after another, as libzip reads them: it goes on while the directory has
    // bytes left, whatever count the end record gives.
    qsizetype entries = 0;
    qsizetype fields = 0;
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
        if (++entries > limits.maxEntries)
            return refused(Verdict::TooLarge,
                           QStringLiteral("more than %1 directory entries").arg(limits.maxEntries));
        // Each field is a 4-byte header and its data; up to 3 bytes of padding may follow.
        const qint64 extraEnd = at + kEntryLength + name + extra;
        for (qint64 field = at + kEntryLength + name; extraEnd - field >= 4;) {
            field += 4 + u16(bytes, field + 2);
            if (field > extraEnd)
                return refused(Verdict::Unreadable, QStringLiteral("an extra field cut short"));
            if (++fields > limits.maxExtraFields)
                return refused(
                    Verdict::TooLarge,
                    QStringLiteral("more than %1 extra fields").arg(limits.maxExtraFields));
        }
        at = next;
    }
    return {Verdict::Bounded, QString(), entries};
}

}  // namespace quillo
