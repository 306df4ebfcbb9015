/*
 * Drives the process-return dialog and its credit-note dialog the way a person would, on a screen
 * fixture, against a ReturnTestShop seeded with two sales. Each test opens the dialog through
 * ProcessReturnEntry, then clicks, types and resizes by object name. It waits on the dialog's
 * model before checking labels, buttons and stored rows. Screenshots are taken at notable states
 * and are only checked for being non-empty. The first credit-note test points PosHardware first at
 * the port closedPort gives and then at a recording listener, covering both a failed and a
 * completed print.
 */
#include "features/returns/presentation/process_return_dialog.h"

#include "core/hardware/latin1_line_writer.h"
#include "core/hardware/pos_hardware.h"
#include "core/widgets/messenger.h"
#include "core/widgets/page_navigator.h"
#include "core/widgets/pos_hardware_scope.h"
#include "features/returns/application/return_receipt_encoder.h"
#include "features/returns/presentation/credit_note_dialog.h"
#include "features/returns/presentation/return_test_shop.h"
#include "features/sales/presentation/process_return_entry.h"
#include "support/await.h"
#include "support/printer_peers.h"
#include "support/screen_fixture.h"
#include "support/widget_driver.h"
#include "support/wrapped_lines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>

using namespace quillo;
using namespace quillo::test;

namespace {

// Every test starts from the same shop: a customer's three-line sale paid by split, with its
// single soap already returned, and a one-line bread sale.
class ProcessReturnDialogTest : public ScreenFixture {
protected:
    ReturnTestShop shop;

    ProcessReturnDialogTest() {
        showRoot(new QWidget);
        // Three lines of one customer's sale; the soap is already back on the shelf.
        shop.sell("s1", "R-1772841900000",
                  {{"milk", "Peak Milk Tin 400g", 2, 1075, 150},
                   {"soap", "Dettol Soap 70g", 1, 400},
                   {"rice", "Mama Gold Rice 5kg", 3, 2500}},
                  QStringLiteral("cust-1"), QStringLiteral("split"));
        // Returning the one soap sold makes that line fully returned.
        shop.returned("s1", "soap", 1);
        shop.sell("s2", "R-1772841960000", {{"bread", "Agege Bread", 2, 500}});
    }

    // Opens the dialog the way every screen does, and waits for the sale when one is named.
    ProcessReturnDialog* open(std::optional<QString> receipt = std::nullopt) {
        // Any receipt given is passed through; the shift and cashier are fixed.
        ProcessReturnEntry::open(navigator().root(), shop.returns, receipt,
                                 QStringLiteral("shift-1"), QStringLiteral("Ada Obi"));
        auto* shown = qobject_cast<ProcessReturnDialog*>(
            waitForDialog(QStringLiteral("processReturnDialog")));
        EXPECT_NE(shown, nullptr);
        // A named receipt starts a lookup, so the helper waits for the found sale; with no receipt
        // there is nothing to wait for.
        if (shown && receipt) pumpUntil([&] { return shown->model()->foundSale().has_value(); });
        settle();
        return shown;
    }
    // Text of the label found by object name under root.
    QString text(QWidget* root, const QString& name) { return control<QLabel>(root, name)->text(); }
    CreditNoteDialog* waitForCreditNote() {
        return qobject_cast<CreditNoteDialog*>(waitForDialog(QStringLiteral("creditNoteDialog")));
    }
};

}  // namespace

