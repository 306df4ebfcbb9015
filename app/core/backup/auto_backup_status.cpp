/*
 * Converts AutoBackupStatus to and from JSON. Times are written as UTC ISO text with milliseconds
 * and read back through readIsoTime, and absent values are written as null. Reading tolerates bad
 * times but is strict about the two texts.
 */
#include "core/backup/auto_backup_status.h"

#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "core/domain/iso_time.h"

namespace quillo {
namespace {

using Json = nlohmann::ordered_json;

Json timeJson(const std::optional<QDateTime>& at) {
    return at ? Json(isoUtcMillis(*at).toStdString()) : Json(nullptr);
}

Json textJson(const std::optional<QString>& text) {
    return text ? Json(text->toStdString()) : Json(nullptr);
}

std::optional<QDateTime> timeFrom(const Json& object, const char* key) {
    const auto it = object.find(key);
    // A number or any other non-text time reads as absent instead of failing; readIsoTime also
    // gives none for text it cannot read.
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return readIsoTime(QString::fromStdString(it->get<std::string>()));
}

std::optional<QString> textFrom(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    // A number in "lastFile" throws, e.g. "Automatic backup status "lastFile" must be a text, not
    // number."
    if (!it->is_string())
        throw FormatError(QStringLiteral("Automatic backup status \"%1\" must be a text, not %2.")
                              .arg(QLatin1String(key), QLatin1String(it->type_name())));
    return QString::fromStdString(it->get<std::string>());
}

}  // namespace

nlohmann::ordered_json AutoBackupStatus::toJson() const {
    Json json = Json::object();
    json["lastSuccessAt"] = timeJson(lastSuccessAt);
    json["lastFile"] = textJson(lastFile);
    json["lastFailureAt"] = timeJson(lastFailureAt);
    json["lastError"] = textJson(lastError);
    return json;
}

AutoBackupStatus AutoBackupStatus::fromJson(const nlohmann::ordered_json& value) {
    // A non-object such as null or an array gives the empty status, which isFailing reports as not
    // failing.
    if (!value.is_object()) return {};
    AutoBackupStatus status;
    status.lastSuccessAt = timeFrom(value, "lastSuccessAt");
    status.lastFile = textFrom(value, "lastFile");
    status.lastFailureAt = timeFrom(value, "lastFailureAt");
    // A status written before staff stopped reading kinds still carries one.
    status.lastError = textFrom(value, "lastError");
    // Only a present error is passed through withoutKind; none stays none.
    if (status.lastError) status.lastError = withoutKind(*status.lastError);
    return status;
}

}  // namespace quillo
