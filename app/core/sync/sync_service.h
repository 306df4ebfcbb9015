#pragma once

#include "core/database/rows.h"
#include "core/database/stock_queries.h"
#include "core/domain/clock.h"
#include "core/domain/id_generator.h"
#include "core/domain/permission_enforcement.h"
#include "core/domain/stream.h"
#include "core/domain/timer_factory.h"
#include "core/sync/cloud_link_repository.h"
#include "core/sync/sync_client.h"
#include "core/sync/sync_models.h"

#include <qcoro/qcorotask.h>
#include <QFuture>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPromise>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quillo {

class AppDatabase;
class Conn;
class DataProtection;

// The cloud sync service: one run queues the catalogue once and the stock levels that changed,
// pushes the oldest unacknowledged outbox rows and then pulls product updates and version
// notices. Runs come every 60 seconds, after each sale and on demand; never two at once, and none
// while a backup has paused the service. Network trouble comes back as a failed result, never as
// an exception. Lives on the UI thread for the life of the process. Its access guard is for a run
// that staff ask for: the till's own runs need nobody's permission.
class SyncService : public QObject, public PermissionEnforcement {
    Q_OBJECT
public:
    using ClientFactory = std::function<std::unique_ptr<SyncClient>(const CloudLink&)>;
    // Product id -> stock on hand, as the store's stock read gives it.
    using Levels = QHash<QString, qint64>;
    // The levels the last run queued, and how far into the store's stock writes they reach: the
    // next run reads only the products moved or created since.
    struct QueuedLevels {
        Levels levels = {};
        StockLevelsCursor cursor = {};
    };

