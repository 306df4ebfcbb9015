/*
 * Drives the sales history screen against a test store seeded through the sales test data helpers.
 * It checks both tabs, their empty and list pages, the summary figures, and what presses on a sale
 * or return row open. The fixture builds real sales and returns repositories over one database and
 * hands them to the screen. Rows inserted after the screen opens show up without reopening it, so
 * tests wait with pumpUntil rather than asserting at once. Pages are found by the object name of
 * each state stack's current widget, and dialogs, the page navigator and the messenger are reached
 * through the screen fixture.
 */
#include "features/sales/presentation/sales_history_screen.h"

#include "core/widgets/messenger.h"
#include "core/widgets/page_navigator.h"
#include "core/widgets/row_button.h"
#include "features/returns/application/returns_repository.h"
#include "features/sales/application/sales_repository.h"
#include "features/sales/presentation/receipt_screen.h"
#include "features/sales/presentation/sales_test_data.h"
#include "support/screen_fixture.h"
#include "support/sequence_id_generator.h"
#include "support/test_store.h"
#include "support/widget_driver.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QStackedWidget>
#include <QTabWidget>

using namespace quillo;
using namespace quillo::test;

namespace {

// Fixed local start time; later rows add seconds to it so their order is known, e.g. the sale at
// plus 120 seconds is the newest.
const QDateTime kMorning(QDate(2026, 3, 7), QTime(9, 5));

class SalesHistoryScreenTest : public ScreenFixture {
protected:
    TestStore store;
    SalesRepository sales{store.db()};
    ReturnsRepository returns{store.db(), std::make_unique<SequenceIdGenerator>()};
    SalesHistoryScreen* screen = nullptr;

    // Must run before any helper that looks up controls, since they all search under screen. The
    // flag decides whether the app bar gets a Process Return action, and it is handed on to
    // receipts opened from here.
    void open(bool showProcessReturn) {
        screen =
            new SalesHistoryScreen({.sales = sales, .returns = returns}, QStringLiteral("shift-1"),
                                   QStringLiteral("Ada Obi"), showProcessReturn);
        showRoot(screen);
    }
    // Yields an empty string when the stack is not found or shows no page, so a wait keeps polling
    // instead of dereferencing null.
    QString page(const QString& stack) {
        auto* shown = control<QStackedWidget>(screen, stack);
        return shown && shown->currentWidget() ? shown->currentWidget()->objectName() : QString();
    }
    // Pumps events until the page appears, lets layout settle, then asserts, so a timeout shows as
    // a failed expectation naming the page actually shown.
    void waitForPage(const QString& stack, const QString& name) {
        pumpUntil([&] { return page(stack) == name; });
        settle();
        EXPECT_EQ(page(stack), name);
    }
    QString text(const QString& name) { return control<QLabel>(screen, name)->text(); }
    // Hides the message after matching so a later wait cannot be satisfied by the same stale text.
    void waitForMessage(const QString& message) {
        pumpUntil([&] { return messenger().currentText() == message; });
        EXPECT_EQ(messenger().currentText(), message);
        messenger().hideCurrent();
    }
    // The return dialog, opened with the receipt number in its search field, closed again.
    void closeReturnDialog(const QString& receiptNumber) {
        QWidget* shown = waitForDialog(QStringLiteral("processReturnDialog"));
        EXPECT_EQ(control<QLineEdit>(shown, QStringLiteral("returnSearchField"))->text(),
                  receiptNumber);
        EXPECT_TRUE(click(shown, QStringLiteral("returnClose")));
        settle();
        EXPECT_EQ(dialog(), nullptr);
    }
    // Presses a point of the row, measured from the row's right edge.
    void pressRow(const QString& list, int row, int fromRight) {
        auto* view = control<QListView>(screen, list);
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          QPoint(rect.right() - fromRight, rect.center().y()));
    }
};

}  // namespace

