/*
 * Tests PortalColorSchemeReader three ways. Its static schemeFromPortalValue mapping runs against
 * a table of plain and D-Bus-wrapped values, and a reader on a never-connected bus must emit
 * nothing. A third reader talks to a FakeSettingsPortal on a private dbus-daemon. The bus fixture
 * publishes the portal on one named connection and gives the reader another; both names are
 * dropped in TearDown so the next test can reuse them. Each bus test calls requestScheme, drives
 * the portal and counts schemeRead emissions with a QSignalSpy.
 */
#include "portal_color_scheme_reader.h"

#include "support/await.h"
#include "support/fake_settings_portal.h"
#include "support/private_session_bus.h"

#include <gtest/gtest.h>
#include <QDBusVariant>
#include <QSignalSpy>

namespace quillo::host {
namespace {

TEST(PortalColorSchemeReader, ReadsThePortalValue) {
    struct Case {
        const char* what;
        QVariant value;
        std::optional<ColorScheme> expected;
    };
    // The number is nested in QDBusVariant once and then twice, and both depths must unwrap to
    // Dark.
    const QVariant wrappedDark = QVariant::fromValue(QDBusVariant(1u));
    const Case cases[] = {
        {"prefer dark", QVariant(1u), ColorScheme::Dark},
        {"no preference", QVariant(0u), ColorScheme::Light},
        {"prefer light", QVariant(2u), ColorScheme::Light},
        {"unknown number counts as no preference", QVariant(7u), ColorScheme::Light},
        {"wrapped once", wrappedDark, ColorScheme::Dark},
        {"wrapped twice", QVariant::fromValue(QDBusVariant(wrappedDark)), ColorScheme::Dark},
        {"text", QVariant(QStringLiteral("1")), std::nullopt},
        {"nothing", QVariant(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PortalColorSchemeReader::schemeFromPortalValue(c.value), c.expected) << c.what;
}

TEST(PortalColorSchemeReader, WithoutABusStaysSilent) {
    PortalColorSchemeReader reader(QDBusConnection(QStringLiteral("never connected")));
    QSignalSpy spy(&reader, &ColorSchemeReader::schemeRead);
    reader.requestScheme();
    // One event pass lets any queued emission arrive before counting; with no bus, none may.
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 0);
}

class PortalOnPrivateBus : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(bus_.address().isEmpty()) << "dbus-daemon did not start";
        ASSERT_TRUE(portal_.publishOn(bus_.connect(QStringLiteral("portal"))));
    }
    void TearDown() override {
        QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
        QDBusConnection::disconnectFromBus(QStringLiteral("till"));
    }
    QDBusConnection tillBus() { return bus_.connect(QStringLiteral("till")); }

    test::PrivateSessionBus bus_;
    test::FakeSettingsPortal portal_;
};

TEST_F(PortalOnPrivateBus, ReadsThePreferenceThenFollowsAnnouncedChangesOfColorSchemeOnly) {
    portal_.setColorScheme(1);
    PortalColorSchemeReader reader(tillBus());
    QSignalSpy spy(&reader, &ColorSchemeReader::schemeRead);
    reader.requestScheme();
    test::pumpUntil([&] { return spy.count() == 1; });
    EXPECT_EQ(spy.at(0).at(0).value<ColorScheme>(), ColorScheme::Dark);

    // One announcement uses another key in the appearance namespace, and one uses the color-scheme
    // key in another namespace. Neither may emit; only the final announcement of 2 may.
    portal_.announceOther(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("contrast"),
                          1);
    portal_.announceOther(QStringLiteral("org.gnome.desktop.interface"),
                          QStringLiteral("color-scheme"), 1);
    portal_.announceColorScheme(2);
    test::pumpUntil([&] { return spy.count() >= 2; });
    // An extra pass lets any still-queued emission arrive, so a stray schemeRead from the earlier
    // announcements would push the count past 2.
    QCoreApplication::processEvents();
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).value<ColorScheme>(), ColorScheme::Light);
}

TEST_F(PortalOnPrivateBus, AFailedReadLeavesTheFrameAloneUntilAChangeIsAnnounced) {
    portal_.setColorScheme(std::nullopt);
    PortalColorSchemeReader reader(tillBus());
    QSignalSpy spy(&reader, &ColorSchemeReader::schemeRead);
    reader.requestScheme();
    // Waiting until the portal has served the failed read puts that reply on the bus before the
    // change announcement.
    test::pumpUntil([&] { return portal_.readCount() == 1; });
    // The portal answers the failed read before it sends the change, and the bus keeps order.
    portal_.announceColorScheme(1);
    test::pumpUntil([&] { return spy.count() >= 1; });
    QCoreApplication::processEvents();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<ColorScheme>(), ColorScheme::Dark);
}

}  // namespace
}  // namespace quillo::host
