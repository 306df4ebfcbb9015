/*
 * Tests BarcodeLabelDialogViewModel, then the dialog on screen. The model is built with a fake
 * clock, a fake URL opener, a document folder under a temporary home, and a hardware lambda that
 * reads the fixture's pointer each time, so a test can change the printer after building the
 * model. Messages arrive through the notify signal and are collected into a Recorded;
 * closeRequested is counted with QSignalSpy. Thermal printing goes over the network to a local
 * RecordingListener, and a sheet is written as a PDF into the document folder and handed to the
 * opener.
 */
#include "features/catalog/presentation/barcode_label_dialog.h"
#include "core/hardware/pos_hardware.h"
#include "core/widgets/messenger.h"
#include "features/catalog/application/barcode_label_service.h"
#include "support/await.h"
#include "support/fake_url_opener.h"
#include "support/printer_peers.h"
#include "support/screen_fixture.h"
#include "support/temp_folder.h"
#include "support/widget_driver.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QPromise>
#include <QPushButton>
#include <QSignalSpy>

using namespace quillo;
using namespace quillo::test;

namespace {

BarcodeLabelItem product(const QString& id, const QString& name,
                         std::optional<QString> barcode = std::nullopt) {
    return {.productId = id,
            .name = name,
            .barcode = std::move(barcode),
            .priceKobo = 150'000,
            .categoryName = QStringLiteral("Dairy"),
            .copies = 1};
}

std::vector<BarcodeLabelItem> threeProducts() {
    // The first item has a long id and the code 4006, the second has no barcode, and the third has
    // a 13-digit code.
    return {product(QStringLiteral("01890a5d-ac96-774b-bcce-b302099a8057"),
                    QStringLiteral("Peak Milk Powder 400g Refill Pack"), QStringLiteral("4006")),
            product(QStringLiteral("p-2"), QStringLiteral("Golden Penny Semovita 1kg")),
            product(QStringLiteral("p-3"), QStringLiteral("Indomie Chicken 70g"),
                    QStringLiteral("6154000051341"))};
}

// Holds every notify text and tone in order of arrival.
struct Recorded {
    QStringList texts;
    QList<MessageKind> tones;
};

class LabelModelTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeClock> clock =
        std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 7), QTime(10, 0)));
    std::shared_ptr<FakeUrlOpener> opener = std::make_shared<FakeUrlOpener>();
    // Null means no print queue at all.
    PosHardware* hardware = nullptr;
    TempFolder home;
    // Not there yet: the first sheet makes it.
    QString documents = home.file("Documents");
    // The file name carries the fake clock's day.
    const QString sheet = home.file("Documents/QUILLO_Shelf_Labels_2026-03-07.pdf");

    std::unique_ptr<BarcodeLabelDialogViewModel> model(std::vector<BarcodeLabelItem> items,
                                                       Recorded* out) {
        auto vm = std::make_unique<BarcodeLabelDialogViewModel>(
            std::move(items), QStringLiteral("QUILLO Store"),
            BarcodeLabelDialogViewModel::Ports{.hardware = [this] { return hardware; },
                                               .clock = clock,
                                               .urlOpener = opener,
                                               .documentFolder = documents});
        // The connection has no context object and writes through out, so the Recorded must
        // outlive the model.
        QObject::connect(vm.get(), &BarcodeLabelDialogViewModel::notify,
                         [out](const QString& text, MessageKind tone) {
                             out->texts << text;
                             out->tones << tone;
                         });
        return vm;
    }
};

}  // namespace

TEST_F(LabelModelTest, CountsCopiesAndKeepsThemWithinRange) {
    Recorded said;
    auto one = model({product("p-1", "Milk")}, &said);
    // One product shows no bulk bar; the header counts one copy per item by default.
    EXPECT_FALSE(one->showsBulkBar());
    EXPECT_EQ(one->headerLine(), "1 product(s) selected • 1 total labels to print");
    EXPECT_EQ(one->thermalLabel(), "Print to Thermal (1)");

    auto three = model(threeProducts(), &said);
    EXPECT_TRUE(three->showsBulkBar());
    // Three items at 5 copies each give 15 labels.
    three->applyToAll(5);
    EXPECT_EQ(three->headerLine(), "3 product(s) selected • 15 total labels to print");
    EXPECT_EQ(three->thermalLabel(), "Print to Thermal (15)");

    three->applyToAll(2);
    EXPECT_TRUE(three->canDecrement(1));
    // Copies stop at 1: decrementing from 2 gives 1, and canDecrement then turns false, so a
    // second decrement changes nothing.
    three->decrement(1);
    EXPECT_EQ(three->items()[1].copies, 1);
    EXPECT_FALSE(three->canDecrement(1));
    three->decrement(1);
    EXPECT_EQ(three->items()[1].copies, 1);

    // Copies are capped at 999, both for the bulk value and for increment.
    three->applyToAll(2000);
    EXPECT_EQ(three->bulkCopies(), 999);
    three->increment(0);
    EXPECT_EQ(three->items()[0].copies, 999);
}

