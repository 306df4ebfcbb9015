#include "shell/checkout_home_screen.h"

#include "core/widgets/dialog_host.h"
#include "core/widgets/messenger.h"
#include "core/widgets/page_navigator.h"
#include "features/checkout/presentation/checkout_home_fixture.h"
#include "features/sales/presentation/receipt_screen.h"
#include "support/screen_fixture.h"
#include "support/widget_driver.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

namespace quillo::test {
namespace {

class CheckoutHomeScreenTest : public CheckoutHomeFixture {
protected:
    void SetUp() override {
        addStaff(QStringLiteral("ada"), QStringLiteral("Ada Obi"), QStringLiteral("cashier"),
                 QStringLiteral("2468"));
        addProduct(QStringLiteral("rice"), QStringLiteral("Rice 5kg"), 500'000, 10);
        addProduct(QStringLiteral("oil"), QStringLiteral("Palm Oil 1L"), 250'000, 10);
        addProduct(QStringLiteral("sugar"), QStringLiteral("Sugar 500g"), 80'000, 4);
    }

    void addByTap(int row) {
        auto* grid = control<QListView>(home, QStringLiteral("productGrid"));
        const QRect tile = grid->visualRect(grid->model()->index(row, 0));
        // A click of another button first, so that the pointer presses made before cannot
        // pair up with this tap into a double-click.
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, tile.center());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, tile.center());
    }
};

TEST_F(CheckoutHomeScreenTest, SignsInOpensAShiftAndSellsFromTheLists) {
    showHome();
    waitForDialog("pinLoginDialog");
    EXPECT_EQ(control<QLabel>(dialog(), QStringLiteral("pinLoginTitle"))->text(),
              QStringLiteral("Staff Sign-in"));
    screenshot(QStringLiteral("checkout_home"), QStringLiteral("sign-in"));

    for (QChar k : QStringLiteral("2468")) click(dialog(), QStringLiteral("pinKey") + k);
    waitForDialog("openShiftDialog");
    click(dialog(), QStringLiteral("openShiftButton"));
    pumpUntil([&] { return home->session().activeShift().has_value(); });
    settle();
    EXPECT_TRUE(dialogs().routes().isEmpty());
    EXPECT_EQ(control<QWidget>(home, QStringLiteral("headerStaffChip"))->accessibleName(),
              QStringLiteral("Signed in: Ada Obi (Cashier) - tap to switch"));

    pumpUntil([&] { return control<QListView>(home, "productGrid")->model()->rowCount() == 3; });
    // The catalogue is ordered by name: Palm Oil, Rice, Sugar.
    addByTap(0);
    addByTap(1);
    addByTap(1);
    addByTap(2);
    ASSERT_EQ(home->session().cart().size(), 3u);
    EXPECT_EQ(home->session().cart()[1].quantity, 2);
    auto* charge = control<QPushButton>(home, QStringLiteral("chargeButton"));
    EXPECT_EQ(charge->text(), QStringLiteral("Charge ₦13,300.00 (F12)"));
    settle();
    screenshot(QStringLiteral("checkout_home"), QStringLiteral("cart"));

    click(home, QStringLiteral("chargeButton"));
    pumpUntil([&] { return count("sales") == 1 && home->session().cart().empty(); });
    EXPECT_EQ(store.sync([](Conn& c) {
        return c.queryInteger(QStringLiteral("SELECT total_kobo FROM sales"));
    }),
              1'330'000);
    // The stored sale's receipt opens as a page over the selling screen.
    pumpUntil([&] { return qobject_cast<ReceiptScreen*>(navigator().topPage()) != nullptr; });
    pumpUntil([&] {
        auto* card = navigator().topPage()->findChild<QWidget*>(QStringLiteral("receiptCard"));
        return card && card->isVisible();
    });
    settle();
    screenshot(QStringLiteral("checkout_home"), QStringLiteral("receipt"));
    // The way back is a labelled button in view, and Esc takes it.
    auto* done = control<QPushButton>(navigator().topPage(), QStringLiteral("receiptDone"));
    EXPECT_EQ(done->text(), QStringLiteral("Back to Register"));
    EXPECT_EQ(done->toolTip(), QStringLiteral("Done / Back to Register"));
    EXPECT_TRUE(home->window()->rect().contains(
        QRect(done->mapTo(home->window(), QPoint()), done->size())));
    QTest::keyClick(done, Qt::Key_Escape);
    pumpUntil([&] { return qobject_cast<ReceiptScreen*>(navigator().topPage()) == nullptr; });
    settle();
    EXPECT_FALSE(charge->isEnabled()) << "nothing left to charge";
}

TEST_F(CheckoutHomeScreenTest, TheSellingScreenStaysUsableOnASmallTill) {
    resizeWindow(1024, 600);
    showHome();
    waitForDialog("pinLoginDialog");
    for (QChar k : QStringLiteral("2468")) click(dialog(), QStringLiteral("pinKey") + k);
    waitForDialog("openShiftDialog");
    click(dialog(), QStringLiteral("openShiftButton"));
    pumpUntil([&] { return home->session().activeShift().has_value(); });
    pumpUntil([&] { return control<QListView>(home, "productGrid")->model()->rowCount() == 3; });
    addByTap(0);
    settle();
    EXPECT_TRUE(control<QPushButton>(home, QStringLiteral("chargeButton"))->isVisible());
    EXPECT_FALSE(control<QWidget>(home, QStringLiteral("shortcutBar"))->isVisible())
        << "a window under 700 pixels tall has no shortcut bar";
    EXPECT_GT(control(home, QStringLiteral("tenderChooser"))->height(), 0)
        << "the tender chips keep their row on a small till";
    screenshot(QStringLiteral("checkout_home"), QStringLiteral("small"));
}

TEST_F(CheckoutHomeScreenTest, AQuietTillLocksBehindTheStaffPad) {
    showHomeForManagerWithShift();
    platform.timers->advance(std::chrono::minutes(5));
    pumpUntil([&] {
        auto* title =
            dialog() ? dialog()->findChild<QLabel*>(QStringLiteral("pinLoginTitle")) : nullptr;
        return title && title->text() == QStringLiteral("Terminal locked");
    });
    settle();
    screenshot(QStringLiteral("checkout_home"), QStringLiteral("idle-lock"));
}

}  // namespace
}  // namespace quillo::test
