/*
 * Drives the checkout home screen as a cashier would: it signs in by PIN, opens a shift, taps
 * products on the grid, charges and leaves the receipt page. It also checks what the screen shows
 * when tables are set aside, on a small 1024x600 window, with a long cart, and how the grid lays
 * out its tiles. Each test adds its rows to the store before showing the screen, then uses
 * pumpUntil to wait on session or widget state, settle before screenshots, and control to find
 * widgets by object name. Windows resized to 1024x600 are put back to 1280x720 so later steps and
 * screenshots see the usual size.
 */
#include "shell/checkout_home_screen.h"

#include "core/widgets/dialog_host.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/messenger.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/page_navigator.h"
#include "features/checkout/presentation/checkout_home_fixture.h"
#include "features/sales/presentation/receipt_screen.h"
#include "support/screen_fixture.h"
#include "support/widget_driver.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <array>

namespace quillo::test {
namespace {

// Seeds one cashier with PIN 2468 and three products. Prices are in kobo, and the last product has
// a smaller stock of 4.
class CheckoutHomeScreenTest : public CheckoutHomeFixture {
protected:
    // Rows are added before any test shows the screen, so its first catalogue read already finds
    // all three products.
    void SetUp() override {
        addStaff(QStringLiteral("ada"), QStringLiteral("Ada Obi"), QStringLiteral("cashier"),
                 QStringLiteral("2468"));
        // 500'000 kobo shows as ₦5,000.00; the charge label later relies on this scale.
        addProduct(QStringLiteral("rice"), QStringLiteral("Rice 5kg"), 500'000, 10);
        addProduct(QStringLiteral("oil"), QStringLiteral("Palm Oil 1L"), 250'000, 10);
        addProduct(QStringLiteral("sugar"), QStringLiteral("Sugar 500g"), 80'000, 4);
    }

    // Taps the tile at a model row of the product grid. Each tap adds one unit of that product, so
    // two taps on one row give a line of quantity 2.
    void addByTap(int row) {
        auto* grid = control<QListView>(home, QStringLiteral("productGrid"));
        const QRect tile = grid->visualRect(grid->model()->index(row, 0));
        // A click of another button first, so that the pointer presses made before cannot
        // pair up with this tap into a double-click.
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, tile.center());
        // The tap is taken at the centre of the tile's visual rect, which is in viewport
        // coordinates.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, tile.center());
    }
};

TEST_F(CheckoutHomeScreenTest, SignsInOpensAShiftAndSellsFromTheLists) {
    showHome();
    waitForDialog("pinLoginDialog");
    EXPECT_EQ(control<QLabel>(dialog(), QStringLiteral("pinLoginTitle"))->text(),
              QStringLiteral("Staff Sign-in"));
    screenshot(QStringLiteral("checkout_home"), QStringLiteral("sign-in"));

    // Each digit is pressed on its own key, whose object name is "pinKey" followed by the digit.
    for (QChar k : QStringLiteral("2468")) click(dialog(), QStringLiteral("pinKey") + k);
    waitForDialog("openShiftDialog");
    click(dialog(), QStringLiteral("openShiftButton"));
    // The shift exists only once the session reports one, so the test polls for it instead of
    // assuming the click finished the work.
    pumpUntil([&] { return home->session().activeShift().has_value(); });
    settle();
    EXPECT_TRUE(dialogs().routes().isEmpty());
    EXPECT_EQ(control<QWidget>(home, QStringLiteral("headerStaffChip"))->accessibleName(),
              QStringLiteral("Signed in: Ada Obi (Cashier) - tap to switch"));

    // Waits for all three rows before tapping, so row indexes match names: 0 is Palm Oil, 1 is
    // Rice, 2 is Sugar.
    pumpUntil([&] { return control<QListView>(home, "productGrid")->model()->rowCount() == 3; });
    // The catalogue is ordered by name: Palm Oil, Rice, Sugar.
    addByTap(0);
    addByTap(1);
    addByTap(1);
    addByTap(2);
    // Four taps make three lines, kept in order of first addition, so Rice sits at index 1 with
    // quantity 2.
    ASSERT_EQ(home->session().cart().size(), 3u);
    EXPECT_EQ(home->session().cart()[1].quantity, 2);
    auto* charge = control<QPushButton>(home, QStringLiteral("chargeButton"));
    // The total is 250,000 + 2 × 500,000 + 80,000 = 1,330,000 kobo, shown as ₦13,300.00.
    EXPECT_EQ(charge->text(), QStringLiteral("Charge ₦13,300.00 (F12)"));
    settle();
    screenshot(QStringLiteral("checkout_home"), QStringLiteral("cart"));

    click(home, QStringLiteral("chargeButton"));
    // The sale counts as done when its row is stored and the cart has been cleared.
    pumpUntil([&] { return count("sales") == 1 && home->session().cart().empty(); });
    // The stored total must match the charged 1,330,000 kobo.
    EXPECT_EQ(store.sync([](Conn& c) {
        return c.queryInteger(QStringLiteral("SELECT total_kobo FROM sales"));
    }),
              1'330'000);
    // The stored sale's receipt opens as a page over the selling screen.
    pumpUntil([&] { return qobject_cast<ReceiptScreen*>(navigator().topPage()) != nullptr; });
    // The receipt page becomes the top page before its card is shown, so the test waits for the
    // card to be visible before taking a screenshot.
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
    // The button's rect, mapped into window coordinates, must lie wholly inside the window, so no
    // scrolling is needed to reach it.
    EXPECT_TRUE(home->window()->rect().contains(
        QRect(done->mapTo(home->window(), QPoint()), done->size())));
    // Esc sent to the button closes the receipt page, and the test waits until the top page is no
    // longer a receipt.
    QTest::keyClick(done, Qt::Key_Escape);
    pumpUntil([&] { return qobject_cast<ReceiptScreen*>(navigator().topPage()) == nullptr; });
    settle();
    // After the sale the cart is empty, so Charge stays disabled.
    EXPECT_FALSE(charge->isEnabled()) << "nothing left to charge";
}

TEST_F(CheckoutHomeScreenTest, TheSellingScreenStaysUsableOnASmallTill) {
    // The window is resized before the screen is shown, so its first layout is already at the
    // small size.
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
    // The screen's minimum size must not push the window past 600 pixels tall.
    EXPECT_EQ(window().size(), QSize(1024, 600)) << "nothing makes the window taller than asked";
    EXPECT_FALSE(control<QWidget>(home, QStringLiteral("shortcutBar"))->isVisible())
        << "a window under 700 pixels tall has no shortcut bar";
    // Checks height rather than visibility, since the chips must keep a row of real space.
    EXPECT_GT(control(home, QStringLiteral("tenderChooser"))->height(), 0)
        << "the tender chips keep their row on a small till";
    screenshot(QStringLiteral("checkout_home"), QStringLiteral("small"));
}

TEST_F(CheckoutHomeScreenTest, AQuietTillLocksBehindTheStaffPad) {
    showHomeForManagerWithShift();
    // Advances the fake timers by five minutes with no input; the sign-in dialog then turns into
    // the lock screen, which the test recognises by its title.
    platform.timers->advance(std::chrono::minutes(5));
    pumpUntil([&] {
        auto* title =
            dialog() ? dialog()->findChild<QLabel*>(QStringLiteral("pinLoginTitle")) : nullptr;
        return title && title->text() == QStringLiteral("Terminal locked");
    });
    settle();
    screenshot(QStringLiteral("checkout_home"), QStringLiteral("idle-lock"));
}

// A catalogue that can no longer be read shows as failed in place of the grid, in the store's
// words, with nothing around it that needs the list; "Try again" reads it afresh once the store
// is whole and the grid comes back.
TEST_F(CheckoutHomeScreenTest, AFailedCatalogueShowsAsFailedUntilTryAgainReadsIt) {
    // Waits for all three rows, so the failure below replaces a list that had been loaded.
    showHomeForManagerWithShift();
    auto* grid = control<QListView>(home, QStringLiteral("productGrid"));
    pumpUntil([&] { return grid->model()->rowCount() == 3; });
    auto* state = control<ListStateView>(home, QStringLiteral("catalogueState"));
    ASSERT_TRUE(state) << "the grid shows its states through the kit's list state";

    // With the products table set aside, changing stock leads to a read that fails; the test
    // expects the list state to show Failed with the store's "no such table" message.
    setAside(QStringLiteral("products"));
    changeStock(QStringLiteral("rice"), 1);
    pumpUntil([&] { return state->showing() == ListStateView::Showing::Failed; });
    settle();
    EXPECT_EQ(control<QLabel>(state, QStringLiteral("listStateText"))->text(),
              QStringLiteral("Could not load products: no such table: products"));
    EXPECT_TRUE(control(state, QStringLiteral("listStateRetry"))->isVisible());
    EXPECT_FALSE(control(home, QStringLiteral("catalogueSearch"))->isVisible())
        << "no search over a list that could not be read";
    // Neither the search field nor the empty-list message shows while the read has failed.
    EXPECT_FALSE(control(home, QStringLiteral("catalogueEmpty"))->isVisible());
    screenshot(QStringLiteral("checkout_home"), QStringLiteral("catalogue_failed"));
    // The failed state is captured at the small size too, then the usual size is restored.
    resizeWindow(1024, 600);
    screenshot(QStringLiteral("checkout_home"), QStringLiteral("catalogue_failed_small"));
    resizeWindow(1280, 720);

    // The table must be put back before Try again; a retry against the missing table would fail
    // again.
    putBack(QStringLiteral("products"));
    click(state, QStringLiteral("listStateRetry"));
    pumpUntil([&] { return state->showing() == ListStateView::Showing::List; });
    settle();
    // The retried read brings back all three rows and the search field.
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_TRUE(grid->isVisible());
    EXPECT_TRUE(control(home, QStringLiteral("catalogueSearch"))->isVisible());
}

// Promotions that cannot be read leave the cart priced without them, and the cart says so.
TEST_F(CheckoutHomeScreenTest, TheCartSaysWhenPromotionsCannotBeRead) {
    // Promotions are set aside before the screen is shown, so the very first pricing is done
    // without them.
    setAside(QStringLiteral("promotions"));
    showHomeForManagerWithShift();
    pumpUntil([&] { return control<QListView>(home, "productGrid")->model()->rowCount() == 3; });
    addByTap(0);
    addByTap(1);
    // The notice is looked up after two lines are added and only checked once it becomes visible.
    auto* notice = control<NoticeBox>(home, QStringLiteral("cartReadNoticeBox"));
    ASSERT_TRUE(notice);
    pumpUntil([&] { return notice->isVisible(); });
    settle();
    EXPECT_EQ(notice->text(),
              QStringLiteral("Promotions could not be read: prices are shown without promotions."));
    EXPECT_EQ(notice->kind(), MessageKind::Warning);
    screenshot(QStringLiteral("checkout_home"), QStringLiteral("promotions_failed"));
}

// A shift that can no longer be read is not the shift read before: its chip offers no menu of
// it, and a press reads it again. The cart says so too, until the read comes good.
TEST_F(CheckoutHomeScreenTest, AnUnreadShiftsChipHasNoMenuAndAPressReadsItAgain) {
    showHomeForManagerWithShift();
    auto* chip = control<QPushButton>(home, QStringLiteral("shiftChip"));
    auto* arrow = control(home, QStringLiteral("shiftChipArrow"));
    auto* notice = control<NoticeBox>(home, QStringLiteral("cartReadNoticeBox"));
    ASSERT_TRUE(arrow->isVisible());

    // Once the shift table is set aside during a write, the session reports the shift as unread;
    // the chip then drops its menu arrow, and its text, accessible name and description describe
    // the re-read.
    setAsideUnderAWrite(QStringLiteral("register_shifts"));
    pumpUntil([&] { return home->session().shiftUnread(); });
    settle();
    EXPECT_EQ(chip->text(), QStringLiteral("Shift Could Not Be Read"));
    EXPECT_FALSE(arrow->isVisible()) << "no menu of the shift read before";
    EXPECT_EQ(chip->accessibleName(), chip->text());
    EXPECT_EQ(chip->accessibleDescription(), QStringLiteral("Reads the open shift again"));
    EXPECT_EQ(notice->text(), QStringLiteral("The open shift could not be read."));
    // While the shift is unread, a press opens neither the shift menu nor the open-shift dialog.
    click(home, QStringLiteral("shiftChip"));
    settle();
    const QMenu* menu = home->findChild<QMenu*>(QStringLiteral("shiftMenu"));
    EXPECT_FALSE(menu && menu->isVisible());
    EXPECT_TRUE(dialogs().routes().isEmpty()) << "nor the prompt to open a shift";
    screenshot(QStringLiteral("checkout_home"), QStringLiteral("shift_unread"));
    resizeWindow(1024, 600);
    screenshot(QStringLiteral("checkout_home"), QStringLiteral("shift_unread_small"));
    resizeWindow(1280, 720);

    putBack(QStringLiteral("register_shifts"));
    // With the table back, the same press reads the shift again. The chip returns to its
    // open-shift text, the arrow comes back and the cart notice hides.
    click(home, QStringLiteral("shiftChip"));
    pumpUntil([&] { return !home->session().shiftUnread(); });
    settle();
    EXPECT_TRUE(chip->text().startsWith(QStringLiteral("Shift Open • Float ")));
    EXPECT_TRUE(arrow->isVisible());
    EXPECT_FALSE(notice->isVisible());
}

// A supermarket basket: ten lines of real names (18 to 30 characters, two sizes of one brand
// among them), a customer holding points and a split, on the till's two screen sizes. The lines
// are what the cashier checks; most of them stay in view, each name whole.
class CheckoutHomeLongCartTest : public CheckoutHomeFixture {
protected:
    // Ten names of 18 to 30 characters, two of them sizes of one brand, to test wrapping in cart
    // rows.
    static constexpr std::array<const char*, 10> kNames{
        "Peak Milk Tin 400g",          "Peak Milk Tin 170g",
        "Golden Penny Semovita 1kg",   "Dangote Sugar Cubes 500g",
        "Indomie Chicken Noodles 70g", "Kings Vegetable Oil 1 Litre",
        "Milo Chocolate Drink 400g",   "Dettol Antiseptic Liquid 250ml",
        "Honeywell Spaghetti 500g",    "Titus Sardines in Oil 125g"};

    // Product i costs 100,000 + i × 25,050 kobo, so p0 is 100,000 and p9 is 325,450, each with a
    // stock of 50.
    void SetUp() override {
        for (int i = 0; i < 10; ++i)
            addProduct(QStringLiteral("p%1").arg(i), QString::fromLatin1(kNames[std::size_t(i)]),
                       100'000 + i * 25'050, 50);
        showHomeForManagerWithShift();
        // The catalogue must hold all ten products before it is iterated, or the cart would get
        // fewer than ten lines.
        pumpUntil([&] {
            return home->session().catalogue() && home->session().catalogue()->size() == 10;
        });
        // Products go into the cart through the session, not by taps, so the cart has exactly one
        // line per product.
        for (const CatalogProduct& product : *home->session().catalogue())
            home->session().add(product);
        // The customer holds 400 points, of which 100 are set to be redeemed, so the loyalty strip
        // has something to show.
        Customer customer = addCustomer(QStringLiteral("c1"), QStringLiteral("Bola Ade"));
        customer.loyaltyPoints = 400;
        home->session().setCustomer(customer);
        home->session().setPointsToRedeem(100);
        // The amount due is read after the points are set, so cash of 400,000 plus card of due −
        // 400,000 covers exactly what is owed.
        const qint64 due = home->session().amountDueKobo();
        home->session().setPaymentMethod(PaymentMethod::split);
        home->session().setSplitPayments(std::vector<PaymentLine>{
            {.method = PaymentMethod::cash, .amountKobo = 400'000, .reference = std::nullopt},
            {.method = PaymentMethod::card,
             .amountKobo = due - 400'000,
             .reference = std::nullopt}});
        settle();
    }
    // Lines wholly inside the list's viewport.
    int linesInView() {
        // A row counts as in view only if its whole rect, mapped into viewport coordinates, lies
        // inside the viewport; partly scrolled rows are not counted.
        auto* area = control<QScrollArea>(home, QStringLiteral("cartLines"));
        const QRect view = area->viewport()->rect();
        int shown = 0;
        for (const CheckoutLine& line : home->session().cart()) {
            auto* row = control(area, QStringLiteral("cartLine_") + line.product.id);
            const QRect at(row->mapTo(area->viewport(), QPoint()), row->size());
            if (row->isVisible() && view.contains(at)) ++shown;
        }
        return shown;
    }
};

TEST_F(CheckoutHomeLongCartTest, ShowsWholeNamesFiveLinesOnTheTillAndFourOnASmallOne) {
    ASSERT_EQ(home->session().cart().size(), 10u);
    ASSERT_TRUE(control(home, QStringLiteral("splitSummary"))->isVisible());
    ASSERT_TRUE(control(home, QStringLiteral("loyaltyStrip"))->isVisible());
    for (const CheckoutLine& line : home->session().cart()) {
        QWidget* row = control(home, QStringLiteral("cartLine_") + line.product.id);
        auto* name = control<QLabel>(row, QStringLiteral("lineName"));
        EXPECT_EQ(name->text(), line.product.name) << "never cut";
        // A label at least as tall as its heightForWidth shows all its wrapped text.
        EXPECT_GE(name->height(), name->heightForWidth(name->width()))
            << line.product.name.toStdString();
        // 66 pixels leaves room for a name on two lines but not three.
        EXPECT_LE(row->height(), 66) << "a long name takes a second line, no more";
    }
    EXPECT_GE(linesInView(), 5);
    // The detail rows fold under Total Due while the lines need the room, and open on a press.
    EXPECT_TRUE(control(home, QStringLiteral("summaryValue_total"))->isVisible());
    EXPECT_FALSE(control(home, QStringLiteral("summaryDetails"))->isVisible());
    screenshot(QStringLiteral("checkout_home"), QStringLiteral("ten-lines"));
    // The first press opens the detail rows and shows VAT. The second closes them again before the
    // resize, so the small-size check starts folded.
    click(home, QStringLiteral("summaryDetailsToggle"));
    settle();
    EXPECT_TRUE(control(home, QStringLiteral("summaryValue_vat"))->isVisible());
    screenshot(QStringLiteral("checkout_home"), QStringLiteral("ten-lines-details"));
    click(home, QStringLiteral("summaryDetailsToggle"));

    resizeWindow(1024, 600);
    EXPECT_EQ(window().size(), QSize(1024, 600)) << "the selling screen fits the small till";
    // At 1024x600 at least four whole lines must fit, and Charge must stay visible.
    EXPECT_GE(linesInView(), 4);
    EXPECT_TRUE(control(home, QStringLiteral("chargeButton"))->isVisible());
    screenshot(QStringLiteral("checkout_home"), QStringLiteral("ten-lines-small"));
}

// The grid takes as many columns as its room holds at the tile size, with equal gaps.
TEST_F(CheckoutHomeScreenTest, TheGridUsesItsWidth) {
    // Six extra products plus the three from SetUp make the nine rows waited for below.
    for (int i = 0; i < 6; ++i)
        addProduct(QStringLiteral("x%1").arg(i), QStringLiteral("Extra %1").arg(i), 10'000, 5);
    showHomeForManagerWithShift();
    auto* grid = control<QListView>(home, QStringLiteral("productGrid"));
    pumpUntil([&] { return grid->model()->rowCount() == 9; });
    // At 1280x720 the grid should hold 4 columns; at 1024x600 it should hold 3.
    const struct {
        QSize window;
        int columns;
    } sizes[] = {{{1280, 720}, 4}, {{1024, 600}, 3}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.window.width());
        resizeWindow(size.window.width(), size.window.height());
        const QRect first = grid->visualRect(grid->model()->index(0, 0));
        int columns = 0;
        // Columns are counted as the tiles whose top matches the first tile's top, which is the
        // first row.
        while (columns < grid->model()->rowCount() &&
               grid->visualRect(grid->model()->index(columns, 0)).top() == first.top())
            ++columns;
        EXPECT_EQ(columns, size.columns);
        EXPECT_LE(first.width(), 220);
        // The tile height is its width divided by 0.8, so a tile 200 pixels wide is 250 pixels
        // tall, within 1 pixel.
        EXPECT_NEAR(first.height(), first.width() / 0.8, 1);
        const QRect second = grid->visualRect(grid->model()->index(1, 0));
        // QRect::right is left + width − 1, so subtracting one more gives the true 14-pixel gap
        // between tiles.
        EXPECT_EQ(second.left() - first.right() - 1, 14);
        // The first tile's left and top offsets match, so the margin above the tiles equals the
        // margin beside them.
        EXPECT_EQ(first.left(), first.top()) << "the same gap above the tiles as beside them";
        // What is left over after the last column is less than a tile.
        const QRect last = grid->visualRect(grid->model()->index(columns - 1, 0));
        // The space left after the last column is narrower than a tile, so another column could
        // not fit.
        EXPECT_LT(grid->viewport()->width() - last.right(), first.width());
    }
    // The loop ends at 1024x600, so this shot is the small grid; the wide shot follows after
    // restoring 1280x720.
    screenshot(QStringLiteral("checkout_home"), QStringLiteral("grid-small"));
    resizeWindow(1280, 720);
    screenshot(QStringLiteral("checkout_home"), QStringLiteral("grid-wide"));
}

}  // namespace
}  // namespace quillo::test
