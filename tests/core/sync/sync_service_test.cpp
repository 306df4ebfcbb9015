#include "core/sync/sync_service.h"
#include "core/database/collect_stream.h"
#include "core/database/sync_outbox_store.h"
#include "core/platform/sodium_data_protection.h"
#include "core/sync/cloud_link_repository.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

class SyncServiceStatusTest : public ::testing::Test {
protected:
    void addOutboxRow(const QString& id) {
        store.sync([id](Conn& c) {
            SyncOutboxStore::append(c, id, "customer.updated", "c-1",
                                    nlohmann::ordered_json::object(),
                                    QDateTime(QDate(2026, 1, 31), QTime(14, 5, 9)));
        });
    }

    TestStore store;
    TempFolder keys;
    SodiumDataProtection protection{keys.file(QStringLiteral("cfg/device.key"))};
};

}  // namespace

TEST_F(SyncServiceStatusTest, WithoutALinkTheStatusIsNotLinked) {
    addOutboxRow("evt-1");
    SyncService sync(store.db(), protection);
    CollectStream<SyncStatusSnapshot> status(sync.watchSyncStatus());
    const SyncStatusSnapshot first = status.waitFor(1).front();
    EXPECT_EQ(first.status, SyncConnectionStatus::notLinked);
    EXPECT_EQ(first.pending, 1);
    EXPECT_FALSE(first.isSyncing);
    EXPECT_EQ(sync.latestAppVersion(), std::nullopt);
    EXPECT_EQ(sync.downloadUrl(), std::nullopt);
}

TEST_F(SyncServiceStatusTest, ALinkedTillStartsSyncedOrPendingByItsOutbox) {
    CloudLinkRepository links(store.db(), protection);
    await(links.save("https://cloud.quillo.test/api/v1", "token", "HW-1"));
    {
        SyncService sync(store.db(), protection);
        CollectStream<SyncStatusSnapshot> status(sync.watchSyncStatus());
        EXPECT_EQ(status.waitFor(1).front().status, SyncConnectionStatus::synced);
    }

    addOutboxRow("evt-1");
    addOutboxRow("evt-2");
    store.sync([](Conn& c) {
        SyncOutboxStore::markAcknowledged(c, {"evt-1"}, QDateTime::currentDateTimeUtc());
    });
    SyncService sync(store.db(), protection);
    CollectStream<SyncStatusSnapshot> early(sync.watchSyncStatus());
    const SyncStatusSnapshot first = early.waitFor(1).front();
    EXPECT_EQ(first.status, SyncConnectionStatus::pending);
    EXPECT_EQ(first.pending, 1);
    EXPECT_EQ(first.totalAcknowledged, 1);
    EXPECT_EQ(first.lastSyncedAt, std::nullopt);

    // A screen that starts listening later still learns where the till stands.
    CollectStream<SyncStatusSnapshot> late(sync.watchSyncStatus());
    EXPECT_EQ(late.waitFor(1), std::vector<SyncStatusSnapshot>{first});
    expectNoDanglingReferences(store.db());
}
