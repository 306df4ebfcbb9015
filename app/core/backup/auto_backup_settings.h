#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace quillo {

// When and where the till backs itself up unattended; kept in the store configuration under
// "autoBackup". An immutable value.
class AutoBackupSettings {
public:
    static constexpr int kDefaultKeep = 7;
    static constexpr int kMinKeep = 1;
    static constexpr int kMaxKeep = 60;

    AutoBackupSettings() = default;
    AutoBackupSettings(bool enabled, QString folder, int keep);

    bool enabled() const { return enabled_; }
    // Empty (after trimming) means the "automatic" folder inside the support folder's "backups".
    const QString& folder() const { return folder_; }
    // How many automatic backup files are kept.
    int keep() const { return keep_; }

    nlohmann::ordered_json toJson() const;
    // Anything but a JSON object gives the defaults; a keep that is not a whole number from 1 to
    // 60 reads as 7. An "enabled" that is not a boolean or a "folder" that is not a text throws
    // FormatError.
    static AutoBackupSettings fromJson(const nlohmann::ordered_json& value);

    // Throws ArgumentError with the first problem found.
    void validate() const;

    AutoBackupSettings copyWith(QString folder) const;

    friend bool operator==(const AutoBackupSettings&, const AutoBackupSettings&) = default;

private:
    bool enabled_ = true;
    QString folder_;
    int keep_ = kDefaultKeep;
};

}  // namespace quillo
