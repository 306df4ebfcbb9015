#pragma once

#include <QByteArrayView>
#include <QtEndian>

namespace quillo::zip_record {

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
