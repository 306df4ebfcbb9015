/*
 * Stores promotions and queues every change for cloud sync. Each write awaits enforceAccess first,
 * draws its ids and UTC time outside the database job, then runs one transaction that changes the
 * promotions table and appends a sync outbox event carrying a JSON payload, so the row and its
 * event commit together. The two watch methods give live lists from the table, newest first; the
 * active list adds the is_active flag and the date window.
 */
#include "features/promotions/application/promotions_repository.h"

#include "core/database/sync_outbox_store.h"
#include "core/domain/errors.h"
#include "core/domain/iso_time.h"

#include <qcoro/qcorofuture.h>

#include <nlohmann/json.hpp>

namespace quillo {
namespace {

// The outbox event kinds, one for each kind of write below.
const QString kPromotionCreated = QStringLiteral("promotion.created");
const QString kPromotionStatusUpdated = QStringLiteral("promotion.status_updated");
const QString kPromotionDeleted = QStringLiteral("promotion.deleted");

// A missing time goes out as JSON null, a present one as ISO UTC text with milliseconds.
nlohmann::ordered_json isoTime(const std::optional<QDateTime>& time) {
    return time ? codec::jsonValue(isoUtcMillis(*time)) : nlohmann::ordered_json(nullptr);
}

// A whole percentage still travels with its fraction (10 % as 10.0): the JSON writer prints
// every double so.
nlohmann::ordered_json createdPayload(const Promotion& promotion, const QDateTime& createdAt) {
    nlohmann::ordered_json payload;
    payload["id"] = codec::jsonValue(promotion.id);
    payload["name"] = codec::jsonValue(promotion.name);
    payload["promoType"] = codec::jsonValue(promotion.promoType);
    payload["targetType"] = codec::jsonValue(promotion.targetType);
    payload["targetId"] = codec::jsonValue(promotion.targetId);
    payload["discountPercent"] = codec::jsonValue(promotion.discountPercent);
    payload["discountAmountKobo"] = codec::jsonValue(promotion.discountAmountKobo);
    payload["buyQuantity"] = codec::jsonValue(promotion.buyQuantity);
    payload["getQuantity"] = codec::jsonValue(promotion.getQuantity);
    payload["minimumSpendKobo"] = codec::jsonValue(promotion.minimumSpendKobo);
    payload["minimumQuantity"] = codec::jsonValue(promotion.minimumQuantity);
    payload["startDate"] = isoTime(promotion.startDate);
    payload["endDate"] = isoTime(promotion.endDate);
    payload["isActive"] = promotion.isActive;
    // The same moment the row stores as created_at, so the event and the row agree.
    payload["createdAt"] = codec::jsonValue(isoUtcMillis(createdAt));
    return payload;
}

// Ties on created_at go to the later-inserted row by rowid; where is put in front of ORDER BY, so
// it must be empty or a whole WHERE clause.
std::vector<Promotion> newestFirst(Conn& conn, const QString& where = {}) {
    return conn.select<Promotion>(where +
                                  QStringLiteral(" ORDER BY \"created_at\" DESC, rowid DESC"));
}

}  // namespace

PromotionsRepository::PromotionsRepository(AppDatabase& db, std::unique_ptr<IdGenerator> ids,
                                           std::shared_ptr<const Clock> clock)
    : db_(db), ids_(std::move(ids)), clock_(std::move(clock)) {}

Stream<std::vector<Promotion>> PromotionsRepository::watchAllPromotions() const {
    return db_.watch<std::vector<Promotion>>(reads<Promotion>(),
                                             [](Conn& conn) { return newestFirst(conn); });
}

Stream<std::vector<Promotion>> PromotionsRepository::watchActivePromotions() const {
    // Windows are stored in whole seconds; at that resolution a bound equal to this moment
    // counts as inside, even while the clock is part-way through that second.
    const QDateTime now = clock_->now();
    // Drops the sub-second part: at 10:00:00.750 asOf is 10:00:00, so a promotion ending at
    // 10:00:00 still counts as active. now is read once, when the stream is made, and each later
    // list is filtered against that moment.
    const QDateTime asOf = QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch());
    return db_.watch<std::vector<Promotion>>(reads<Promotion>(), [asOf](Conn& conn) {
        // Only the flag is filtered in SQL; the date window is checked in memory.
        std::vector<Promotion> active =
            newestFirst(conn, QStringLiteral("WHERE \"is_active\" = 1"));
        // Both bounds of the window count as inside it.
        std::erase_if(active, [&asOf](const Promotion& p) {
            // A promotion with no start date or no end date is open on that side.
            return (p.startDate && *p.startDate > asOf) || (p.endDate && *p.endDate < asOf);
        });
        return active;
    });
}