TEST_F(ProcessReturnDialogTest, FindsTheSaleAndShowsEveryLineAsStored) {
    ProcessReturnDialog* shown = open();
    ASSERT_NE(shown, nullptr);
    // 860 × 720 where the window allows; here the window's height less the host's margins.
    EXPECT_EQ(shown->width(), ProcessReturnDialog::kSize.width());
    // The route cannot be dismissed by clicking outside it.
    EXPECT_FALSE(dialogs().topRoute()->barrierDismissible());
    // Before any search there is no count, and nothing can be completed.
    EXPECT_FALSE(control<QWidget>(shown, QStringLiteral("returnCount"))->isVisible());
    EXPECT_FALSE(control<QWidget>(shown, QStringLiteral("returnComplete"))->isEnabled());
    EXPECT_FALSE(screenshot("process_return_dialog", "empty").isEmpty());

    // An unknown receipt submitted with Return shows the not-found error.
    typeInto(shown, QStringLiteral("returnSearchField"), QStringLiteral("R-404"));
    QTest::keyClick(control<QWidget>(shown, QStringLiteral("returnSearchField")), Qt::Key_Return);
    pumpUntil([&] { return shown->model()->errorText().has_value(); });
    settle();
    EXPECT_EQ(text(shown, QStringLiteral("returnSearchError")),
              "No completed sale found matching \"R-404\".");
    EXPECT_FALSE(screenshot("process_return_dialog", "not_found").isEmpty());

    // The padded text is trimmed before the lookup, and the Find button starts it this time.
    typeInto(shown, QStringLiteral("returnSearchField"), QStringLiteral(" R-1772841900000 "));
    ASSERT_TRUE(click(shown, QStringLiteral("returnFindSale")));
    pumpUntil([&] { return shown->model()->foundSale().has_value(); });
    settle();
    EXPECT_FALSE(control<QWidget>(shown, QStringLiteral("returnSearchErrorBox"))->isVisible());
    EXPECT_EQ(text(shown, QStringLiteral("returnSaleNumber")), "Sale: R-1772841900000");
    EXPECT_EQ(text(shown, QStringLiteral("returnSaleCustomer")),
              "Customer: Chidi Okafor · Paid via split");
    // ₦100.50 = 2 × ₦10.75 + ₦4.00 + 3 × ₦25.00.
    EXPECT_EQ(text(shown, QStringLiteral("returnSaleTotal")), "Orig. Total: ₦100.50");
    EXPECT_EQ(wrappedLines(control<QLabel>(shown, QStringLiteral("returnItem0Details")), 10000),
              QStringList{"Unit Price: ₦10.75 · Orig Qty: 2 · Already Returned: 0"});
    // The soap is back already: a greyed card with its tag, and nothing to tick or step.
    EXPECT_EQ(text(shown, QStringLiteral("returnItem1Tag")), "FULLY RETURNED");
    EXPECT_FALSE(control<QCheckBox>(shown, QStringLiteral("returnItem1Tick"))->isEnabled());
    EXPECT_EQ(shown->findChild<QWidget*>(QStringLiteral("returnItem1Plus")), nullptr);
    // The two returnable lines start ticked at one unit each. The count is of lines, not units.
    EXPECT_EQ(text(shown, QStringLiteral("returnCount")), "2 item(s) selected for return");
    EXPECT_TRUE(control<QPushButton>(shown, QStringLiteral("refundStoreCredit"))->isEnabled());
    EXPECT_EQ(text(shown, QStringLiteral("refundStoreCreditText")),
              "Credited to Chidi Okafor's account");

    // Two units of milk (VAT inside the price) and one bag of rice.
    ASSERT_TRUE(click(shown, QStringLiteral("returnItem0Plus")));
    // Plus is disabled once the two sold units are taken.
    EXPECT_FALSE(control<QWidget>(shown, QStringLiteral("returnItem0Plus"))->isEnabled());
    EXPECT_EQ(text(shown, QStringLiteral("returnItem0Quantity")), "2");
    EXPECT_EQ(text(shown, QStringLiteral("returnItem0Amount")), "₦21.50");
    // The subtotal of ₦45.00 is milk's ₦20.00 net (₦21.50 less the ₦1.50 VAT inside it) plus
    // ₦25.00 of rice. Only the milk carries VAT, and no sales-tax row shows.
    EXPECT_EQ(text(shown, QStringLiteral("refundSubtotal")), "₦45.00");
    EXPECT_EQ(text(shown, QStringLiteral("refundVat")), "₦1.50");
    EXPECT_FALSE(control<QWidget>(shown, QStringLiteral("refundSalesTax"))->isVisible());
    EXPECT_EQ(text(shown, QStringLiteral("refundTotal")), "₦46.50");
    EXPECT_EQ(control<QPushButton>(shown, QStringLiteral("returnComplete"))->text(),
              "Complete Return (₦46.50)");
    EXPECT_FALSE(screenshot("process_return_dialog", "found").isEmpty());

    auto* reason = control<QComboBox>(shown, QStringLiteral("returnItem2Reason"));
    ASSERT_EQ(reason->count(), 6);
    EXPECT_EQ(reason->currentText(), "Customer Changed Mind");
    // Two Up presses from the default reach the reason the model later reports as wrongItem. One
    // Down on the disposition reaches writeOff.
    reason->setFocus();
    QTest::keyClick(reason, Qt::Key_Up);
    QTest::keyClick(reason, Qt::Key_Up);
    auto* disposition = control<QComboBox>(shown, QStringLiteral("returnItem2Disposition"));
    disposition->setFocus();
    QTest::keyClick(disposition, Qt::Key_Down);
    // The refund methods act as exclusive checkable buttons.
    ASSERT_TRUE(click(shown, QStringLiteral("refundCardReversal")));
    EXPECT_TRUE(control<QPushButton>(shown, QStringLiteral("refundCardReversal"))->isChecked());
    EXPECT_FALSE(control<QPushButton>(shown, QStringLiteral("refundCash"))->isChecked());
    // In view, as the drop-down a person works is.
    control<QScrollArea>(shown, QStringLiteral("returnItemScroll"))
        ->ensureWidgetVisible(disposition);
    settle();
    EXPECT_FALSE(screenshot("process_return_dialog", "reasons").isEmpty());
    // A second shot on a small window, then back to 1280 × 720 for the rest of the test.
    resizeWindow(1024, 600);
    EXPECT_FALSE(screenshot("process_return_dialog", "reasons_small").isEmpty());
    resizeWindow(1280, 720);

    // The keyboard choices reach the model, not just the combo text.
    const ReturnDraftModel::ItemState& rice = shown->model()->items().at(2);
    EXPECT_EQ(rice.reason, ReturnReason::wrongItem);
    EXPECT_EQ(rice.restockAction, RestockAction::writeOff);

    // Unticking every line leaves nothing to refund.
    ASSERT_TRUE(click(shown, QStringLiteral("returnItem0Tick")));
    ASSERT_TRUE(click(shown, QStringLiteral("returnItem2Tick")));
    EXPECT_EQ(text(shown, QStringLiteral("refundTotal")), "₦0.00");
    EXPECT_FALSE(control<QWidget>(shown, QStringLiteral("returnComplete"))->isEnabled());
    // An unticked line hides its reason choice.
    EXPECT_FALSE(control<QWidget>(shown, QStringLiteral("returnItem0Reason"))->isVisible());
    EXPECT_EQ(text(shown, QStringLiteral("returnCount")), "0 item(s) selected for return");
    // Cancel leaves no dialog open.
    ASSERT_TRUE(click(shown, QStringLiteral("returnCancel")));
    settle();
    EXPECT_EQ(dialog(), nullptr);
}

