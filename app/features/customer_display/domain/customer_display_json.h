#pragma once

#include "core/domain/errors.h"

#include <QString>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

// The reader rules the display link shares between a state and its lines: a missing or null key
// takes its default; a value of another kind makes the object unreadable.
namespace quillo::displayJson {

inline FormatError unreadable(const char* key, const char* why) {
    return FormatError(QStringLiteral("Customer display state: %1 %2")
                           .arg(QLatin1String(key), QLatin1String(why)));
}

inline QString text(const nlohmann::json& object, const char* key, const QString& fallback) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return fallback;
    if (!it->is_string()) throw unreadable(key, "is not a text");
    return QString::fromStdString(it->get<std::string>());
}

// Any number, truncated toward zero; one that no 64-bit integer holds cannot be shown truly.
inline qint64 integer(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return 0;
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            throw unreadable(key, "is out of range");
        return static_cast<qint64>(value);
    }
    if (it->is_number_integer()) return it->get<std::int64_t>();
    if (it->is_number_float()) {
        const double truncated = std::trunc(it->get<double>());
        // 2^63 itself is out of range; every double below it converts exactly.
        if (!(truncated >= -9223372036854775808.0 && truncated < 9223372036854775808.0))
            throw unreadable(key, "is out of range");
        return static_cast<qint64>(truncated);
    }
    throw unreadable(key, "is not a number");
}

inline double real(const nlohmann::json& object, const char* key, double fallback) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return fallback;
    if (!it->is_number()) throw unreadable(key, "is not a number");
    return it->get<double>();
}

}  // namespace quillo::displayJson
