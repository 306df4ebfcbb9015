/*
 * Runs sync cycles between the local database and the cloud and publishes their status. syncNow
 * refuses while paused or busy; otherwise run loads the link and queues a one-time catalogue
 * backfill and changed stock levels as outbox rows. It then pushes one batch of readable pending
 * rows, settles the acknowledgements and pages through downstream product updates. Failures are
 * kept in lastError_ and status_. Each publish queues a snapshot whose outbox counts are read on
 * the database, and deliverInOrder hands snapshots to watchers strictly in publish order. A
 * one-shot timer drives periodic runs, and pauseForMaintenance returns a future that finishes when
 * the run in progress ends.
 */
#include "core/sync/sync_service.h"

#include "core/app_version/app_version.h"
#include "core/database/app_database.h"
#include "core/database/cloud_link_store.h"
#include "core/database/product_change_recorder.h"
#include "core/database/stock_queries.h"
#include "core/database/sync_outbox_store.h"
#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "core/domain/iso_time.h"
#include "core/sync/http_sync_client.h"
#include "core/sync/outbox_payload.h"

#include <qcoro/qcorofuture.h>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>

#include <algorithm>

namespace quillo {

namespace {

Q_LOGGING_CATEGORY(lcSync, "quillo.sync")

struct StartupCount {
    qint64 pending = 0;
    bool linked = false;
};

SyncPushResult failedResult(const QString& message) {
    return SyncPushResult{.success = false,
                          .acknowledgedIds = {},
                          .message = message,
                          .code = std::nullopt,
                          .offline = false};
}

// A cursor or none: an empty text is no cursor to send or store.
std::optional<QString> cursorOf(const std::optional<QString>& text) {
    // An absent value and an empty text both give none, so the pull starts from the beginning
    // rather than sending an empty cursor.
    if (!text || text->isEmpty()) return std::nullopt;
    return text;
}

// Prices and names the cloud sends down, each statement on its own and with no outbox row: the
// cloud already knows them. Updates for products this till does not have are skipped.
void applyProductUpdates(Conn& conn, const std::vector<ProductPriceUpdate>& updates,
                         const QDateTime& now) {
    for (const ProductPriceUpdate& update : updates) {
        // A product unknown here is skipped rather than created, since an update carries only
        // prices and a name.
        if (!conn.findById<Product>(update.productId)) continue;
        ProductsCompanion changes;
        changes.sellingPriceKobo = update.sellingPriceKobo;
        if (update.costPriceKobo) changes.costPriceKobo = *update.costPriceKobo;
        if (update.name) changes.name = *update.name;
        // Without a cloud time, the row is stamped with the time this pull page was applied.
        changes.updatedAt = update.updatedAt.value_or(now);
        conn.updateById(changes, update.productId);
    }
}

}  // namespace

SyncService::SyncService(AppDatabase& database, const DataProtection& protection,
                         Dependencies dependencies, QObject* parent)
    : QObject(parent),
      database_(&database),
      links_(database, protection,
             dependencies.clock ? dependencies.clock : std::make_shared<SystemClock>()),
      deps_(std::move(dependencies)) {
    // Each missing dependency gets a default here. links_ was built earlier in the initialiser
    // list from the given clock, with its own SystemClock when none was given.
    ids_ = std::move(deps_.ids);
    if (!ids_) ids_ = std::make_shared<UuidV7Generator>();
    if (!deps_.clock) deps_.clock = std::make_shared<SystemClock>();
    if (!deps_.timers) deps_.timers = std::make_shared<QtTimerFactory>();
    if (!deps_.clients) deps_.clients = defaultClients();
    // Not awaited: the status follows once the store has answered.
    countAtStartup();
}

// The factory builds a new client from the loaded link on each run, so a changed token or address
// takes effect on the next run.
SyncService::ClientFactory SyncService::defaultClients() {
    return [](const CloudLink& link) -> std::unique_ptr<SyncClient> {
        return HttpSyncClient::forLink(link);
    };
}

std::optional<QString> SyncService::installedProgramVersion() {
    return AppVersion::current();
}

QCoro::Task<> SyncService::countAtStartup() {
    QPointer<SyncService> self(this);
    try {
        QFuture<StartupCount> counting = database_->run([](Conn& c) {
            return StartupCount{SyncOutboxStore::counts(c).pending,
                                c.findById<CloudLink>(CloudLinkStore::kRowId).has_value()};
        });
        const StartupCount count = co_await counting;
        // A run that started meanwhile sets the status itself.
        if (!self || self->ranOnce_) co_return;
        // Linked with 3 pending rows gives pending, and linked with 0 gives synced. With no link
        // row the status is notLinked, whatever the count.
        status_ = !count.linked       ? SyncConnectionStatus::notLinked
                  : count.pending > 0 ? SyncConnectionStatus::pending
                                      : SyncConnectionStatus::synced;
        // The count is passed as the pending figure directly; setAside_ is still empty because no
        // run has selected rows yet.
        publish({.pending = count.pending});
    } catch (const std::exception& error) {
        // No snapshot then: the status shows nothing rather than a guess.
        qCWarning(lcSync) << "The sync status could not be counted:" << error.what();
    }
}

QCoro::Task<SyncPushResult> SyncService::syncNow() {
    // Refusals publish nothing: the run in progress, or the pause, owns the status.
    if (paused_) co_return failedResult(kPausedMessage);
    if (running_) co_return failedResult(kBusyMessage);
    QPointer<SyncService> self(this);
    // running_ refuses a second run. ranOnce_ tells countAtStartup that its older count must not
    // overwrite this run's status.
    running_ = true;
    ranOnce_ = true;
    // A new promise for each run lets pauseForMaintenance wait for exactly this run to end;
    // finishRun finishes it.
    completion_ = std::make_shared<QPromise<void>>();
    completion_->start();
    publish({.status = SyncConnectionStatus::syncing, .isSyncing = true});

    SyncPushResult result;
    try {
        QCoro::Task<SyncPushResult> running = run();
        result = co_await running;
    } catch (const std::exception& error) {
        // Work the run committed before the failure stays; the status says what went wrong.
        const QString text = staffTextOf(error);
        qCWarning(lcSync).noquote() << "A sync run failed:" << displayTextOf(error);
        result = failedResult(text);
        if (self) {
            lastError_ = text;
            status_ = SyncConnectionStatus::error;
            publish({});
        }
    }
    // This is reached after success and after a caught failure alike, so running_ is cleared and
    // the promise finished on both paths.
    if (self) finishRun();
    co_return result;
}

QCoro::Task<SyncPushResult> SyncService::run() {
    QPointer<SyncService> self(this);
    QFuture<std::optional<CloudLink>> loading = links_.load();
    const std::optional<CloudLink> link = co_await loading;
    if (!self) co_return SyncPushResult{};
    // Without a link nothing is pushed, and an earlier error is cleared so the status reads
    // notLinked only.
    if (!link) {
        lastError_.reset();
        status_ = SyncConnectionStatus::notLinked;
        publish({});
        co_return failedResult(kNotLinkedMessage);
    }
    // The link's hardware id is the identity the cloud already knows this till by.
    const QString deviceId = link->hardwareId;
    // Cleared before the steps below, so only a failure of this run can set lastError_ and hold
    // back the pending or synced status at the end.
    lastError_.reset();
    const std::unique_ptr<SyncClient> client = deps_.clients(*link);

    // Queueing comes first, so stock and catalogue rows written now can go out in this run's push,
    // batch size allowing.
    QCoro::Task<> queueing = queueCatalogueAndStock();
    co_await queueing;
    if (!self) co_return SyncPushResult{};

    QCoro::Task<std::vector<SyncOutboxData>> selecting = selectPushable();
    const std::vector<SyncOutboxData> rows = co_await selecting;
    if (!self) co_return SyncPushResult{};

    SyncPushResult push{
        .success = true, .acknowledgedIds = {}, .message = {}, .code = {}, .offline = false};
    // With nothing to send, the push counts as successful, so settlement has nothing to mark and
    // the pull still runs.
    if (!rows.empty()) {
        SyncBatchRequest request{.deviceHardwareId = deviceId,
                                 .storeId = std::nullopt,
                                 .sentAt = deps_.clock->now().toUTC(),
                                 .events = {}};
        for (const SyncOutboxData& row : rows)
            request.events.push_back(SyncOutboxItem::fromRow(row));
        QCoro::Task<SyncPushResult> pushing = client->pushBatch(std::move(request));
        push = co_await pushing;
        if (!self) co_return SyncPushResult{};
    }

    // The pull only follows a successful push; after a failed push, downstream updates wait for a
    // later run.
    if (push.success) {
        QCoro::Task<> settling = settleAcknowledgements(rows, push.acknowledgedIds);
        co_await settling;
        if (!self) co_return SyncPushResult{};
        QCoro::Task<> pulling = pull(client.get(), cursorOf(link->pullCursor));
        co_await pulling;
        if (!self) co_return SyncPushResult{};
    } else {
        // Every row of the failed batch has its attempt counted, in one transaction.
        keepFailure(push.message, push.offline);
        QFuture<void> counting = database_->transaction([rows](Conn& c) {
            for (const SyncOutboxData& row : rows) SyncOutboxStore::countAttempt(c, row);
        });
        co_await counting;
        if (!self) co_return SyncPushResult{};
    }

    QFuture<OutboxCounts> countingPending =
        database_->run([](Conn& c) { return SyncOutboxStore::counts(c); });
    const OutboxCounts counts = co_await countingPending;
    if (!self) co_return SyncPushResult{};
    // Set-aside rows are still pending in the store but are never pushed, so they are subtracted.
    // For example, 12 pending with 2 set aside shows 10, and the figure never drops below 0.
    const qint64 waiting = std::max<qint64>(0, counts.pending - setAside_.size());
    // A failure kept earlier in this run, from the push or the pull, leaves its offline or error
    // status in place.
    if (!lastError_)
        status_ = waiting > 0 ? SyncConnectionStatus::pending : SyncConnectionStatus::synced;
    publish({.pending = waiting});
    co_return push;
}

QCoro::Task<> SyncService::queueCatalogueAndStock() {
    QPointer<SyncService> self(this);
    // The queued writes hold the generator and the clock: they may still run on the worker
    // after this service is gone.
    const std::shared_ptr<IdGenerator> ids = ids_;
    const std::shared_ptr<const Clock> clock = deps_.clock;
    // The cloud learns the whole catalogue once, the first time this till syncs.
    QFuture<void> backfilling = database_->transaction([ids, clock](Conn& c) {
        // Once the outbox reports a product-upserted row, every later run skips the backfill.
        if (SyncOutboxStore::hasProductUpserted(c)) return;
        const ProductChangeRecorder recorder(*clock, *ids);
        const QueryResult products = c.query(QStringLiteral("SELECT id FROM products ORDER BY id"));
        for (const auto& row : products.rows()) recorder.recordProductChange(c, sqlToText(row[0]));
    });
    co_await backfilling;
    if (!self) co_return;

    const QDateTime asOf = deps_.clock->now().toUTC();
    // The last queued levels are shared with the worker lambda, which updates them in place while
    // it writes the rows.
    const std::shared_ptr<std::optional<QueuedLevels>> last = lastLevels_;
    QFuture<void> queueing = database_->transaction(
        [ids, asOf, last](Conn& c) { queueStockLevels(c, *ids, asOf, *last); });
    try {
        co_await queueing;
    } catch (...) {
        // The map may be ahead of rows that were not committed: the next run reads every level.
        last->reset();
        throw;
    }
}

QCoro::Task<std::vector<SyncOutboxData>> SyncService::selectPushable() {
    QPointer<SyncService> self(this);
    struct Selection {
        std::vector<SyncOutboxData> rows;
        std::vector<std::pair<QString, QString>> refused;
    };
    // Left out by the query itself: a set-aside row's payload is not read again on every run.
    const QStringList skipped = setAside_.keys();
    QFuture<Selection> selecting = database_->run([skipped](Conn& c) {
        Selection selection;
        for (SyncOutboxData& row :
             SyncOutboxStore::pending(c, SyncOutboxStore::kPushBatchSize, skipped)) {
            // A row that fails the depth, JSON or object check is reported back instead of being
            // pushed, so it never reaches toMap, whose parse would throw and end the run.
            if (std::optional<QString> problem = OutboxPayload::problemWith(row.payloadJson))
                selection.refused.emplace_back(row.id, *problem);
            else
                selection.rows.push_back(std::move(row));
        }
        return selection;
    });
    Selection selection = co_await selecting;
    if (!self) co_return std::vector<SyncOutboxData>{};
    // The reasons are kept only in this object, so after a restart these rows are read and set
    // aside again.
    for (const auto& [id, reason] : selection.refused) {
        qCWarning(lcSync).noquote() << "The outbox row" << id << "is set aside:" << reason;
        setAside_.insert(id, reason);
    }
    std::vector<SyncOutboxData> rows = std::move(selection.rows);
    co_return rows;
}

QCoro::Task<> SyncService::settleAcknowledgements(std::vector<SyncOutboxData> rows,
                                                  QStringList acknowledgedIds) {
    QPointer<SyncService> self(this);
    // Only rows of this push can be acknowledged: an id the cloud was not sent now is not taken
    // as delivered, or an unsent sale would leave the queue for good.
    const QSet<QString> acknowledged(acknowledgedIds.cbegin(), acknowledgedIds.cend());
    QStringList marked;
    std::vector<SyncOutboxData> missed;
    for (SyncOutboxData& row : rows) {
        if (acknowledged.contains(row.id))
            marked << row.id;
        else
            missed.push_back(std::move(row));
    }
    // Duplicate ids collapse in the set, so marked falls short only by ids this push did not send.
    // For example, 5 distinct ids with 4 of them matched gives a warning about 1.
    if (marked.size() < acknowledged.size())
        qCWarning(lcSync) << "The cloud acknowledged" << acknowledged.size() - marked.size()
                          << "events that this push did not send; they stay queued.";
    const QDateTime at = deps_.clock->now().toUTC();
    // Acknowledged rows are marked and the rest of the batch gets one more attempt, in a single
    // transaction.
    QFuture<void> settling = database_->transaction([marked, missed, at](Conn& c) {
        if (!marked.isEmpty()) SyncOutboxStore::markAcknowledged(c, marked, at);
        for (const SyncOutboxData& row : missed) SyncOutboxStore::countAttempt(c, row);
    });
    co_await settling;
    if (!self) co_return;
    // lastSyncedAt_ moves once the settlement has been awaited, not when the cloud answers.
    lastSyncedAt_ = at;
}

QCoro::Task<> SyncService::pull(SyncClient* client, std::optional<QString> cursor) {
    QPointer<SyncService> self(this);
    // A run pulls at most kMaxPullPages pages, so a service that keeps answering hasMore cannot
    // hold the run forever.
    for (int page = 0; page < kMaxPullPages; ++page) {
        QCoro::Task<SyncPullResult> pulling = client->pullDownstreamUpdates(cursor);
        const SyncPullResult result = co_await pulling;
        if (!self) co_return;
        // A failed page keeps its failure and ends the pull; pages applied before it, and their
        // stored cursor, stay.
        if (!result.success) {
            keepFailure(result.message, result.offline);
            co_return;
        }
        if (!result.productUpdates.empty()) {
            // The updates are copied into the worker lambda, and the fallback stamp is taken here,
            // before the work is queued.
            QFuture<void> applying =
                database_->run([updates = result.productUpdates, now = deps_.clock->now().toUTC()](
                                   Conn& c) { applyProductUpdates(c, updates, now); });
            co_await applying;
            if (!self) co_return;
        }
        noteVersion(result);
        const std::optional<QString> next = cursorOf(result.nextSince);
        // The cursor is stored only after its page is applied, so a later failure resumes from the
        // last applied page rather than the start.
        if (next) {
            QFuture<void> storing = links_.savePullCursor(*next);
            co_await storing;
            if (!self) co_return;
            cursor = next;
        }
        lastSyncedAt_ = deps_.clock->now().toUTC();
        // Paging stops when the service reports no more pages, or when no usable cursor came back,
        // since repeating the old cursor would fetch the same page.
        if (!result.hasMore || !next) co_return;
    }
}

void SyncService::noteVersion(const SyncPullResult& page) {
    if (!page.latestAppVersion) return;
    const QString announced = page.latestAppVersion->trimmed();
    // A page without a version leaves an earlier notice standing.
    if (announced.isEmpty()) return;
    // Without a known installed version, or when isVersionNewer does not report the announcement
    // as newer, the notice and its download address are both cleared.
    if (!deps_.installedVersion ||
        !AppVersion::isVersionNewer(*deps_.installedVersion, announced)) {
        latestAppVersion_.reset();
        downloadUrl_.reset();
        return;
    }
    latestAppVersion_ = announced;
    // The download address comes from the same page, so a page that announces a version without an
    // address clears any earlier address.
    downloadUrl_ = page.downloadUrl;
}

void SyncService::keepFailure(const std::optional<QString>& message, bool offline) {
    // A failure without a message still sets lastError_, to an empty text, so run does not then
    // replace the status with pending or synced.
    lastError_ = message.value_or(QString());
    status_ = offline ? SyncConnectionStatus::offline : SyncConnectionStatus::error;
}

void SyncService::finishRun() {
    running_ = false;
    // The member is emptied before the promise finishes, so code that reacts to the finish sees no
    // run in progress.
    const std::shared_ptr<QPromise<void>> completion = std::move(completion_);
    completion_.reset();
    if (completion) completion->finish();
    publish({.isSyncing = false});
}

void SyncService::startPeriodicSync() {
    if (paused_) return;
    armTimer();
}

void SyncService::armTimer() {
    QPointer<SyncService> self(this);
    // One-shot timers: each tick arms the next before it runs, so the period keeps its pace
    // however long a run takes; a tick during a run is refused by the run.
    timer_ = deps_.timers->singleShot(kPeriod, [self] {
        if (!self) return;
        self->armTimer();
        self->syncNow();
    });
}

QFuture<void> SyncService::pauseForMaintenance() {
    paused_ = true;
    timer_.reset();
    // A run in progress is not cancelled. The returned future finishes when finishRun ends that
    // run, or is ready at once when no run is in progress.
    if (completion_) return completion_->future();
    return QtFuture::makeReadyFuture();
}

void SyncService::resumeAfterMaintenance() {
    paused_ = false;
    startPeriodicSync();
}

Stream<SyncStatusSnapshot> SyncService::watchSyncStatus() {
    Stream<SyncStatusSnapshot> later = statusStream_.stream();
    QPointer<SyncService> self(this);
    return Stream<SyncStatusSnapshot>(
        [self, later](std::shared_ptr<StreamSink<SyncStatusSnapshot>> sink) {
            // A new listener first gets the latest delivered snapshot, then every later one;
            // before the first delivery it gets only later ones.
            if (self && self->latest_) sink->deliver(*self->latest_);
            return later.listenWith(sink);
        });
}

Stream<std::vector<SyncOutboxData>> SyncService::watchRecentOutbox() const {
    return SyncOutboxStore(*database_).watchRecent();
}

void SyncService::queueStockLevels(Conn& conn, IdGenerator& ids, const QDateTime& asOf,
                                   std::optional<QueuedLevels>& last) {
    std::vector<std::pair<QString, qint64>> changed;
    std::optional<QueuedLevels> first;
    StockLevelsCursor next;
    // After the first queueing, only levels changed since the stored cursor are read, and of those
    // only the ones whose quantity differs from the last queued value are sent.
    if (last) {
        StockLevelChanges read = StockQueries::stockLevelsSince(conn, last->cursor);
        for (auto& level : read.levels) {
            const auto was = last->levels.constFind(level.first);
            if (was == last->levels.cend() || *was != level.second)
                changed.push_back(std::move(level));
        }
        // The same order as the whole diff, whatever the database's collation.
        std::sort(changed.begin(), changed.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        next = read.next;
    } else {
        // On the first run, or after a failed queueing reset the map, every level is read and
        // queued in full.
        first = QueuedLevels{.levels = StockQueries::stockLevels(conn),
                             .cursor = StockQueries::stockLevelsCursor(conn)};
        changed = changedLevels(first->levels, std::nullopt);
    }
    // Levels go out in chunks of kLevelsPerRow per outbox row. If that were 100, then 250 changed
    // levels would fill rows of 100, 100 and 50.
    for (std::size_t from = 0; from < changed.size(); from += kLevelsPerRow) {
        const auto begin = changed.begin() + std::ptrdiff_t(from);
        const auto end =
            changed.begin() + std::ptrdiff_t(std::min(changed.size(), from + kLevelsPerRow));
        SyncOutboxStore::append(conn, ids.next(), kStockLevelsEvent, kStockAggregate,
                                stockLevelsPayload(asOf, {begin, end}), asOf);
    }
    // The map changes only after every row is appended; a throw before this point leaves it as it
    // was, and the caller's reset covers a failed commit.
    if (first) {
        last = std::move(first);
        return;
    }
    // Only changed entries are merged in; products absent from the read keep their last queued
    // quantity.
    for (const auto& [productId, quantity] : changed) last->levels.insert(productId, quantity);
    last->cursor = next;
}

std::vector<std::pair<QString, qint64>> SyncService::changedLevels(
    const Levels& current, const std::optional<Levels>& previous) {
    std::vector<std::pair<QString, qint64>> changed;
    // With no previous map, every level counts as changed. With one, a level is kept only when it
    // is new or its quantity differs, and the result is sorted by product id.
    for (auto level = current.cbegin(); level != current.cend(); ++level) {
        if (previous) {
            const auto was = previous->constFind(level.key());
            if (was != previous->cend() && *was == level.value()) continue;
        }
        changed.emplace_back(level.key(), level.value());
    }
    std::sort(changed.begin(), changed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return changed;
}

nlohmann::ordered_json SyncService::stockLevelsPayload(
    const QDateTime& asOf, const std::vector<std::pair<QString, qint64>>& levels) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& [productId, quantity] : levels) {
        nlohmann::ordered_json level = nlohmann::ordered_json::object();
        level["productId"] = productId.toStdString();
        level["quantity"] = quantity;
        list.push_back(std::move(level));
    }
    // The payload holds asOf first and levels second, each level holding productId then quantity;
    // ordered_json keeps that insertion order.
    nlohmann::ordered_json payload = nlohmann::ordered_json::object();
    payload["asOf"] = isoUtcMillis(asOf).toStdString();
    payload["levels"] = std::move(list);
    return payload;
}

void SyncService::publish(Publication given) {
    SyncStatusSnapshot snapshot;
    // Fields not given fall back to the service's current state, so publish({}) republishes
    // status_ and running_ as they stand.
    snapshot.status = given.status.value_or(status_);
    snapshot.isSyncing = given.isSyncing.value_or(running_);
    snapshot.lastSyncedAt = lastSyncedAt_;
    snapshot.latestAppVersion = latestAppVersion_;
    snapshot.downloadUrl = downloadUrl_;
    snapshot.setAside = setAside_.size();
    // The map's first entry, the one with the smallest row id, supplies the reason shown for all
    // set-aside rows.
    if (!setAside_.isEmpty()) snapshot.setAsideReason = setAside_.first();
    snapshot.setAsideRows = setAside_;
    // Counted now, delivered in the order published.
    publications_.push_back({snapshot, given.pending, database_->run([](Conn& c) {
                                 const OutboxCounts counts = SyncOutboxStore::counts(c);
                                 return std::pair(counts.pending, counts.acknowledged);
                             })});
    // Only one delivery loop runs at a time; a publish made while it awaits just queues behind it.
    if (!delivering_) deliverInOrder();
}

QCoro::Task<> SyncService::deliverInOrder() {
    QPointer<SyncService> self(this);
    delivering_ = true;
    // Each snapshot waits for its own count, so a slow count holds back later snapshots rather
    // than letting them overtake it.
    while (!publications_.empty()) {
        QFuture<std::pair<qint64, qint64>> counting = publications_.front().counts;
        std::optional<std::pair<qint64, qint64>> counts;
        try {
            counts = co_await counting;
        } catch (const std::exception& error) {
            // This snapshot is skipped; the next one says where the till stands.
            qCWarning(lcSync) << "A sync status could not be counted:" << error.what();
        }
        if (!self) co_return;
        QueuedSnapshot publication = std::move(publications_.front());
        publications_.pop_front();
        if (!counts) continue;
        SyncStatusSnapshot snapshot = publication.snapshot;
        // An explicit pending figure wins. Otherwise pending is the stored count minus the
        // set-aside rows: 7 stored with 2 set aside gives 5.
        snapshot.pending =
            publication.pending.value_or(std::max<qint64>(0, counts->first - setAside_.size()));
        snapshot.totalAcknowledged = counts->second;
        latest_ = snapshot;
        statusStream_.add(snapshot);
    }
    delivering_ = false;
}

}  // namespace quillo