// The same sale reads the same whether or not its list scrolls: its cards keep one width, so
// their detail lines wrap alike, and each drop-down shows its longest choice whole.
TEST_F(ProcessReturnDialogTest, ASaleHasOneLayoutAndItsChoicesReadWholeWhetherOrNotItScrolls) {
    ProcessReturnDialog* shown = open(QStringLiteral("R-1772841900000"));
    ASSERT_NE(shown, nullptr);
    auto* scroll = control<QScrollArea>(shown, QStringLiteral("returnItemScroll"));
    struct Layout {
        int width;
        QStringList details;
    };
    // Settles first so the measurements reflect the current layout. It records the first card's
    // width and its detail label's wrapped lines.
    const auto layout = [&] {
        settle();
        return Layout{control<QWidget>(shown, QStringLiteral("returnItem0"))->width(),
                      wrappedLines(control<QLabel>(shown, QStringLiteral("returnItem0Details")))};
    };
    const auto scrolls = [&] { return scroll->verticalScrollBar()->isVisible(); };
    // Both lines ticked, with their choices open, on the small screen: the list scrolls.
    resizeWindow(1024, 600);
    ASSERT_TRUE(scrolls());
    const Layout scrolling = layout();
    // Every choice must fit the edit field the style reserves inside the combo, measured with the
    // combo's own font.
    for (const char* name : {"returnItem0Reason", "returnItem0Disposition", "returnItem2Reason",
                             "returnItem2Disposition"}) {
        auto* combo = control<QComboBox>(shown, QString::fromLatin1(name));
        QStyleOptionComboBox option;
        option.initFrom(combo);
        const int room =
            combo->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                .width();
        for (int i = 0; i < combo->count(); ++i)
            EXPECT_LE(combo->fontMetrics().horizontalAdvance(combo->itemText(i)), room)
                << name << " cuts \"" << combo->itemText(i).toStdString() << "\"";
    }

    // Unticking both lines hides their choices, so the list shrinks until it no longer scrolls.
    // Card width and wrapping must then match the scrolling layout.
    ASSERT_TRUE(click(shown, QStringLiteral("returnItem2Tick")));
    ASSERT_TRUE(click(shown, QStringLiteral("returnItem0Tick")));
    settle();
    ASSERT_FALSE(scrolls());
    const Layout still = layout();
    EXPECT_EQ(still.width, scrolling.width);
    EXPECT_EQ(still.details, scrolling.details);
}

