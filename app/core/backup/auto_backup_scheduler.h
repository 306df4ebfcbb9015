#pragma once

#include "core/backup/auto_backup_settings.h"
#include "core/backup/auto_backup_status.h"
#include "core/domain/clock.h"
#include "core/idle/user_activity.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace quillo {

class LocalBackupService;

// The daily automatic backup. This placeholder keeps the settings the entry point gives it and
// the time of the latest user activity; it makes no backups until the backup service exists.
class AutoBackupScheduler : public QObject {
    Q_OBJECT
public:
    AutoBackupScheduler(UserActivity& activity, LocalBackupService& backups,
                        std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>(),
                        QObject* parent = nullptr);
    ~AutoBackupScheduler() override;

    const AutoBackupSettings& settings() const { return settings_; }
    // Replaced by the entry point after the first configuration load and after every save.
    void setSettings(const AutoBackupSettings& settings) { settings_ = settings; }

    const AutoBackupStatus& status() const { return status_; }
    qint64 lastActivityMs() const { return lastActivityMs_; }

    void start();
    // The new backup file, or nothing.
    QFuture<std::optional<QString>> runNow();

signals:
    void statusChanged(const quillo::AutoBackupStatus& status);

private:
    UserActivity* activity_;
    LocalBackupService* backups_;
    std::shared_ptr<const Clock> clock_;
    UserActivity::ListenerId listener_;
    AutoBackupSettings settings_;
    AutoBackupStatus status_;
    qint64 lastActivityMs_;
};

}  // namespace quillo
