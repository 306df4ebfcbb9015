#pragma once

#include "core/database/rows.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace quillo {

// What the checkout header and the sync monitor show about the cloud link.
enum class SyncConnectionStatus { synced, pending, syncing, offline, error, notLinked };

struct SyncStatusSnapshot {
    SyncConnectionStatus status = SyncConnectionStatus::synced;
    // Outbox rows not yet acknowledged, and those acknowledged.
    qint64 pending = 0;
    qint64 totalAcknowledged = 0;
    // Outbox rows that cannot be sent (their data is unreadable) and are left out of every push,
    // and the reason for the first of them; they are not counted in `pending`.
    qint64 setAside = 0;
    std::optional<QString> setAsideReason;
    // Each set-aside row's reason, by outbox row id.
    QMap<QString, QString> setAsideRows;
    // The last successful push or pull page of this process (UTC).
    std::optional<QDateTime> lastSyncedAt;
    bool isSyncing = false;
    // A newer program version announced by the cloud service, and where to get it.
    std::optional<QString> latestAppVersion;
    std::optional<QString> downloadUrl;

    friend bool operator==(const SyncStatusSnapshot&, const SyncStatusSnapshot&) = default;
};

// One outbox row as the cloud receives it.
struct SyncOutboxItem {
    QString id;
    QString eventType;
    QString aggregateId;
    QString payloadJson;
    QDateTime createdAt;
    qint64 attemptCount = 0;

    static SyncOutboxItem fromRow(const SyncOutboxData& row);
    // Keys in the order the cloud expects; the payload nests as JSON and createdAt is the
    // stored second in local time without a zone.
    nlohmann::ordered_json toMap() const;
};

struct SyncBatchRequest {
    QString deviceHardwareId;
    // Never filled: always sent as null.
    std::optional<QString> storeId;
    QDateTime sentAt;
    std::vector<SyncOutboxItem> events;

    nlohmann::ordered_json toJson() const;
};

struct SyncPushResult {
    bool success = false;
    QStringList acknowledgedIds;
    std::optional<QString> message;
    std::optional<QString> code;
    bool offline = false;
};

// A product change that the cloud sends down.
struct ProductPriceUpdate {
    QString productId;
    qint64 sellingPriceKobo = 0;
    std::optional<qint64> costPriceKobo;
    std::optional<QString> name;
    std::optional<QDateTime> updatedAt;

    // Throws FormatError when a value has the wrong kind; an unreadable updatedAt is absent.
    static ProductPriceUpdate fromJson(const nlohmann::ordered_json& json);
};

struct SyncPullResult {
    bool success = false;
    std::vector<ProductPriceUpdate> productUpdates;
    std::optional<QString> latestAppVersion;
    std::optional<QString> downloadUrl;
    std::optional<QString> nextSince;
    bool hasMore = false;
    std::optional<QString> message;
    std::optional<QString> code;
    bool offline = false;
};

}  // namespace quillo
