#include "features/catalog/application/zip_entry_archive.h"

#include "features/catalog/application/zip_directory_scanner.h"
#include "features/catalog/application/zip_record_fields.h"

#include <QtEndian>

#include <cstring>

namespace quillo {

namespace {

using zip_record::kEndLength;
using zip_record::kEntryLength;
using zip_record::kInZip64;
using zip_record::kLocalLength;
// Between the data and the records written here, as long as the stretch libzip searches for
// an end record: the only one it can find there is the one written here.
constexpr char kZeros[ZipDirectoryScanner::kSearchedBytes] = {};

using zip_record::u16;
using zip_record::u32;
using zip_record::u64;

void put16(QByteArray& record, qsizetype at, quint16 value) {
    qToLittleEndian(value, record.data() + at);
}
void put32(QByteArray& record, qsizetype at, quint32 value) {
    qToLittleEndian(value, record.data() + at);
}

// The sizes and place of an entry's data, from its directory record, or where that gives all
// ones from its ZIP64 extra field, which holds those values in this order.
struct Sizes {
    quint64 uncompressed = 0;
    quint64 compressed = 0;
    quint64 localAt = 0;
};

bool readSizes(QByteArrayView bytes, qint64 entryAt, Sizes& sizes) {
    sizes = {u32(bytes, entryAt + 24), u32(bytes, entryAt + 20), u32(bytes, entryAt + 42)};
    quint64* const fields[] = {&sizes.uncompressed, &sizes.compressed, &sizes.localAt};
    bool needed = false;
    for (quint64* field : fields) needed = needed || *field == kInZip64;
    if (!needed) return true;
    const qint64 extraEnd =
        entryAt + kEntryLength + u16(bytes, entryAt + 28) + u16(bytes, entryAt + 30);
    for (qint64 field = entryAt + kEntryLength + u16(bytes, entryAt + 28); extraEnd - field >= 4;
         field += 4 + u16(bytes, field + 2)) {
        if (u16(bytes, field) != 0x0001) continue;
        qint64 at = field + 4;
        const qint64 end = at + u16(bytes, field + 2);
        for (quint64* value : fields) {
            if (*value != kInZip64) continue;
            if (end > extraEnd || end - at < 8) return false;
            *value = u64(bytes, at);
            at += 8;
        }
        return true;
    }
    return false;
}

}  // namespace

ZipEntryArchive::ZipEntryArchive(QByteArrayView bytes, qint64 entryAt) {
    // A workbook's parts are stored or deflated; libzip would also expand bzip2, slowly enough
    // that one part of the largest size took seconds.
    const quint16 method = u16(bytes, entryAt + 10);
    if (method != 0 && method != 8) {
        problem_ = QStringLiteral("compression method %1").arg(method);
        return;
    }
    Sizes sizes;
    if (!readSizes(bytes, entryAt, sizes)) {
        problem_ = QStringLiteral("sizes missing from a ZIP64 entry");
        return;
    }
    uncompressedSize_ = sizes.uncompressed;
    const auto length = quint64(bytes.size());
    if (sizes.localAt > length || length - sizes.localAt < quint64(kLocalLength) ||
        std::memcmp(bytes.data() + sizes.localAt, "PK\x03\x04", 4) != 0) {
        problem_ = QStringLiteral("no local header where the directory says");
        return;
    }
    const auto local = qint64(sizes.localAt);
    const quint64 dataAt =
        sizes.localAt + kLocalLength + u16(bytes, local + 26) + u16(bytes, local + 28);
    if (dataAt > length || sizes.compressed > length - dataAt) {
        problem_ = QStringLiteral("data past the file's end");
        return;
    }
    head_ = bytes.sliced(local, qint64(dataAt + sizes.compressed) - local);
    const quint64 recordsAt = quint64(head_.size()) + ZipDirectoryScanner::kSearchedBytes;
    if (sizes.uncompressed >= kInZip64 || recordsAt >= kInZip64) {
        problem_ = QStringLiteral("an entry too large for its own archive");
        return;
    }

    // The entry's record as the file has it, with every size in place, a short name, and
    // neither extra fields nor a comment: libzip needs none of them to expand the data. Nor
    // times and attributes, which are cleared so that fewer bytes of the file stand in it.
    QByteArray record(bytes.sliced(entryAt, kEntryLength).toByteArray());
    put16(record, 4, 0);
    put32(record, 12, 0);
    put32(record, 20, quint32(sizes.compressed));
    put32(record, 24, quint32(sizes.uncompressed));
    put16(record, 28, 1);
    put16(record, 30, 0);
    put16(record, 32, 0);
    put16(record, 34, 0);
    put16(record, 36, 0);
    put32(record, 38, 0);
    put32(record, 42, 0);
    record += 'p';
    QByteArray end(kEndLength, '\0');
    std::memcpy(end.data(), "PK\x05\x06", 4);
    put16(end, 8, 1);
    put16(end, 10, 1);
    put32(end, 12, quint32(record.size()));
    put32(end, 16, quint32(recordsAt));
    records_ = record + end;
    // The record's checksum and sizes come from the file: they must not read as another end
    // record, which libzip would try too.
    if (records_.indexOf("PK\x05\x06") != record.size()) {
        problem_ = QStringLiteral("a directory record that reads as an end record");
        return;
    }
}

std::array<zip_buffer_fragment_t, 3> ZipEntryArchive::fragments() const {
    const auto piece = [](const char* data, qsizetype size) {
        return zip_buffer_fragment_t{reinterpret_cast<zip_uint8_t*>(const_cast<char*>(data)),
                                     zip_uint64_t(size)};
    };
    return {piece(head_.data(), head_.size()), piece(kZeros, sizeof kZeros),
            piece(records_.constData(), records_.size())};
}

}  // namespace quillo
