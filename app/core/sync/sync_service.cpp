#include "core/sync/sync_service.h"

#include <QFuture>

namespace quillo {

SyncService::SyncService(AppDatabase& database, QObject* parent)
    : QObject(parent), database_(&database) {}

QFuture<void> SyncService::syncNow() {
    return QtFuture::makeReadyFuture();
}

void SyncService::startPeriodicSync() {}

QFuture<void> SyncService::pauseForMaintenance() {
    paused_ = true;
    return QtFuture::makeReadyFuture();
}

void SyncService::resumeAfterMaintenance() {
    paused_ = false;
}

}  // namespace quillo
