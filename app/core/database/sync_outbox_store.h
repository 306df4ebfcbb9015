#pragma once

#include "core/database/app_database.h"

#include <QDateTime>
#include <QFuture>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

#include <vector>

namespace quillo {

struct OutboxCounts {
    qint64 pending = 0;
    qint64 acknowledged = 0;
    friend bool operator==(const OutboxCounts&, const OutboxCounts&) = default;
};

// The queue of business events owed to the cloud service. Writers append through the envelope
// inside their own transaction, after their other rows; the cloud sync reads the oldest pending
// rows, then marks them acknowledged or counts a failed attempt. Rows are never deleted.
class SyncOutboxStore {
public:
    static constexpr int kPushBatchSize = 50;
    static constexpr int kRecentCount = 25;

    explicit SyncOutboxStore(AppDatabase& db) : db_(db) {}

    // A new row, pending with attempt count 0: acknowledgedAt and attemptCount stay absent.
    static SyncOutboxCompanion envelope(const QString& id, const QString& eventType,
                                        const QString& aggregateId, const QString& payloadJson,
                                        const QDateTime& createdAt);
    // Compact JSON text with the keys in the payload's own order.
    static QString payloadText(const nlohmann::ordered_json& payload);
    // Inserts one event through the envelope, in the caller's transaction.
    static void append(Conn& conn, const QString& id, const QString& eventType,
                       const QString& aggregateId, const nlohmann::ordered_json& payload,
                       const QDateTime& createdAt);

    // The oldest rows not yet delivered (rows of the same second in the order they were
    // written), except those whose ids are left out; a left-out row's payload is not read.
    static std::vector<SyncOutboxData> pending(Conn& conn, int limit = kPushBatchSize,
                                               const QStringList& leftOut = {});
    // Sets acknowledgedAt on every row whose id is given; returns the rows changed.
    static qint64 markAcknowledged(Conn& conn, const QStringList& ids, const QDateTime& at);
    // One more failed delivery of `row`: its attempt count as read, plus one.
    static void countAttempt(Conn& conn, const SyncOutboxData& row);
    static OutboxCounts counts(Conn& conn);
    // Whether any "product.upserted" row exists, acknowledged or not.
    static bool hasProductUpserted(Conn& conn);
    // The newest rows first.
    static std::vector<SyncOutboxData> recent(Conn& conn, int limit = kRecentCount);

    QFuture<std::vector<SyncOutboxData>> pending() const;
    QFuture<qint64> markAcknowledged(const QStringList& ids, const QDateTime& at) const;
    QFuture<void> countAttempt(const SyncOutboxData& row) const;
    QFuture<OutboxCounts> counts() const;
    QFuture<bool> hasProductUpserted() const;
    // Live: the 25 newest rows, again after every committed write to the table.
    Stream<std::vector<SyncOutboxData>> watchRecent() const;

private:
    AppDatabase& db_;
};

}  // namespace quillo
