/*
 * Checks the shortcut strip alone and on the selling screen. ShortcutBarTest shows a bare
 * ShortcutBar as the root and feeds it hint lists whose actions append a word to ran, so a test
 * can tell which action a chip ran. ShortcutBarOnHomeTest signs a cashier in by PIN, opens a shift
 * and then drives the strip the home screen holds, looked up by its object name. Chips are found
 * by the object name "shortcut-" plus their key text. Calling setHints again with the same keys
 * keeps the same chip objects and only changes their state, while a different set of keys replaces
 * them.
 */
#include "shell/shortcut_bar.h"

#include "features/checkout/presentation/checkout_home_fixture.h"
#include "shell/hint_chip.h"
#include "support/screen_fixture.h"
#include "support/widget_driver.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace quillo::test {
namespace {

// Object names in the order chips() gives them, so an expected list also checks the order of the
// chips.
QStringList chipNames(const ShortcutBar& bar) {
    QStringList names;
    for (const HintChip* chip : bar.chips()) names << chip->objectName();
    return names;
}

// The bar is made in the constructor and shown as the root before any test body runs, so every
// test starts with an empty, visible bar.
class ShortcutBarTest : public ScreenFixture {
protected:
    ShortcutBarTest() {
        bar = new ShortcutBar;
        showRoot(bar);
    }
    // Three hints in the order key text, label, action, enabled: F1, F12 and Ctrl+P. Only F12's
    // enabled flag varies, so two calls with different flags give the same keys, which is what
    // lets the chips be reused.
    std::vector<ShortcutHint> hints(bool payEnabled) {
        return {
            {QStringLiteral("F1"), QStringLiteral("Menu"), [this] { ran << "menu"; }, true},
            {QStringLiteral("F12"), QStringLiteral("Pay"), [this] { ran << "pay"; }, payEnabled},
            {QStringLiteral("Ctrl+P"), QStringLiteral("Reprint Last"), [this] { ran << "reprint"; },
             true}};
    }

