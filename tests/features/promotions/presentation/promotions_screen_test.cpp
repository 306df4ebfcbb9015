/*
 * Drives the promotions screen as a user would, over a real PromotionsRepository backed by a test
 * store, a fake clock and sequential ids. Tests click, type and press keys, then check widget
 * texts and visibility, stored rows, messenger messages and the repository's active-promotions
 * stream, and take screenshots along the way. Each test can replace the repository's `accessGuard`
 * to hold a save open or to make it fail. On teardown, the fixture checks the database for
 * dangling references.
 */
#include "features/promotions/presentation/promotions_screen.h"

#include "core/backup/backup_maintenance.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/messenger.h"
#include "features/promotions/application/promotions_repository.h"
#include "support/list_states.h"
#include "support/screen_fixture.h"
#include "support/sequence_id_generator.h"
#include "support/stream_recorder.h"
#include "support/test_store.h"
#include "support/widget_driver.h"

#include <qcoro/qcorofuture.h>

#include <QLabel>
#include <QListView>
#include <QPromise>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

using namespace quillo;
using namespace quillo::test;

namespace {

// A fixed start time for the fake clock, so timestamps on created rows are predictable.
const QDateTime kNow(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC);

// Calls `requireNormalAccess` before completing. After `maintenance.begin()`, this makes a create
// fail with the guard's locked-store message.
QCoro::Task<> maintenanceGuard(const BackupMaintenance* maintenance) {
    maintenance->requireNormalAccess();
    co_return;
}

// Holds the access check until the test lets it go, so the dialog can be seen saving.
QCoro::Task<> heldGuard(QFuture<void> released) {
    // The task stays suspended until the test finishes the promise behind this future.
    co_await released;
}

class PromotionsScreenTest : public ScreenFixture {
protected:
    ~PromotionsScreenTest() override { expectNoDanglingReferences(store.db()); }

    // Builds the screen over the fixture's repository and shows it as the root window. Each test
    // calls this after seeding, so the first load already sees the seeded rows.
    void open() {
        screen = new PromotionsScreen({repo});
        showRoot(screen);
    }
    QListView* list() { return control<QListView>(screen, QStringLiteral("promotionList")); }
    // Waits until the list view shows `count` rows, then settles pending events so the cards are
    // laid out before checks or clicks.
    void waitForCards(int count) {
        waitForShownRows(list(), count);
        settle();
    }
    // The row's rectangle in viewport coordinates, passed to `switchRect` or `deleteRect` to find
    // a card's hit areas.
    QRect row(int index) { return list()->visualRect(list()->model()->index(index, 0)); }
    void press(const QRect& area) {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, area.center());
    }
    // Reads the table directly, ordered by rowid, so rows come back in insertion order regardless
    // of what the screen shows.
    std::vector<Promotion> stored() {
        return store.sync(
            [](Conn& c) { return c.select<Promotion>(QStringLiteral("ORDER BY rowid")); });
    }
    Promotion seed(PromotionDraft draft) {
        // Each seed moves the clock on by one second, so seeded promotions get distinct times. The
        // next test finds the last-seeded one in the first row.
        const Promotion promotion = await(repo.createPromotion(std::move(draft)));
        clock->advanceMs(1000);
        return promotion;
    }
    // Chip object names are "chip_" plus the type or target key. The assertion fails the test if
    // no such chip exists.
    void chooseChip(const QString& key) {
        ASSERT_TRUE(click(dialog(), QStringLiteral("chip_") + key));
        settle();
    }
    bool shown(const QString& name) { return control<QWidget>(dialog(), name)->isVisible(); }

    TestStore store;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(kNow);
    // Ids come out as "promo-" plus a sequence number, and the repository reads time from the
    // shared fake clock.
    PromotionsRepository repo{store.db(), std::make_unique<SequenceIdGenerator>("promo-"), clock};
    PromotionsScreen* screen = nullptr;
};

}  // namespace

