#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace quillo {

// How the till backs itself up: on or off, where to (empty: the support folder's
// backups/automatic) and how many automatic backups to keep. Stored in the configuration under
// "autoBackup". An immutable value.
class AutoBackupSettings {
public:
    static constexpr int kDefaultKeep = 7;

    AutoBackupSettings() = default;
    AutoBackupSettings(bool enabled, QString folder, int keep);

    bool enabled() const { return enabled_; }
    const QString& folder() const { return folder_; }
    int keep() const { return keep_; }

    // {"enabled", "folder", "keep"} in that order.
    nlohmann::ordered_json toJson() const;
    // Anything but an object gives the defaults; a missing or null "enabled" is true, a missing
    // or null "folder" is empty; "keep" counts only as an integer from 1 to 60, else 7. An
    // "enabled" that is no boolean or a "folder" that is no text throws FormatError.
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
