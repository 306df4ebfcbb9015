/*
 * Reads and writes the automatic backup settings as JSON and checks them before saving. fromJson
 * is lenient: a missing or null "enabled" reads as true and "folder" as empty, and a bad "keep"
 * falls back to the default. Only a wrong type for "enabled" or "folder" throws. validate is the
 * strict check for values that staff enter.
 */
#include "core/backup/auto_backup_settings.h"

#include "core/domain/errors.h"

#include <QDir>

namespace quillo {
namespace {

using Json = nlohmann::ordered_json;

// Names the key, the expected kind and the JSON type found, e.g. "must be a boolean, not string."
QString kindError(const char* key, const char* expected, const Json& found) {
    return QStringLiteral("Automatic backup setting \"%1\" must be %2, not %3.")
        .arg(QLatin1String(key), QLatin1String(expected), QLatin1String(found.type_name()));
}

bool enabledFrom(const Json& object) {
    const auto it = object.find("enabled");
    // Absent or null keeps backups enabled.
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_boolean()) throw FormatError(kindError("enabled", "a boolean", *it));
    return it->get<bool>();
}

QString folderFrom(const Json& object) {
    const auto it = object.find("folder");
    if (it == object.end() || it->is_null()) return {};
    if (!it->is_string()) throw FormatError(kindError("folder", "a text", *it));
    return QString::fromStdString(it->get<std::string>());
}

// Fractions (7.5, and also 8.0) and out-of-range counts fall back rather than fail: a hand-edited
// count must not cost the whole store configuration.
int keepFrom(const Json& object) {
    const auto it = object.find("keep");
    // Missing, a text, or any floating value such as 8.0 gives kDefaultKeep, 7.
    if (it == object.end() || !it->is_number_integer()) return AutoBackupSettings::kDefaultKeep;
    // Unsigned and signed integers are read in their own types, so a huge value such as 2^64-1
    // falls back to 7 instead of wrapping into range.
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        return value <= AutoBackupSettings::kMaxKeep && value >= AutoBackupSettings::kMinKeep
                   ? static_cast<int>(value)
                   : AutoBackupSettings::kDefaultKeep;
    }
    // A signed integer such as -3 fails kMinKeep and gives 7.
    const auto value = it->get<std::int64_t>();
    return value >= AutoBackupSettings::kMinKeep && value <= AutoBackupSettings::kMaxKeep
               ? static_cast<int>(value)
               : AutoBackupSettings::kDefaultKeep;
}

// Qt counts ":/..." resource paths as absolute; they are no folder on disk.
bool isFullFolderPath(const QString& folder) {
    // ":/backups" is refused even though QDir calls it absolute.
    return !folder.startsWith(QLatin1Char(':')) && QDir::isAbsolutePath(folder);
}

}  // namespace

AutoBackupSettings::AutoBackupSettings(bool enabled, QString folder, int keep)
    : enabled_(enabled), folder_(std::move(folder)), keep_(keep) {}

nlohmann::ordered_json AutoBackupSettings::toJson() const {
    Json json = Json::object();
    json["enabled"] = enabled_;
    json["folder"] = folder_.toStdString();
    json["keep"] = keep_;
    return json;
}

AutoBackupSettings AutoBackupSettings::fromJson(const nlohmann::ordered_json& value) {
    // An array, a number or null gives the defaults: enabled, default folder, keep 7.
    if (!value.is_object()) return AutoBackupSettings();
    const bool enabled = enabledFrom(value);
    QString folder = folderFrom(value);
    return AutoBackupSettings(enabled, std::move(folder), keepFrom(value));
}

void AutoBackupSettings::validate() const {
    // Keep is checked first, so it is the error reported when both keep and folder are wrong.
    if (keep_ < kMinKeep || keep_ > kMaxKeep)
        throw ArgumentError(QStringLiteral("Keep between 1 and 60 automatic backups."));
    const QString folder = folder_.trimmed();
    // An empty folder is allowed, because it means the default folder inside the support folder.
    if (!folder.isEmpty() && !isFullFolderPath(folder))
        throw ArgumentError(QStringLiteral("Choose a full folder path for automatic backups."));
}

AutoBackupSettings AutoBackupSettings::copyWith(QString folder) const {
    AutoBackupSettings copy = *this;
    // Only the folder changes; enabled and keep carry over.
    copy.folder_ = std::move(folder);
    return copy;
}

}  // namespace quillo
