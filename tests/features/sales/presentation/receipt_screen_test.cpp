/*
 * Drives the receipt preview screen end to end against a test database, a loopback listener that
 * receives printer jobs, and a page navigator. The fixture seeds one split-paid sale. open() wraps
 * a new ReceiptScreen in a PosHardwareScope, pushes it, and pumps events until its view model has
 * either a card or a failure. Tests then read labels by object name, click buttons and take
 * screenshots. Printing goes through the one PosHardware member, so applying new settings to it
 * mid-test changes where the screen's next print goes.
 */
#include "features/sales/presentation/receipt_screen.h"

#include "core/hardware/pos_hardware.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/messenger.h"
#include "core/widgets/page_navigator.h"
#include "core/widgets/pos_hardware_scope.h"
#include "features/returns/application/returns_repository.h"
#include "features/sales/application/sales_repository.h"
#include "features/sales/presentation/sales_test_data.h"
#include "support/printer_peers.h"
#include "support/screen_fixture.h"
#include "support/sequence_id_generator.h"
#include "support/test_store.h"
#include "support/widget_driver.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace quillo;
using namespace quillo::test;

namespace {

// Five minutes past midnight, so the twelve-hour clock must show it as 12:05:00 AM.
const QDateTime kCompleted(QDate(2026, 3, 7), QTime(0, 5, 0));

// Configuration returned by the first test's loader; its store name appears upper-cased on the
// slip.
StoreConfig storeConfig() {
    StoreConfig config;
    config.storeName = QStringLiteral("Mama Put Stores");
    config.address = QStringLiteral("3 Allen Avenue, Ikeja, Lagos");
    config.phone = QStringLiteral("0803 555 0101");
    config.email = QStringLiteral("hello@mamaput.ng");
    config.tin = QStringLiteral("11223344-0001");
    return config;
}

// Members are built in declaration order: store must exist before both repositories take its
// database, and peer before hardware reads its port.
class ReceiptScreenTest : public ScreenFixture {
protected:
    TestStore store;
    SalesRepository sales{store.db()};
    ReturnsRepository returns{store.db(), std::make_unique<SequenceIdGenerator>()};
    RecordingListener peer;
    // The printer points at the listener's loopback port, so each print becomes a job that peer
    // can count.
    PosHardware hardware{
        PrinterSettings(PrinterConnection::network, {}, QStringLiteral("127.0.0.1"), peer.port())};
    // Set by open(); stays null until a test calls it.
    ReceiptScreen* screen = nullptr;

    ReceiptScreenTest() {
        showRoot(new QWidget);
        // The seeded amounts agree. The lines come to 2×95000 + 1×140000 + 5×20000 = 430000 kobo.
        // Adding 30000 VAT and taking off the 27000 discount gives the 433000 total. The 300000
        // card and 133000 cash tenders cover that exactly, so change is zero.
        store.sync([](Conn& c) {
            insertSale(c, {.id = "s1",
                           .receiptNumber = "R-1772841900000",
                           .totalKobo = 433000,
                           .completedAt = kCompleted,
                           .paymentMethod = "split",
                           .customerName = QStringLiteral("Chinedu Eze"),
                           .subtotalKobo = 430000,
                           .vatKobo = 30000,
                           .discountKobo = 27000,
                           .promoNotes = QStringLiteral("Weekend 10% off"),
                           .pointsEarned = 43,
                           .lines = {{"Golden Penny Semovita 1kg", 2, 95000},
                                     {"Peak Milk Tin 400g", 1, 140000},
                                     {"Indomie Chicken 70g", 5, 20000}},
                           .payments = {{"card", 300000}, {"cash", 133000}}});
        });
    }

    // Pushed under a hardware scope, as the till's root places every page.
    void open(bool allowReturns, ReceiptScreen::ConfigLoader loader = {}) {
        auto* scope = new PosHardwareScope(&hardware);
        screen = new ReceiptScreen(
            {.sales = sales, .returns = returns, .configLoader = std::move(loader)},
            QStringLiteral("s1"), QStringLiteral("shift-1"), QStringLiteral("Ada Obi"),
            allowReturns);
        scope->setChild(screen);
        navigator().push(scope);
        settle();
        // Loading is asynchronous. Waiting for either outcome lets failure tests finish instead of
        // waiting for a card that never comes. The second settle lets the layout apply the loaded
        // state.
        pumpUntil([&] {
            return screen->viewModel()->card().has_value() ||
                   screen->viewModel()->failure().has_value();
        });
        settle();
    }
    // Goes through control(), so a missing label with that object name fails there.
    QString text(const QString& name) { return control<QLabel>(screen, name)->text(); }
    // Pumps until the messenger shows the text, then asserts, so a timeout reports the text
    // actually shown.
    void waitForMessage(const QString& message) {
        pumpUntil([&] { return messenger().currentText() == message; });
        EXPECT_EQ(messenger().currentText(), message);
    }
};

}  // namespace

