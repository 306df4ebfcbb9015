#pragma once

#include "core/domain/stream.h"
#include "core/sync/cloud_link_repository.h"
#include "core/sync/sync_models.h"

#include <qcoro/qcorotask.h>
#include <QFuture>
#include <QObject>

#include <optional>

namespace quillo {

class AppDatabase;
class DataProtection;

// The cloud sync service. Until runs are built it only reports where the till stands: runs
// finish at once and nothing is sent.
class SyncService : public QObject {
    Q_OBJECT
public:
    // `protection` outlives the service; it guards the device token of the link row.
    SyncService(AppDatabase& database, const DataProtection& protection, QObject* parent = nullptr);

    QFuture<void> syncNow();
    void startPeriodicSync();
    QFuture<void> pauseForMaintenance();
    void resumeAfterMaintenance();
    bool isPausedForMaintenance() const { return paused_; }

    // The status as the header and the monitor show it. A new listener first gets the latest
    // snapshot (once the start-up count has published one), then every later one.
    Stream<SyncStatusSnapshot> watchSyncStatus();
    // A newer program version announced by the cloud, and where to get it; none so far.
    const std::optional<QString>& latestAppVersion() const { return latestAppVersion_; }
    const std::optional<QString>& downloadUrl() const { return downloadUrl_; }

    Stream<std::optional<CloudLink>> watchCloudLink() const { return links_.watch(); }

private:
    QCoro::Task<> countAtStartup();
    void publish(const SyncStatusSnapshot& snapshot);

    AppDatabase* database_;
    CloudLinkRepository links_;
    bool paused_ = false;
    std::optional<QString> latestAppVersion_;
    std::optional<QString> downloadUrl_;
    std::optional<SyncStatusSnapshot> latest_;
    Broadcaster<SyncStatusSnapshot> status_;
};

}  // namespace quillo