TEST_F(ProcessReturnDialogTest, AWalkInSaleOpenedByItsReceiptNumber) {
    // The padded receipt is trimmed into the search field and looked up.
    ProcessReturnDialog* shown = open(QStringLiteral("  R-1772841960000 "));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(control<QLineEdit>(shown, QStringLiteral("returnSearchField"))->text(),
              "R-1772841960000");
    EXPECT_EQ(text(shown, QStringLiteral("returnSaleCustomer")),
              "Customer: Walk-in Customer · Paid via cash");
    auto* credit = control<QPushButton>(shown, QStringLiteral("refundStoreCredit"));
    // A walk-in sale cannot take store credit, so cash starts checked.
    EXPECT_FALSE(credit->isEnabled());
    EXPECT_EQ(text(shown, QStringLiteral("refundStoreCreditText")),
              "Unavailable for Walk-in Customer");
    EXPECT_TRUE(control<QPushButton>(shown, QStringLiteral("refundCash"))->isChecked());
    settle();
    // Nothing scrolls here, so the refund column runs to the edge the search row keeps.
    const auto rightEdge = [&](const char* name) {
        const QWidget* w = control<QWidget>(shown, QString::fromLatin1(name));
        // The right edge in dialog coordinates: the widget's top-right corner mapped from its own
        // origin.
        return w->mapTo(shown, QPoint(w->width(), 0)).x();
    };
    EXPECT_EQ(rightEdge("refundSummary"), rightEdge("returnFindSale"));
    EXPECT_EQ(rightEdge("refundStoreCredit"), rightEdge("returnFindSale"));
    EXPECT_FALSE(screenshot("process_return_dialog", "walk_in").isEmpty());
}

TEST_F(ProcessReturnDialogTest, ARefusedReturnStaysOpenWithItsChoices) {
    ProcessReturnDialog* shown = open(QStringLiteral("R-1772841900000"));
    ASSERT_NE(shown, nullptr);
    // Choices made before submitting: store credit, and notes typed into the field.
    ASSERT_TRUE(click(shown, QStringLiteral("refundStoreCredit")));
    typeInto(shown, QStringLiteral("returnSearchField"), QStringLiteral("R-1772841900000"));
    QTest::keyClicks(control<QWidget>(shown, QStringLiteral("returnNotes")),
                     QStringLiteral("Torn"));
    // A snapshot of every row, compared after the refusal to show nothing was written.
    const QStringList before = everyRow(shop.store.db());
    // The access guard throws a StateError, as a denied approval would.
    shop.returns.accessGuard = []() -> QCoro::Task<> {
        throw StateError(QStringLiteral("Approval denied: Process Returns."));
        co_return;
    };
    ASSERT_TRUE(click(shown, QStringLiteral("returnComplete")));
    pumpUntil([&] { return shown->model()->submitError().has_value(); });
    settle();
    // The refusal is shown after the failure prefix, and store credit, notes and the Complete
    // button all stay as they were so staff can try again.
    EXPECT_EQ(text(shown, QStringLiteral("returnSubmitError")),
              "Failed to process return: Approval denied: Process Returns.");
    EXPECT_TRUE(control<QPushButton>(shown, QStringLiteral("refundStoreCredit"))->isChecked());
    EXPECT_EQ(control<QPlainTextEdit>(shown, QStringLiteral("returnNotes"))->toPlainText(), "Torn");
    EXPECT_TRUE(control<QWidget>(shown, QStringLiteral("returnComplete"))->isEnabled());
    EXPECT_EQ(everyRow(shop.store.db()), before);
    EXPECT_FALSE(screenshot("process_return_dialog", "refused").isEmpty());
    resizeWindow(1024, 600);
    EXPECT_FALSE(screenshot("process_return_dialog", "refused_small").isEmpty());
    resizeWindow(1280, 720);

    // The cards' detail lines wrap here, between whole items: "Orig Qty:" keeps its "2".
    const std::pair<const char*, QStringList> details[] = {
        {"returnItem0Details", {"Unit Price: ₦10.75", "Orig Qty: 2", "Already Returned: 0"}},
        {"returnItem1Details", {"Unit Price: ₦4.00", "Orig Qty: 1", "Already Returned: 1"}},
    };
    // Each wrapped label must break only between whole items, never inside one.
    for (const auto& [name, items] : details) {
        const QStringList wrapped = wrappedLines(control<QLabel>(shown, name));
        EXPECT_GT(wrapped.size(), 1) << name << " does not wrap at this width";
        EXPECT_TRUE(holdsWholeItems(wrapped, items)) << wrapped.join(" / ").toStdString();
    }
}

