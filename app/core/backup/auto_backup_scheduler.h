#pragma once

#include "core/backup/auto_backup_settings.h"
#include "core/backup/auto_backup_status.h"
#include "core/domain/clock.h"
#include "core/domain/timer_factory.h"
#include "core/idle/user_activity.h"

#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace quillo {

class LocalBackupService;

// The daily automatic backup: every minute it looks whether a backup is due and nobody has
// touched the till for two minutes, then writes one into its folder and keeps the newest few.
// Failures are never raised: they land in status(), which the selling screen warns about and the
// settings screen shows. Lives on the UI thread for the life of the process.
class AutoBackupScheduler : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::hours kBackupInterval{24};
    static constexpr std::chrono::seconds kIdleBeforeBackup{120};
    static constexpr std::chrono::hours kRetryAfterFailure{1};
    static constexpr std::chrono::seconds kCheckInterval{60};

    AutoBackupScheduler(UserActivity& activity, LocalBackupService& backups,
                        std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>(),
                        std::shared_ptr<TimerFactory> timers = std::make_shared<QtTimerFactory>(),
                        QObject* parent = nullptr);
    ~AutoBackupScheduler() override;

    const AutoBackupSettings& settings() const { return settings_; }
    // Replaced by the entry point after the first configuration load and after every save.
    void setSettings(const AutoBackupSettings& settings) { settings_ = settings; }

    const AutoBackupStatus& status() const { return status_; }
    qint64 lastActivityMs() const { return lastActivityMs_; }
    bool isRunning() const { return running_; }

    // Loads the saved status (once per process), removes what a killed export left (once per
    // process) and starts the minute check, replacing a running one.
    QCoro::Task<> start();
    // One check: a backup when one is due, the till is idle and no staff backup or restore
    // holds the store. The new file, or nothing.
    QFuture<std::optional<QString>> runIfDue();
    // One backup now, whatever the due and idle rules say; nothing while a run is going on or
    // when maintenance postponed it. The new file, or nothing (a failure is in the status).
    QFuture<std::optional<QString>> runNow();

    // Nobody has touched the till for kIdleBeforeBackup.
    bool isIdle() const;
    // Enabled, no retry pending after a failure, and no success within kBackupInterval.
    bool isDue() const;
    // The configured folder, trimmed, or the support folder's "backups/automatic".
    QCoro::Task<QString> destination();
    // "quillo-auto-yyyyMMdd-HHmmss.vornbackup" in local time.
    static QString fileNameFor(const QDateTime& at);

signals:
    void statusChanged(const quillo::AutoBackupStatus& status);

private:
    QCoro::Task<std::optional<QString>> runIfDueTask();
    QCoro::Task<std::optional<QString>> runTask();
    void armCheck();
    // Removes what a killed export left in `folder`: its temporary archives and automatic-named
    // files that are empty or cut short.
    static void removeUnfinished(const QString& folder);
    void loadStatusOnce(const QString& supportFolder);
    void saveStatus(const AutoBackupStatus& status, const QString& supportFolder);
    // Deletes the oldest automatic backups beyond `keep`; never `spare`, never any other file.
    static void applyRetention(const QString& folder, int keep, const QString& spare);

    UserActivity* activity_;
    LocalBackupService* backups_;
    std::shared_ptr<const Clock> clock_;
    std::shared_ptr<TimerFactory> timers_;
    UserActivity::ListenerId listener_;
    AutoBackupSettings settings_;
    AutoBackupStatus status_;
    qint64 lastActivityMs_;
    bool running_ = false;
    bool statusLoaded_ = false;
    bool leftoversCleared_ = false;
    mutable bool warnedOfFutureTimes_ = false;
    std::unique_ptr<OneShotTimer> check_;
};

}  // namespace quillo
