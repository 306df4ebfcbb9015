/*
 * Builds version 7 UUID text by hand: six big-endian bytes of the millisecond time, then ten
 * random bytes with the version and variant bits forced. The bytes are written as lower-case hex
 * in 8-4-4-4-12 groups. The version 4 names come from QUuid instead.
 */
#include "core/domain/id_generator.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QUuid>

#include <array>
#include <cstdint>

namespace quillo {
namespace {

QString canonicalText(const std::array<std::uint8_t, 16>& b) {
    static constexpr char kHex[] = "0123456789abcdef";
    QString out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 hex digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) out.append(QLatin1Char('-'));
        out.append(QLatin1Char(kHex[b[i] >> 4]));
        out.append(QLatin1Char(kHex[b[i] & 0x0f]));
    }
    return out;
}

}  // namespace

QString newUuidV7At(qint64 unixMs) {
    std::array<std::uint8_t, 16> b{};
    std::array<quint32, 3> random{};
    QRandomGenerator::system()->fillRange(random.data(), random.size());
    const auto ms = static_cast<std::uint64_t>(unixMs);
    // Byte 0 takes bits 40 to 47 of the time, so the most significant byte comes first and ids
    // from later milliseconds sort after earlier ones.
    for (int i = 0; i < 6; ++i) b[i] = static_cast<std::uint8_t>(ms >> (8 * (5 - i)));
    for (int i = 0; i < 10; ++i)
        b[6 + i] = static_cast<std::uint8_t>(random[i / 4] >> (8 * (i % 4)));
    // Byte 6's top nibble becomes 7 (the version), and byte 8's top two bits become 10 (the
    // variant), leaving 4 and 6 random bits in those bytes.
    b[6] = static_cast<std::uint8_t>(0x70 | (b[6] & 0x0f));
    b[8] = static_cast<std::uint8_t>(0x80 | (b[8] & 0x3f));
    return canonicalText(b);
}

QString newUuidV7() {
    return newUuidV7At(QDateTime::currentMSecsSinceEpoch());
}

QString UuidV7Generator::next() {
    return newUuidV7();
}

QString newUuidV4() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

}  // namespace quillo