    ShortcutBar* bar;
    // Names of the actions that ran, in the order they ran.
    QStringList ran;
};

TEST_F(ShortcutBarTest, ChipsNameTheirKeysAndOnlyEnabledOnesRunTheirAction) {
    bar->setHints(hints(false));
    settle();
    EXPECT_EQ(chipNames(*bar),
              (QStringList{QStringLiteral("shortcut-F1"), QStringLiteral("shortcut-F12"),
                           QStringLiteral("shortcut-Ctrl+P")}));
    // The strip keeps a fixed height whatever its hints are.
    EXPECT_EQ(bar->height(), ShortcutBar::kHeight);
    auto* pay = control<HintChip>(bar, QStringLiteral("shortcut-F12"));
    // The accessible name is "label, shortcut key", so it reads "Pay, shortcut F12".
    EXPECT_EQ(pay->accessibleName(), QStringLiteral("Pay, shortcut F12"));
    EXPECT_EQ(control(bar, QStringLiteral("shortcut-Ctrl+P"))->accessibleName(),
              QStringLiteral("Reprint Last, shortcut Ctrl+P"));
    EXPECT_FALSE(pay->isEnabled());
    // A disabled chip stays visible and greyed out; it is not hidden.
    EXPECT_TRUE(pay->isVisible());
    // What assistive technology reads: a button, its spoken label and that it is unavailable.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(pay);
    ASSERT_TRUE(spoken);
    EXPECT_EQ(spoken->role(), QAccessible::Button);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Pay, shortcut F12"));
    EXPECT_TRUE(spoken->state().disabled);

    // A real mouse click on the disabled chip, so the press reaches the widget itself.
    QTest::mouseClick(pay, Qt::LeftButton);
    EXPECT_TRUE(ran.isEmpty()) << "a greyed-out chip ignores clicks";
    click(bar, QStringLiteral("shortcut-Ctrl+P"));
    EXPECT_EQ(ran, QStringList{QStringLiteral("reprint")});

    // The screen refreshes the bar often: the same chips stay and take the new state.
    bar->setHints(hints(true));
    // The same pointer proves the chip was kept and updated, not rebuilt.
    EXPECT_EQ(control<HintChip>(bar, QStringLiteral("shortcut-F12")), pay);
    EXPECT_TRUE(pay->isEnabled());
    click(bar, QStringLiteral("shortcut-F12"));
    EXPECT_EQ(ran.last(), QStringLiteral("pay"));

    // Another set of keys makes new chips.
    std::vector<ShortcutHint> fewer = hints(true);
    // Dropping index 2 removes the Ctrl+P hint and leaves F1 and F12.
    fewer.erase(fewer.begin() + 2);
    bar->setHints(fewer);
    settle();
    EXPECT_EQ(chipNames(*bar),
              (QStringList{QStringLiteral("shortcut-F1"), QStringLiteral("shortcut-F12")}));
    // Counting children after settle shows the Ctrl+P chip left the widget tree, not just the
    // chips() list.
    EXPECT_EQ(bar->findChildren<HintChip*>().size(), 2);
}

// A chip whose action changes the hints is replaced only after its click has finished.
TEST_F(ShortcutBarTest, AChipMayChangeTheHintsFromItsOwnClick) {
    // The F1 action replaces the whole hint list from inside its own click, while that chip is
    // still handling the click.
    bar->setHints(
        {{QStringLiteral("F1"), QStringLiteral("Menu"),
          [this] {
              ran << "menu";
              bar->setHints({{QStringLiteral("F9"), QStringLiteral("Hold Sale"), [] {}, true}});
          },
          true}});
    settle();
    click(bar, QStringLiteral("shortcut-F1"));
    settle();
    EXPECT_EQ(ran, QStringList{QStringLiteral("menu")});
    // After settle only the F9 chip is left; the F1 action ran once.
    EXPECT_EQ(chipNames(*bar), QStringList{QStringLiteral("shortcut-F9")});
}

// SetUp adds a cashier whose PIN is 2468 and one product, so the cart can be filled with rice.
class ShortcutBarOnHomeTest : public CheckoutHomeFixture {
protected:
    void SetUp() override {
        addStaff(QStringLiteral("ada"), QStringLiteral("Ada Obi"), QStringLiteral("cashier"),
                 QStringLiteral("2468"));
        addProduct(QStringLiteral("rice"), QStringLiteral("Rice 5kg"), 500'000, 10);
    }
    // The order matters: sign in with the PIN, confirm the open-shift dialog, then wait for the
    // shift and for the catalogue that addRice reads.
    void showHomeForCashierWithShift() {
        showHome();
        signIn(QStringLiteral("2468"));
        waitForDialog("openShiftDialog");
        click(dialog(), QStringLiteral("openShiftButton"));
        pumpUntil([&] { return home->session().activeShift().has_value(); });
        pumpUntil([&] { return home->session().catalogue().has_value(); });
        settle();
    }
    void addRice() {
        home->session().add(home->session().catalogue()->front());
        settle();
    }
    // Looked up again on each call, so a test always gets the strip the home screen currently
    // holds.
    ShortcutBar* bar() { return control<ShortcutBar>(home, QStringLiteral("shortcutBar")); }
};

TEST_F(ShortcutBarOnHomeTest, ACashiersBarFollowsTheCartAndRunsTheScreensActions) {
    showHomeForCashierWithShift();
    ASSERT_TRUE(bar()->isVisible());
    // The cashier gets no F4 chip, because the cashier role does not hold returns.
    EXPECT_EQ(chipNames(*bar()),
              (QStringList{QStringLiteral("shortcut-F1"), QStringLiteral("shortcut-F2"),
                           QStringLiteral("shortcut-F3"), QStringLiteral("shortcut-F9"),
                           QStringLiteral("shortcut-F12"), QStringLiteral("shortcut-Ctrl+P")}));
    auto* hold = control<HintChip>(bar(), QStringLiteral("shortcut-F9"));
    // With an empty cart, Hold is greyed out, and clicking it must open no dialog.
    EXPECT_FALSE(hold->isEnabled());
    QTest::mouseClick(hold, Qt::LeftButton);
    settle();
    EXPECT_TRUE(dialogs().routes().isEmpty()) << "nothing to hold";
    screenshot(QStringLiteral("shortcut_bar"), QStringLiteral("empty-cart"));

    // One rice line turns on both Hold and Pay.
    addRice();
    EXPECT_TRUE(hold->isEnabled());
    EXPECT_TRUE(control(bar(), QStringLiteral("shortcut-F12"))->isEnabled());
    screenshot(QStringLiteral("shortcut_bar"), QStringLiteral("cashier"));

    click(bar(), QStringLiteral("shortcut-F9"));
    waitForDialog("holdOrderDialog");
    click(dialog(), QStringLiteral("cancelHoldButton"));
    settle();

    // The F1 chip opens the store hub drawer.
    click(bar(), QStringLiteral("shortcut-F1"));
    settle();
    EXPECT_TRUE(control(home, QStringLiteral("storeHubDrawer"))->isVisible());
}

TEST_F(ShortcutBarOnHomeTest, OnANarrowWindowTheChipsScrollSideways) {
    showHomeForCashierWithShift();
    // As narrow as the selling screen goes.
    resizeWindow(window().minimumSizeHint().width(), 720);
    addRice();
    auto* scroll = control<QScrollArea>(bar(), QStringLiteral("shortcutScroll"));
    ASSERT_TRUE(bar()->isVisible());
    EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0) << "the chips do not fit";
    EXPECT_TRUE(control(bar(), QStringLiteral("shortcutFadeRight"))->isVisible())
        << "more chips lie to the right";
    EXPECT_FALSE(control(bar(), QStringLiteral("shortcutFadeLeft"))->isVisible());
    EXPECT_TRUE(control(bar(), QStringLiteral("shortcutScrollRight"))->isVisible())
        << "an arrow says the row goes on";
    EXPECT_FALSE(control(bar(), QStringLiteral("shortcutScrollLeft"))->isVisible());
    screenshot(QStringLiteral("shortcut_bar"), QStringLiteral("narrow"));

