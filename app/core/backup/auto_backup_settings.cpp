#include "core/backup/auto_backup_settings.h"

#include "core/domain/errors.h"

#include <QDir>

namespace quillo {

AutoBackupSettings::AutoBackupSettings(bool enabled, QString folder, int keep)
    : enabled_(enabled), folder_(std::move(folder)), keep_(keep) {}

nlohmann::ordered_json AutoBackupSettings::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["enabled"] = enabled_;
    json["folder"] = folder_.toStdString();
    json["keep"] = keep_;
    return json;
}

AutoBackupSettings AutoBackupSettings::fromJson(const nlohmann::ordered_json& value) {
    if (!value.is_object()) return AutoBackupSettings();
    bool enabled = true;
    if (auto it = value.find("enabled"); it != value.end() && !it->is_null()) {
        if (!it->is_boolean())
            throw FormatError(QStringLiteral("autoBackup.enabled must be a boolean."));
        enabled = it->get<bool>();
    }
    QString folder;
    if (auto it = value.find("folder"); it != value.end() && !it->is_null()) {
        if (!it->is_string())
            throw FormatError(QStringLiteral("autoBackup.folder must be a text."));
        folder = QString::fromStdString(it->get<std::string>());
    }
    int keep = kDefaultKeep;
    if (auto it = value.find("keep"); it != value.end() && it->is_number_integer()) {
        const auto n = it->get<long long>();
        if (n >= 1 && n <= 60) keep = static_cast<int>(n);
    }
    return AutoBackupSettings(enabled, folder, keep);
}

void AutoBackupSettings::validate() const {
    if (keep_ < 1 || keep_ > 60)
        throw ArgumentError(QStringLiteral("Keep between 1 and 60 automatic backups."));
    const QString trimmed = folder_.trimmed();
    if (!trimmed.isEmpty() && !QDir::isAbsolutePath(trimmed))
        throw ArgumentError(QStringLiteral("Choose a full folder path for automatic backups."));
}

AutoBackupSettings AutoBackupSettings::copyWith(QString folder) const {
    return AutoBackupSettings(enabled_, std::move(folder), keep_);
}

}  // namespace quillo
