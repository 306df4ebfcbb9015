#include "features/checkout/presentation/checkout_home_fixture.h"

#include "core/backup/backup_maintenance.h"
#include "core/widgets/messenger.h"
#include "core/widgets/page_navigator.h"
#include "shell/store_hub_drawer.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace quillo::test {
namespace {

using namespace std::chrono_literals;

// The selling screen driven through its window, as a keyboard or a keyboard-wedge scanner
// drives it: every key goes to the window, never straight to a widget.
class CheckoutKeyHandlerTest : public CheckoutHomeFixture {
protected:
    void SetUp() override {
        addProduct(QStringLiteral("milk"), QStringLiteral("Peak Milk"), 150'000, 10);
        setBarcode(QStringLiteral("milk"), QStringLiteral("742"));
        showHomeForManagerWithShift();
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        pumpUntil([&] { return home->session().catalogue().has_value(); });
    }

    QWindow* handle() { return window().windowHandle(); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(handle(), key, modifiers);
    }
    // Types the characters with the gaps given, moving the fake clock between them.
    void scan(const QString& characters, std::chrono::milliseconds gap = 10ms) {
        for (qsizetype i = 0; i < characters.size(); ++i) {
            if (i > 0) platform.timers->advance(gap);
            QTest::keyClick(handle(), characters.at(i).toLatin1());
        }
    }
    qint64 milkInCart() const {
        for (const CheckoutLine& line : home->session().cart())
            if (line.product.id == QLatin1String("milk")) return line.quantity;
        return 0;
    }
    QLineEdit* search() { return home->findChild<QLineEdit*>(QStringLiteral("catalogueSearch")); }
    bool hubOpen() {
        for (auto* drawer : home->findChildren<StoreHubDrawer*>())
            if (drawer->isVisible()) return true;
        return false;
    }
};

TEST_F(CheckoutKeyHandlerTest, AScannerBurstIsReleasedByEnterOrByItsQuiet) {
    scan(QStringLiteral("742"));
    press(Qt::Key_Return);
    pumpUntil([&] { return milkInCart() == 1; });
    EXPECT_EQ(home->session().lastScan(), QStringLiteral("742"));
    waitForMessage(QStringLiteral("Scanned: Peak Milk • ₦1,500.00"));
    EXPECT_EQ(messenger().currentIcon(), MessageIcon::Tick);
    // The bar rises above the shortcut strip instead of covering its hints.
    const auto* bar = messenger().findChild<QWidget*>(QStringLiteral("messageBar"));
    const auto* strip = home->findChild<QWidget*>(QStringLiteral("shortcutBar"));
    ASSERT_TRUE(strip->isVisible());
    EXPECT_LT(bar->geometry().bottom(), strip->mapTo(&messenger(), QPoint(0, 0)).y());
    screenshot(QStringLiteral("checkout_home"), QStringLiteral("scanned"));

    // No Enter: 350 ms after the last character the code goes through.
    scan(QStringLiteral("742"));
    platform.timers->advance(349ms);
    settle();
    EXPECT_EQ(milkInCart(), 1);
    platform.timers->advance(1ms);
    pumpUntil([&] { return milkInCart() == 2; });

    // A pause over 300 ms starts a new code: "9" is dropped and "742" is looked up.
    scan(QStringLiteral("9"));
    platform.timers->advance(301ms);
    scan(QStringLiteral("742"));
    press(Qt::Key_Enter, Qt::KeypadModifier);
    pumpUntil([&] { return milkInCart() == 3; });
    EXPECT_EQ(home->session().lastScan(), QStringLiteral("742"));
}

TEST_F(CheckoutKeyHandlerTest, AnUnknownCodeOpensTheLinkDialogOverTheSellingScreen) {
    scan(QStringLiteral("5012345678900"));
    press(Qt::Key_Return);
    waitForDialog("unknownBarcodeDialog");
    EXPECT_EQ(home->session().lastScan(), QStringLiteral("5012345678900"));
    EXPECT_EQ(platform.sound->alerts, 1);
    screenshot(QStringLiteral("checkout_home"), QStringLiteral("unknown-code"));
}

TEST_F(CheckoutKeyHandlerTest, HandTypingIsNoScan) {
    // Two characters are too short; three spread over more than 300 ms never form a code.
    scan(QStringLiteral("74"));
    press(Qt::Key_Return);
    scan(QStringLiteral("742"), 301ms);
    platform.timers->advance(350ms);
    settle();
    EXPECT_EQ(milkInCart(), 0);
    EXPECT_FALSE(home->session().lastScan());
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(CheckoutKeyHandlerTest, FunctionKeysActInTheSearchFieldWhileTypingStaysThere) {
    home->session().add(home->session().catalogue()->front());
    search()->setFocus();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), search());