    // The arrow moves the row on to its end, then hides; the other one brings it back.
    while (control(bar(), QStringLiteral("shortcutScrollRight"))->isVisible() &&
           click(bar(), QStringLiteral("shortcutScrollRight")))
        settle();
    // The loop above stops once the right arrow hides or a click fails, so the row must now sit at
    // its full scroll range.
    EXPECT_EQ(scroll->horizontalScrollBar()->value(), scroll->horizontalScrollBar()->maximum());
    EXPECT_FALSE(control(bar(), QStringLiteral("shortcutScrollRight"))->isVisible());
    EXPECT_TRUE(control(bar(), QStringLiteral("shortcutScrollLeft"))->isVisible());
    screenshot(QStringLiteral("shortcut_bar"), QStringLiteral("narrow-end"));
    while (control(bar(), QStringLiteral("shortcutScrollLeft"))->isVisible() &&
           click(bar(), QStringLiteral("shortcutScrollLeft")))
        settle();
    EXPECT_EQ(scroll->horizontalScrollBar()->value(), 0);
    EXPECT_FALSE(control(bar(), QStringLiteral("shortcutScrollLeft"))->isVisible());

    // One wheel notch down (-120 vertical) sent to the viewport must move the chips sideways.
    QWheelEvent wheel(QPointF(10, 10), scroll->viewport()->mapToGlobal(QPointF(10, 10)), {},
                      QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(scroll->viewport(), &wheel);
    EXPECT_GT(scroll->horizontalScrollBar()->value(), 0) << "the wheel moves the chips";
    EXPECT_TRUE(control(bar(), QStringLiteral("shortcutFadeLeft"))->isVisible());
    settle();
    screenshot(QStringLiteral("shortcut_bar"), QStringLiteral("narrow-scrolled"));
}

// At 1280 by 900 there is room for the strip, so only the setting can hide it.
TEST_F(ShortcutBarOnHomeTest, TurningTheBarOffInTheSettingsHidesItAtAnyHeight) {
    saveConfig([](StoreConfig& c) { c.showShortcutBar = false; });
    resizeWindow(1280, 900);
    showHome();
    // The setting is read with the session config, so the test waits for it before it checks.
    pumpUntil([&] { return home->session().config().has_value(); });
    settle();
    EXPECT_FALSE(bar()->isVisible());
}

}  // namespace
}  // namespace quillo::test
