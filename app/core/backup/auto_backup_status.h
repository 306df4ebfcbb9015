#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace quillo {

// The outcome of the latest automatic backups.
struct AutoBackupStatus {
    std::optional<QDateTime> lastSuccessAt;
    std::optional<QString> lastFile;
    std::optional<QDateTime> lastFailureAt;
    std::optional<QString> lastError;

    // A failure newer than the last success, or a failure and no success at all.
    bool isFailing() const {
        return lastFailureAt && (!lastSuccessAt || *lastSuccessAt < *lastFailureAt);
    }

    friend bool operator==(const AutoBackupStatus&, const AutoBackupStatus&) = default;
};

}  // namespace quillo