TEST_F(ProcessReturnDialogTest, AStoredReturnOpensItsCreditNoteWhichPrintsWhole) {
    RecordingListener peer;
    // The printer first points at the port closedPort gives, which the failure below reports as
    // unreachable.
    PosHardware hardware{
        PrinterSettings(PrinterConnection::network, {}, QStringLiteral("127.0.0.1"), closedPort())};
    hardwareScope().setHardware(&hardware);
    ProcessReturnDialog* shown = open(QStringLiteral("R-1772841900000"));
    ASSERT_NE(shown, nullptr);
    // Submitting the defaults returns one milk and one rice unit, hence the 1075 + 2500 total
    // below.
    ASSERT_TRUE(click(shown, QStringLiteral("returnComplete")));

    CreditNoteDialog* note = waitForCreditNote();
    ASSERT_NE(note, nullptr);
    settle();
    // The credit note takes the return dialog's place, so only one route is open.
    EXPECT_EQ(dialogs().routes().size(), 1);
    const ReturnRecord& record = note->model()->record();
    EXPECT_EQ(record.returnNumber, "RET-0002");
    EXPECT_EQ(record.totalRefundKobo, 1075 + 2500);
    EXPECT_EQ(text(note, QStringLiteral("creditNoteTitle")), "Return Processed Successfully");
    EXPECT_EQ(text(note, QStringLiteral("creditNoteVoucher")), "Voucher: RET-0002");
    const QByteArray bytes = ReturnReceiptEncoder().encode(record);
    const QString preview =
        control<QPlainTextEdit>(note, QStringLiteral("creditNotePreview"))->toPlainText();
    // The preview is the encoder's own bytes rendered as text, so what is shown is what prints.
    EXPECT_EQ(preview, Latin1LineWriter::previewText(bytes));
    // The text opens with the name indented by 18 spaces and ends with a footer line and blank
    // feed lines.
    EXPECT_TRUE(preview.startsWith(QString(18, u' ') + QStringLiteral("QUILLO\n")))
        << preview.toStdString();
    EXPECT_TRUE(preview.endsWith(QStringLiteral("records.\n\n\n\n")));
    EXPECT_FALSE(screenshot("credit_note_dialog", "shown").isEmpty());

    // A printer that does not answer: the red text, and the shown stays for another try.
    ASSERT_TRUE(click(note, QStringLiteral("creditNotePrint")));
    pumpUntil([&] { return note->model()->failure().has_value(); });
    settle();
    EXPECT_TRUE(
        text(note, QStringLiteral("creditNoteFailure"))
            .startsWith("Printer error: Could not reach the receipt printer at 127.0.0.1:"));
    EXPECT_EQ(dialog(), note);
    EXPECT_FALSE(screenshot("credit_note_dialog", "print_failed").isEmpty());

    // Pointing the same hardware at the listener makes the retry succeed. The job received equals
    // the encoded bytes exactly, and success closes the dialog.
    hardware.apply(
        PrinterSettings(PrinterConnection::network, {}, QStringLiteral("127.0.0.1"), peer.port()));
    ASSERT_TRUE(click(note, QStringLiteral("creditNotePrint")));
    waitForMessage(CreditNoteModel::kPrinted);
    EXPECT_EQ(messenger().currentKind(), MessageKind::Success);
    EXPECT_EQ(peer.awaitJobs(1), QList<QByteArray>{bytes});
    settle();
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(ProcessReturnDialogTest, ACreditNoteWithoutAPrinterSaysSo) {
    // A record built by hand, with no receipt, customer or cashier, opened straight into a credit
    // note.
    const ReturnRecord record{.returnNumber = QStringLiteral("RET-0007"),
                              .originalReceiptNumber = std::nullopt,
                              .customerName = std::nullopt,
                              .cashierName = std::nullopt,
                              .subtotalKobo = 500,
                              .vatKobo = 0,
                              .salesTaxKobo = 0,
                              .totalRefundKobo = 500,
                              .refundMethod = RefundMethod::cash,
                              .reason = ReturnReason::other,
                              .notes = std::nullopt,
                              .createdAt = ReturnTestShop::kSeeded,
                              .lines = {{"Agege Bread", 1, 500, RestockAction::restock}}};
    ProcessReturnEntry::openCreditNote(navigator().root(), record);
    CreditNoteDialog* note = waitForCreditNote();
    ASSERT_NE(note, nullptr);
    // No printer is set up in this test, so printing reports that none is configured and the
    // dialog can still be closed.
    ASSERT_TRUE(click(note, QStringLiteral("creditNotePrint")));
    pumpUntil([&] { return note->model()->failure().has_value(); });
    EXPECT_EQ(note->model()->failure(),
              "Printer error: No receipt printer is configured for this terminal.");
    ASSERT_TRUE(click(note, QStringLiteral("creditNoteClose")));
    settle();
    EXPECT_EQ(dialog(), nullptr);
}
