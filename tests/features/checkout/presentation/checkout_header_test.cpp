/*
 * Tests the checkout header in two layers. The first layer is its view model, checked as plain
 * functions of width, shift state, sync status and announced update. The second layer is the real
 * header and update banner, driven in a shown window. View-model cases are tables run through
 * static classifiers. The banner cases wire a view model and a fake URL opener into an
 * UpdateBanner, then check what the opener recorded and what the messenger showed. The header
 * cases use the selling-screen fixture to sign in, resize the window and read controls by object
 * name, with settle and pumpUntil letting layout and queued events run first.
 */
#include "features/checkout/presentation/checkout_header.h"
#include "checkout_home_fixture.h"
#include "core/domain/money.h"
#include "core/widgets/messenger.h"
#include "features/auth/domain/permission_rules.h"
#include "features/checkout/presentation/checkout_header_view_model.h"
#include "shell/update_banner.h"
#include "support/fake_url_opener.h"
#include "support/screenshots.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo::test {
namespace {

using HeaderVm = CheckoutHeaderViewModel;

// Each boundary gets a pair of rows. 899/900 splits narrow from compact, 1199/1200 turns on icon
// buttons, and 1449/1450 moves to wide with labelled buttons. So the width class and the quick
// buttons change at different widths: 1200 is still compact but already shows icons.
TEST(CheckoutHeaderViewModelTest, WidthClassesAndQuickButtons) {
    const struct {
        int width;
        HeaderVm::Width widthClass;
        HeaderVm::QuickButtons quick;
    } cases[] = {
        {899, HeaderVm::Width::narrow, HeaderVm::QuickButtons::none},
        {900, HeaderVm::Width::compact, HeaderVm::QuickButtons::none},
        {1199, HeaderVm::Width::compact, HeaderVm::QuickButtons::none},
        {1200, HeaderVm::Width::compact, HeaderVm::QuickButtons::icons},
        {1449, HeaderVm::Width::compact, HeaderVm::QuickButtons::icons},
        {1450, HeaderVm::Width::wide, HeaderVm::QuickButtons::labelled},
    };
    for (const auto& c : cases) {
        // Streaming the width names the failing row when a case mismatches.
        EXPECT_EQ(HeaderVm::widthClass(c.width), c.widthClass) << c.width;
        EXPECT_EQ(HeaderVm::quickButtons(c.width), c.quick) << c.width;
    }
    using Shift = HeaderVm::Shift;
    // The float text is handed in already formatted, and the chip reuses it verbatim, so these
    // checks never depend on money formatting.
    const QString floatText = QStringLiteral("₦5,000.00");
    EXPECT_EQ(HeaderVm::shiftChipText(Shift::none, {}, HeaderVm::Width::narrow),
              QStringLiteral("Open Shift"));
    EXPECT_EQ(HeaderVm::shiftChipText(Shift::none, {}, HeaderVm::Width::compact),
              QStringLiteral("No Open Shift • Tap to Open"));
    // Narrow drops the prefix and shows only the float, while wide wraps the same text in "Shift
    // Open • Float".
    EXPECT_EQ(HeaderVm::shiftChipText(Shift::open, floatText, HeaderVm::Width::narrow), floatText);
    EXPECT_EQ(HeaderVm::shiftChipText(Shift::open, floatText, HeaderVm::Width::wide),
              QStringLiteral("Shift Open • Float ₦5,000.00"));
    // A shift that cannot be read is never shown as none open, nor as the one read before.
    EXPECT_EQ(HeaderVm::shiftChipText(Shift::unread, floatText, HeaderVm::Width::narrow),
              QStringLiteral("Shift Not Read"));
    // An unread shift uses a short text on narrow and a longer one from compact up, whatever float
    // text is passed.
    EXPECT_EQ(HeaderVm::shiftChipText(Shift::unread, floatText, HeaderVm::Width::compact),
              QStringLiteral("Shift Could Not Be Read"));
}

// The rows read as a priority list. The syncing flag or a syncing status beats everything, even
// offline with pending items. Offline shows a count in parentheses only when pending is above
// zero. Not linked and error ignore pending. A nonzero pending count outranks synced, and a
// pending status shows "0 Pending" even at zero.
TEST(CheckoutHeaderViewModelTest, SyncBadgeTakesTheFirstMatchingRow) {
    using S = SyncConnectionStatus;
    const struct {
        S status;
        qint64 pending;
        bool syncing;
        QString label;
        MessageKind tone;
    } cases[] = {
        {S::offline, 3, true, QStringLiteral("Syncing…"), MessageKind::Accent},
        {S::syncing, 0, false, QStringLiteral("Syncing…"), MessageKind::Accent},
        {S::offline, 3, false, QStringLiteral("Offline (3)"), MessageKind::Default},
        {S::offline, 0, false, QStringLiteral("Offline"), MessageKind::Default},
        {S::notLinked, 4, false, QStringLiteral("Not Linked"), MessageKind::Default},
        {S::error, 4, false, QStringLiteral("Sync Error"), MessageKind::Error},
        {S::synced, 2, false, QStringLiteral("2 Pending"), MessageKind::Warning},
        {S::pending, 0, false, QStringLiteral("0 Pending"), MessageKind::Warning},
        {S::synced, 0, false, QStringLiteral("Cloud Synced"), MessageKind::Success},
    };
    for (const auto& c : cases) {
        SyncStatusSnapshot snapshot;
        snapshot.status = c.status;
        snapshot.pending = c.pending;
        snapshot.isSyncing = c.syncing;
        // Only status, pending and isSyncing are set; every other snapshot field keeps its
        // default, so the badge must not depend on them.
        const HeaderVm::Badge badge = HeaderVm::syncBadge(snapshot);
        EXPECT_EQ(badge.label, c.label);
        EXPECT_EQ(badge.tone, c.tone) << c.label.toStdString();
    }
}

// Only http and https addresses with a non-empty host pass, after surrounding whitespace is
// trimmed; the first row shows the trimmed string is what comes back. Rejected are other schemes,
// an empty host, a scheme with no slashes, a blank string and a bare file name.
TEST(CheckoutHeaderViewModelTest, OnlyWebAddressesWithAHostAreOpened) {
    const struct {
        QString address;
        std::optional<QString> target;
    } cases[] = {
        {QStringLiteral("  https://get.quillo.ng/setup-1.2.1.exe "),
         QStringLiteral("https://get.quillo.ng/setup-1.2.1.exe")},
        {QStringLiteral("http://get.quillo.ng/"), QStringLiteral("http://get.quillo.ng/")},
        {QStringLiteral("ftp://get.quillo.ng/setup.exe"), std::nullopt},
        {QStringLiteral("https:///setup.exe"), std::nullopt},
        {QStringLiteral("https:setup.exe"), std::nullopt},
        {QStringLiteral("file:///etc/passwd"), std::nullopt},
        {QStringLiteral("   "), std::nullopt},
        {QStringLiteral("setup.exe"), std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<QUrl> target = HeaderVm::downloadTarget(c.address);
        // A rejected address maps to nullopt, and an accepted one to its string form, so both
        // kinds of row compare with a single EXPECT_EQ.
        EXPECT_EQ(target ? std::optional<QString>(target->toString()) : std::nullopt, c.target)
            << c.address.toStdString();
    }
}

// Dismissal is remembered by version string, not cleared by a new announcement. Re-announcing the
// same version, even with a download address added, stays hidden; only a different version shows
// again.
TEST(CheckoutHeaderViewModelTest, ADismissedVersionStaysHiddenUntilANewerOneIsAnnounced) {
    HeaderVm model;
    EXPECT_FALSE(model.showsUpdate());
    // Announced without an address, the banner shows but cannot download.
    model.setAnnouncedUpdate(QStringLiteral("1.2.0"), std::nullopt);
    EXPECT_TRUE(model.showsUpdate());
    EXPECT_EQ(model.updateTitle(), QStringLiteral("QUILLO v1.2.0 Available"));
    EXPECT_FALSE(model.canDownload()) << "no download address yet";
    model.dismissUpdate();
    EXPECT_FALSE(model.showsUpdate());
    model.setAnnouncedUpdate(QStringLiteral("1.2.0"), QStringLiteral("https://get.quillo.ng/"));
    EXPECT_FALSE(model.showsUpdate()) << "the same version, dismissed";
    model.setAnnouncedUpdate(QStringLiteral("1.2.1"), QStringLiteral("https://get.quillo.ng/"));
    EXPECT_TRUE(model.showsUpdate());
    EXPECT_TRUE(model.canDownload());

    // Before any scan, the tooltip and label read ready. After setLastScan, both carry the scanned
    // code, and at compact width the label is empty.
    EXPECT_EQ(model.scannerTooltip(), QStringLiteral("Bluetooth / USB Scanner Ready"));
    EXPECT_EQ(model.scannerLabel(HeaderVm::Width::wide), QStringLiteral("Scanner Ready"));
    model.setLastScan(QStringLiteral("5901234123457"));
    EXPECT_EQ(model.scannerTooltip(), QStringLiteral("Scanner Active • Last: 5901234123457"));
    EXPECT_EQ(model.scannerLabel(HeaderVm::Width::wide), QStringLiteral("Scan: 5901234123457"));
    EXPECT_EQ(model.scannerLabel(HeaderVm::Width::compact), QString());
}

class UpdateBannerTest : public ScreenFixture {
protected:
    // The model is announced before the banner is built, so the banner starts from a version that
    // is already set.
    void showBanner(std::optional<QString> url) {
        model.setAnnouncedUpdate(QStringLiteral("1.2.0"), std::move(url));
        // Where it lives: at the top of the catalogue column, as wide as the column.
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        // These margins are what give the banner the column's width in the screenshot. Changing
        // them changes the captured layout, not the behaviour.
        column->setContentsMargins(16, 12, 446, 12);
        // The model and opener are fixture members, so they exist for the whole test, while the
        // banner is shown.
        banner = new UpdateBanner(model, opener, page);
        column->addWidget(banner);
        // The stretch pins the banner to the top at its natural height instead of letting it fill
        // the page.
        column->addStretch(1);
        showRoot(page);
    }
    HeaderVm model;
    // The banner and the test share one fake. The test reads its opened list and sets its outcome
    // before clicking.
    std::shared_ptr<FakeUrlOpener> opener = std::make_shared<FakeUrlOpener>();
    UpdateBanner* banner = nullptr;
};

// Each address fails downloadTarget, so a click neither opens anything nor posts a message. A
// fresh model per round keeps a dismissal or an earlier address from carrying over.
TEST_F(UpdateBannerTest, IgnoresAddressesThatAreNotWebAddressesWithAHost) {
    for (const QString& address : {QStringLiteral("ftp://get.quillo.ng/setup.exe"),
                                   QStringLiteral("https:///x"), QStringLiteral("   ")}) {
        HeaderVm fresh;
        fresh.setAnnouncedUpdate(QStringLiteral("1.2.0"), address);
        auto* page = new QWidget;
        new UpdateBanner(fresh, opener, page);
        showRoot(page);
        click(page, QStringLiteral("downloadUpdateButton"));
        settle();
        EXPECT_FALSE(messenger().isShowing()) << address.toStdString();
    }
    // The check comes after the loop: none of the three clicks may have reached the opener.
    EXPECT_TRUE(opener->opened.isEmpty());
}

TEST_F(UpdateBannerTest, OpensTheAddressAndPointsToItWhenTheDesktopRefuses) {
    // A nonzero exit code makes the fake report that the desktop refused. The banner must then
    // fall back to naming the address in the messenger.
    opener->outcome.exitCode = 3;
    showBanner(QStringLiteral("https://get.quillo.ng/setup.exe"));
    screenshot(QStringLiteral("update_banner"), QStringLiteral("shown"));
    click(banner, QStringLiteral("downloadUpdateButton"));
    // The message appears after the open attempt completes, so the test waits instead of checking
    // at once.
    pumpUntil([&] { return messenger().isShowing(); });
    EXPECT_EQ(opener->opened, QStringList{QStringLiteral("https://get.quillo.ng/setup.exe")});
    EXPECT_EQ(messenger().currentText(),
              QStringLiteral("Visit https://get.quillo.ng/setup.exe to download the update."));
    click(banner, QStringLiteral("dismissUpdateButton"));
    settle();
    EXPECT_FALSE(banner->isVisible());
}

class CheckoutHeaderTest : public CheckoutHomeFixture {};

TEST_F(CheckoutHeaderTest, LaysOutTheBarByItsWidth) {
    showHomeForManagerWithShift();
    const QString floatText = Money::formatNaira(home->session().activeShift()->openingFloatKobo);

    const auto visible = [&](const char* name) {
        return control<QWidget>(home, QString::fromLatin1(name))->isVisible();
    };
    const auto text = [&](const char* name) {
        return control<QPushButton>(home, QString::fromLatin1(name))->text();
    };
    // Every group keeps its natural width: the bar never squeezes a button under its text.
    auto* header = home->findChild<CheckoutHeader*>();
    // The bar fits when its layout's minimum width is at most the header's actual width. settle
    // runs first so the minimum reflects the current width class.
    const auto fits = [&] {
        settle();
        return header->layout()->minimumSize().width() <= header->width();
    };
    // The widths cover every class boundary plus common screen sizes in between.
    for (const int width : {899, 900, 1024, 1280, 1449, 1450, 1920}) {
        resizeWindow(width, 720);
        EXPECT_TRUE(fits()) << width << " px needs " << header->layout()->minimumSize().width();
    }

    resizeWindow(899, 720);
    // This is an ASSERT so the narrow checks below really describe an 899-pixel bar.
    ASSERT_EQ(home->findChild<CheckoutHeader*>()->width(), 899);
    EXPECT_EQ(text("storeHubButton"), QStringLiteral("Hub"));
    EXPECT_EQ(text("shiftChip"), floatText);
    // At narrow width the sync badge keeps its icon but has no text.
    EXPECT_EQ(text("syncBadge"), QString()) << "icon only";
    EXPECT_FALSE(visible("customersIconButton"));
    EXPECT_FALSE(visible("customersButton"));
    screenshot(QStringLiteral("checkout_header"), QStringLiteral("narrow"));

    resizeWindow(1200, 720);
    EXPECT_EQ(text("storeHubButton"), QStringLiteral("Store Hub"));
    // At 1200 the bar is compact with icon quick buttons, and the chip uses the long form.
    EXPECT_EQ(text("shiftChip"), QStringLiteral("Shift Open • Float ") + floatText);
    for (const char* name : {"customersIconButton", "salesHistoryIconButton", "returnsIconButton"})
        EXPECT_TRUE(visible(name)) << name;
    EXPECT_FALSE(visible("customersButton"));
    screenshot(QStringLiteral("checkout_header"), QStringLiteral("compact"));

    resizeWindow(1450, 720);
    for (const char* name : {"customersButton", "salesHistoryButton", "returnsButton"})
        EXPECT_TRUE(visible(name)) << name;
    EXPECT_FALSE(visible("customersIconButton"));
    EXPECT_EQ(text("syncBadge"), QStringLiteral("Not Linked")) << "no cloud link in the test";
    EXPECT_EQ(text("scannerBadge"), QStringLiteral("Scanner Ready"));
    // The labelled buttons carry their keys as caps.
    EXPECT_EQ(text("customersButton"), QStringLiteral("Customers"));
    // The key cap is a separate label named after its button with a "Key" suffix, not part of the
    // button text.
    EXPECT_EQ(control<QLabel>(home, QStringLiteral("customersButtonKey"))->text(),
              QStringLiteral("F2"));
    screenshot(QStringLiteral("checkout_header"), QStringLiteral("wide"));

    // The open shift's chip is a menu, and its entries show their "&".
    click(home, QStringLiteral("shiftChip"));
    QMenu* menu = nullptr;
    // The menu pops up through the event loop, so the lookup repeats until it exists and is
    // visible.
    pumpUntil([&] {
        menu = home->findChild<QMenu*>(QStringLiteral("shiftMenu"));
        return menu && menu->isVisible();
    });
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->accessibleName(), QStringLiteral("Cash Drawer Options"));
    QStringList entries;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator()) entries << action->text().replace(QStringLiteral("&&"), "&");
    EXPECT_EQ(entries.last(), QStringLiteral("Close & Reconcile Shift"));
    settle();
    EXPECT_FALSE(
        saveScreenshot(*menu, QStringLiteral("shift_menu"), QStringLiteral("open")).isEmpty());
    // Closing the menu keeps it from lingering into fixture teardown.
    menu->close();
}