QCoro::Task<Promotion> PromotionsRepository::createPromotion(PromotionDraft draft) {
    // The access check is awaited before any id is drawn or anything is written.
    QCoro::Task<> access = enforceAccess();
    co_await access;
    Promotion row;
    row.id = ids_->next();
    // Two ids: one for the promotion row, one for its outbox entry.
    const QString outboxId = ids_->next();
    const QDateTime now = clock_->now().toUTC();

    // The name and target id are trimmed; the other draft fields are copied as they are.
    row.name = draft.name.trimmed();
    row.promoType = draft.type.code();
    row.targetType = draft.targetType.code();
    if (draft.targetId) row.targetId = draft.targetId->trimmed();
    row.discountPercent = draft.discountPercent;
    row.discountAmountKobo = draft.discountAmountKobo;
    row.buyQuantity = draft.buyQuantity;
    row.getQuantity = draft.getQuantity;
    row.minimumSpendKobo = draft.minimumSpendKobo;
    row.minimumQuantity = draft.minimumQuantity;
    // A new promotion is always stored active, whatever the draft holds.
    row.isActive = true;
    row.createdAt = now;
    // Built from the finished row, so the event carries the trimmed values that are stored.
    const nlohmann::ordered_json payload = createdPayload(row, now);

    QFuture<Promotion> created = db_.transaction([row, payload, outboxId](Conn& conn) {
        conn.insert(row);
        SyncOutboxStore::append(conn, outboxId, kPromotionCreated, row.id, payload, row.createdAt);
        // Read back inside the same transaction, so the caller gets the row exactly as stored.
        return conn.getById<Promotion>(row.id);
    });
    co_return co_await created;
}

QCoro::Task<> PromotionsRepository::togglePromotion(QString id, bool isActive) {
    QCoro::Task<> access = enforceAccess();
    co_await access;
    const QDateTime now = clock_->now().toUTC();
    const QString outboxId = ids_->next();

    nlohmann::ordered_json payload;
    payload["id"] = codec::jsonValue(id);
    payload["isActive"] = isActive;
    payload["updatedAt"] = codec::jsonValue(isoUtcMillis(now));

    QFuture<void> stored = db_.transaction([id, isActive, payload, outboxId, now](Conn& conn) {
        PromotionsCompanion change;
        change.isActive = isActive;
        // A promotion deleted meanwhile (from another screen's stale card) must not be reported
        // as switched, nor sent to the cloud as if it still existed.
        if (conn.updateById(change, id) == 0)
            throw StateError(QStringLiteral("Promotion ") + id + QStringLiteral(" was not found."));
        // Reached only after the update changed a row, so no status event is queued for a missing
        // id.
        SyncOutboxStore::append(conn, outboxId, kPromotionStatusUpdated, id, payload, now);
    });
    co_await stored;
}

QCoro::Task<> PromotionsRepository::deletePromotion(QString id) {
    QCoro::Task<> access = enforceAccess();
    co_await access;
    const QDateTime now = clock_->now().toUTC();
    const QString outboxId = ids_->next();

    nlohmann::ordered_json payload;
    payload["id"] = codec::jsonValue(id);
    payload["deletedAt"] = codec::jsonValue(isoUtcMillis(now));

    QFuture<void> deleted = db_.transaction([id, payload, outboxId, now](Conn& conn) {
        // A delete that matches no row raises nothing here, and the deletion event is queued all
        // the same.
        conn.deleteWhere<Promotion>(QStringLiteral("\"id\" = ?"), {id});
        SyncOutboxStore::append(conn, outboxId, kPromotionDeleted, id, payload, now);
    });
    co_await deleted;
}

}  // namespace quillo
