#pragma once

#include <QByteArrayView>
#include <QtEndian>

namespace quillo::zip_record {

// Each record's length before the names, extra fields and comment that follow it. Here once for
// every file that reads them: file-local copies would clash in a unity batch.
inline constexpr qint64 kEndLength = 22;      // the end of central directory record
inline constexpr qint64 kLocatorLength = 20;  // the ZIP64 end record's locator
inline constexpr qint64 kEnd64Length = 56;    // the ZIP64 end record
inline constexpr qint64 kEntryLength = 46;    // a directory entry
inline constexpr qint64 kLocalLength = 30;    // a local header
// A size or place of 32 bits with all ones stands in the entry's ZIP64 extra field.
inline constexpr quint32 kInZip64 = 0xFFFFFFFF;

// The little-endian fields of a ZIP record whose whole length has been checked to lie inside
// `bytes`.
inline quint16 u16(QByteArrayView bytes, qint64 at) {
    return qFromLittleEndian<quint16>(bytes.data() + at);
}
inline quint32 u32(QByteArrayView bytes, qint64 at) {
    return qFromLittleEndian<quint32>(bytes.data() + at);
}
inline quint64 u64(QByteArrayView bytes, qint64 at) {
    return qFromLittleEndian<quint64>(bytes.data() + at);
}

}  // namespace quillo::zip_record
