#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace quillo {

// The outcome of the latest automatic backups; kept in "auto_backup_status.json" in the support
// folder so that the daily and hourly rules count across restarts.
struct AutoBackupStatus {
    std::optional<QDateTime> lastSuccessAt;
    std::optional<QString> lastFile;
    std::optional<QDateTime> lastFailureAt;
    std::optional<QString> lastError;

    // A failure newer than the last success, or a failure and no success at all.
    bool isFailing() const {
        return lastFailureAt && (!lastSuccessAt || *lastSuccessAt < *lastFailureAt);
    }

    // The four keys in this order, absent values as null, times in UTC with milliseconds.
    nlohmann::ordered_json toJson() const;
    // Anything but an object is the empty status. A time that is no text, or no readable
    // date-time, is absent: one bad time must not cost the rest. "lastFile" and "lastError" must
    // be text or null, else FormatError.
    static AutoBackupStatus fromJson(const nlohmann::ordered_json& value);

    friend bool operator==(const AutoBackupStatus&, const AutoBackupStatus&) = default;
};

}  // namespace quillo
