/*
 * Tests CloudLinkRepository. normalizeApiBase turns what a user typed into a base address ending
 * in /api/v1. The stored link is a single row with id "default". Each save takes a fresh link time
 * from the clock and clears the pull cursor. A cursor saved while nothing is linked is dropped,
 * and the device token is stored only in protected form.
 */
#include "core/sync/cloud_link_repository.h"
#include "core/platform/sodium_data_protection.h"
#include "support/test_store.h"

#include <gtest/gtest.h>
#include <QTimeZone>

using namespace quillo;
using namespace quillo::test;

TEST(NormalizeApiBase, EndsInApiV1WithASchemeInFront) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"cloud.quillo.test", "https://cloud.quillo.test/api/v1"},
        {"  cloud.quillo.test//  ", "https://cloud.quillo.test/api/v1"},
        {"http://10.0.0.5:8080", "http://10.0.0.5:8080/api/v1"},
        {"https://cloud.quillo.test/api", "https://cloud.quillo.test/api/v1"},
        {"https://cloud.quillo.test/api/v2/", "https://cloud.quillo.test/api/v1"},
        {"https://cloud.quillo.test/pos/api/v1/sync", "https://cloud.quillo.test/pos/api/v1"},
        {"HTTPS://cloud.quillo.test", "https://HTTPS://cloud.quillo.test/api/v1"},
        {"https://cloud.quillo.test/api/v1", "https://cloud.quillo.test/api/v1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CloudLinkRepository::normalizeApiBase(QString::fromUtf8(c.in)), c.out) << c.in;
}

namespace {

class CloudLinkRepositoryTest : public ::testing::Test {
protected:
    // Drained before the protection goes: its jobs read the link's token through it.
    TempFolder keys;
    SodiumDataProtection protection{keys.file(QStringLiteral("cfg/device.key"))};
    // The fake clock starts at a fixed UTC time, so linkedAt can be compared exactly with
    // clock->now().
    std::shared_ptr<FakeClock> clock =
        std::make_shared<FakeClock>(QDateTime(QDate(2026, 5, 4), QTime(8, 0), QTimeZone::utc()));
    TestStore store;
    CloudLinkRepository links{store.db(), protection, clock};
};

}  // namespace

TEST_F(CloudLinkRepositoryTest, SavingOverALinkClearsTheCursorAndTakesANewLinkTime) {
    // With no link row yet there is nothing to attach a cursor to; the count below shows that no
    // row was created.
    await(links.savePullCursor(QStringLiteral("c-1")));  // not linked: nothing is written
    EXPECT_EQ(store.sync([](Conn& c) { return c.select<CloudLink>().size(); }), 0u);
    EXPECT_EQ(await(links.load()), std::nullopt);

    await(links.save("https://one.test/api/v1", "secret-token-1", "HW-1"));
    await(links.savePullCursor(QStringLiteral("c-42")));
    EXPECT_EQ(await(links.load())->pullCursor, std::optional<QString>("c-42"));

    // One hour passes, so the second save's linkedAt has to differ from the first.
    clock->advanceMs(3'600'000);
    await(links.save("https://two.test/api/v1", "secret-token-2", "HW-2"));
    const CloudLink link = *await(links.load());
    EXPECT_EQ(link.id, "default");
    EXPECT_EQ(link.apiBaseUrl, "https://two.test/api/v1");
    EXPECT_EQ(link.deviceToken, "secret-token-2");
    EXPECT_EQ(link.hardwareId, "HW-2");
    EXPECT_EQ(link.linkedAt, clock->now());
    EXPECT_EQ(link.pullCursor, std::nullopt);

    // The token column holds only the protected form.
    const QString stored = store.sync([](Conn& c) {
        return sqlToText(
            c.queryValue(QStringLiteral("SELECT device_token FROM cloud_links")).value());
    });
    EXPECT_FALSE(stored.contains(QStringLiteral("secret-token")));
    expectNoDanglingReferences(store.db());
}