TEST_F(LabelModelTest, CodesShownOnThePreviewAndTheRows) {
    const BarcodeLabelItem none = product("01890a5d-ac96-774b", "Rice");
    BarcodeLabelItem empty = none;
    empty.barcode = QString();
    // With no barcode, the preview shows the first 12 characters of the id.
    EXPECT_EQ(BarcodeLabelDialogViewModel::previewCode(none), "01890a5d-ac9");
    // 150'000 kobo is shown as ₦1,500.00.
    EXPECT_EQ(BarcodeLabelDialogViewModel::rowDetail(none), "₦1,500.00 • No code");
    // An empty stored code shows empty, while the printed label still carries the id.
    EXPECT_EQ(BarcodeLabelDialogViewModel::previewCode(empty), "");
    EXPECT_EQ(BarcodeLabelDialogViewModel::rowDetail(empty), "₦1,500.00 • ");
    EXPECT_EQ(empty.labelCode(), "01890a5d-ac9");
}

TEST_F(LabelModelTest, ThermalWithoutAPrinterNeverReachesTheQueue) {
    Recorded said;
    auto vm = model(threeProducts(), &said);
    // First with the hardware pointer still null.
    await(vm->printThermal());  // no print queue at all
    PosHardware unconfigured;
    hardware = &unconfigured;
    QSignalSpy closing(vm.get(), &BarcodeLabelDialogViewModel::closeRequested);
    // Then with a PosHardware that has no printer settings; both attempts give the same message,
    // so there are two copies.
    await(vm->printThermal());
    EXPECT_EQ(said.texts, QStringList(2,
                                      "No receipt or label printer configured. Go to "
                                      "Settings > Printers."));
    // Neither attempt closes the dialog or leaves the model busy.
    EXPECT_EQ(said.tones.last(), MessageKind::Error);
    EXPECT_FALSE(vm->isBusy());
    EXPECT_EQ(closing.count(), 0);
}

TEST_F(LabelModelTest, ThermalSendsTheLabelBytesAsOneJobThenCloses) {
    RecordingListener listener;
    PosHardware printer(PrinterSettings(PrinterConnection::network, {}, QStringLiteral("127.0.0.1"),
                                        listener.port()));
    hardware = &printer;
    Recorded said;
    auto vm = model(threeProducts(), &said);
    // The third item goes to 2 copies, so 1 + 1 + 2 = 4 labels.
    vm->increment(2);
    QSignalSpy closing(vm.get(), &BarcodeLabelDialogViewModel::closeRequested);
    auto printing = vm->printThermal();
    // While the print is pending the model is busy and the button text changes.
    EXPECT_TRUE(vm->isBusy());
    EXPECT_EQ(vm->thermalLabel(), "Printing...");
    await(std::move(printing));
    const QList<QByteArray> jobs = listener.awaitJobs(1);
    ASSERT_EQ(jobs.size(), 1);
    // One job must hold exactly the bytes the service encodes for the current items and the store
    // name.
    EXPECT_EQ(jobs[0], BarcodeLabelService::encodeThermalLabels(vm->items(),
                                                                QStringLiteral("QUILLO Store")));
    EXPECT_EQ(said.texts, QStringList{"Sent 4 barcode labels to printer."});
    EXPECT_EQ(said.tones.last(), MessageKind::Success);
    EXPECT_EQ(closing.count(), 1);
}

TEST_F(LabelModelTest, PrintErrorKeepsTheDialogOpen) {
    // Nothing listens on closedPort, so the send fails.
    PosHardware printer(
        PrinterSettings(PrinterConnection::network, {}, QStringLiteral("127.0.0.1"), closedPort()));
    hardware = &printer;
    Recorded said;
    auto vm = model(threeProducts(), &said);
    QSignalSpy closing(vm.get(), &BarcodeLabelDialogViewModel::closeRequested);
    await(vm->printThermal());
    ASSERT_EQ(said.texts.size(), 1);
    // The failure text follows the fixed prefix and the dialog stays open.
    EXPECT_TRUE(said.texts[0].startsWith("Print error: ")) << said.texts[0].toStdString();
    EXPECT_EQ(closing.count(), 0);
    EXPECT_FALSE(vm->isBusy());
}

TEST_F(LabelModelTest, SheetReportsItsSheetCountAndOpensTheFile) {
    struct Case {
        int copies;
        QString text;
    };
    // 3 products at 8 copies is 24 labels, which fits one sheet; at 9 it is 27, which needs two,
    // and the message's noun follows the count.
    const Case cases[] = {
        {8,
         "Opened 24 labels on 1 A4 sheet. Print at 100% (Actual size) so they line up with "
         "the stickers."},
        {9,
         "Opened 27 labels on 2 A4 sheets. Print at 100% (Actual size) so they line up with "
         "the stickers."},
    };
    for (const Case& c : cases) {
        Recorded said;
        auto vm = model(threeProducts(), &said);
        vm->applyToAll(c.copies);
        await(vm->openSheet());
        ASSERT_EQ(said.texts.size(), 1);
        EXPECT_EQ(said.texts[0], c.text);
        EXPECT_EQ(said.tones[0], MessageKind::Success);
        // Kept where the owner finds it again, under the day's name.
        EXPECT_EQ(opener->opened.last(), sheet);
        // The first sheet creates the missing Documents folder; each case writes the same file for
        // that day.
        EXPECT_TRUE(QFileInfo(sheet).isFile());
        EXPECT_FALSE(vm->isBusy());
    }
}

