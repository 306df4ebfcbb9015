/*
 * Widget tests for the transfers screen, run against the real store from TransfersStore inside
 * ScreenFixture's window. Each test seeds products and transfers through the repository, opens the
 * screen, waits for its first load and then drives it as a user would. That covers the tabs, the
 * search, the filter chips, the branch switcher, the painted card buttons and the create, receive
 * and waybill dialogs. Assertions read named child widgets, the view model and the database, so
 * summary figures, stock on hand and stored rows are all checked after each flow. Screenshots are
 * taken at 1280×720 and at 1024×600.
 */
#include "features/transfers/presentation/transfers_screen.h"

#include "core/hardware/pos_hardware.h"
#include "core/models/live_list_model.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/field_error.h"
#include "core/widgets/figure_card.h"
#include "core/widgets/messenger.h"
#include "core/widgets/pos_hardware_scope.h"
#include "core/widgets/row_button.h"
#include "core/widgets/task_launcher.h"
#include "features/transfers/application/transfer_waybill_encoder.h"
#include "features/transfers/presentation/transfer_card_delegate.h"
#include "features/transfers/presentation/transfers_fixture.h"
#include "features/transfers/presentation/waybill_view_model.h"
#include "support/list_states.h"
#include "support/printer_peers.h"
#include "support/screen_fixture.h"
#include "support/widget_driver.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>

using namespace quillo;
using namespace quillo::test;

namespace {

// These are the branch ids the repository uses; the switcher is driven by branch codes such as
// WH-01 instead.
const QString kHq = QStringLiteral("branch_hq");
const QString kLekki = QStringLiteral("branch_lekki");

class TransfersScreenTest : public ScreenFixture, protected TransfersStore {
protected:
    TransfersScreen* screen = nullptr;

    // The screen is built from the fixture's transfers and products repositories, so whatever was
    // seeded before open() is what the first load shows. Nothing is read until loading has
    // finished and the branch list has arrived.
    void open() {
        screen = new TransfersScreen({transfers, products});
        showRoot(screen);
        pumpUntil([&] {
            return !screen->viewModel()->isLoading() && screen->viewModel()->hasTransfers() &&
                   !screen->viewModel()->branches().empty();
        });
        settle();
    }
    QListView* list(bool incoming) {
        return incoming ? screen->incomingList() : screen->outgoingList();
    }
    void showTab(bool incoming) {
        // Outgoing is tab 0 and incoming is tab 1.
        control<QTabBar>(screen, QStringLiteral("transferTabs"))->setCurrentIndex(incoming ? 1 : 0);
        settle();
    }
    void waitForRows(bool incoming, int rows) {
        waitForShownRows(list(incoming), rows);
        settle();
    }
    QString figure(const char* name) {
        return control<FigureCard>(screen, QString::fromLatin1(name))->value();
    }
    // Presses a card's painted button, as a person would with the pointer.
    void pressWaybill(bool incoming, int row) {
        // Scrolling first makes visualRect report where the row actually sits in the viewport.
        QListView* view = list(incoming);
        const QModelIndex index = view->model()->index(row, 0);
        view->scrollTo(index);
        // The waybill button's place depends on whether the card also paints a receive button.
        // Receivability is therefore worked out the same way the delegate does it before the click
        // point is taken.
        const bool receivable = TransfersScreenViewModel::canReceive(
            incoming ? screen->viewModel()->incomingAt(row) : screen->viewModel()->outgoingAt(row),
            incoming);
        QTest::mouseClick(
            view->viewport(), Qt::LeftButton, {},
            TransferCardDelegate::waybillRect(view->visualRect(index), view->font(), receivable)
                .center());
    }
    void pressReceive(int row) {
        QListView* view = list(true);
        const QModelIndex index = view->model()->index(row, 0);
        view->scrollTo(index);
        QTest::mouseClick(
            view->viewport(), Qt::LeftButton, {},
            TransferCardDelegate::receiveRect(view->visualRect(index), view->font()).center());
    }
    void switchTo(const QString& code) {
        auto* switcher = control<QComboBox>(screen, QStringLiteral("branchSwitcher"));
        const int index = switcher->findText(QStringLiteral("Switch: ") + code);
        ASSERT_GE(index, 0);
        switcher->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, because Qt sends that signal only for user
        // choices. It is emitted by hand, and the wait lasts until the switch's task stops
        // running.
        emit switcher->activated(index);
        pumpUntil([&] { return !TaskLauncher::isBusy(switcher); });
        settle();
    }
    QString text(QWidget* root, const char* name) {
        return control<QLabel>(root, QString::fromLatin1(name))->text();
    }
    // Gives the window's hardware scope a service, as the till's root does.
    void underHardware(PosHardware* hardware) {
        hardwareScope().setHardware(hardware);
        settle();
    }
};

}  // namespace