TEST_F(PromotionsScreenTest, FromTheEmptyListToANewPromotionThroughTheDialog) {
    open();
    EXPECT_EQ(screen->title(), "Promotions & Discounts");
    pumpUntil([&] {
        return control<QStackedWidget>(screen, QStringLiteral("promotionsContent"))
                   ->currentWidget()
                   ->objectName() == QStringLiteral("promotionsEmpty");
    });
    EXPECT_EQ(control<QLabel>(screen, QStringLiteral("promotionsEmptyTitle"))->text(),
              "No promotions yet.");
    EXPECT_EQ(control<QLabel>(screen, QStringLiteral("promotionsEmptyText"))->text(),
              "Create a discount or promo rule to get started.");
    EXPECT_FALSE(screenshot("promotions_screen", "empty").isEmpty());

    ASSERT_TRUE(click(screen, QStringLiteral("createFirstPromotion")));
    waitForDialog(QStringLiteral("createPromoDialog"));
    EXPECT_EQ(control<QLineEdit>(dialog(), QStringLiteral("promoBuyQuantity"))->text(), "2");
    EXPECT_EQ(control<QLineEdit>(dialog(), QStringLiteral("promoGetQuantity"))->text(), "1");
    EXPECT_EQ(control<QLineEdit>(dialog(), QStringLiteral("promoMinimumQuantity"))->text(), "3");
    EXPECT_TRUE(shown(QStringLiteral("promoPercent")));
    EXPECT_FALSE(shown(QStringLiteral("promoAmount")));
    EXPECT_FALSE(shown(QStringLiteral("promoTargetId")));
    EXPECT_FALSE(screenshot("promotions_screen", "dialog_percentage").isEmpty());

    // Creating with nothing typed refuses the fields on view, in place.
    ASSERT_TRUE(click(dialog(), QStringLiteral("promoCreate")));
    settle();
    EXPECT_EQ(control<QLabel>(dialog(), QStringLiteral("promoNameError"))->text(), "Name required");
    EXPECT_EQ(control<QLabel>(dialog(), QStringLiteral("promoPercentError"))->text(),
              "Enter 0–100");
    EXPECT_FALSE(screenshot("promotions_screen", "dialog_refused").isEmpty());

    // Each type shows its own fields; the texts stay as typed across the changes.
    typeInto(dialog(), QStringLiteral("promoPercent"), QStringLiteral("12.5"));
    // The 12.5 typed into percent survives the switch to fixed and is checked again once volume
    // brings the field back.
    chooseChip(QStringLiteral("FIXED"));
    EXPECT_FALSE(shown(QStringLiteral("promoPercent")));
    EXPECT_TRUE(shown(QStringLiteral("promoAmount")));
    EXPECT_FALSE(screenshot("promotions_screen", "dialog_fixed").isEmpty());
    chooseChip(QStringLiteral("BUY_X_GET_Y"));
    EXPECT_TRUE(shown(QStringLiteral("promoBuyQuantity")));
    EXPECT_TRUE(shown(QStringLiteral("promoGetQuantity")));
    EXPECT_FALSE(shown(QStringLiteral("promoAmount")));
    // Choosing a category target shows the target id field, labelled for a category name.
    chooseChip(QStringLiteral("CATEGORY"));
    EXPECT_TRUE(shown(QStringLiteral("promoTargetId")));
    EXPECT_EQ(control<QLineEdit>(dialog(), QStringLiteral("promoTargetId"))->accessibleName(),
              "Category Name");
    EXPECT_FALSE(screenshot("promotions_screen", "dialog_buy_x_get_y").isEmpty());
    chooseChip(QStringLiteral("VOLUME"));
    EXPECT_TRUE(shown(QStringLiteral("promoMinimumQuantity")));
    EXPECT_TRUE(shown(QStringLiteral("promoPercent")));
    EXPECT_TRUE(shown(QStringLiteral("promoAmount")));
    EXPECT_EQ(control<QLineEdit>(dialog(), QStringLiteral("promoPercent"))->text(), "12.5");
    EXPECT_EQ(control<QLineEdit>(dialog(), QStringLiteral("promoPercent"))->accessibleName(),
              "Discount % (or ₦ below)");
    // The dialog grew to hold the volume fields: nothing scrolls at the full window size.
    EXPECT_FALSE(control<QScrollArea>(dialog(), QStringLiteral("createPromoScroll"))
                     ->verticalScrollBar()
                     ->isVisible());
    EXPECT_FALSE(screenshot("promotions_screen", "dialog_volume").isEmpty());
    // Takes the screenshot at a smaller window size, then restores the full size for the checks
    // that follow.
    resizeWindow(1024, 600);
    EXPECT_FALSE(screenshot("promotions_screen", "dialog_volume_small").isEmpty());
    resizeWindow(1280, 720);

    // Going back to all and percentage makes the stored row carry no target id and only the
    // percent discount.
    chooseChip(QStringLiteral("ALL"));
    chooseChip(QStringLiteral("PERCENTAGE"));
    typeInto(dialog(), QStringLiteral("promoName"), QStringLiteral("Weekend Deal"));
    QPromise<void> release;
    release.start();
    // The guard waits on the promise's future, so the create stays in flight until
    // `release.finish()` runs. This is what lets the disabled button and the saving indicator be
    // checked.
    repo.accessGuard = [held = release.future()] { return heldGuard(held); };
    ASSERT_TRUE(click(dialog(), QStringLiteral("promoCreate")));
    settle();
    EXPECT_FALSE(control<QWidget>(dialog(), QStringLiteral("promoCreate"))->isEnabled());
    EXPECT_TRUE(control<QWidget>(dialog(), QStringLiteral("promoSaving"))->isVisible());
    EXPECT_FALSE(screenshot("promotions_screen", "dialog_saving").isEmpty());
    release.finish();
    waitForMessage(QStringLiteral("Promotion \"Weekend Deal\" created!"));
    EXPECT_EQ(messenger().currentKind(), MessageKind::Success);
    // A successful create closes the dialog.
    EXPECT_EQ(dialog(), nullptr);
    waitForCards(1);
    const std::vector<Promotion> rows = stored();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].discountPercent, 12.5);
    // The untouched default quantities are saved even for a percentage promotion.
    EXPECT_EQ(rows[0].buyQuantity, 2);
    EXPECT_EQ(rows[0].getQuantity, 1);
    EXPECT_EQ(rows[0].minimumQuantity, 3);
    EXPECT_EQ(rows[0].targetId, std::nullopt);
}