TEST_F(ReceiptScreenTest, ShowsTheSlipPrintsItAndStartsAReturn) {
    // The loader returns an already finished future, so the configuration is ready as soon as the
    // load asks for it.
    open(true, [] { return QtFuture::makeReadyFuture(std::optional<StoreConfig>(storeConfig())); });
    EXPECT_EQ(screen->title(), "Receipt Preview");
    EXPECT_EQ(control<QWidget>(screen, QStringLiteral("receiptCard"))->width(), 440);
    EXPECT_EQ(text(QStringLiteral("receiptStoreName")), "MAMA PUT STORES");
    // The time comes from kCompleted. The cashier is the name passed to the screen's constructor,
    // not one read from the stored sale.
    EXPECT_EQ(text(QStringLiteral("receiptTime")), "TIME      : 12:05:00 AM");
    EXPECT_EQ(text(QStringLiteral("receiptCashier")), "CASHIER   : Ada Obi");
    // 2 + 1 + 5 pieces across three sale lines.
    EXPECT_EQ(text(QStringLiteral("receiptItemsSold")), "8 pcs (3 lines)");
    // The 27000 kobo discount shown in naira with a true minus sign (U+2212), not a hyphen.
    EXPECT_EQ(text(QStringLiteral("receiptDiscount")), "\u2212₦270.00");
    EXPECT_EQ(text(QStringLiteral("receiptChange")), "₦0.00");
    EXPECT_EQ(text(QStringLiteral("receiptBarsCaption")), "* R-1772841900000 *");
    EXPECT_EQ(control<QPushButton>(screen, QStringLiteral("receiptPrintIcon"))->toolTip(),
              "Print receipt");
    EXPECT_EQ(control<QPushButton>(screen, QStringLiteral("receiptReturnIcon"))->toolTip(),
              "Process Return");
    EXPECT_EQ(control<QPushButton>(screen, QStringLiteral("receiptDone"))->toolTip(),
              "Done / Back to Register");
    EXPECT_FALSE(screenshot("receipt_screen", "top").isEmpty());
    auto* scroll = control<QScrollArea>(screen, QStringLiteral("receiptScroll"));
    // Scrolls to the end so the second screenshot shows the lower half of the slip.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    settle();
    EXPECT_FALSE(screenshot("receipt_screen", "bottom").isEmpty());

    // The text button and the icon button both print; this one is the text button.
    ASSERT_TRUE(click(screen, QStringLiteral("receiptPrint")));
    waitForMessage(ReceiptScreenViewModel::kPrinted);
    EXPECT_EQ(messenger().currentKind(), MessageKind::Success);
    // Exactly one job reached the listener.
    EXPECT_EQ(peer.awaitJobs(1).size(), 1);
    EXPECT_FALSE(screenshot("receipt_screen", "printed").isEmpty());
    // Clears the success message so the next wait cannot match stale text.
    messenger().hideCurrent();

    // The printer's own failure text, in red; the screen stays as it was.
    const quint16 dead = closedPort();
    // New settings go onto the same PosHardware the scope hands to the screen, so the next print
    // targets a port that refuses connections.
    hardware.apply(
        PrinterSettings(PrinterConnection::network, {}, QStringLiteral("127.0.0.1"), dead));
    ASSERT_TRUE(click(screen, QStringLiteral("receiptPrintIcon")));
    waitForMessage(QStringLiteral("Could not reach the receipt printer at 127.0.0.1:%1 "
                                  "(Connection refused). Check that it is switched on and on the "
                                  "same network.")
                       .arg(dead));
    EXPECT_EQ(messenger().currentKind(), MessageKind::Error);
    // A failed print leaves the button usable for another try.
    EXPECT_TRUE(control<QWidget>(screen, QStringLiteral("receiptPrint"))->isEnabled());
    messenger().hideCurrent();

    // The return starts from this sale: its number is in the dialog's search field.
    ASSERT_TRUE(click(screen, QStringLiteral("receiptReturn")));
    // The return dialog opens on top of the screen rather than replacing it.
    QWidget* returnDialog = waitForDialog(QStringLiteral("processReturnDialog"));
    EXPECT_EQ(control<QLineEdit>(returnDialog, QStringLiteral("returnSearchField"))->text(),
              "R-1772841900000");
    ASSERT_TRUE(click(returnDialog, QStringLiteral("returnClose")));
    settle();

    // Done pops the receipt page, and with nothing under it the navigator has no top page.
    ASSERT_TRUE(click(screen, QStringLiteral("receiptDone")));
    settle();
    EXPECT_EQ(navigator().topPage(), nullptr);
}

