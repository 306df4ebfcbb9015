/*
 * Drives the batch expiry screen through the shared stock screen fixture. Each test seeds
 * products, suppliers and batches, then opens the screen and waits until the view model has both
 * its list and its audit summary. From there the tests check row texts and tones, audit cards and
 * capital at risk, the filters, the write-off and receive dialogs, keyboard access, and
 * screenshots at two window sizes. Seeding must come before open(), which waits only for the first
 * load. The pure readers and checkers behind the receipt and write-off forms are also tested
 * directly, without the screen.
 */
#include "features/inventory/presentation/batch_expiry_screen.h"

#include "core/domain/errors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/field_error.h"
#include "core/widgets/money_field.h"
#include "core/widgets/row_button.h"
#include "core/widgets/toggle_switch.h"
#include "features/inventory/domain/batch_receipt_input.h"
#include "features/inventory/domain/batch_write_off_input.h"
#include "features/inventory/presentation/batch_expiry_tone.h"
#include "features/inventory/presentation/batch_row_delegate.h"
#include "features/inventory/presentation/receive_batch_dialog.h"
#include "features/inventory/presentation/stock_screen_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>

#include <cmath>
#include <limits>

using namespace quillo;
using namespace quillo::test;

namespace {

using Status = BatchExpiryStatus;
// The light theme's text colour for a tone, which labels are expected to use.
QColor inkOf(Tone tone) {
    return AppTheme::lightTheme().textInk(tone);
}

// Throws before the coroutine finishes, so any call guarded by it fails with this StateError and
// its message.
QCoro::Task<> refuseAccess() {
    throw StateError(QStringLiteral("Access denied: the inventory permission is required."));
    co_return;
}

class BatchExpiryScreenTest : public StockScreenFixture {
protected:
    BatchExpiryScreen* screen = nullptr;

