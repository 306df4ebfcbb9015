/*
 * Holds the sync outbox: events are appended inside the writer's transaction, then read oldest
 * first in batches of 50 by default, marked acknowledged in chunked updates or given one more
 * attempt. It also counts pending and acknowledged rows and shows a live list of the newest rows.
 * The static forms take a Conn; the member forms post them to the database, and markAcknowledged
 * runs as one transaction.
 */
#include "core/database/sync_outbox_store.h"

#include "core/database/product_change_recorder.h"

namespace quillo {
namespace {

// Stays well under SQLite's limit on bound parameters in one statement.
constexpr qsizetype kIdsPerStatement = 500;

}  // namespace

SyncOutboxCompanion SyncOutboxStore::envelope(const QString& id, const QString& eventType,
                                              const QString& aggregateId,
                                              const QString& payloadJson,
                                              const QDateTime& createdAt) {
    return SyncOutboxCompanion::insert({.id = id,
                                        .eventType = eventType,
                                        .aggregateId = aggregateId,
                                        .payloadJson = payloadJson,
                                        .createdAt = createdAt});
}

QString SyncOutboxStore::payloadText(const nlohmann::ordered_json& payload) {
    return QString::fromStdString(payload.dump());
}

void SyncOutboxStore::append(Conn& conn, const QString& id, const QString& eventType,
                             const QString& aggregateId, const nlohmann::ordered_json& payload,
                             const QDateTime& createdAt) {
    conn.insert(envelope(id, eventType, aggregateId, payloadText(payload), createdAt));
}

std::vector<SyncOutboxData> SyncOutboxStore::pending(Conn& conn, int limit,
                                                     const QStringList& leftOut) {
    // With nothing left out, the plain query binds only the limit.
    if (leftOut.isEmpty())
        return conn.select<SyncOutboxData>(
            QStringLiteral("WHERE \"acknowledged_at\" IS NULL ORDER BY \"created_at\" ASC, "
                           "rowid ASC LIMIT ?"),
            {limit});
    // The ids travel as one JSON array, however many there are; the delivery index holds the id,
    // so a row left out is not read.
    nlohmann::ordered_json ids = nlohmann::ordered_json::array();
    // Each id becomes a JSON string, so {"a","b"} is bound as the single text ["a","b"] and
    // json_each unpacks it back into rows.
    for (const QString& id : leftOut) ids.push_back(id.toStdString());
    return conn.select<SyncOutboxData>(
        QStringLiteral(
            "WHERE \"id\" NOT IN (SELECT value FROM json_each(?)) AND "
            "\"acknowledged_at\" IS NULL ORDER BY \"created_at\" ASC, rowid ASC LIMIT ?"),
        {QString::fromStdString(ids.dump()), limit});
}

qint64 SyncOutboxStore::markAcknowledged(Conn& conn, const QStringList& ids, const QDateTime& at) {
    SyncOutboxCompanion changes;
    changes.acknowledgedAt = std::optional<QDateTime>(at);
    qint64 changed = 0;
    // Ids go in chunks of 500, each its own IN list: 1,200 ids give updates of 500, 500 and 200,
    // whose counts are summed. An empty list runs no update and returns 0.
    for (qsizetype from = 0; from < ids.size(); from += kIdsPerStatement) {
        const QStringList chunk = ids.mid(from, kIdsPerStatement);
        QStringList marks;
        SqlParams params;
        for (const QString& id : chunk) {
            marks << QStringLiteral("?");
            params.emplace_back(id);
        }
        changed += conn.update(
            changes, QStringLiteral("\"id\" IN (%1)").arg(marks.join(QStringLiteral(", "))),
            params);
    }
    return changed;
}

void SyncOutboxStore::countAttempt(Conn& conn, const SyncOutboxData& row) {
    SyncOutboxCompanion changes;
    // The new count is computed from the row as passed, not incremented in SQL: a row read with 2
    // attempts is written as 3.
    changes.attemptCount = row.attemptCount + 1;
    conn.updateById(changes, row.id);
}

OutboxCounts SyncOutboxStore::counts(Conn& conn) {
    // COUNT(*) counts every row and COUNT(acknowledged_at) counts only the non-NULL ones, so 10
    // rows with 4 acknowledged give 6 pending and 4 acknowledged. An aggregate without GROUP BY
    // always returns one row, so front() has a row to read.
    const QueryResult result = conn.query(QStringLiteral(
        "SELECT COUNT(*) - COUNT(acknowledged_at), COUNT(acknowledged_at) FROM sync_outbox"));
    const auto& row = result.rows().front();
    return {sqlToInteger(row[0]), sqlToInteger(row[1])};
}

bool SyncOutboxStore::hasProductUpserted(Conn& conn) {
    // LIMIT 1 ends the scan at the first matching row.
    return !conn.query(QStringLiteral("SELECT id FROM sync_outbox WHERE event_type = ? LIMIT 1"),
                       {ProductChangeRecorder::kEventType})
                .empty();
}

std::vector<SyncOutboxData> SyncOutboxStore::recent(Conn& conn, int limit) {
    // rowid DESC breaks ties between rows of the same created_at, newest insert first.
    return conn.select<SyncOutboxData>(
        QStringLiteral("ORDER BY \"created_at\" DESC, rowid DESC LIMIT ?"), {limit});
}

QFuture<std::vector<SyncOutboxData>> SyncOutboxStore::pending() const {
    // Uses the default batch of 50 and leaves nothing out.
    return db_.run([](Conn& c) { return pending(c); });
}

QFuture<qint64> SyncOutboxStore::markAcknowledged(const QStringList& ids,
                                                  const QDateTime& at) const {
    // The transaction commits every chunk together or none of them.
    return db_.transaction([ids, at](Conn& c) { return markAcknowledged(c, ids, at); });
}

QFuture<void> SyncOutboxStore::countAttempt(const SyncOutboxData& row) const {
    return db_.run([row](Conn& c) { countAttempt(c, row); });
}

QFuture<OutboxCounts> SyncOutboxStore::counts() const {
    return db_.run([](Conn& c) { return counts(c); });
}

QFuture<bool> SyncOutboxStore::hasProductUpserted() const {
    return db_.run([](Conn& c) { return hasProductUpserted(c); });
}

Stream<std::vector<SyncOutboxData>> SyncOutboxStore::watchRecent() const {
    // Re-runs recent whenever the sync_outbox table is written.
    return db_.watch<std::vector<SyncOutboxData>>(reads<SyncOutboxData>(),
                                                  [](Conn& c) { return recent(c); });
}

}  // namespace quillo