TEST_F(ReceiptScreenTest, WithoutReturnsOrAConfigurationItShowsTheFallbacks) {
    // With returns disabled neither return button is built, and with no loader the card uses the
    // built-in store name and terminal.
    open(false);
    EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("receiptReturn")), nullptr);
    EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("receiptReturnIcon")), nullptr);
    EXPECT_EQ(text(QStringLiteral("receiptStoreName")), "QUILLO RETAIL STORE");
    EXPECT_EQ(text(QStringLiteral("receiptTerminal")), "TERMINAL  : REG-01 (Station A)");
    // The barcode is still drawn without a configuration.
    EXPECT_NE(screen->findChild<QWidget*>(QStringLiteral("receiptBars")), nullptr);
    EXPECT_FALSE(screenshot("receipt_screen", "fallbacks").isEmpty());
    // The same layout in a smaller window, captured for comparison.
    resizeWindow(1024, 600);
    EXPECT_FALSE(screenshot("receipt_screen", "fallbacks_small").isEmpty());
}

// A sale that cannot be read shows as failed, in staff words, with the way back to the till
// where it always is; never a progress indicator that does not end.
TEST_F(ReceiptScreenTest, ASaleThatCannotBeReadShowsAsFailedWithTheWayBack) {
    // Dropping the lines table makes the sale read fail with SQLite's own message, which the
    // screen shows after the staff prefix.
    store.sync([](Conn& c) { c.execute(QStringLiteral("DROP TABLE sale_lines")); });
    open(true);
    auto* state = control<ListStateView>(screen, QStringLiteral("listState"));
    EXPECT_EQ(state->showing(), ListStateView::Showing::Failed);
    EXPECT_EQ(text(QStringLiteral("listStateText")),
              ReceiptScreenViewModel::kFailurePrefix + "no such table: sale_lines");
    // No card is built when the read fails.
    EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("receiptCard")), nullptr);
    // Neither printing nor a return can start from a sale that cannot be read.
    EXPECT_FALSE(control<QWidget>(screen, QStringLiteral("receiptPrintIcon"))->isEnabled());
    EXPECT_FALSE(control<QWidget>(screen, QStringLiteral("receiptReturnIcon"))->isEnabled());
    EXPECT_TRUE(control<QWidget>(screen, QStringLiteral("receiptDone"))->isVisible());
    EXPECT_FALSE(screenshot("receipt_screen", "failed").isEmpty());

    // Done still pops the page after a failed load.
    ASSERT_TRUE(click(screen, QStringLiteral("receiptDone")));
    settle();
    EXPECT_EQ(navigator().topPage(), nullptr);
}

// A sale that is not in the store (removed by a restore, or a stale id) says so in staff words.
TEST_F(ReceiptScreenTest, ASaleThatIsNotThereIsSaidToBeNotFound) {
    // With the sales table emptied, the lookup finds nothing and reports it as not found rather
    // than as a database error.
    store.sync([](Conn& c) { c.execute(QStringLiteral("DELETE FROM sales")); });
    open(true);
    EXPECT_EQ(control<ListStateView>(screen, QStringLiteral("listState"))->showing(),
              ListStateView::Showing::Failed);
    EXPECT_EQ(text(QStringLiteral("listStateText")), "This sale could not be found.");
    EXPECT_FALSE(control<QWidget>(screen, QStringLiteral("receiptPrintIcon"))->isEnabled());
    EXPECT_TRUE(control<QWidget>(screen, QStringLiteral("receiptDone"))->isVisible());
    EXPECT_FALSE(screenshot("receipt_screen", "not_found").isEmpty());
}