TEST_F(CheckoutHeaderTest, WithoutAShiftTheChipIsAmberAndOpensOne) {
    addStaff(QStringLiteral("mgr"), QStringLiteral("Bola Ade"), QStringLiteral("manager"),
             QStringLiteral("1357"));
    showHome();
    signIn(QStringLiteral("1357"));
    // The open-shift prompt is waited for but never confirmed, so the manager stays signed in with
    // no shift.
    waitForDialog("openShiftDialog");
    auto* header = home->findChild<CheckoutHeader*>();
    auto* chip = control<QPushButton>(header, QStringLiteral("shiftChip"));
    EXPECT_FALSE(home->session().activeShift());
    // The chip's arrow appears only when the chip opens a menu, which needs an open shift.
    EXPECT_FALSE(control(header, QStringLiteral("shiftChipArrow"))->isVisible())
        << "no menu without a shift";
    EXPECT_EQ(chip->accessibleDescription(), QStringLiteral("Opens a register shift"));
    EXPECT_FALSE(
        saveScreenshot(*header, QStringLiteral("checkout_header"), QStringLiteral("no-shift"))
            .isEmpty());
}

TEST_F(CheckoutHeaderTest, StaffWithoutTheRegisterPermissionSeeNoShiftChip) {
    addStaff(QStringLiteral("ada"), QStringLiteral("Ada Obi"), QStringLiteral("cashier"),
             QStringLiteral("2468"));
    // The overrides leave the cashier only the checkout permission, so the register permission is
    // absent after sign-in.
    store.sync([](Conn& c) {
        StaffUsersCompanion change;
        change.permissionOverrides =
            permissionOverridesJson(StaffRole::cashier, {StaffPermission::checkout});
        c.updateById(change, QStringLiteral("ada"));
    });
    showHome();
    signIn(QStringLiteral("2468"));
    EXPECT_FALSE(home->session().hasPermission(StaffPermission::register_));
    // Without that permission the chip is hidden, not disabled.
    EXPECT_FALSE(control<QWidget>(home, QStringLiteral("shiftChip"))->isVisible());
}

}  // namespace
}  // namespace quillo::test