    static constexpr std::chrono::milliseconds kPeriod{60'000};
    static constexpr int kMaxPullPages = 20;
    static constexpr int kLevelsPerRow = 500;
    static inline const QString kStockLevelsEvent = QStringLiteral("stock.levels");
    static inline const QString kStockAggregate = QStringLiteral("stock");
    static inline const QString kPausedMessage =
        QStringLiteral("Sync paused for local data maintenance.");
    static inline const QString kBusyMessage = QStringLiteral("Sync is already in progress.");
    static inline const QString kNotLinkedMessage =
        QStringLiteral("This till is not linked to the cloud service yet. Link it before syncing.");

    struct Dependencies {
        // Makes the ids of the rows a run queues; called on the store's worker only.
        std::unique_ptr<IdGenerator> ids = std::make_unique<UuidV7Generator>();
        std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>();
        std::shared_ptr<TimerFactory> timers = std::make_shared<QtTimerFactory>();
        // The client of one run, made afresh from the link row.
        ClientFactory clients = defaultClients();
        // None when the program's version cannot be read: every announced version is then
        // dropped.
        std::optional<QString> installedVersion = installedProgramVersion();
    };

    // `protection` outlives the service; it guards the device token of the link row.
    SyncService(AppDatabase& database, const DataProtection& protection, Dependencies dependencies,
                QObject* parent = nullptr);

    static ClientFactory defaultClients();
    static std::optional<QString> installedProgramVersion();

    // One run. Never throws: refusals, network failures and unexpected errors come back as a
    // failed result.
    QCoro::Task<SyncPushResult> syncNow();
    // Unless paused: a run every 60 seconds from now on (none at once).
    void startPeriodicSync();
    // Stops the timer and refuses runs; finishes once the run in progress, if any, has ended.
    QFuture<void> pauseForMaintenance();
    // Lets runs start again and restarts the timer; starts no run by itself.
    void resumeAfterMaintenance();
    bool isPausedForMaintenance() const { return paused_; }
    bool isRunning() const { return running_; }

    // The status as the header and the monitor show it. A new listener first gets the latest
    // snapshot (once the start-up count has published one), then every later one.
    Stream<SyncStatusSnapshot> watchSyncStatus();
    // A newer program version announced by the cloud, and where to get it.
    const std::optional<QString>& latestAppVersion() const { return latestAppVersion_; }
    const std::optional<QString>& downloadUrl() const { return downloadUrl_; }

    // Live: the 25 newest outbox rows, newest first.
    Stream<std::vector<SyncOutboxData>> watchRecentOutbox() const;
    Stream<std::optional<CloudLink>> watchCloudLink() const { return links_.watch(); }

    // The products whose level differs from `previous` (all of them without one), in product-id
    // order so that the queued rows are the same on every run.
    static std::vector<std::pair<QString, qint64>> changedLevels(
        const Levels& current, const std::optional<Levels>& previous);
    // A run's stock step, in the caller's transaction: queues one stock.levels row per 500
    // products whose level differs from `last` (every product without one), all with one `asOf`,
    // and brings `last` up to date. Without `last` every product's level is read; with it only
    // those of the products moved or created since its cursor, which gives the same rows because
    // stock movements are only ever added and products never deleted. `last` is left as it was
    // when queueing fails; a caller whose transaction then fails to commit must drop it.
    static void queueStockLevels(Conn& conn, IdGenerator& ids, const QDateTime& asOf,
                                 std::optional<QueuedLevels>& last);
    // The payload of one stock.levels row.
    static nlohmann::ordered_json stockLevelsPayload(
        const QDateTime& asOf, const std::vector<std::pair<QString, qint64>>& levels);

private:
    // What a publication sets itself; the rest comes from the service when it is made.
    struct Publication {
        std::optional<SyncConnectionStatus> status = {};
        std::optional<qint64> pending = {};
        std::optional<bool> isSyncing = {};
    };
    struct QueuedSnapshot {
        SyncStatusSnapshot snapshot;
        std::optional<qint64> pending;
        // Pending and acknowledged rows.
        QFuture<std::pair<qint64, qint64>> counts;
    };

    QCoro::Task<> countAtStartup();
    QCoro::Task<SyncPushResult> run();
    QCoro::Task<> queueCatalogueAndStock();
    // The oldest pending rows that can be sent, at most one push's worth; rows found unsendable
    // on the way are set aside.
    QCoro::Task<std::vector<SyncOutboxData>> selectPushable();
    QCoro::Task<> settleAcknowledgements(std::vector<SyncOutboxData> rows,
                                         QStringList acknowledged);
    QCoro::Task<> pull(SyncClient* client, std::optional<QString> cursor);
    void noteVersion(const SyncPullResult& page);
    void keepFailure(const std::optional<QString>& message, bool offline);
    void finishRun();
    void armTimer();
    // Publishes a snapshot of the service's state with `given` laid over it, once the outbox
    // has been counted; a counting failure skips it.
    void publish(Publication given);
    QCoro::Task<> deliverInOrder();

    AppDatabase* database_;
    CloudLinkRepository links_;
    Dependencies deps_;
    // Taken from the dependencies; shared with the writes a run queues.
    std::shared_ptr<IdGenerator> ids_;

    bool running_ = false;
    // A run has started in this process: the start-up count then no longer sets the status.
    bool ranOnce_ = false;
    std::shared_ptr<QPromise<void>> completion_;
    bool paused_ = false;
    std::unique_ptr<OneShotTimer> timer_;
    // The levels queued by the last run of this process; none before the first. Shared with the
    // worker that brings it up to date, so that the map is never copied.
    std::shared_ptr<std::optional<QueuedLevels>> lastLevels_ =
        std::make_shared<std::optional<QueuedLevels>>();

    // Outbox rows whose payload cannot be sent, by id, with the reason: left out of every push
    // of this process so that one bad row never holds back the events after it. The store has
    // no place for such a mark, so each process finds them again at its first run.
    QMap<QString, QString> setAside_;

    SyncConnectionStatus status_ = SyncConnectionStatus::synced;
    std::optional<QString> lastError_;
    std::optional<QDateTime> lastSyncedAt_;
    std::optional<QString> latestAppVersion_;
    std::optional<QString> downloadUrl_;
    std::deque<QueuedSnapshot> publications_;
    bool delivering_ = false;
    std::optional<SyncStatusSnapshot> latest_;
    Broadcaster<SyncStatusSnapshot> statusStream_;
};

}  // namespace quillo