// With no transfers, every money figure is ₦0.00 and every count is 0, and each tab shows its own
// empty texts. The switcher lists all four branches, the current one included, and starts on
// WH-01.
TEST_F(TransfersScreenTest, NoTransfersShowTheEmptyTextsAndZeroFigures) {
    open();
    EXPECT_EQ(screen->subtitleLabel()->text(),
              "Active Store: Central Warehouse (Ikeja HQ) (WH-01)");
    auto* switcher = control<QComboBox>(screen, QStringLiteral("branchSwitcher"));
    EXPECT_TRUE(switcher->isVisible());
    EXPECT_EQ(switcher->count(), 4);
    EXPECT_EQ(switcher->currentText(), "Switch: WH-01");
    EXPECT_EQ(figure("figureInTransitValue"), "\u20A60.00");
    EXPECT_EQ(control<FigureCard>(screen, QStringLiteral("figureInTransitValue"))->note(),
              "0 active shipments on road");
    EXPECT_EQ(figure("figureIncoming"), "0");
    EXPECT_EQ(figure("figureOutgoing"), "0");
    EXPECT_EQ(figure("figureLoss"), "\u20A60.00");
    EXPECT_TRUE(control<QWidget>(screen, QStringLiteral("outgoingEmpty"))->isVisible());
    EXPECT_EQ(text(screen, "outgoingEmptyTitle"), "No outgoing dispatches found");
    EXPECT_EQ(text(screen, "outgoingEmptyText"),
              "Click \"Dispatch New Transfer\" to transfer stock to other stores.");
    screenshot("transfers_screen", "empty");
    showTab(true);
    EXPECT_TRUE(control<QWidget>(screen, QStringLiteral("incomingEmpty"))->isVisible());
    EXPECT_EQ(text(screen, "incomingEmptyTitle"), "No incoming shipments found");
    EXPECT_EQ(text(screen, "incomingEmptyText"),
              "Transfers dispatched by other branches will appear here.");
    resizeWindow(1024, 600);
    screenshot("transfers_screen", "empty_small");
}