    // Waits for the rows model to be Ready and for a summary to exist, so the first assertions see
    // loaded data.
    void open() {
        screen = new BatchExpiryScreen(services());
        showRoot(screen);
        waitForList();
        pumpUntil([&] { return screen->viewModel()->summary().has_value(); });
        settle();
    }
    // Also needed after the depleted switch changes, because that reloads the list.
    void waitForList() {
        pumpUntil(
            [&] { return screen->viewModel()->rows()->state() == KeyedListModel::State::Ready; });
        settle();
    }
    // Lists the batch numbers in the order the view model currently shows them, after all filters.
    QStringList shownBatches() {
        QStringList out;
        for (int r = 0; r < screen->viewModel()->shown()->rowCount(); ++r)
            out << screen->viewModel()->shownAt(r).batchNumber;
        return out;
    }
    // Returns the view model's display row for a shown batch. If the batch is not shown, it
    // records a failure and returns a default Row so the test can continue.
    BatchExpiryScreenViewModel::Row rowOf(const QString& batchNumber) {
        for (int r = 0; r < screen->viewModel()->shown()->rowCount(); ++r)
            if (screen->viewModel()->shownAt(r).batchNumber == batchNumber)
                return screen->viewModel()->rowOf(screen->viewModel()->shownAt(r));
        ADD_FAILURE() << "no batch " << batchNumber.toStdString();
        return {};
    }
    // Gives −1 when the batch is not shown.
    int shownRowOf(const QString& batchNumber) { return int(shownBatches().indexOf(batchNumber)); }
    // Four batches of Milk and Bread, one of each status, and one depleted.
    void givenBatchesOfEveryStatus() {
        addSupplier("sup-1", "Ñam Foods");
        addProduct("milk", "Fresh Milk 1L", 40, 0, QStringLiteral("Dairy"), 150);
        addProduct("bread", "Bread", 20, 0, std::nullopt, 200);
        addBatch("exp-1", "milk", -3, 2, 150);
        addBatch("crit-1", "milk", 10, 5, 150, QStringLiteral("sup-1"));
        addBatch("warn-1", "bread", 60, 8, 200);
        addBatch("safe-1", "bread", 200, 12, 200, std::nullopt, 20);
        addBatch("gone-1", "bread", 90, 0, 200, std::nullopt, 6);
    }
};

TEST_F(BatchExpiryScreenTest, EmptyStoreShowsTheEmptyStateAndGreenAudit) {
    open();
    EXPECT_EQ(labelText(screen, "batchEmptyTitle"), "No matching batch records found");
    EXPECT_TRUE(control<QWidget>(screen, "batchEmptyTitle")->isVisible());
    EXPECT_EQ(labelText(screen, "auditCapitalValue"), "₦0.00");
    EXPECT_EQ(screen->viewModel()->cards().at(0).accent, Tone::success);
    EXPECT_EQ(screen->viewModel()->cards().at(1).accent, Tone::neutral);
    EXPECT_FALSE(screenshot("batch_expiry_screen", "empty").isEmpty());
}

TEST_F(BatchExpiryScreenTest, EveryStatusWithItsTextsAndColours) {
    givenBatchesOfEveryStatus();
    // A batch expiring today with 1 unit at 150 kobo.
    addBatch("today-1", "milk", 0, 1, 150);
    open();
    // Rows appear in expiry order, and the depleted "gone-1" is not listed.
    EXPECT_EQ(shownBatches(), QStringList({"EXP-1", "TODAY-1", "CRIT-1", "WARN-1", "SAFE-1"}))
        << "depleted batches stay out while the switch is off";

    const auto today = rowOf("TODAY-1");
    EXPECT_EQ(today.daysText, "Expires Today");
    EXPECT_EQ(today.statusText, "EXPIRED");
    EXPECT_EQ(today.daysTone, Tone::critical);
    EXPECT_TRUE(today.daysBold);
    // EXP-1 and TODAY-1 are counted, because a 0-day batch is expired.
    EXPECT_EQ(labelText(screen, "auditExpiredValue"), "2") << "today counts as expired";

    const auto expired = rowOf("EXP-1");
    EXPECT_EQ(expired.daysText, "Expired 3d ago");
    EXPECT_EQ(expired.expiryDate,
              QDateTime(clock->now().date().addDays(-3), QTime(0, 0)).toString("dd MMM yyyy"));
    EXPECT_EQ(expired.risk, "Risk: ₦3.00");
    EXPECT_EQ(expired.riskTone, Tone::critical);
    EXPECT_EQ(expired.category, "Dairy");
    const auto critical = rowOf("CRIT-1");
    EXPECT_EQ(critical.statusText, "CRITICAL");
    EXPECT_EQ(critical.daysText, "10 days left");
    EXPECT_EQ(critical.daysTone, Tone::expiringSoon);
    EXPECT_EQ(critical.barTone, Tone::expiringSoon);
    const auto warning = rowOf("WARN-1");
    EXPECT_EQ(warning.statusText, "NEAR EXPIRY");
    EXPECT_EQ(warning.daysTone, Tone::muted);
    EXPECT_FALSE(warning.daysBold);
    EXPECT_EQ(warning.riskTone, Tone::muted);
    EXPECT_EQ(warning.category, "General FMCG");
    const auto safe = rowOf("SAFE-1");
    EXPECT_EQ(safe.statusText, "SAFE");
    EXPECT_EQ(safe.quantity, "12 / 20");
    // 12 / 20 = 0.6 of the bar is filled.
    EXPECT_DOUBLE_EQ(safe.fill, 0.6);
    EXPECT_EQ(safe.barTone, Tone::accent);

    // Expired value is 2 × 150 + 1 × 150 = 450 kobo (₦4.50) and critical is 5 × 150 = 750 kobo
    // (₦7.50). Their sum, ₦12.00, is the capital shown.
    EXPECT_EQ(labelText(screen, "auditCapitalNote"), "Expired: ₦4.50 | Critical: ₦7.50");
    EXPECT_EQ(labelText(screen, "auditCapitalValue"), "₦12.00");

    // Each state in its own colour, so none is told from another by its word alone.
    struct Shown {
        const char* batch;
        Status status;
        const char* card;
        Tone tone;
    };
    const Shown states[] = {{"EXP-1", Status::expired, "auditExpiredValue", Tone::expired},
                            {"CRIT-1", Status::critical, "auditCriticalValue", Tone::expiringSoon},
                            {"WARN-1", Status::nearExpiry, "auditWarningValue", Tone::nearExpiry},
                            {"SAFE-1", Status::safe, "auditSafeValue", Tone::success}};
    QSet<QRgb> colours;
    for (const Shown& state : states) {
        SCOPED_TRACE(state.batch);
        EXPECT_EQ(rowOf(state.batch).status, state.status);
        EXPECT_EQ(expiryToneOf(state.status), state.tone);
        EXPECT_EQ(control<QLabel>(screen, state.card)->palette().color(QPalette::WindowText),
                  inkOf(state.tone));
        colours.insert(inkOf(state.tone).rgb());
        colours.insert(AppTheme::lightTheme().badgeInk(state.tone).ground.rgb());
    }
    // Any shared colour between two statuses would make the set smaller than 8.
    EXPECT_EQ(colours.size(), 8) << "four text colours and four badge grounds, all different";
    EXPECT_EQ(AppTheme::lightTheme().textInk(critical.daysTone), inkOf(Tone::expiringSoon));
    EXPECT_FALSE(screenshot("batch_expiry_screen", "all_statuses").isEmpty());
    resizeWindow(1024, 600);
    EXPECT_FALSE(screenshot("batch_expiry_screen", "all_statuses_small").isEmpty());
    // On the small screen every status chip still shows whole, none cut off at the edge.
    auto* chipView = control<QWidget>(screen, "batchStatusChips")
                         ->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"));
    ASSERT_NE(chipView, nullptr);
    const QList<QPushButton*> chips = chipView->findChildren<QPushButton*>();
    ASSERT_EQ(chips.size(), 5);
    for (QPushButton* chip : chips) {
        const QRect shown(chip->mapTo(chipView, QPoint(0, 0)), chip->size());
        EXPECT_TRUE(chipView->rect().contains(shown)) << chip->text().toStdString();
    }
}

// 3 × 2 × 150 = 900 kobo gives ₦9.00. With expired capital present, the first card's accent turns
// critical instead of the success shown on an empty store.
TEST_F(BatchExpiryScreenTest, ThreeExpiredBatchesGiveTheCapitalAtRisk) {
    addProduct("milk", "Milk", 6);
    for (const char* id : {"a", "b", "c"}) addBatch(id, "milk", -1, 2, 150);
    open();
    EXPECT_EQ(labelText(screen, "auditCapitalValue"), "₦9.00");
    EXPECT_EQ(screen->viewModel()->cards().at(0).accent, Tone::critical);
    EXPECT_EQ(control<QLabel>(screen, "auditCapitalValue")->palette().color(QPalette::WindowText),
              AppTheme::lightTheme().textInk(Tone::critical));
}

TEST_F(BatchExpiryScreenTest, CardsChipsSearchAndSwitchFilterTheTable) {
    givenBatchesOfEveryStatus();
    open();
    // Clicking the audit card selects the matching status chip, which filters the table.
    QTest::mouseClick(control<QWidget>(screen, "auditCritical"), Qt::LeftButton);
    settle();
    EXPECT_EQ(control<ChipRow>(screen, "batchStatusChips")->selectedKey(), "critical");
    EXPECT_EQ(shownBatches(), QStringList({"CRIT-1"}));
    ASSERT_TRUE(click(screen, "chip_all"));
    settle();
    // "All" shows four, because depleted batches stay hidden while the switch is off.
    EXPECT_EQ(shownBatches().size(), 4);

    // The search text is trimmed and matched case-insensitively inside batch numbers.
    ASSERT_TRUE(typeInto(screen, "batchSearch", "  RIT-  "));
    settle();
    EXPECT_EQ(shownBatches(), QStringList({"CRIT-1"})) << "inside the batch number, any case";
    // A product name also matches, so both milk batches show.
    ASSERT_TRUE(typeInto(screen, "batchSearch", "milk"));
    settle();
    EXPECT_EQ(shownBatches(), QStringList({"EXP-1", "CRIT-1"}));
    // Typed keys are ASCII only in the test driver; the text arrives as an input method gives it.
    control<QLineEdit>(screen, "batchSearch")->setText(QStringLiteral("ñAM"));
    settle();
    EXPECT_EQ(shownBatches(), QStringList({"CRIT-1"})) << "by the supplier's name, Unicode case";
    ASSERT_TRUE(typeInto(screen, "batchSearch", ""));
    settle();

    // With the switch on, the depleted batch joins the list, with an empty muted bar.
    control<ToggleSwitch>(screen, "showDepleted")->setChecked(true);
    waitForList();
    EXPECT_EQ(shownBatches().size(), 5);
    const auto gone = rowOf("GONE-1");
    EXPECT_EQ(gone.quantity, "0 / 6");
    EXPECT_TRUE(gone.depleted);
    EXPECT_EQ(gone.barTone, Tone::muted);
    EXPECT_EQ(gone.fill, 0);
}

TEST_F(BatchExpiryScreenTest, WritingOffTheLastUnits) {
    givenBatchesOfEveryStatus();
    open();
    // The quantity field starts at the units remaining, 2. The loss is quantity × cost: 2 × 150 =
    // ₦3.00, and 3 × 150 = ₦4.50. The loss updates before the quantity is validated.
    screen->writeOffRow(shownRowOf("EXP-1"));
    QWidget* dialog = waitForDialog("writeOffBatchDialog");
    EXPECT_EQ(control<QLineEdit>(dialog, "writeOffQuantity")->text(), "2");
    EXPECT_EQ(labelText(dialog, "writeOffLoss"), "Financial Loss: ₦3.00");
    ASSERT_TRUE(typeInto(dialog, "writeOffQuantity", "3"));
    EXPECT_EQ(labelText(dialog, "writeOffLoss"), "Financial Loss: ₦4.50");
    ASSERT_TRUE(click(dialog, "writeOffConfirm"));
    settle();
    EXPECT_EQ(dialog->findChildren<FieldError*>().at(0)->shownError(), "Cannot exceed available 2");
    // The two movements present are the ones that existed before the refused confirm.
    EXPECT_EQ(countRows(store, "stock_movements"), 2) << "nothing was sent";
    EXPECT_FALSE(screenshot("batch_expiry_screen", "write_off_error").isEmpty());
    resizeWindow(1024, 600);
    EXPECT_FALSE(screenshot("batch_expiry_screen", "write_off_error_small").isEmpty());
    resizeWindow(1280, 720);

    ASSERT_TRUE(typeInto(dialog, "writeOffQuantity", "2"));
    // Picks the second reason in the list. The stored movement's reason must contain that text.
    control<QComboBox>(dialog, "writeOffReason")->setCurrentIndex(1);
    // A refusal stands in the dialog's message box in its own words; the log keeps the kind.
    batches.accessGuard = refuseAccess;
    ASSERT_TRUE(click(dialog, "writeOffConfirm"));
    pumpUntil([&] { return control<QLabel>(dialog, "writeOffError")->isVisible(); });
    EXPECT_EQ(labelText(dialog, "writeOffError"),
              "Access denied: the inventory permission is required.");
    EXPECT_FALSE(screenshot("batch_expiry_screen", "write_off_refused").isEmpty());
    batches.accessGuard = nullptr;

    // A successful confirm hides the earlier error.
    ASSERT_TRUE(click(dialog, "writeOffConfirm"));
    EXPECT_FALSE(control<QLabel>(dialog, "writeOffError")->isVisible());
    waitForMessage("Successfully written off 2 units of batch \"EXP-1\".");
    waitForList();
    pumpUntil([&] { return !shownBatches().contains("EXP-1"); });
    // Milk falls from 40 to 38 once the two units are written off.
    EXPECT_EQ(stockOf("milk"), 38);
    const QString reason = store.sync([](Conn& c) {
        return c.select<StockMovement>(QStringLiteral("WHERE reference_type <> 'OPENING_STOCK'"))
            .at(0)
            .reason.value_or(QString());
    });
    EXPECT_TRUE(reason.contains("Cold Chain Interruption / Damaged")) << reason.toStdString();

    // The written-off batch stays stored and shows as depleted with 0 of its 2 received units.
    control<ToggleSwitch>(screen, "showDepleted")->setChecked(true);
    waitForList();
    EXPECT_EQ(rowOf("EXP-1").quantity, "0 / 2");
    EXPECT_TRUE(rowOf("EXP-1").depleted);
    EXPECT_FALSE(screenshot("batch_expiry_screen", "depleted_shown").isEmpty());
}

// Text fields are trimmed, blank notes become no notes, and a cost of 0 is allowed.
TEST(BatchReceiptInput, ChecksEveryField) {
    const QDateTime expiry(QDate(2027, 1, 1), QTime(9, 30));
    BatchReceiptInput input{.productId = QStringLiteral("milk"),
                            .batchNumber = QStringLiteral("  LOT-1 "),
                            .quantity = QStringLiteral("12"),
                            .unitCost = QStringLiteral("0"),
                            .expiry = expiry,
                            .notes = QStringLiteral("  ")};
    const auto command = readBatchReceipt(input);
    ASSERT_TRUE(command.has_value()) << "a cost of 0 is accepted";
    EXPECT_EQ(command->batchNumber, "LOT-1");
    EXPECT_EQ(command->costPriceKobo, 0);
    EXPECT_EQ(command->notes, std::nullopt);
    EXPECT_EQ(command->expiryDate, expiry);

    struct CostCase {
        QString text;
        std::optional<qint64> kobo;
    };
    // Costs are read in naira and converted to kobo. "0.005" rounds up to 1 kobo, and "1,250.25"
    // accepts a thousands separator. Negative, non-numeric, infinite, NaN and empty costs are
    // refused with the same message.
    const CostCase costs[] = {
        {"7.50", 750},         {"0.005", 1},          {"1,250.25", 125025},  {"-1", std::nullopt},
        {"abc", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt}, {"", std::nullopt},
    };
    for (const CostCase& c : costs) {
        SCOPED_TRACE(c.text.toStdString());
        input.unitCost = c.text;
        const auto read = readBatchReceipt(input);
        EXPECT_EQ(read ? std::optional<qint64>(read->costPriceKobo) : std::nullopt, c.kobo);
        EXPECT_EQ(checkBatchReceipt(input).unitCost, c.kobo ? "" : "Valid cost required");
    }
    // No product, a blank batch number and a zero quantity each produce their own message.
    const BatchReceiptErrors errors = checkBatchReceipt({.batchNumber = QStringLiteral(" "),
                                                         .quantity = QStringLiteral("0"),
                                                         .unitCost = QStringLiteral("1")});
    EXPECT_EQ(errors.product, "Product is required");
    EXPECT_EQ(errors.batchNumber, "Batch # is required");
    EXPECT_EQ(errors.quantity, "Must be > 0");
}

TEST(BatchWriteOffInput, ChecksQuantityAndAuthorisation) {
    const ProductBatchRecord batch{.id = "b",
                                   .productId = "p",
                                   .productName = "Milk",
                                   .batchNumber = "B",
                                   .quantityReceived = 5,
                                   .quantityRemaining = 5,
                                   .costPriceKobo = 150};
    struct Case {
        QString quantity;
        QString error;
    };
    // A quantity must parse to a positive whole number no greater than the 5 remaining. Zero, text
    // and negatives all share one message.
    for (const Case& c : {Case{"0", "Must be greater than 0"}, Case{"x", "Must be greater than 0"},
                          Case{"-1", "Must be greater than 0"},
                          Case{"6", "Cannot exceed available 5"}, Case{"5", ""}}) {
        SCOPED_TRACE(c.quantity.toStdString());
        EXPECT_EQ(checkBatchWriteOff(batch, {.quantity = c.quantity, .authorizedBy = "M"}).quantity,
                  c.error);
    }
    EXPECT_EQ(checkBatchWriteOff(batch, {.quantity = "1", .authorizedBy = "  "}).authorizedBy,
              "Authorization name is required");
    // Fields are trimmed, and notes are joined to the reason as "reason: notes".
    const auto command = readBatchWriteOff(
        batch,
        {.quantity = " 2 ", .reason = "Other Reason", .authorizedBy = " Ada ", .notes = " bin 4 "});
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(command->reason, "Other Reason: bin 4");
    EXPECT_EQ(command->authorizedBy, "Ada");
    EXPECT_EQ(command->quantityWrittenOff, 2);
    // Loss is quantity × cost in kobo: 3 × 150 = 450. An unparsable quantity gives 0.
    EXPECT_EQ(batchWriteOffLossKobo(batch, "abc"), 0);
    EXPECT_EQ(batchWriteOffLossKobo(batch, "3"), 450);
}

TEST_F(BatchExpiryScreenTest, ReceivingABatchStoresWhatTheDialogShows) {
    addSupplier("sup-1", "Fresh Farms");
    addProduct("milk", "Milk 1L", 0, 0, QStringLiteral("Dairy"), 750);
    // An inactive product, which the dialog still offers. A product with no category is labelled
    // "General".
    addProduct("old", "Old Stock", 0, 0, std::nullopt, 300, false);
    open();
    ASSERT_TRUE(click(screen, "receiveBatch"));
    QWidget* dialog = waitForDialog("receiveBatchDialog");
    auto* product = control<QComboBox>(dialog, "receiveProduct");
    pumpUntil([&] { return product->count() == 2; });
    EXPECT_EQ(product->itemText(0), "Milk 1L (Dairy)");
    EXPECT_EQ(product->itemText(1), "Old Stock (General)") << "inactive products can be chosen";
    EXPECT_EQ(control<QPushButton>(dialog, "receiveExpiry")->text(),
              clock->now().addDays(365).toString("dd MMM yyyy"));

    // Recording with nothing chosen shows the product error first and stores nothing.
    ASSERT_TRUE(click(dialog, "receiveRecord"));
    settle();
    EXPECT_EQ(dialog->findChildren<FieldError*>().at(0)->shownError(), "Product is required");
    EXPECT_EQ(countRows(store, "product_batches"), 0);
    EXPECT_FALSE(screenshot("batch_expiry_screen", "receive_errors").isEmpty());
    resizeWindow(1024, 600);
    EXPECT_FALSE(screenshot("batch_expiry_screen", "receive_errors_small").isEmpty());
    resizeWindow(1280, 720);

    product->setCurrentIndex(0);
    emit product->activated(0);
    EXPECT_EQ(control<MoneyField>(dialog, "receiveCost")->text(), "7.50");
    // Choosing milk fills its cost of 750 kobo. Choosing another product afterwards keeps the cost
    // already in the field, so the stored cost is 750, not 300.
    product->setCurrentIndex(1);
    emit product->activated(1);
    EXPECT_EQ(control<MoneyField>(dialog, "receiveCost")->text(), "7.50")
        << "a cost already there is kept";
    ASSERT_TRUE(typeInto(dialog, "receiveBatchNumber", " LOT-9 "));
    ASSERT_TRUE(typeInto(dialog, "receiveQuantity", "24"));
    auto* supplier = control<QComboBox>(dialog, "receiveSupplier");
    // With one supplier stored, the list holds two entries. Index 1 picks that supplier.
    pumpUntil([&] { return supplier->count() == 2; });
    supplier->setCurrentIndex(1);
    ASSERT_TRUE(click(dialog, "receiveRecord"));
    waitForMessage("Successfully registered batch \"LOT-9\".");
    pumpUntil([&] { return shownBatches().contains("LOT-9"); });
    const auto stored = store.sync([](Conn& c) { return c.select<ProductBatche>(QString()); });
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].productId, "old");
    EXPECT_EQ(stored[0].quantityReceived, 24);
    EXPECT_EQ(stored[0].costPriceKobo, 750);
    EXPECT_EQ(stored[0].supplierId, "sup-1");
    EXPECT_EQ(stored[0].expiryDate.toLocalTime(), clock->now().addDays(365));
    int row = shownRowOf("LOT-9");
    EXPECT_EQ(screen->viewModel()->shownAt(row).supplierName, "Fresh Farms");
    // An empty foreign_key_check result means the new batch's references all resolve.
    const qint64 problems = store.sync([](Conn& c) {
        return qint64(c.query(QStringLiteral("PRAGMA foreign_key_check")).rows().size());
    });
    EXPECT_EQ(problems, 0);
}