// A till without a PDF viewer: the opener fails with many lines of its own; the owner reads one
// line saying where the sheet is, and the sheet is there to print.
TEST_F(LabelModelTest, WithoutAViewerTheSheetIsKeptAndOneLineSaysWhere) {
    Recorded said;
    // A nonzero exit with many lines on standard error; the message must still be one line and not
    // show that output.
    opener->outcome =
        UrlOpener::Outcome{.exitCode = 3,
                           .errorOutput = QStringLiteral("xdg-open: no method available for "
                                                         "opening it\nmimeopen: not found\n...")};
    auto vm = model(threeProducts(), &said);
    await(vm->openSheet());
    ASSERT_EQ(said.texts.size(), 1);
    EXPECT_EQ(said.tones[0], MessageKind::Warning);
    // A Warning, not an Error, because the sheet was saved.
    EXPECT_EQ(said.texts[0], "No PDF viewer opened the labels. They are saved in " + sheet);
    EXPECT_TRUE(QFileInfo(sheet).isFile());
    EXPECT_FALSE(vm->isBusy());

    // A folder that cannot be made is a failure of its own.
    QFile blocker(home.file("blocked"));
    // A plain file named "blocked" makes "blocked/Documents" impossible to create.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    documents = home.file("blocked/Documents");
    Recorded refused;
    // A new model is built after documents changes, so this one is given the blocked path.
    auto again = model(threeProducts(), &refused);
    await(again->openSheet());
    ASSERT_EQ(refused.texts.size(), 1);
    EXPECT_EQ(refused.tones[0], MessageKind::Error);
    // Creating the folder fails before the opener runs, with an Error tone.
    EXPECT_TRUE(refused.texts[0].startsWith("Error opening sheet: Cannot make"))
        << refused.texts[0].toStdString();
}

TEST_F(LabelModelTest, AnOutputFinishingAfterCloseChangesNothing) {
    Recorded said;
    // The viewer answers only after the dialog is gone, however fast the sheet is made.
    QPromise<void> viewer;
    viewer.start();
    // The fake opener does not finish until this future finishes.
    opener->holdUntil = viewer.future();
    auto vm = model(threeProducts(), &said);
    auto opening = vm->openSheet();
    // The model is destroyed while the opener is still held.
    vm.reset();
    viewer.finish();
    await(std::move(opening));
    // The open finishes after the model is gone and produces no message.
    EXPECT_TRUE(said.texts.isEmpty());
}

namespace {
class LabelDialogTest : public ScreenFixture {};
}  // namespace

TEST_F(LabelDialogTest, ShowsTheSelectionAndClosesFromItsHeader) {
    auto* screen = new QWidget;
    showRoot(screen);
    auto opener = std::make_shared<FakeUrlOpener>();
    TempFolder folder;
    // The future finishes when the dialog closes; no hardware is given here.
    QFuture<void> closed = BarcodeLabelDialog::show(
        screen, threeProducts(), std::make_shared<FakeClock>(), opener, folder.path());
    settle();
    auto* header = control<QLabel>(&window(), "labelHeaderLine");
    EXPECT_EQ(header->text(), "3 product(s) selected • 3 total labels to print");
    // The bulk 5 button sets every item to 5, so 15.
    ASSERT_TRUE(click(&window(), "labelBulk5"));
    EXPECT_EQ(header->text(), "3 product(s) selected • 15 total labels to print");
    EXPECT_EQ(control<QPushButton>(&window(), "labelThermalButton")->text(),
              "Print to Thermal (15)");
    // The preview shows the first product's code.
    EXPECT_EQ(control<QLabel>(&window(), "labelPreviewCode")->text(), "4006");

    // Plus on the second row, drawn by the list.
    auto* list = control<QListView>(&window(), "labelProductList");
    const QRect row = list->visualRect(list->model()->index(1, 0));
    // The click lands 8 + 15 px left of the row's right edge, where the plus control is drawn, and
    // adds one copy to the second row: 15 becomes 16.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(row.right() - 8 - 15, row.center().y()));
    EXPECT_EQ(header->text(), "3 product(s) selected • 16 total labels to print");
    EXPECT_FALSE(screenshot("barcode_label_dialog", "three_products").isEmpty());

    // Thermal without a print queue above the screen: the red message, the dialog stays.
    ASSERT_TRUE(click(&window(), "labelThermalButton"));
    settle();
    EXPECT_EQ(messenger().currentText(),
              "No receipt or label printer configured. Go to Settings > Printers.");
    EXPECT_FALSE(closed.isFinished());

    // Closing from the header finishes the future that show returned.
    ASSERT_TRUE(click(&window(), "labelCloseButton"));
    await(closed);
}