TEST_F(TransfersScreenTest, ListsEveryStatusFiltersAndReceivesAtTheDestination) {
    addProduct("rice", "Mama Gold Rice 5kg", 100, 2500);
    addProduct("milk", "Peak Milk 400g", 100, 1200);
    addProduct("oil", "Kings Vegetable Oil 1L", 100, 4200);
    const StockTransferRecord lossy =
        toLekki({line("rice", "Mama Gold Rice 5kg", 10), line("milk", "Peak Milk 400g", 6, 1200)},
                QStringLiteral("Musa Ibrahim"), QStringLiteral("KJA-123-XY"));
    // A loss of 3 units at 2,500 kobo.
    await(transfers.receiveTransfer({lossy.id,
                                     QStringLiteral("Bola Ade"),
                                     {{lossy.lines[0].id, 7, 3, QStringLiteral("Crushed")},
                                      {lossy.lines[1].id, 6, 0, std::nullopt}},
                                     std::nullopt}));
    // This one is received in full, so it is neither in transit nor a loss.
    const StockTransferRecord full =
        dispatch(kHq, "Central Warehouse (Ikeja HQ)", "branch_vi", "Victoria Island Branch",
                 {line("oil", "Kings Vegetable Oil 1L", 4, 4200)});
    receive(full, 4, 0);
    // Still on the road from HQ: 12 × 1,200 + 2 × 4,200 = 22,800 kobo.
    const StockTransferRecord road = toLekki(
        {line("milk", "Peak Milk 400g", 12, 1200), line("oil", "Kings Vegetable Oil 1L", 2, 4200)},
        QStringLiteral("Chidi Okeke"));
    // Sent from Lekki to HQ, so HQ sees it as incoming: 5 × 2,500 = 12,500 kobo in transit.
    const StockTransferRecord incoming =
        dispatch(kLekki, "Lekki Phase 1 Retail Store", kHq, "Central Warehouse (Ikeja HQ)",
                 {line("rice", "Mama Gold Rice 5kg", 5)});
    open();
    // All three outgoing rows were dispatched from HQ; the Lekki-to-HQ shipment sits on the
    // incoming tab.
    waitForRows(false, 3);
    // Only one shipment in each direction is still in transit, so both counts read 1.
    EXPECT_EQ(figure("figureIncoming"), "1");
    EXPECT_EQ(figure("figureOutgoing"), "1");
    // The loss is 3 × 2,500 = 7,500 kobo, which shows as ₦75.00. The in-transit value counts both
    // directions: 22,800 + 12,500 = 35,300 kobo, which shows as ₦353.00.
    EXPECT_EQ(figure("figureLoss"), "\u20A675.00");
    EXPECT_EQ(figure("figureInTransitValue"), "\u20A6353.00");
    // Rows run newest first, so row 2 is the oldest outgoing transfer, the lossy one. Its
    // accessible text carries both the money lost and the per-line lost count.
    const QString spoken =
        list(false)->model()->index(2, 0).data(Qt::AccessibleTextRole).toString();
    EXPECT_TRUE(spoken.contains("Loss: 3 units (\u20A675.00)")) << spoken.toStdString();
    EXPECT_TRUE(spoken.contains("Mama Gold Rice 5kg (3 lost)")) << spoken.toStdString();
    screenshot("transfers_screen", "list");
    resizeWindow(1024, 600);
    screenshot("transfers_screen", "list_small");
    resizeWindow(1280, 720);

    // The upper-case search still matches the two Lekki transfers, and the in-transit chip then
    // narrows them to the one still on the road.
    typeInto(screen, QStringLiteral("transferSearch"), QStringLiteral("LEKKI"));
    waitForRows(false, 2);
    ASSERT_TRUE(click(screen, QStringLiteral("chip_inTransit")));
    waitForRows(false, 1);
    EXPECT_EQ(screen->viewModel()->outgoingAt(0).id, road.id);
    screenshot("transfers_screen", "filtered");
    // A blank search together with the All chip brings back all three rows.
    typeInto(screen, QStringLiteral("transferSearch"), QStringLiteral("   "));
    ASSERT_TRUE(click(screen, QStringLiteral("chip_all")));
    waitForRows(false, 3);

    // The incoming shipment: receive it with a loss.
    showTab(true);
    waitForRows(true, 1);
    screenshot("transfers_screen", "incoming");
    pressReceive(0);
    QWidget* receiveDialog = waitForDialog(QStringLiteral("receiveTransferDialog"));
    // No driver or vehicle was given at dispatch, so the dialog shows the fallback driver text and
    // No Plate. The manifest is the 5 units dispatched.
    EXPECT_EQ(text(receiveDialog, "receiveTransferDriver"), "Driver: Internal Fleet (No Plate)");
    EXPECT_EQ(text(receiveDialog, "receiveTransferManifest"), "Total Manifest: 5 units");
    // 4 received + 2 lost = 6, which is more than the 5 dispatched, so accepting is refused with
    // those numbers in the text.
    typeInto(receiveDialog, QStringLiteral("receiveLine0_received"), QStringLiteral("4"));
    typeInto(receiveDialog, QStringLiteral("receiveLine0_damaged"), QStringLiteral("2"));
    ASSERT_TRUE(click(receiveDialog, QStringLiteral("receiveTransferAccept")));
    settle();
    EXPECT_EQ(text(receiveDialog, "receiveTransferError"),
              "Line \"Mama Gold Rice 5kg\": Received (4) + Loss (2) cannot exceed dispatched (5).");
    screenshot("transfers_screen", "receive_dialog_refused");
    // The receiver name is emptied and the loss lowered to 1, making 4 + 1 = 5 valid. The only
    // thing left to refuse is the missing name.
    typeInto(receiveDialog, QStringLiteral("receiveTransferReceivedBy"), QString());
    typeInto(receiveDialog, QStringLiteral("receiveLine0_damaged"), QStringLiteral("1"));
    // The refusal named the numbers just changed: it goes with them, before the next press.
    EXPECT_FALSE(
        control<QWidget>(receiveDialog, QStringLiteral("receiveTransferErrorBox"))->isVisible());
    typeInto(receiveDialog, QStringLiteral("receiveLine0_reason"), QStringLiteral("Torn sack"));
    ASSERT_TRUE(click(receiveDialog, QStringLiteral("receiveTransferAccept")));
    settle();
    EXPECT_EQ(text(receiveDialog, "receiveTransferReceivedByError"), "Receiver name is required");
    screenshot("transfers_screen", "receive_dialog_no_receiver");
    resizeWindow(1024, 600);
    screenshot("transfers_screen", "receive_dialog_no_receiver_small");
    resizeWindow(1280, 720);
    typeInto(receiveDialog, QStringLiteral("receiveTransferReceivedBy"),
             QStringLiteral("Bola Ade"));
    ASSERT_TRUE(click(receiveDialog, QStringLiteral("receiveTransferAccept")));
    waitForMessage("Successfully received shipment " + incoming.transferNumber +
                   " into store inventory.");
    EXPECT_EQ(messenger().currentKind(), MessageKind::Success);
    EXPECT_EQ(dialog(), nullptr);
    // The list refreshes asynchronously, so the test waits for the status to change. With 4 of 5
    // received and 1 lost, the shipment becomes partially received.
    pumpUntil(
        [&] { return screen->viewModel()->incomingAt(0).status != TransferStatus::inTransit; });
    EXPECT_EQ(screen->viewModel()->incomingAt(0).status, TransferStatus::partiallyReceived);
    // No incoming shipment is left on the road, and the loss grows by 1 × 2,500 kobo, from ₦75.00
    // to ₦100.00.
    EXPECT_EQ(figure("figureIncoming"), "0");
    EXPECT_EQ(figure("figureLoss"), "\u20A6100.00");
    messenger().hideCurrent();
    screenshot("transfers_screen", "incoming_received");
    // After all the receipts, no stored row may point at a row that does not exist.
    expectNoDanglingReferences(store.db());
}

