/*
 * Checks a stored outbox payload in three steps: the depth bound, then the JSON parse, then that
 * the value is an object. Each failing step gives a reason that staff can read. problemWith
 * reports that reason without throwing, while parse throws it as a FormatError and otherwise
 * returns the parsed object.
 */
#include "core/sync/outbox_payload.h"

#include "core/domain/errors.h"
#include "core/sync/json_depth.h"

#include <variant>

namespace quillo {

namespace {

// The parsed object, or the reason there is none.
std::variant<nlohmann::ordered_json, QString> read(const QString& payloadJson) {
    const QByteArray text = payloadJson.toUtf8();
    if (!jsonNestedWithin(text, OutboxPayload::kMaxNesting))
        return QStringLiteral("The event's data is nested deeper than %1 levels.")
            .arg(OutboxPayload::kMaxNesting);
    // With exceptions turned off, bad text gives a discarded value instead of a throw, so the
    // check can return a reason.
    auto json = nlohmann::ordered_json::parse(text.toStdString(), nullptr, false);
    if (json.is_discarded()) return QStringLiteral("The event's data is not valid JSON.");
    if (!json.is_object()) return QStringLiteral("The event's data is not a JSON object.");
    return json;
}

}  // namespace

std::optional<QString> OutboxPayload::problemWith(const QString& payloadJson) {
    auto result = read(payloadJson);
    if (const QString* problem = std::get_if<QString>(&result)) return *problem;
    return std::nullopt;
}

nlohmann::ordered_json OutboxPayload::parse(const QString& payloadJson) {
    auto result = read(payloadJson);
    if (QString* problem = std::get_if<QString>(&result)) throw FormatError(*problem);
    return std::move(std::get<nlohmann::ordered_json>(result));
}

}  // namespace quillo
