/*
 * Builds and parses ZIP archives whose entries are stored uncompressed, using little-endian
 * put/get helpers and a chunked zlib CRC-32. write() appends each local header with its data and
 * collects the matching central record in a side buffer, then appends that directory and the end
 * record. archiveSize() predicts this length so the output is reserved once. readDirectory() finds
 * the end record, walks the central directory, cross-checks each local header and rejects
 * overlapping data, yielding Entry records whose dataOffset extract() slices and verifies by CRC.
 * looksWhole() inspects only a file's first four bytes and last record.
 */
#include "core/backup/stored_zip.h"

#include "core/domain/errors.h"

#include <zlib.h>
#include <QFile>

#include <algorithm>

namespace quillo {

namespace {

constexpr quint32 kLocalSignature = 0x04034b50;
constexpr quint32 kCentralSignature = 0x02014b50;
constexpr quint32 kEndSignature = 0x06054b50;
constexpr qint64 kLocalHeaderSize = 30;
constexpr qint64 kCentralHeaderSize = 46;
constexpr qint64 kEndRecordSize = 22;
// Largest comment the end record's 16-bit length can announce; it bounds how far back
// readDirectory() searches for that record.
constexpr qint64 kMaxCommentSize = 0xFFFF;
// Version 2.0, host system 0, in both version fields.
constexpr quint16 kVersion = 20;
// Bit 11: names are UTF-8. No data descriptor, no encryption.
constexpr quint16 kUtf8Names = 0x0800;
// rw-r--r-- in the Unix half of the attributes, no file-type bits.
constexpr quint32 kExternalAttributes = 0644u << 16;

// Least significant byte first, as ZIP fields are little-endian: 0x0800 appends 0x00 then 0x08.
void put16(QByteArray& out, quint16 v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

void put32(QByteArray& out, quint32 v) {
    put16(out, static_cast<quint16>(v & 0xFFFF));
    put16(out, static_cast<quint16>(v >> 16));
}

// The caller keeps at + 2 within the array; nothing here checks the bound.
quint16 get16(const QByteArray& in, qint64 at) {
    const auto* p = reinterpret_cast<const unsigned char*>(in.constData() + at);
    return static_cast<quint16>(p[0] | (p[1] << 8));
}

quint32 get32(const QByteArray& in, qint64 at) {
    return static_cast<quint32>(get16(in, at)) | (static_cast<quint32>(get16(in, at + 2)) << 16);
}

// Starts from zlib's initial CRC, so an empty buffer yields 0.
quint32 crcOf(const char* data, qint64 size) {
    uLong crc = ::crc32(0L, Z_NULL, 0);
    // zlib takes an unsigned int length; feed large buffers in pieces.
    constexpr qint64 kPiece = 1 << 30;
    // A 2.5 GiB buffer is fed as pieces of 1 GiB, 1 GiB and 0.5 GiB, each fitting uInt.
    for (qint64 done = 0; done < size; done += kPiece) {
        const qint64 n = std::min(kPiece, size - done);
        crc = ::crc32(crc, reinterpret_cast<const Bytef*>(data + done), static_cast<uInt>(n));
    }
    return static_cast<quint32>(crc);
}

// DOS dates cannot go below 1980; seconds are kept in two-second steps.
std::pair<quint16, quint16> dosTimeAndDate(const QDateTime& modified) {
    QDateTime utc = modified.toUTC();
    if (!utc.isValid() || utc.date().year() < 1980)
        utc = QDateTime(QDate(1980, 1, 1), QTime(0, 0), Qt::UTC);
    // The date field keeps the year as a 7-bit offset from 1980, so 2107 is the last year it
    // holds.
    if (utc.date().year() > 2107) utc = QDateTime(QDate(2107, 12, 31), QTime(23, 59, 58), Qt::UTC);
    const QDate d = utc.date();
    const QTime t = utc.time();
    // Hours take 5 bits, minutes 6 and halved seconds 5: 14:37:45 gives (14<<11)|(37<<5)|22 =
    // 28672+1184+22 = 29878.
    const auto time = static_cast<quint16>((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
    const auto date = static_cast<quint16>(((d.year() - 1980) << 9) | (d.month() << 5) | d.day());
    return {time, date};
}

[[noreturn]] void malformed(const char* message) {
    throw FormatError(QString::fromLatin1(message));
}

}  // namespace

qint64 StoredZip::archiveSize(const std::vector<std::pair<QString, QByteArray>>& entries) {
    // Each entry costs both fixed headers, its UTF-8 name twice and its bytes. A 3-byte name with
    // 10 data bytes adds 30+46+6+10 = 92, and the end record adds 22 once.
    qint64 total = kEndRecordSize;
    for (const auto& [name, bytes] : entries)
        total += kLocalHeaderSize + kCentralHeaderSize + 2 * name.toUtf8().size() + bytes.size();
    return total;
}

QByteArray StoredZip::write(const std::vector<std::pair<QString, QByteArray>>& entries,
                            const QDateTime& modified) {
    const auto [time, date] = dosTimeAndDate(modified);
    QByteArray out;
    out.reserve(archiveSize(entries));

    QByteArray central;
    for (const auto& [name, bytes] : entries) {
        const QByteArray rawName = name.toUtf8();
        const quint32 crc = crcOf(bytes.constData(), bytes.size());
        const auto size = static_cast<quint32>(bytes.size());
        // Taken before the local header is appended, so the central record points at that header's
        // signature.
        const auto offset = static_cast<quint32>(out.size());

        put32(out, kLocalSignature);
        put16(out, kVersion);
        put16(out, kUtf8Names);
        put16(out, 0);  // stored
        put16(out, time);
        put16(out, date);
        put32(out, crc);
        // Compressed and uncompressed sizes are equal because nothing is compressed.
        put32(out, size);
        put32(out, size);
        put16(out, static_cast<quint16>(rawName.size()));
        put16(out, 0);  // no extra field
        out.append(rawName);
        out.append(bytes);

        put32(central, kCentralSignature);
        put16(central, kVersion);  // made by: version 2.0, host system 0
        put16(central, kVersion);  // needed to extract
        put16(central, kUtf8Names);
        put16(central, 0);
        put16(central, time);
        put16(central, date);
        put32(central, crc);
        put32(central, size);
        put32(central, size);
        put16(central, static_cast<quint16>(rawName.size()));
        put16(central, 0);  // extra field
        put16(central, 0);  // comment
        put16(central, 0);  // disk number
        put16(central, 0);  // internal attributes
        put32(central, kExternalAttributes);
        put32(central, offset);
        central.append(rawName);
    }

    // Everything written so far is local headers and data; the central directory starts right
    // after them.
    const auto centralOffset = static_cast<quint32>(out.size());
    out.append(central);
    put32(out, kEndSignature);
    put16(out, 0);
    put16(out, 0);
    // Entries on this disk and in total are the same count, since the archive is one disk; more
    // than 65535 entries would wrap.
    put16(out, static_cast<quint16>(entries.size()));
    put16(out, static_cast<quint16>(entries.size()));
    put32(out, static_cast<quint32>(central.size()));
    put32(out, centralOffset);
    put16(out, 0);  // no archive comment
    return out;
}

bool StoredZip::looksWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const qint64 size = file.size();
    if (size < kLocalHeaderSize + kEndRecordSize) return false;
    const QByteArray head = file.read(4);
    if (!file.seek(size - kEndRecordSize)) return false;
    const QByteArray end = file.read(kEndRecordSize);
    if (head.size() != 4 || end.size() != kEndRecordSize) return false;
    // The comment length at offset 20 must be 0, and the directory's offset plus size must land
    // exactly where the end record begins. With offset 500 and size 92, the file must be 614 bytes
    // long.
    return get32(head, 0) == kLocalSignature && get32(end, 0) == kEndSignature &&
           get16(end, 20) == 0 &&
           static_cast<qint64>(get32(end, 16)) + get32(end, 12) == size - kEndRecordSize;
}

std::vector<StoredZip::Entry> StoredZip::readDirectory(const QByteArray& archive) {
    const qint64 size = archive.size();
    // The end record is the last one whose comment runs exactly to the end of the file.
    qint64 end = -1;
    // Scans backward from the last position a record could start, so the first match is the one
    // nearest the end; at >= 0 stops short files from reading before the start.
    for (qint64 at = size - kEndRecordSize;
         at >= 0 && at >= size - kEndRecordSize - kMaxCommentSize; --at) {
        if (get32(archive, at) == kEndSignature &&
            at + kEndRecordSize + get16(archive, at + 20) == size) {
            end = at;
            break;
        }
    }
    if (end < 0) malformed("Backup archive has no end-of-central-directory record.");

    const quint16 disk = get16(archive, end + 4);
    const quint16 centralDisk = get16(archive, end + 6);
    const quint16 onDisk = get16(archive, end + 8);
    const quint16 count = get16(archive, end + 10);
    const quint32 centralSize = get32(archive, end + 12);
    const quint32 centralOffset = get32(archive, end + 16);
    // A single-disk archive has both disk numbers 0 and equal counts; all-ones values are ZIP64
    // placeholders.
    if (disk != 0 || centralDisk != 0 || onDisk != count || count == 0xFFFF ||
        centralSize == 0xFFFFFFFF || centralOffset == 0xFFFFFFFF)
        malformed("Backup archive spans several disks or needs ZIP64 records.");
    // The directory must end at or before the end record, so every read inside it stays in bounds.
    if (static_cast<qint64>(centralOffset) + centralSize > end)
        malformed("Backup archive central directory lies outside the file.");

    std::vector<Entry> entries;
    entries.reserve(count);
    // From a local header's signature to the end of its data, half-open.
    struct Span {
        qint64 begin, end;
    };
    std::vector<Span> spans;
    spans.reserve(count);
    const qint64 centralEnd = static_cast<qint64>(centralOffset) + centralSize;
    qint64 at = centralOffset;
    for (quint16 i = 0; i < count; ++i) {
        // Each fixed record must fit before the directory's end before any of its fields are read.
        if (at + kCentralHeaderSize > centralEnd || get32(archive, at) != kCentralSignature)
            malformed("Backup archive central directory is damaged.");
        Entry e;
        e.versionMadeBy = get16(archive, at + 4);
        e.flags = get16(archive, at + 8);
        e.method = get16(archive, at + 10);
        e.crc32 = get32(archive, at + 16);
        e.compressedSize = get32(archive, at + 20);
        e.uncompressedSize = get32(archive, at + 24);
        const quint16 nameLength = get16(archive, at + 28);
        const quint16 extraLength = get16(archive, at + 30);
        const quint16 commentLength = get16(archive, at + 32);
        const quint16 startDisk = get16(archive, at + 34);
        e.externalAttributes = get32(archive, at + 38);
        const quint32 localOffset = get32(archive, at + 42);
        // The next record follows this one's name, extra field and comment, whose lengths vary per
        // entry.
        const qint64 next = at + kCentralHeaderSize + nameLength + extraLength + commentLength;
        if (next > centralEnd) malformed("Backup archive central directory is damaged.");
        if (e.compressedSize == 0xFFFFFFFF || e.uncompressedSize == 0xFFFFFFFF ||
            localOffset == 0xFFFFFFFF || startDisk != 0)
            malformed("Backup archive spans several disks or needs ZIP64 records.");
        const QByteArray centralName = archive.mid(at + kCentralHeaderSize, nameLength);
        e.name = QString::fromUtf8(centralName);

        // The local header must sit, whole with its data, before the central directory.
        const qint64 local = localOffset;
        // The header must fit before the directory, so its fields at local + 6 through local + 29
        // are in bounds.
        if (local + kLocalHeaderSize > centralOffset)
            malformed("Backup entry data lies outside the file or overlaps another entry.");
        if (get32(archive, local) != kLocalSignature)
            malformed("Backup entry has a bad local header signature.");
        e.localFlags = get16(archive, local + 6);
        e.localMethod = get16(archive, local + 8);
        const quint16 localNameLength = get16(archive, local + 26);
        const quint16 localExtraLength = get16(archive, local + 28);
        // Uses the local header's own name and extra lengths, which need not match the central
        // record's.
        e.dataOffset = local + kLocalHeaderSize + localNameLength + localExtraLength;
        const qint64 dataEnd = e.dataOffset + e.compressedSize;
        if (dataEnd > centralOffset)
            malformed("Backup entry data lies outside the file or overlaps another entry.");
        // Names are compared as raw bytes, so differing encodings of one name are refused.
        if (archive.mid(local + kLocalHeaderSize, localNameLength) != centralName)
            malformed(
                "Backup entry names differ between the local header and the central directory.");
        spans.push_back({local, dataEnd});
        entries.push_back(std::move(e));
        at = next;
    }

    // Sorted by start, any overlap shows between neighbours: spans [0,50) and [40,90) are refused,
    // while [0,50) and [50,90) pass since one begins where the other ends.
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.begin < b.begin; });
    for (std::size_t i = 1; i < spans.size(); ++i)
        if (spans[i].begin < spans[i - 1].end)
            malformed("Backup entry data lies outside the file or overlaps another entry.");
    return entries;
}

QByteArray StoredZip::extract(const QByteArray& archive, const Entry& entry) {
    // Returns the compressedSize bytes at dataOffset as they are, with no decompression, and
    // checks the CRC over exactly those bytes.
    QByteArray bytes = archive.mid(entry.dataOffset, entry.compressedSize);
    if (crcOf(bytes.constData(), bytes.size()) != entry.crc32)
        throw FormatError(
            QStringLiteral("Backup entry %1 failed its CRC-32 check.").arg(entry.name));
    return bytes;
}

}  // namespace quillo
