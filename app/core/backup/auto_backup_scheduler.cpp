#include "core/backup/auto_backup_scheduler.h"

#include <QFuture>

namespace quillo {

AutoBackupScheduler::AutoBackupScheduler(UserActivity& activity, LocalBackupService& backups,
                                         std::shared_ptr<const Clock> clock, QObject* parent)
    : QObject(parent),
      activity_(&activity),
      backups_(&backups),
      clock_(std::move(clock)),
      lastActivityMs_(clock_->monotonicMs()) {
    listener_ = activity_->addListener([this] { lastActivityMs_ = clock_->monotonicMs(); });
}

AutoBackupScheduler::~AutoBackupScheduler() {
    activity_->removeListener(listener_);
}

void AutoBackupScheduler::start() {}

QFuture<std::optional<QString>> AutoBackupScheduler::runNow() {
    return QtFuture::makeReadyFuture(std::optional<QString>());
}

}  // namespace quillo