TEST_F(TransfersScreenTest, ACardsButtonsAreReachedByTabAndPressedByKeyboard) {
    addProduct("rice", "Mama Gold Rice 5kg", 100, 2500);
    const StockTransferRecord incoming =
        dispatch(kLekki, "Lekki Phase 1 Retail Store", kHq, "Central Warehouse (Ikeja HQ)",
                 {line("rice", "Mama Gold Rice 5kg", 5)});
    // An outgoing transfer as well, so the outgoing tab ends up with one card whose buttons can be
    // checked.
    toLekki({line("rice", "Mama Gold Rice 5kg", 2)});
    open();
    showTab(true);
    waitForRows(true, 1);
    QListView* view = list(true);
    // These RowButtons are real widgets laid exactly over the painted buttons, which lets Tab
    // focus reach a card's buttons.
    auto* waybill = control<RowButton>(screen, QStringLiteral("incomingWaybillRow"));
    auto* receive = control<RowButton>(screen, QStringLiteral("incomingReceiveRow"));
    pumpUntil([&] { return waybill->isVisible() && receive->isVisible(); });
    // Each stands where the card paints it.
    const QRect row = view->visualRect(view->model()->index(0, 0));
    EXPECT_EQ(receive->geometry(), TransferCardDelegate::receiveRect(row, view->font()));
    // This card is incoming and still in transit, so it is receivable and its waybill rect is
    // computed with that flag true.
    EXPECT_EQ(waybill->geometry(), TransferCardDelegate::waybillRect(row, view->font(), true));

    view->setFocus();
    // Each Tab step checks the focused widget's accessible name and a description that joins the
    // transfer number with the destination name.
    const auto tabTo = [&](const QString& name) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(focused);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->text(QAccessible::Name), name);
        EXPECT_EQ(read->text(QAccessible::Description),
                  incoming.transferNumber + " to Central Warehouse (Ikeja HQ)");
    };
    // From the list, the first Tab lands on the waybill button, and Space presses it.
    tabTo(QStringLiteral("Waybill Note"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(waitForDialog(QStringLiteral("waybillDialog")));
    dialogs().topRoute()->dismiss();
    settle();

    // Focus goes back to the list after the dialog closes, so the order is walked again: waybill
    // first, then receive.
    view->setFocus();
    tabTo(QStringLiteral("Waybill Note"));
    tabTo(QStringLiteral("Receive Goods into Stock"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(waitForDialog(QStringLiteral("receiveTransferDialog")));
    dialogs().topRoute()->dismiss();
    settle();

    // A card sent from here has its waybill button and no receive button.
    showTab(false);
    waitForRows(false, 1);
    auto* outgoingWaybill = control<RowButton>(screen, QStringLiteral("outgoingWaybillRow"));
    pumpUntil([&] { return outgoingWaybill->isVisible(); });
    EXPECT_FALSE(control<RowButton>(screen, QStringLiteral("outgoingReceiveRow"))->isVisible());
}

TEST_F(TransfersScreenTest, ARefusedSwitchLeavesTheScreenAsItWas) {
    open();
    // The refusal is installed after open(), so the first load passes the guard and only the
    // switch is refused.
    refuseTransfers();
    switchTo(QStringLiteral("BR-LEKKI"));
    EXPECT_EQ(screen->subtitleLabel()->text(),
              "Active Store: Central Warehouse (Ikeja HQ) (WH-01)");
    EXPECT_EQ(control<QComboBox>(screen, QStringLiteral("branchSwitcher"))->currentText(),
              "Switch: WH-01");
    // The refused switch puts the combo back on WH-01 and shows no message.
    EXPECT_FALSE(messenger().isShowing());
}

TEST_F(TransfersScreenTest, DispatchPrintsNothingThenReceivesAtTheDestination) {
    addProduct("rice", "Mama Gold Rice 5kg", 8, 2500);
    addProduct("milk", "Peak Milk 400g", 20, 1200);
    // Salt has no stock, so the product list holds only 2 items. The destination list holds the 3
    // branches other than the origin.
    addProduct("salt", "Dangote Salt 500g", 0, 300);
    open();
    ASSERT_TRUE(click(screen, QStringLiteral("dispatchNewTransfer")));
    QWidget* create = waitForDialog(QStringLiteral("createTransferDialog"));
    pumpUntil([&] {
        return control<QComboBox>(create, QStringLiteral("transferProduct"))->count() == 2 &&
               control<QComboBox>(create, QStringLiteral("transferDestination"))->count() == 3;
    });
    settle();
    EXPECT_EQ(text(create, "createTransferSubtitle"), "Origin: Central Warehouse (Ikeja HQ)");
    auto* product = control<QComboBox>(create, QStringLiteral("transferProduct"));
    EXPECT_EQ(product->itemText(0), "Mama Gold Rice 5kg (Stock: 8)");
    // Add starts disabled, and the empty-shipment text is shown until a line exists.
    EXPECT_FALSE(control<QPushButton>(create, QStringLiteral("transferAddLine"))->isEnabled());
    EXPECT_EQ(text(create, "transferNoLines"), "No products added to shipment yet.");
    screenshot("transfers_screen", "dispatch_dialog_empty");
    resizeWindow(1024, 600);
    screenshot("transfers_screen", "dispatch_dialog_empty_small");
    resizeWindow(1280, 720);

    // Nothing to send yet.
    ASSERT_TRUE(click(create, QStringLiteral("createTransferDispatch")));
    settle();
    // Pressing dispatch with nothing filled in reports the missing destination.
    EXPECT_EQ(text(create, "transferDestinationError"), "Destination branch is required");

    // A shortfall: more than on hand.
    product->setCurrentIndex(0);
    typeInto(create, QStringLiteral("transferQuantity"), QStringLiteral("9"));
    ASSERT_TRUE(click(create, QStringLiteral("transferAddLine")));
    settle();
    // 9 is more than the 8 on hand, so the line is refused and both the product choice and the
    // quantity stay for correction.
    EXPECT_EQ(text(create, "createTransferError"), "Cannot transfer 9 units. Only 8 available.");
    EXPECT_EQ(product->currentIndex(), 0);
    EXPECT_EQ(control<QLineEdit>(create, QStringLiteral("transferQuantity"))->text(), "9");
    screenshot("transfers_screen", "dispatch_dialog_shortfall");

    typeInto(create, QStringLiteral("transferQuantity"), QStringLiteral("6"));
    ASSERT_TRUE(click(create, QStringLiteral("transferAddLine")));
    settle();
    EXPECT_FALSE(control<QLabel>(create, QStringLiteral("createTransferError"))->isVisible());
    // A line that fits clears the error, resets the product choice to none and sets the quantity
    // back to 1.
    EXPECT_EQ(product->currentIndex(), -1);
    EXPECT_EQ(control<QLineEdit>(create, QStringLiteral("transferQuantity"))->text(), "1");
    product->setCurrentIndex(1);
    typeInto(create, QStringLiteral("transferQuantity"), QStringLiteral("5"));
    ASSERT_TRUE(click(create, QStringLiteral("transferAddLine")));
    settle();
    // 6 × 2,500 + 5 × 1,200 = 21,000 kobo, which shows as ₦210.00.
    EXPECT_EQ(text(create, "transferTotal"), "Total Shipment Value: \u20A6210.00");
    auto* destination = control<QComboBox>(create, QStringLiteral("transferDestination"));
    destination->setCurrentIndex(destination->findData(kLekki));
    typeInto(create, QStringLiteral("transferDriver"), QStringLiteral("Musa Ibrahim"));
    typeInto(create, QStringLiteral("transferNotes"), QStringLiteral("Weekend stock rebalancing"));

    // The stock falls while the dialog is open: the dispatch is refused and nothing is kept.
    takeStock("rice", 4);
    // A snapshot of every stored row, compared after the refusal to prove nothing was written.
    const QStringList before = everyRow(store.db());
    ASSERT_TRUE(click(create, QStringLiteral("createTransferDispatch")));
    pumpUntil([&] {
        return control<QLabel>(create, QStringLiteral("createTransferError"))->isVisible();
    });
    settle();
    // Rice now has 8 − 4 = 4 on hand, fewer than the 6 in its line.
    EXPECT_EQ(text(create, "createTransferError"),
              "Cannot transfer 6 units of \"Mama Gold Rice 5kg\". Only 4 available on "
              "hand.");
    EXPECT_EQ(everyRow(store.db()), before);
    screenshot("transfers_screen", "dispatch_dialog_refused");
    resizeWindow(1024, 600);
    screenshot("transfers_screen", "dispatch_dialog_refused_small");
    resizeWindow(1280, 720);

    ASSERT_TRUE(click(create, QStringLiteral("transferRemoveLine0")));
    settle();
    pumpUntil([&] { return product->findText("Mama Gold Rice 5kg (Stock: 4)") >= 0; });
    product->setCurrentIndex(product->findText("Mama Gold Rice 5kg (Stock: 4)"));
    typeInto(create, QStringLiteral("transferQuantity"), QStringLiteral("4"));
    ASSERT_TRUE(click(create, QStringLiteral("transferAddLine")));
    ASSERT_TRUE(click(create, QStringLiteral("createTransferDispatch")));
    QWidget* waybill = waitForDialog(QStringLiteral("waybillDialog"));
    // The new transfer is the only one, so it sits at row 0.
    const StockTransferRecord sent = screen->viewModel()->transfers()->rowAt(0);
    waitForMessage("Dispatched transfer " + sent.transferNumber +
                   " to Lekki Phase 1 Retail Store.");
    EXPECT_EQ(messenger().currentKind(), MessageKind::Success);
    EXPECT_EQ(text(waybill, "waybillNumber"), "Waybill #: " + sent.transferNumber);
    // The preview must equal the text WaybillViewModel builds from the stored record.
    EXPECT_EQ(control<QPlainTextEdit>(waybill, QStringLiteral("waybillPreview"))->toPlainText(),
              WaybillViewModel(sent).previewText());
    screenshot("transfers_screen", "waybill");
    resizeWindow(1024, 600);
    screenshot("transfers_screen", "waybill_small");
    ASSERT_TRUE(click(waybill, QStringLiteral("waybillClose")));
    settle();
    EXPECT_EQ(dialog(), nullptr);
    waitForRows(false, 1);
    // Rice: 8 − 4 taken − 4 sent leaves 0 on hand.
    EXPECT_EQ(onHand("rice"), 0);

    // At the destination the shipment is counted in with a loss.
    switchTo(QStringLiteral("BR-LEKKI"));
    EXPECT_EQ(screen->subtitleLabel()->text(),
              "Active Store: Lekki Phase 1 Retail Store (BR-LEKKI)");
    // Lekki has sent nothing, so its outgoing tab is empty.
    waitForRows(false, 0);
    showTab(true);
    waitForRows(true, 1);
    pressReceive(0);
    QWidget* receiveDialog = waitForDialog(QStringLiteral("receiveTransferDialog"));
    // This time a driver was given at dispatch but no vehicle.
    EXPECT_EQ(text(receiveDialog, "receiveTransferDriver"), "Driver: Musa Ibrahim (No Plate)");
    typeInto(receiveDialog, QStringLiteral("receiveLine0_received"), QStringLiteral("3"));
    typeInto(receiveDialog, QStringLiteral("receiveLine0_damaged"), QStringLiteral("2"));
    typeInto(receiveDialog, QStringLiteral("receiveLine0_reason"), QStringLiteral("Crushed"));
    screenshot("transfers_screen", "receive_dialog");
    ASSERT_TRUE(click(receiveDialog, QStringLiteral("receiveTransferAccept")));
    waitForMessage("Successfully received shipment " + sent.transferNumber +
                   " into store inventory.");
    // 4 rice back; 3 of 5 milk back, 2 lost.
    EXPECT_EQ(onHand("rice"), 4);
    // Milk: 20 − 5 sent + 3 received = 18.
    EXPECT_EQ(onHand("milk"), 18);
    expectNoDanglingReferences(store.db());
}

TEST_F(TransfersScreenTest, TheWaybillPrintsItsBytesAndSaysWhyItCannot) {
    addProduct("rice", "Mama Gold Rice 5kg", 10);
    const StockTransferRecord sent = toLekki({line("rice", "Mama Gold Rice 5kg", 3)});
    // These encoder bytes for the transfer are expected unchanged at the printer.
    const QByteArray bytes = TransferWaybillEncoder().encode(sent);
    open();
    waitForRows(false, 1);

    // No printer configured at all.
    pressWaybill(false, 0);
    QWidget* waybill = waitForDialog(QStringLiteral("waybillDialog"));
    ASSERT_TRUE(click(waybill, QStringLiteral("waybillPrint")));
    waitForMessage(
        QStringLiteral("Printer error: No receipt printer is configured for this terminal."));
    EXPECT_EQ(messenger().currentKind(), MessageKind::Error);
    // A print error leaves the waybill dialog open.
    EXPECT_EQ(dialog(), waybill);
    // A click outside closes it.
    dialogs().topRoute()->dismiss();
    settle();

    // A network printer on closedPort(), so the transport fails with its own error text.
    PosHardware hardware(
        PrinterSettings(PrinterConnection::network, {}, QStringLiteral("127.0.0.1"), closedPort()));
    underHardware(&hardware);
    pressWaybill(false, 0);
    waybill = waitForDialog(QStringLiteral("waybillDialog"));
    messenger().hideCurrent();
    ASSERT_TRUE(click(waybill, QStringLiteral("waybillPrint")));
    // A transport failure can take a while, hence the longer wait.
    pumpUntil([&] { return messenger().isShowing(); }, 30000);
    settle();
    // The transport's own text follows the prefix.
    EXPECT_TRUE(messenger().currentText().startsWith("Printer error: "));
    EXPECT_FALSE(messenger().currentText().contains("No receipt printer is configured"));
    EXPECT_GT(messenger().currentText().size(), QStringLiteral("Printer error: ").size());
    EXPECT_EQ(messenger().currentKind(), MessageKind::Error);
    EXPECT_EQ(dialog(), waybill);
    screenshot("transfers_screen", "waybill_printer_error");

    RecordingListener listener;
    // apply() moves the same hardware to a listening port. Two presses must deliver two identical
    // jobs, each equal to the encoder's bytes.
    hardware.apply(PrinterSettings(PrinterConnection::network, {}, QStringLiteral("127.0.0.1"),
                                   listener.port()));
    ASSERT_TRUE(click(waybill, QStringLiteral("waybillPrint")));
    ASSERT_TRUE(click(waybill, QStringLiteral("waybillPrint")));
    messenger().hideCurrent();
    const QList<QByteArray> jobs = listener.awaitJobs(2);
    EXPECT_EQ(jobs, (QList<QByteArray>{bytes, bytes}));
    waitForMessage(QStringLiteral("Waybill sent to printer successfully."));
    EXPECT_EQ(messenger().currentKind(), MessageKind::Success);
    EXPECT_EQ(dialog(), waybill);
}

TEST_F(TransfersScreenTest, AFieldErrorGoesWhenTheProgramChangesItsField) {
    addProduct("rice", "Mama Gold Rice 5kg", 8, 2500);
    // An incoming shipment for HQ, used later by the receive dialog. It leaves rice with 8 − 5 = 3
    // on hand, so the product list has 1 item.
    dispatch(kLekki, "Lekki Phase 1 Retail Store", kHq, "Central Warehouse (Ikeja HQ)",
             {line("rice", "Mama Gold Rice 5kg", 5)});
    open();
    const auto shownError = [](QWidget* root, const char* name) {
        return control<FieldError>(root, QString::fromLatin1(name))->shownError();
    };

    ASSERT_TRUE(click(screen, QStringLiteral("dispatchNewTransfer")));
    QWidget* create = waitForDialog(QStringLiteral("createTransferDialog"));
    auto* destination = control<QComboBox>(create, QStringLiteral("transferDestination"));
    pumpUntil([&] {
        return control<QComboBox>(create, QStringLiteral("transferProduct"))->count() == 1 &&
               destination->count() == 3;
    });
    auto* dispatchedBy = control<QLineEdit>(create, QStringLiteral("transferDispatchedBy"));
    // With the dispatcher name emptied, both required-field errors show on the press.
    dispatchedBy->clear();
    ASSERT_TRUE(click(create, QStringLiteral("createTransferDispatch")));
    settle();
    EXPECT_EQ(shownError(create, "transferDestinationError"), "Destination branch is required");
    EXPECT_EQ(shownError(create, "transferDispatchedByError"), "Dispatcher name required");

    // Values set by code rather than typed must still clear each field's error and its invalid
    // property.
    destination->setCurrentIndex(0);
    dispatchedBy->setText(QStringLiteral("Musa Ibrahim"));
    EXPECT_EQ(shownError(create, "transferDestinationError"), "");
    EXPECT_EQ(shownError(create, "transferDispatchedByError"), "");
    EXPECT_FALSE(destination->property("invalid").toBool());
    // Adding a line redraws the form: the errors about the old values stay gone.
    control<QComboBox>(create, QStringLiteral("transferProduct"))->setCurrentIndex(0);
    typeInto(create, QStringLiteral("transferQuantity"), QStringLiteral("2"));
    ASSERT_TRUE(click(create, QStringLiteral("transferAddLine")));
    settle();
    EXPECT_EQ(shownError(create, "transferDestinationError"), "");
    EXPECT_EQ(shownError(create, "transferDispatchedByError"), "");
    ASSERT_TRUE(click(create, QStringLiteral("createTransferCancel")));
    settle();

    showTab(true);
    waitForRows(true, 1);
    pressReceive(0);
    QWidget* receive = waitForDialog(QStringLiteral("receiveTransferDialog"));
    auto* receivedBy = control<QLineEdit>(receive, QStringLiteral("receiveTransferReceivedBy"));
    // The same rule is checked in the receive dialog, for the receiver name.
    receivedBy->clear();
    ASSERT_TRUE(click(receive, QStringLiteral("receiveTransferAccept")));
    settle();
    EXPECT_EQ(shownError(receive, "receiveTransferReceivedByError"), "Receiver name is required");
    receivedBy->setText(QStringLiteral("Bola Ade"));
    EXPECT_EQ(shownError(receive, "receiveTransferReceivedByError"), "");
    EXPECT_FALSE(receivedBy->property("invalid").toBool());
}