TEST_F(PromotionsScreenTest, CardsSwitchOffGreyAndLeaveThePricingThenDeleteAfterAsking) {
    PromotionDraft bogo;
    bogo.name = QStringLiteral("Soft Drinks BOGO");
    bogo.type = PromotionType::buyXGetY;
    bogo.targetType = PromotionTargetType::category;
    bogo.targetId = QStringLiteral("Soft Drinks");
    bogo.buyQuantity = 2;
    bogo.getQuantity = 1;
    seed(bogo);
    PromotionDraft bulk;
    bulk.name = QStringLiteral("Bulk Rice");
    bulk.type = PromotionType::volume;
    bulk.targetType = PromotionTargetType::product;
    bulk.targetId = QStringLiteral("rice-50kg");
    bulk.discountPercent = 12.5;
    bulk.discountAmountKobo = 20'000;
    bulk.minimumQuantity = 3;
    bulk.minimumSpendKobo = 500'000;
    seed(bulk);
    PromotionDraft fixed;
    fixed.name = QStringLiteral("Payday ₦500 Off");
    fixed.type = PromotionType::fixed;
    fixed.discountAmountKobo = 50'000;
    const Promotion payday = seed(fixed);
    // A window is never set from the screen; a row that carries one still shows it.
    store.sync([id = payday.id](Conn& c) {
        PromotionsCompanion window;
        // The window is stored in local time, and the card shows it as day/month/year.
        window.startDate = QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::LocalTime);
        window.endDate = QDateTime(QDate(2026, 3, 31), QTime(20, 0), Qt::LocalTime);
        c.updateById(window, id);
    });

    open();
    waitForCards(3);
    // Row 0 is "Payday ₦500 Off", the last one seeded; row 1 is "Bulk Rice" and row 2 the
    // buy-X-get-Y promotion.
    const QString payText = list()->model()->index(0, 0).data().toString();
    EXPECT_TRUE(payText.contains(QStringLiteral("₦500.00 off"))) << payText.toStdString();
    EXPECT_TRUE(payText.contains(QStringLiteral("From: 01/03/2026  Until: 31/03/2026")));
    const QString bulkText = list()->model()->index(1, 0).data().toString();
    EXPECT_TRUE(bulkText.contains(QStringLiteral("12.5% off (min qty: 3)")));
    EXPECT_TRUE(bulkText.contains(QStringLiteral("Product ID: rice-50kg")));
    EXPECT_TRUE(bulkText.contains(QStringLiteral("Min spend: ₦5,000.00")));
    // The buy-X-get-Y promotion has no minimum spend, so its card shows no such line.
    EXPECT_FALSE(list()->model()->index(2, 0).data().toString().contains("Min spend: "));
    EXPECT_FALSE(screenshot("promotions_screen", "list").isEmpty());

    // Off: the card greys and the selling screen's active list loses it.
    StreamRecorder<std::vector<Promotion>> active(repo.watchActivePromotions());
    // `waitFor(n)` waits for the stream's nth emission. The first one lists all three seeded
    // promotions as active.
    EXPECT_EQ(active.waitFor(1).size(), 3u);
    // Row 1 is "Bulk Rice". Pressing its switch makes the stream's second emission drop to two
    // promotions.
    press(PromotionsScreen::switchRect(row(1)));
    EXPECT_EQ(active.waitFor(2).size(), 2u);
    for (const Promotion& p : active.values.back()) EXPECT_NE(p.name, "Bulk Rice");
    // Waits for the view model to mark the row inactive and for the list to accept input again
    // before reading the card text.
    pumpUntil([&] { return !screen->viewModel()->promotions()->rowAt(1).isActive; });
    pumpUntil([&] { return list()->isEnabled(); });
    EXPECT_TRUE(
        list()->model()->index(1, 0).data().toString().endsWith(QStringLiteral("Inactive")));
    EXPECT_FALSE(screenshot("promotions_screen", "list_switched_off").isEmpty());

    // From the keyboard, Space works the current card's switch.
    list()->setFocus();
    list()->setCurrentIndex(list()->model()->index(1, 0));
    // Space toggles the current row, "Bulk Rice", back on, so the third emission again lists three
    // promotions.
    QTest::keyClick(list(), Qt::Key_Space);
    EXPECT_EQ(active.waitFor(3).size(), 3u);
    pumpUntil([&] { return screen->viewModel()->promotions()->rowAt(1).isActive; });
    pumpUntil([&] { return list()->isEnabled(); });
    resizeWindow(1024, 600);
    EXPECT_FALSE(screenshot("promotions_screen", "list_small").isEmpty());
    resizeWindow(1280, 720);

    // Delete asks first; "Cancel" keeps the card.
    press(PromotionsScreen::deleteRect(row(0)));
    waitForDialog(QStringLiteral("confirmDialog"));
    EXPECT_EQ(control<QLabel>(dialog(), QStringLiteral("confirmTitle"))->text(),
              "Delete Promotion?");
    EXPECT_EQ(control<QLabel>(dialog(), QStringLiteral("confirmText"))->text(),
              "Remove \"Payday ₦500 Off\" permanently?");
    EXPECT_FALSE(screenshot("promotions_screen", "delete_confirmation").isEmpty());
    ASSERT_TRUE(click(dialog(), QStringLiteral("cancelButton")));
    pumpUntil([&] { return dialog() == nullptr && list()->isEnabled(); });
    // Cancelling the confirmation leaves all three rows stored.
    EXPECT_EQ(stored().size(), 3u);

    press(PromotionsScreen::deleteRect(row(0)));
    waitForDialog(QStringLiteral("confirmDialog"));
    ASSERT_TRUE(click(dialog(), QStringLiteral("confirmButton")));
    waitForMessage(QStringLiteral("\"Payday ₦500 Off\" has been deleted."));
    // A completed delete is announced with the Error message kind.
    EXPECT_EQ(messenger().currentKind(), MessageKind::Error);
    waitForCards(2);
    EXPECT_EQ(stored().size(), 2u);
    EXPECT_FALSE(screenshot("promotions_screen", "after_delete").isEmpty());
}

