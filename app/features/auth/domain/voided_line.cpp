/*
 * Writes a VoidedLine to JSON and reads it back leniently. Both fromJson overloads go through the
 * same templated readLine, which fetches the two text fields with textField and the two numbers
 * with integerField. Each helper throws a FormatError naming the key when the value is of the
 * wrong kind.
 */
#include "features/auth/domain/voided_line.h"

#include "core/domain/errors.h"

#include <cmath>
#include <limits>

namespace quillo {

namespace {

template <typename Json>
QString textField(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return {};
    if (!it->is_string())
        throw FormatError(QStringLiteral("VoidedLine: %1 is not a text").arg(QLatin1String(key)));
    return QString::fromStdString(it->template get<std::string>());
}

template <typename Json>
qint64 integerField(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return 0;
    const auto fail = [key](const char* why) {
        return FormatError(
            QStringLiteral("VoidedLine: %1 %2").arg(QLatin1String(key), QLatin1String(why)));
    };
    // Unsigned JSON integers are checked first. A value such as 2^63 fits in uint64 but not in
    // qint64, so it must be refused here rather than wrapped into a negative number.
    if (it->is_number_unsigned()) {
        const auto value = it->template get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            throw fail("is out of range");
        return static_cast<qint64>(value);
    }
    if (it->is_number_integer()) return it->template get<std::int64_t>();
    // The fraction is cut toward zero before the range test: 2.9 reads as 2 and -2.9 as -2.
    if (it->is_number_float()) {
        const double truncated = std::trunc(it->template get<double>());
        // 2^63 itself is out of range; every double below it converts exactly.
        if (!(truncated >= -9223372036854775808.0 && truncated < 9223372036854775808.0))
            throw fail("is out of range");
        return static_cast<qint64>(truncated);
    }
    throw fail("is not a number");
}

template <typename Json>
VoidedLine readLine(const Json& object) {
    // A root that is not an object is refused before any key lookup, so find() is only ever called
    // on objects.
    if (!object.is_object()) throw FormatError(QStringLiteral("VoidedLine: not a JSON object"));
    VoidedLine line;
    line.productId = textField(object, "productId");
    line.name = textField(object, "name");
    line.quantity = integerField(object, "quantity");
    line.unitPriceKobo = integerField(object, "unitPriceKobo");
    return line;
}

}  // namespace

nlohmann::ordered_json VoidedLine::toJson() const {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["productId"] = productId.toStdString();
    object["name"] = name.toStdString();
    object["quantity"] = quantity;
    object["unitPriceKobo"] = unitPriceKobo;
    return object;
}

// Two overloads let callers holding either nlohmann type read lines the same way; both share one
// template.
VoidedLine VoidedLine::fromJson(const nlohmann::ordered_json& object) {
    return readLine(object);
}

VoidedLine VoidedLine::fromJson(const nlohmann::json& object) {
    return readLine(object);
}

}  // namespace quillo