TEST_F(SalesHistoryScreenTest, EmptyAndFilledTabsWithTheirFigures) {
    open(true);
    auto* tabs = control<QTabWidget>(screen, QStringLiteral("salesHistoryTabs"));
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Completed Sales");
    // Qt reads a single ampersand in tab text as a shortcut marker, so a literal one is stored
    // doubled and is undone here before comparing.
    EXPECT_EQ(tabs->tabText(1).replace("&&", "&"), "Returns & Credit Notes");
    EXPECT_EQ(screen->title(), "Sales & Returns Hub");
    waitForPage(QStringLiteral("salesState"), QStringLiteral("salesEmpty"));
    EXPECT_FALSE(screenshot("sales_history", "sales_empty").isEmpty());
    tabs->setCurrentIndex(1);
    waitForPage(QStringLiteral("returnsState"), QStringLiteral("returnsEmpty"));
    EXPECT_FALSE(screenshot("sales_history", "returns_empty").isEmpty());

    // Inserted after the screen is open, so the lists must pick the rows up live. Revenue is 1000
    // + 2001 + 1234500 = 1237501 kobo, shown as ₦12,375.01; the average 1237501 / 3 = 412500.33 is
    // truncated to 412500 kobo, ₦4,125.00.
    store.sync([](Conn& c) {
        insertSale(c, {.id = "s1",
                       .receiptNumber = "R-1772874300000",
                       .totalKobo = 1000,
                       .completedAt = kMorning});
        insertSale(c, {.id = "s2",
                       .receiptNumber = "R-1772874360000",
                       .totalKobo = 2001,
                       .completedAt = kMorning.addSecs(60),
                       .paymentMethod = "card",
                       .customerName = QStringLiteral("Chinedu Eze")});
        insertSale(c, {.id = "s3",
                       .receiptNumber = "R-1772874420000",
                       .totalKobo = 1234500,
                       .completedAt = kMorning.addSecs(120),
                       .paymentMethod = "transfer"});
        // r1 has no original receipt and no customer, the walk-in case.
        insertReturn(c, "r1", "RET-0001", 50000, "CASH", std::nullopt, std::nullopt, kMorning);
        insertReturn(c, "r2", "RET-0002", 120000, "STORE_CREDIT", "R-1772874360000", "Chinedu Eze",
                     kMorning.addSecs(300));
        insertReturn(c, "r3", "RET-0003", 7500, "CARD_REVERSAL", "R-1772874300000", std::nullopt,
                     kMorning.addSecs(600));
    });
    waitForPage(QStringLiteral("returnsState"), QStringLiteral("returnsList"));
    EXPECT_FALSE(screenshot("sales_history", "returns").isEmpty());
    tabs->setCurrentIndex(0);
    waitForPage(QStringLiteral("salesState"), QStringLiteral("salesList"));
    EXPECT_EQ(text(QStringLiteral("totalRevenueValue")), "₦12,375.01");
    EXPECT_EQ(text(QStringLiteral("transactionCountValue")), "3 Orders");
    EXPECT_EQ(text(QStringLiteral("averageBasketValue")), "₦4,125.00");
    EXPECT_EQ(text(QStringLiteral("historyHeading")), "Transaction History (3)");
    auto* list = control<QListView>(screen, QStringLiteral("saleList"));
    // Newest first: s3, the latest sale, is row 0, and its payment method reads in capitals.
    EXPECT_TRUE(list->model()
                    ->index(0, 0)
                    .data(Qt::AccessibleTextRole)
                    .toString()
                    .startsWith("R-1772874420000, TRANSFER"));
    EXPECT_FALSE(screenshot("sales_history", "sales").isEmpty());
    // Only asserts that a capture at the smaller window size is non-empty.
    resizeWindow(1024, 600);
    EXPECT_FALSE(screenshot("sales_history", "sales_small").isEmpty());
}

