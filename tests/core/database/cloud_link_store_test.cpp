/*
 * Tests CloudLinkStore, which keeps one cloud link row whose device token is written through a
 * DataProtection and unprotected again on read. Each test gets a fixture that joins one
 * CloudLinkStore to three things: a SodiumDataProtection keyed from a file in a temporary folder,
 * a fake clock fixed at a UTC instant, and a TestStore. The tests await link, read,
 * storePullCursor and watch, and check the cloud_links table directly through store.sync. Together
 * they show that the token never rests or prints in clear, that relinking replaces the row, that
 * unreadable stored values come back as they stand, and that linking without protection writes
 * nothing.
 */
#include "core/database/cloud_link_store.h"
#include "core/database/collect_stream.h"
#include "core/platform/sodium_data_protection.h"
#include "support/test_store.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTimeZone>

using namespace quillo;
using namespace quillo::test;

namespace {

const QString kToken = QStringLiteral("dtk_5b1f9e27c0d84a6f");

// Reads the column directly, without going through CloudLinkStore, so tests see the protected text
// as stored. value() expects a row to exist, so callers link first.
QString storedToken(TestStore& store) {
    return store.sync([](Conn& c) {
        return sqlToText(
            c.queryValue(QStringLiteral("SELECT device_token FROM cloud_links")).value());
    });
}

// protect always throws and unprotect always returns nullopt, which lets a test show the store
// when protection cannot be done.
class UnavailableProtection final : public DataProtection {
public:
    QByteArray protect(const QByteArray&) const override {
        throw StateError(QStringLiteral("Data protection is unavailable on this computer."));
    }
    std::optional<QByteArray> unprotect(const QByteArray&) const override { return std::nullopt; }
};

// Members are built in declaration order. The key folder must exist before the protection that
// reads a file in it, and links comes last because it takes the database, protection and clock.
class CloudLinkStoreTest : public ::testing::Test {
protected:
    // Drained before the protection and the clock go: its jobs use both.
    TempFolder keys;
    SodiumDataProtection protection{keys.file(QStringLiteral("cfg/device.key"))};
    FakeClock clock{QDateTime(QDate(2026, 4, 2), QTime(9, 15, 30), QTimeZone::utc())};
    TestStore store;
    CloudLinkStore links{store.db(), protection, clock};
};

}  // namespace

TEST_F(CloudLinkStoreTest, TheTokenRestsProtectedAndComesBackItself) {
    await(links.link("https://api.example.test/v1", kToken, "HW-01"));

    const QString stored = storedToken(store);
    // The stored text is base64 of the protected bytes, so not finding the plain token in it shows
    // the token was not written in clear.
    EXPECT_FALSE(stored.contains(kToken));
    EXPECT_EQ(protection.unprotect(QByteArray::fromBase64(stored.toLatin1())),
              std::optional<QByteArray>(kToken.toUtf8()));
    // Nowhere in the file either.
    QFile file(store.file());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains(kToken.toUtf8()));

    const std::optional<CloudLink> link = await(links.read());
    ASSERT_TRUE(link.has_value());
    // The id is fixed by the insert constructor, not passed to link.
    EXPECT_EQ(link->id, "default");
    EXPECT_EQ(link->apiBaseUrl, "https://api.example.test/v1");
    EXPECT_EQ(link->deviceToken, kToken);
    EXPECT_EQ(link->hardwareId, "HW-01");
    // linkedAt is taken from the fake clock, so it equals the fixture's fixed instant.
    EXPECT_EQ(link->linkedAt, clock.now());
    EXPECT_EQ(link->pullCursor, std::nullopt);
    // Neither the text form nor the JSON form of a link may carry the token, so logging a link
    // shows no secret.
    EXPECT_FALSE(link->toString().contains(kToken));
    EXPECT_FALSE(QString::fromStdString(link->toJson().dump()).contains(kToken));
}