TEST_F(BatchExpiryScreenTest, WriteOffIsAButtonTheKeyboardReaches) {
    givenBatchesOfEveryStatus();
    open();
    // One button is placed over the table's current row. With no current row, its description
    // names the first row.
    RowButton* writeOff = screen->writeOffButton();
    pumpUntil([&] { return writeOff->isVisible(); });
    EXPECT_EQ(writeOff->accessibleName(), "Write Off");
    EXPECT_TRUE(writeOff->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(writeOff->accessibleDescription(), "Fresh Milk 1L, batch EXP-1")
        << "with no current row it stands on the first";

    writeOff->setFocus();
    // Down moves the table's current row to the next shown batch. The button's description and
    // position follow that row.
    QTest::keyClick(writeOff, Qt::Key_Down);
    EXPECT_EQ(writeOff->accessibleDescription(), "Fresh Milk 1L, batch CRIT-1");
    EXPECT_EQ(screen->table()->currentIndex().row(), shownRowOf("CRIT-1"));
    const QRect row = screen->table()->visualRect(screen->table()->currentIndex());
    EXPECT_TRUE(row.contains(writeOff->geometry())) << "it stands on its row";
    EXPECT_FALSE(screenshot("batch_expiry_screen", "write_off_focused").isEmpty());
    // Space activates the button. The dialog opens for CRIT-1 with its 5 remaining units as the
    // quantity.
    QTest::keyClick(writeOff, Qt::Key_Space);
    QWidget* dialog = waitForDialog("writeOffBatchDialog");
    EXPECT_EQ(control<QLineEdit>(dialog, "writeOffQuantity")->text(), "5");
    ASSERT_TRUE(click(dialog, "writeOffCancel"));
    settle();

    // A depleted batch has no action: the button leaves its row.
    control<ToggleSwitch>(screen, "showDepleted")->setChecked(true);
    waitForList();
    // On a depleted row the button hides, since there is nothing left to write off.
    screen->table()->setCurrentIndex(screen->table()->model()->index(shownRowOf("GONE-1"), 0));
    settle();
    EXPECT_FALSE(writeOff->isVisible());
}

TEST_F(BatchExpiryScreenTest, AFieldFilledByTheProgramLosesItsStaleError) {
    addProduct("milk", "Milk 1L", 0, 0, QStringLiteral("Dairy"), 750);
    open();
    ASSERT_TRUE(click(screen, "receiveBatch"));
    QWidget* dialog = waitForDialog("receiveBatchDialog");
    auto* product = control<QComboBox>(dialog, "receiveProduct");
    pumpUntil([&] { return product->count() == 1; });
    // Recording with no product and an empty cost leaves errors on both fields.
    ASSERT_TRUE(click(dialog, "receiveRecord"));
    settle();
    auto* cost = control<MoneyField>(dialog, "receiveCost");
    EXPECT_EQ(cost->error(), "Valid cost required");
    EXPECT_EQ(dialog->findChildren<FieldError*>().at(0)->shownError(), "Product is required");

    // Choosing a product fills a valid cost. The cost's stale error and invalid styling are
    // cleared along with it.
    product->setCurrentIndex(0);
    emit product->activated(0);
    settle();
    EXPECT_EQ(cost->text(), "7.50");
    EXPECT_EQ(cost->error(), "") << "the cost filled in is valid: its old error goes";
    EXPECT_FALSE(cost->edit()->property("invalid").toBool());
    EXPECT_EQ(dialog->findChildren<FieldError*>().at(0)->shownError(), "");
    EXPECT_FALSE(screenshot("batch_expiry_screen", "receive_filled").isEmpty());
}

TEST_F(BatchExpiryScreenTest, ARefusedReceiptSaysWhatIsWrong) {
    addProduct("milk", "Milk 1L", 0, 0, QStringLiteral("Dairy"), 750);
    addProduct("bread", "Bread", 0, 0, std::nullopt, 200);
    open();
    ASSERT_TRUE(click(screen, "receiveBatch"));
    QWidget* dialog = waitForDialog("receiveBatchDialog");
    auto* product = control<QComboBox>(dialog, "receiveProduct");
    pumpUntil([&] { return product->count() == 2; });
    product->setCurrentIndex(0);
    emit product->activated(0);
    ASSERT_TRUE(typeInto(dialog, "receiveBatchNumber", "LOT-1"));
    ASSERT_TRUE(typeInto(dialog, "receiveQuantity", "5"));

    // A refusal shows its message, never the kind the log keeps.
    batches.accessGuard = refuseAccess;
    ASSERT_TRUE(click(dialog, "receiveRecord"));
    pumpUntil([&] { return control<QLabel>(dialog, "receiveError")->isVisible(); });
    EXPECT_EQ(labelText(dialog, "receiveError"),
              "Access denied: the inventory permission is required.");
    EXPECT_TRUE(control<QPushButton>(dialog, "receiveRecord")->isEnabled());
    EXPECT_FALSE(screenshot("batch_expiry_screen", "receive_denied").isEmpty());
    batches.accessGuard = nullptr;

    // The product goes before the receipt is stored: staff are asked for a product again.
    store.sync(
        [](Conn& c) { c.execute(QStringLiteral("DELETE FROM products WHERE id = 'milk'")); });
    ASSERT_TRUE(click(dialog, "receiveRecord"));
    pumpUntil([&] { return product->count() == 1; });
    settle();
    EXPECT_FALSE(control<QLabel>(dialog, "receiveError")->isVisible());
    EXPECT_EQ(dialog->findChildren<FieldError*>().at(0)->shownError(), "Product is required");
    EXPECT_EQ(product->currentIndex(), -1);
    EXPECT_EQ(product->itemText(0), "Bread (General)");
    EXPECT_EQ(control<QLineEdit>(dialog, "receiveBatchNumber")->text(), "LOT-1");
    EXPECT_TRUE(control<QPushButton>(dialog, "receiveRecord")->isEnabled());
    EXPECT_EQ(countRows(store, "product_batches"), 0);
    EXPECT_FALSE(screenshot("batch_expiry_screen", "receive_refused").isEmpty());
}

}  // namespace
