#include "core/sync/sync_service.h"

#include "core/database/app_database.h"
#include "core/database/cloud_link_store.h"
#include "core/database/sync_outbox_store.h"

#include <qcoro/qcorofuture.h>
#include <QFuture>
#include <QLoggingCategory>
#include <QPointer>

namespace quillo {

namespace {

Q_LOGGING_CATEGORY(lcSync, "quillo.sync")

struct StartupCount {
    OutboxCounts counts;
    bool linked = false;
};

}  // namespace

SyncService::SyncService(AppDatabase& database, const DataProtection& protection, QObject* parent)
    : QObject(parent), database_(&database), links_(database, protection) {
    // Not awaited: the status follows once the store has answered.
    countAtStartup();
}

QCoro::Task<> SyncService::countAtStartup() {
    QPointer<SyncService> self(this);
    try {
        QFuture<StartupCount> counting = database_->run([](Conn& c) {
            return StartupCount{SyncOutboxStore::counts(c),
                                c.findById<CloudLink>(CloudLinkStore::kRowId).has_value()};
        });
        const StartupCount count = co_await counting;
        if (!self) co_return;
        SyncStatusSnapshot snapshot;
        snapshot.status = !count.linked              ? SyncConnectionStatus::notLinked
                          : count.counts.pending > 0 ? SyncConnectionStatus::pending
                                                     : SyncConnectionStatus::synced;
        snapshot.pending = count.counts.pending;
        snapshot.totalAcknowledged = count.counts.acknowledged;
        publish(snapshot);
    } catch (const std::exception& error) {
        // No snapshot then: the status shows nothing rather than a guess.
        qCWarning(lcSync) << "The sync status could not be counted:" << error.what();
    }
}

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

Stream<SyncStatusSnapshot> SyncService::watchSyncStatus() {
    Stream<SyncStatusSnapshot> later = status_.stream();
    QPointer<SyncService> self(this);
    return Stream<SyncStatusSnapshot>(
        [self, later](std::shared_ptr<StreamSink<SyncStatusSnapshot>> sink) {
            if (self && self->latest_) sink->deliver(*self->latest_);
            return later.listenWith(sink);
        });
}

void SyncService::publish(const SyncStatusSnapshot& snapshot) {
    latest_ = snapshot;
    status_.add(snapshot);
}

}  // namespace quillo
