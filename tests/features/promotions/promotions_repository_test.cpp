/*
 * Checks PromotionsRepository directly against a test store. It covers how a draft becomes a
 * stored row, the sync outbox event each write queues, the active-list stream, and how refused
 * writes leave the store alone. A fake clock fixed at kNow feeds both row times and event times. A
 * single "promo-" id sequence feeds both row ids and event ids, so the ids and timestamps in the
 * expectations follow from the order of calls. Event payloads are compared either to golden JSON
 * files or to literal strings.
 */
#include "features/promotions/application/promotions_repository.h"

#include "core/domain/errors.h"
#include "features/promotions/domain/engine_fixtures.h"
#include "support/sequence_id_generator.h"
#include "support/stream_recorder.h"
#include "support/test_store.h"

#include <gtest/gtest.h>
#include <QFile>
#include <nlohmann/json.hpp>

using namespace quillo;
using namespace quillo::test;

namespace {

// 2026-03-02 09:30:15.250 UTC; stored as whole seconds.
const QDateTime kNow = QDateTime::fromMSecsSinceEpoch(1772443815250, Qt::UTC);

// Reads an expected payload file from the test data directory; trimming drops a trailing newline,
// and a file that fails to open is reported by name.
QString golden(const QString& name) {
    QFile f(QStringLiteral(QUILLO_TEST_DATA_DIR "/promotions/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(f.readAll()).trimmed();
}

// Access guard that refuses every time with a StateError; co_return makes it a coroutine, so the
// error goes to whoever awaits it.
QCoro::Task<> refusePromotions() {
    throw StateError(
        QStringLiteral("Access denied: Promotions. Ask an administrator to update "
                       "your permissions."));
    co_return;
}

// Smallest draft used here: a percentage off every product, so the stored row has no target id.
PromotionDraft percentOff(const QString& name, double percent) {
    PromotionDraft draft;
    draft.name = name;
    draft.type = PromotionType::percentage;
    draft.targetType = PromotionTargetType::all;
    draft.discountPercent = percent;
    return draft;
}

class PromotionsRepositoryTest : public ::testing::Test {
protected:
    ~PromotionsRepositoryTest() override { expectNoDanglingReferences(store.db()); }

    std::vector<SyncOutboxData> outbox() {
        return store.sync(
            [](Conn& c) { return c.select<SyncOutboxData>(QStringLiteral("ORDER BY rowid")); });
    }
    std::vector<Promotion> stored() {
        return store.sync(
            [](Conn& c) { return c.select<Promotion>(QStringLiteral("ORDER BY rowid")); });
    }
    Promotion create(const PromotionDraft& draft) {
        const Promotion promotion = await(repo.createPromotion(draft));
        // A second between creates gives each row its own createdAt and moves the event times used
        // in the payload checks.
        clock->advanceMs(1000);
        return promotion;
    }

    TestStore store;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(kNow);
    PromotionsRepository repo{store.db(), std::make_unique<SequenceIdGenerator>("promo-"), clock};
};

TEST_F(PromotionsRepositoryTest, CreateStoresTheDraftAsGivenAndQueuesItsEvent) {
    PromotionDraft weekend;
    weekend.name = "  Weekend Deal  ";
    weekend.type = PromotionType::percentage;
    weekend.targetType = PromotionTargetType::category;
    weekend.targetId = " Beverages ";
    weekend.discountPercent = 12.5;
    weekend.minimumSpendKobo = 500'000;
    // Ids are handed out in call order: this row takes promo-0001, its created event promo-0002,
    // and the next promotion promo-0003.
    const Promotion category = create(weekend);
    const Promotion all = create(percentOff("Storewide Ten", 10));

    EXPECT_EQ(stored(), std::vector<Promotion>({category, all}));
    EXPECT_EQ(category.id, "promo-0001");
    // Name and target id come back trimmed; the rest is stored as given, with no dates and the row
    // active.
    EXPECT_EQ(category.name, "Weekend Deal");
    EXPECT_EQ(category.promoType, "PERCENTAGE");
    EXPECT_EQ(category.targetType, "CATEGORY");
    EXPECT_EQ(category.targetId, "Beverages");
    EXPECT_EQ(category.discountPercent, 12.5);
    EXPECT_EQ(category.discountAmountKobo, std::nullopt);
    EXPECT_EQ(category.minimumSpendKobo, 500'000);
    EXPECT_EQ(category.startDate, std::nullopt);
    EXPECT_EQ(category.endDate, std::nullopt);
    EXPECT_TRUE(category.isActive);
    // kNow carries 250 ms, but createdAt keeps whole seconds only, so the expectation drops them.
    EXPECT_EQ(category.createdAt, QDateTime::fromSecsSinceEpoch(kNow.toSecsSinceEpoch()));
    EXPECT_EQ(all.targetId, std::nullopt);

    const auto events = outbox();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].id, "promo-0002");
    EXPECT_EQ(events[0].eventType, "promotion.created");
    EXPECT_EQ(events[0].aggregateId, "promo-0001");
    // The event shares the row's truncated creation time.
    EXPECT_EQ(events[0].createdAt, category.createdAt);
    EXPECT_EQ(events[0].payloadJson, golden("promotion_created_category.json"));
    EXPECT_EQ(events[1].aggregateId, "promo-0003");
    EXPECT_EQ(events[1].payloadJson, golden("promotion_created_all_products.json"));
}

TEST_F(PromotionsRepositoryTest, SwitchingOffAndOnDropsAndRestoresTheActiveRow) {
    const Promotion older = create(percentOff("Older", 5));
    const Promotion newer = create(percentOff("Newer", 10));

    StreamRecorder<std::vector<Promotion>> all(repo.watchAllPromotions());
    StreamRecorder<std::vector<Promotion>> active(repo.watchActivePromotions());
    // Both lists are newest first, because of the one-second gap create() leaves.
    EXPECT_EQ(names(all.waitFor(1)), QStringList({"Newer", "Older"}));
    EXPECT_EQ(names(active.waitFor(1)), QStringList({"Newer", "Older"}));

    await(repo.togglePromotion(newer.id, false));
    EXPECT_EQ(names(active.waitFor(2)), QStringList({"Older"}));
    EXPECT_EQ(names(all.waitFor(2)), QStringList({"Newer", "Older"}));
    // The full list keeps the switched-off row; it is still first, now inactive.
    EXPECT_FALSE(all.values.back().front().isActive);

    // Setting the value it already has is no flip.
    await(repo.togglePromotion(older.id, true));
    // The active list is unchanged, yet the stream still emits a third time, and an event is still
    // queued, as the count of three below shows.
    EXPECT_EQ(names(active.waitFor(3)), QStringList({"Older"}));

    // Moves the toggle time from kNow plus two seconds, when the first two toggles ran, to 250 ms
    // later, which the last payload shows; updatedAt keeps milliseconds, unlike createdAt.
    clock->advanceMs(250);
    await(repo.togglePromotion(newer.id, true));
    EXPECT_EQ(names(active.waitFor(4)), QStringList({"Newer", "Older"}));

    std::vector<SyncOutboxData> toggles = outbox();
    std::erase_if(
        toggles, [](const SyncOutboxData& e) { return e.eventType != "promotion.status_updated"; });
    // The three status events are newer off, the unchanged older, and newer back on.
    ASSERT_EQ(toggles.size(), 3u);
    // promo-0003 is newer's id, because older took 0001 and its created event took 0002.
    EXPECT_EQ(toggles[0].aggregateId, newer.id);
    EXPECT_EQ(toggles[0].payloadJson,
              R"({"id":"promo-0003","isActive":false,"updatedAt":"2026-03-02T09:30:17.250Z"})");
    EXPECT_EQ(toggles[2].payloadJson,
              R"({"id":"promo-0003","isActive":true,"updatedAt":"2026-03-02T09:30:17.500Z"})");
}

TEST_F(PromotionsRepositoryTest, DeleteRemovesTheRowAndSendsOnlyItsIdAndTime) {
    const Promotion kept = create(percentOff("Kept", 5));
    const Promotion gone = create(percentOff("Gone", 10));
    StreamRecorder<std::vector<Promotion>> active(repo.watchActivePromotions());
    EXPECT_EQ(active.waitFor(1).size(), 2u);

    // Deleted at kNow plus two seconds, after the two creates.
    await(repo.deletePromotion(gone.id));

    EXPECT_EQ(names(active.waitFor(2)), QStringList({"Kept"}));
    EXPECT_EQ(stored(), std::vector<Promotion>{kept});
    const SyncOutboxData event = outbox().back();
    EXPECT_EQ(event.eventType, "promotion.deleted");
    EXPECT_EQ(event.aggregateId, gone.id);
    // ordered_json keeps key order, so the check below can see that id comes first.
    const auto payload = nlohmann::ordered_json::parse(event.payloadJson.toStdString());
    ASSERT_EQ(payload.size(), 2u);
    EXPECT_EQ(payload.begin().key(), "id");
    EXPECT_EQ(payload["id"], "promo-0003");
    EXPECT_EQ(payload["deletedAt"], "2026-03-02T09:30:17.250Z");
}

TEST_F(PromotionsRepositoryTest, ActiveListLeavesOutRowsWhoseWindowExcludesTheCallsTime) {
    const QDateTime asOf = kNow.addSecs(3600);
    // Writes rows straight into the store and skips the repository, so no ids or outbox events are
    // made and every row shares createdAt kNow.
    const auto add = [&](const QString& id, std::optional<QDateTime> start,
                         std::optional<QDateTime> end, bool active = true) {
        store.sync([=](Conn& c) {
            Promotion row;
            row.id = id;
            row.name = id;
            row.promoType = "PERCENTAGE";
            row.targetType = "ALL";
            row.discountPercent = 5.0;
            row.startDate = start;
            row.endDate = end;
            row.isActive = active;
            row.createdAt = kNow;
            c.insert(row);
        });
    };
    add("open-ended", std::nullopt, std::nullopt);
    // Rows on the exact start or end moment are kept, because both bounds count as inside.
    add("starts-exactly-now", asOf, std::nullopt);
    add("ends-exactly-now", std::nullopt, asOf);
    // One second either side of the window is enough to leave a row out.
    add("not-started", asOf.addSecs(1), std::nullopt);
    add("ended", std::nullopt, asOf.addSecs(-1));
    add("inside", asOf.addDays(-1), asOf.addDays(1));
    // Switched off with no window at all, so only isActive keeps it out.
    add("switched-off", std::nullopt, std::nullopt, false);

    // The clock is set before the call, and the active list judges windows by the time read here.
    clock->set(asOf);
    StreamRecorder<std::vector<Promotion>> active(repo.watchActivePromotions());
    QStringList listed = names(active.waitFor(1));
    // All rows share one createdAt, so their order is not fixed and the names are sorted before
    // comparing.
    listed.sort();
    EXPECT_EQ(listed,
              QStringList({"ends-exactly-now", "inside", "open-ended", "starts-exactly-now"}));

    // Later emissions keep judging by the moment of the call, not by the clock.
    clock->set(asOf.addDays(7));
    // "inside" ends one day after asOf and the clock now reads seven days later, yet it stays
    // listed, while the toggled row joins.
    await(repo.togglePromotion("switched-off", true));
    listed = names(active.waitFor(2));
    listed.sort();
    EXPECT_EQ(listed, QStringList({"ends-exactly-now", "inside", "open-ended", "starts-exactly-now",
                                   "switched-off"}));
}

TEST_F(PromotionsRepositoryTest, RefusedWritesChangeNothing) {
    const Promotion existing = create(percentOff("Existing", 5));
    // An unknown id is refused even with no guard installed.
    EXPECT_THROW(await(repo.togglePromotion("deleted-meanwhile", false)), StateError);

    // From here, every write meets a guard that throws before anything is written.
    repo.accessGuard = [] { return refusePromotions(); };
    EXPECT_THROW(await(repo.createPromotion(percentOff("New", 5))), StateError);
    EXPECT_THROW(await(repo.togglePromotion(existing.id, false)), StateError);
    EXPECT_THROW(await(repo.deletePromotion(existing.id)), StateError);

    EXPECT_EQ(stored(), std::vector<Promotion>{existing});
    // Only the first create's event remains; none of the refused writes queued one.
    EXPECT_EQ(outbox().size(), 1u);
}

}  // namespace