    // Typing lands in the field, and so does Enter: the one product the search leaves is added.
    scan(QStringLiteral("peak"));
    EXPECT_EQ(search()->text(), QStringLiteral("peak"));
    EXPECT_FALSE(home->session().lastScan());
    press(Qt::Key_Return);
    EXPECT_EQ(milkInCart(), 2);

    press(Qt::Key_F9);
    waitForDialog("holdOrderDialog");
    // Over a dialog the selling screen's keys are off.
    press(Qt::Key_F12);
    press(Qt::Key_F1);
    settle();
    EXPECT_EQ(count("sales"), 0);
    EXPECT_FALSE(hubOpen());
    click(dialog(), QStringLiteral("cancelHoldButton"));
    settle();
    ASSERT_EQ(dialog(), nullptr);

    search()->setFocus();
    press(Qt::Key_F12);
    pumpUntil([&] { return count("sales") == 1; });
}

TEST_F(CheckoutKeyHandlerTest, F1AndControlMToggleTheStoreHub) {
    press(Qt::Key_F1);
    settle();
    EXPECT_TRUE(hubOpen());
    press(Qt::Key_F1, Qt::ShiftModifier);
    settle();
    EXPECT_FALSE(hubOpen());
    press(Qt::Key_M, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(hubOpen());
    press(Qt::Key_M, Qt::MetaModifier);
    settle();
    EXPECT_FALSE(hubOpen());
}

// Counts the key presses that reach a widget.
class KeyArrivals : public QObject {
public:
    explicit KeyArrivals(QWidget* watched) { watched->installEventFilter(this); }
    QList<int> keys;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) keys << static_cast<QKeyEvent*>(event)->key();
        return false;
    }
};

TEST_F(CheckoutKeyHandlerTest, KeysWhoseConditionFailsPassOnToTheField) {
    // An empty cart: F9 and F12 are not the selling screen's, so the focused field gets them.
    search()->setFocus();
    settle();
    KeyArrivals arrivals(search());
    press(Qt::Key_F9);
    press(Qt::Key_F12);
    settle();
    EXPECT_EQ(arrivals.keys, (QList<int>{Qt::Key_F9, Qt::Key_F12}));
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(CheckoutKeyHandlerTest, AMenuOverTheScreenTakesTheKeys) {
    QTest::mouseClick(home->findChild<QPushButton*>(QStringLiteral("shiftChip")), Qt::LeftButton);
    pumpUntil([] { return QApplication::activePopupWidget() != nullptr; });
    scan(QStringLiteral("742"));
    press(Qt::Key_Return);
    press(Qt::Key_F1);
    settle();
    EXPECT_EQ(milkInCart(), 0);
    EXPECT_FALSE(hubOpen());
    QApplication::activePopupWidget()->close();
    settle();
}

TEST_F(CheckoutKeyHandlerTest, DuringABackupEveryKeyIsSwallowedButCountsAsActivity) {
    home->session().add(home->session().catalogue()->front());
    search()->setFocus();
    settle();
    int touches = 0;
    const UserActivity::ListenerId listener = activity.addListener([&] { ++touches; });

    maintenance.begin();
    scan(QStringLiteral("742"));
    press(Qt::Key_Return);
    press(Qt::Key_F12);
    press(Qt::Key_F1);
    settle();
    EXPECT_TRUE(search()->text().isEmpty());
    EXPECT_EQ(count("sales"), 0);
    EXPECT_FALSE(hubOpen());
    EXPECT_GT(touches, 0);
    maintenance.finish();
    activity.removeListener(listener);

    scan(QStringLiteral("742"));
    EXPECT_EQ(search()->text(), QStringLiteral("742"));

    // Once a restore is staged the keys stay swallowed, over a dialog as well.
    press(Qt::Key_F9);
    QWidget* hold = waitForDialog("holdOrderDialog");
    auto* label = hold->findChild<QLineEdit*>(QStringLiteral("orderLabelField"));
    label->setFocus();
    const QString before = label->text();
    maintenance.begin();
    maintenance.finish(true);
    scan(QStringLiteral("742"));
    press(Qt::Key_Escape);
    settle();
    EXPECT_EQ(label->text(), before);
    EXPECT_EQ(dialog(), hold);
}

}  // namespace
}  // namespace quillo::test