TEST_F(SalesHistoryScreenTest, CardsOpenTheirReceiptReturnAndCreditNote) {
    store.sync([](Conn& c) {
        insertSale(
            c, {.id = "s1", .receiptNumber = "R-1", .totalKobo = 1000, .completedAt = kMorning});
        insertReturn(c, "r1", "RET-0001", 500, "CASH", "R-1", std::nullopt, kMorning);
    });
    open(false);
    // Without the permission the app bar has no "Process Return", yet every card has its icon.
    EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("historyProcessReturn")), nullptr);
    waitForPage(QStringLiteral("salesState"), QStringLiteral("salesList"));
    // 38 pixels in from the right edge lands on the row's return icon; the dialog that opens must
    // carry this sale's receipt number.
    pressRow(QStringLiteral("saleList"), 0, 4 + 16 + 18);
    closeReturnDialog(QStringLiteral("R-1"));
    // Pressing the icon opened only the dialog, not the receipt page as well.
    EXPECT_EQ(navigator().topPage(), nullptr);
    // From the list, Tab reaches the icon as a named button; Space presses it.
    auto* sales = control<QListView>(screen, QStringLiteral("saleList"));
    auto* returnRow = control<RowButton>(screen, QStringLiteral("saleReturnRow"));
    sales->setFocus();
    // Tab moves focus out of the list onto the row's return button, which carries the receipt
    // number as its accessible description.
    QTest::keyClick(sales, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), returnRow);
    EXPECT_EQ(returnRow->accessibleName(), "Process Return");
    EXPECT_EQ(returnRow->accessibleDescription(), "R-1");
    QTest::keyClick(returnRow, Qt::Key_Space);
    closeReturnDialog(QStringLiteral("R-1"));

    // "View Receipt" pushes the receipt with the history's shift, cashier and returns flag.
    pressRow(QStringLiteral("saleList"), 0, 16 + 36 + 12 + 60);
    pumpUntil([&] { return navigator().topPage() != nullptr; });
    auto* receipt = qobject_cast<ReceiptScreen*>(navigator().topPage());
    ASSERT_NE(receipt, nullptr);
    EXPECT_EQ(receipt->viewModel()->saleId(), "s1");
    EXPECT_EQ(receipt->viewModel()->shiftId(), QStringLiteral("shift-1"));
    EXPECT_EQ(receipt->viewModel()->cashierName(), QStringLiteral("Ada Obi"));
    // False because open(false) was used; the receipt gets the same returns flag as the history.
    EXPECT_FALSE(receipt->viewModel()->allowReturns());
    // Back pops the receipt so the next check starts with an empty navigator and can wait for a
    // new top page.
    navigator().back();
    settle();

    // A press on the card itself opens the receipt too.
    pressRow(QStringLiteral("saleList"), 0, 500);
    pumpUntil([&] { return navigator().topPage() != nullptr; });
    EXPECT_NE(qobject_cast<ReceiptScreen*>(navigator().topPage()), nullptr);
    navigator().back();
    settle();

    control<QTabWidget>(screen, QStringLiteral("salesHistoryTabs"))->setCurrentIndex(1);
    waitForPage(QStringLiteral("returnsState"), QStringLiteral("returnsList"));
    // A press on a return row opens its credit note, here showing r1's voucher number.
    pressRow(QStringLiteral("returnList"), 0, 300);
    QWidget* note = waitForDialog(QStringLiteral("creditNoteDialog"));
    EXPECT_EQ(control<QLabel>(note, QStringLiteral("creditNoteVoucher"))->text(),
              "Voucher: RET-0001");
    ASSERT_TRUE(click(note, QStringLiteral("creditNoteClose")));
}

TEST_F(SalesHistoryScreenTest, ProcessReturnInTheAppBarWithThePermission) {
    open(true);
    ASSERT_TRUE(click(screen, QStringLiteral("historyProcessReturn")));
    // From the app bar no sale is chosen, so the search field opens empty.
    closeReturnDialog(QString());
}