TEST_F(PromotionsScreenTest, WhileABackupRunsCreatingKeepsTheDialogOpenWithTheGuardsText) {
    BackupMaintenance maintenance;
    repo.accessGuard = [&maintenance] { return maintenanceGuard(&maintenance); };
    open();
    // Maintenance begins only once the empty list has loaded, so the create that follows is what
    // meets the guard.
    waitForCards(0);
    maintenance.begin();
    ASSERT_TRUE(click(screen, QStringLiteral("newPromotion")));
    waitForDialog(QStringLiteral("createPromoDialog"));
    typeInto(dialog(), QStringLiteral("promoName"), QStringLiteral("Weekend Deal"));
    typeInto(dialog(), QStringLiteral("promoPercent"), QStringLiteral("10"));
    ASSERT_TRUE(click(dialog(), QStringLiteral("promoCreate")));
    // The guard's text reaches the messenger as an error. Afterwards the dialog stays open with
    // the Create button enabled and the typed name kept, and nothing is stored.
    waitForMessage(QStringLiteral("Store data is locked for backup/restore. Please wait."));
    EXPECT_EQ(messenger().currentKind(), MessageKind::Error);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->objectName(), "createPromoDialog");
    EXPECT_TRUE(control<QWidget>(dialog(), QStringLiteral("promoCreate"))->isEnabled());
    EXPECT_EQ(control<QLineEdit>(dialog(), QStringLiteral("promoName"))->text(), "Weekend Deal");
    EXPECT_FALSE(screenshot("promotions_screen", "dialog_backup_running").isEmpty());
    EXPECT_TRUE(stored().empty());

    // Cancelling after the refusal closes the dialog, and still nothing has been stored.
    ASSERT_TRUE(click(dialog(), QStringLiteral("promoCancel")));
    pumpUntil([&] { return dialog() == nullptr; });
    EXPECT_TRUE(stored().empty());
}