TEST_F(CloudLinkStoreTest, RelinkingReplacesTheValuesAndClearsTheCursor) {
    // The returned count is the rows updated: 0 with no link row, 1 once linked.
    EXPECT_EQ(await(links.storePullCursor("c-1")), 0);  // not linked: nothing changes
    EXPECT_EQ(await(links.read()), std::nullopt);

    await(links.link("https://one.test", "token-one", "HW-01"));
    EXPECT_EQ(await(links.storePullCursor("c-42")), 1);
    EXPECT_EQ(await(links.read())->pullCursor, std::optional<QString>("c-42"));

    // Moving the clock by 60,000 ms makes the second linkedAt differ from the first, so the
    // equality below proves the time was rewritten.
    clock.advanceMs(60'000);
    await(links.link("https://two.test", "token-two", "HW-02"));
    // Counting rows directly shows relinking replaced the row rather than adding one.
    const auto rows = store.sync([](Conn& c) { return c.select<CloudLink>(); });
    ASSERT_EQ(rows.size(), 1u);
    const CloudLink link = *await(links.read());
    EXPECT_EQ(link.apiBaseUrl, "https://two.test");
    EXPECT_EQ(link.deviceToken, "token-two");
    EXPECT_EQ(link.hardwareId, "HW-02");
    EXPECT_EQ(link.linkedAt, clock.now());
    EXPECT_EQ(link.pullCursor, std::nullopt);
    expectNoDanglingReferences(store.db());
}

// When unprotect fails, read returns the stored text itself as the token.
TEST_F(CloudLinkStoreTest, AStoredValueThatDoesNotUnprotectIsTheTokenUnchanged) {
    await(links.link("https://api.test", kToken, "HW-01"));
    QString tampered = storedToken(store);
    // Index 10 becomes 'A', or 'B' if it already was 'A', so the text always changes while staying
    // within the base64 alphabet.
    tampered[10] = tampered[10] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    // A protection keyed from another file in the same folder gives a value that the fixture's
    // protection cannot unprotect.
    SodiumDataProtection otherUser(keys.file(QStringLiteral("other/device.key")));
    const QString foreign = QString::fromLatin1(otherUser.protect(kToken.toUtf8()).toBase64());

    for (const QString& value : {QStringLiteral("plain-hand-written-token"), tampered, foreign,
                                 QStringLiteral("QUJD"), QStringLiteral("ünïcode token")}) {
        store.sync([value](Conn& c) {
            c.execute(QStringLiteral("UPDATE cloud_links SET device_token = ?"), {value});
        });
        EXPECT_EQ(await(links.read())->deviceToken, value) << value.toStdString();
    }
}

TEST_F(CloudLinkStoreTest, WithoutProtectionLinkingFailsAndWritesNothing) {
    UnavailableProtection unavailable;
    CloudLinkStore unprotected(store.db(), unavailable, clock);
    try {
        await(unprotected.link("https://api.test", kToken, "HW-01"));
        ADD_FAILURE() << "linking without protection succeeded";
    } catch (const StateError& e) {
        // The store prefixes the protection's own message, and displayText adds the "Bad state: "
        // part.
        EXPECT_EQ(e.displayText(),
                  "Bad state: The cloud link was not saved: Data protection is unavailable on "
                  "this computer.");
    }
    EXPECT_EQ(store.sync([](Conn& c) {
        return c.queryInteger(QStringLiteral("SELECT count(*) FROM cloud_links"));
    }),
              0);

    // Relinking without protection leaves the earlier link as it was.
    await(links.link("https://api.test", kToken, "HW-01"));
    // A failed relink leaves the earlier row as it was, which the next read confirms through its
    // hardware id.
    EXPECT_THROW(await(unprotected.link("https://new.test", "new-token", "HW-09")), StateError);
    EXPECT_EQ(await(links.read())->hardwareId, "HW-01");
}

// watch emits the current state first: nullopt before any link, then the row after linking.
// waitFor(2) waits for that second value.
TEST_F(CloudLinkStoreTest, LiveLinkEmitsTheRowOrNothing) {
    CollectStream<std::optional<CloudLink>> live(links.watch());
    EXPECT_EQ(live.waitFor(1).back(), std::nullopt);
    await(links.link("https://api.test", kToken, "HW-01"));
    const auto& latest = live.waitFor(2).back();
    ASSERT_TRUE(latest.has_value());
    EXPECT_EQ(latest->deviceToken, kToken);
}
