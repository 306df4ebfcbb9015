/*
 * Tests for the Z report dialog, first through its view model and then through the widgets a till
 * shows. A fixture seeds one open shift, "s-1", and a clock set later that same day, and builds
 * the ZReportService the model and dialog read it through. The model tests give a loader for the
 * store config and a fake printer. They check the column width, header centring, load errors and
 * print retries. The widget tests open the dialog in a themed window, optionally under a
 * PosHardwareScope. They find parts by object name and wait on visible state, because loading and
 * printing finish asynchronously.
 */
#include "features/register/presentation/z_report_dialog.h"
#include "core/domain/errors.h"
#include "core/hardware/pos_hardware.h"
#include "core/theme/app_theme.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/messenger.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/page_navigator.h"
#include "core/widgets/pos_hardware_scope.h"
#include "support/fake_receipt_printer.h"
#include "support/log_capture.h"
#include "support/printer_peers.h"
#include "support/screen_fixture.h"
#include "support/screenshots.h"
#include "support/test_store.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>

#include <gtest/gtest.h>
#include <QVBoxLayout>

using namespace quillo;
using namespace quillo::test;

namespace {

// Opening time of the seeded shift; the fake clock below stands at 18:06 on the same date, so the
// report covers a shift that is still open.
const QDateTime kOpened(QDate(2026, 3, 7), QTime(8, 0));

// Wraps a fixed config in a loader whose future is already finished, so the model gets its config
// without waiting on the store.
ZReportDialog::ConfigLoader configOf(StoreConfig config) {
    return [config] { return QtFuture::makeReadyFuture(std::optional<StoreConfig>(config)); };
}

// Builds a config carrying only a store name and paper width. Every other field keeps its default,
// so header tests set the fields they need.
StoreConfig store(int paperWidthMm = 80) {
    StoreConfig config;
    config.storeName = QStringLiteral("Mama Put Stores");
    config.paperWidthMm = paperWidthMm;
    return config;
}

// Shared by the model and widget tests. Each test gets a fresh store that holds one open shift
// with a 500,000 kobo float and 120,000 kobo of cash sales.
class ZReportDialogFixture {
protected:
    ZReportDialogFixture() {
        store_.sync([](Conn& c) {
            c.insert(RegisterShiftsCompanion::insert({.id = "s-1",
                                                      .cashierId = "staff-1",
                                                      .cashierName = "Ada Obi",
                                                      .openedAt = kOpened,
                                                      .openingFloatKobo = 500'000,
                                                      .totalCashSalesKobo = 120'000}));
        });
    }
    // Made on each call over the same database and clock, so models and dialogs built in one test
    // read the same shift.
    ZReportService service() { return ZReportService(store_.db(), clock_); }

    TestStore store_;
    // Shared pointer because ZReportService keeps the clock as well.
    std::shared_ptr<FakeClock> clock_ =
        std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 7), QTime(18, 6)));
};

class ZReportDialogViewModelTest : public ZReportDialogFixture, public ::testing::Test {
protected:
    // The false argument turns printing on open off for model tests, so printing starts only when
    // a test calls print(). The lambda returns the test's own fake printer.
    std::unique_ptr<ZReportDialogViewModel> model(ZReportDialog::ConfigLoader loader,
                                                  QString shiftId = QStringLiteral("s-1")) {
        return std::make_unique<ZReportDialogViewModel>(service(), shiftId, std::move(loader),
                                                        false, [this] { return printer_; });
    }
    // Loads first, because the preview text is empty until load() finishes.
    QStringList previewLines(ZReportDialogViewModel& vm) {
        await(vm.load());
        return vm.previewText().split(QLatin1Char('\n'));
    }

    std::shared_ptr<FakeReceiptPrinter> printer_ = std::make_shared<FakeReceiptPrinter>();
};

}  // namespace

// The column count comes from the paper width: 58 mm gives 32 and 80 mm gives 42. When no config
// arrives, the model falls back to 42 columns and the name QUILLO. The fallback holds for an empty
// loader, an empty result, a failed future and a loader that throws when called. None of these
// counts as a load error.
TEST_F(ZReportDialogViewModelTest, PaperWidthAndAMissingConfiguration) {
    struct Case {
        const char* name;
        ZReportDialog::ConfigLoader loader;
        int columns;
        QString firstLine;
    };
    // Centring rounds down. "Mama Put Stores" is 15 characters, so 42 columns give (42-15)/2 = 13
    // leading spaces and 32 columns give 8. "QUILLO" gives (42-6)/2 = 18.
    const Case cases[] = {
        {"58 mm", configOf(store(58)), 32, QString(8, ' ') + "Mama Put Stores"},
        {"80 mm", configOf(store(80)), 42, QString(13, ' ') + "Mama Put Stores"},
        {"no loader", {}, 42, QString(18, ' ') + "QUILLO"},
        {"nothing loaded", [] { return QtFuture::makeReadyFuture(std::optional<StoreConfig>()); },
         42, QString(18, ' ') + "QUILLO"},
        {"failing loader",
         [] {
             return QtFuture::makeExceptionalFuture<std::optional<StoreConfig>>(
                 std::make_exception_ptr(StateError(QStringLiteral("disk gone"))));
         },
         42, QString(18, ' ') + "QUILLO"},
        {"throwing loader",
         []() -> QFuture<std::optional<StoreConfig>> { throw StateError(QStringLiteral("no")); },
         42, QString(18, ' ') + "QUILLO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto vm = model(c.loader);
        const QStringList lines = previewLines(*vm);
        EXPECT_FALSE(vm->loadError());
        EXPECT_EQ(vm->columns(), c.columns);
        EXPECT_EQ(lines.front(), c.firstLine);
        // The divider line is exactly one row wide, so it also checks the width.
        EXPECT_TRUE(lines.contains(QString(c.columns, '-')));
        EXPECT_TRUE(vm->canPrint());
        EXPECT_EQ(vm->printLabel(), "Print Z Report");
    }
}

// Blank or whitespace-only address, TIN and terminal id lines are left out, and the phone stays.
// "0803 555 0101" (13 characters) centres at 14 and "X REPORT - SHIFT OPEN" (21 characters) at 10.
TEST_F(ZReportDialogViewModelTest, HeaderLinesAreTheReceiptsWithoutItsHeaderText) {
    StoreConfig config = store();
    config.address = QStringLiteral("  ");
    config.tin = QString();
    config.terminalId = QStringLiteral(" ");
    config.phone = QStringLiteral("0803 555 0101");
    auto vm = model(configOf(config));
    QStringList lines = previewLines(*vm);
    EXPECT_EQ(lines.mid(0, 3),
              (QStringList{QString(13, ' ') + "Mama Put Stores", QString(14, ' ') + "0803 555 0101",
                           QString(10, ' ') + "X REPORT - SHIFT OPEN"}));

    config.phone = QString();
    // Any line equal to the receipt header goes too.
    config.address = config.receiptHeader;
    // A set terminal id shows as "Till: REG-01", which is 12 characters and centres at (42-12)/2 =
    // 15.
    config.terminalId = QStringLiteral("REG-01");
    vm = model(configOf(config));
    lines = previewLines(*vm);
    EXPECT_EQ(lines.mid(0, 3),
              (QStringList{QString(13, ' ') + "Mama Put Stores", QString(15, ' ') + "Till: REG-01",
                           QString(10, ' ') + "X REPORT - SHIFT OPEN"}));
}

// The model's error drops the "Bad state: " prefix that the log line keeps. With no report loaded,
// print() finishes without sending anything to the printer.
TEST_F(ZReportDialogViewModelTest, AnUnknownShiftShowsItsErrorAndCannotPrint) {
    auto vm = model(configOf(store()), QStringLiteral("nope"));
    LogCapture log;
    await(vm->load());
    // Staff read the message; its kind goes to the log.
    EXPECT_EQ(vm->loadError(), QStringLiteral("Shift nope was not found."));
    EXPECT_TRUE(log.holds("Bad state: Shift nope was not found."))
        << log.lines().join('\n').toStdString();
    EXPECT_FALSE(vm->isLoaded());
    EXPECT_FALSE(vm->canPrint());
    await(vm->print());
    EXPECT_TRUE(printer_->received().isEmpty());
}

// At 58 mm the bytes sent are the 32-column layout of the model's lines. A retry after a failure
// sends those same bytes again.
TEST_F(ZReportDialogViewModelTest, AFailedPrintOffersARetryThatSendsTheSameBytes) {
    auto vm = model(configOf(store(58)));
    await(vm->load());
    // Held jobs stay pending until the test fails or completes them, so the printing state can be
    // checked between the two steps.
    printer_->holdJobs();

    auto first = vm->print();
    EXPECT_TRUE(vm->isPrinting());
    EXPECT_FALSE(vm->canPrint());
    printer_->failOldest(QStringLiteral("The printer is out of paper."));
    await(std::move(first));
    EXPECT_EQ(vm->statusMessage(), QStringLiteral("Not printed: The printer is out of paper."));
    EXPECT_TRUE(vm->statusIsFailure());
    EXPECT_EQ(vm->printLabel(), "Try printing again");

    // Starting a new print clears the previous failure message at once, before the result is
    // known.
    auto second = vm->print();
    EXPECT_EQ(vm->statusMessage(), std::nullopt);
    printer_->completeOldest();
    await(std::move(second));
    EXPECT_EQ(vm->statusMessage(), QStringLiteral("Z report sent to the printer."));
    EXPECT_FALSE(vm->statusIsFailure());
    EXPECT_EQ(vm->printLabel(), "Print Z Report");
    ASSERT_EQ(printer_->received().size(), 2);
    EXPECT_EQ(printer_->received()[0], ZReportLayout(32).escPos(vm->lines()));
    EXPECT_EQ(printer_->received()[1], printer_->received()[0]);
}

// Destroying the model while its job is held must not stop that job or break the awaited future.
// The printer still receives the one job, and the test passes if nothing crashes once the result
// arrives.
TEST_F(ZReportDialogViewModelTest, AResultAfterClosingIsDropped) {
    auto vm = model(configOf(store()));
    await(vm->load());
    printer_->holdJobs();
    auto printing = vm->print();
    vm.reset();
    printer_->completeOldest();
    await(std::move(printing));
    EXPECT_EQ(printer_->received().size(), 1);
}

namespace {

class ZReportDialogTest : public ZReportDialogFixture, public ::testing::Test {
protected:
    // The DialogHost starts with a plain placeholder child, and dialogs are opened on that child.
    void SetUp() override {
        window_.resize(1280, 720);
        AppTheme::lightTheme().applyTo(&window_);
        // The host fills the window, so it follows the window to a smaller till.
        fill_ = new QVBoxLayout(&window_);
        fill_->setContentsMargins(0, 0, 0, 0);
        host_ = new DialogHost(&window_);
        fill_->addWidget(host_);
        host_->setChild(new QWidget);
    }
    // Puts the host under a POS hardware scope, as the till's root does.
    void underHardware(PosHardware* hardware) {
        // Reparents the host under the scope and puts the scope in the host's place in the layout,
        // so the dialog can reach the given hardware.
        scope_ = new PosHardwareScope(hardware, &window_);
        fill_->removeWidget(host_);
        host_->setParent(nullptr);
        scope_->setChild(host_);
        fill_->addWidget(scope_);
    }
    // Waits for the window to be exposed before opening, so visibility and geometry checks refer
    // to real on-screen widgets. Uses the default 80 mm config.
    QFuture<void> open(QString shiftId, bool printOnOpen) {
        window_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_));
        return ZReportDialog::show(host_->child(), configOf(store()), service(), shiftId,
                                   printOnOpen);
    }
    // Looks a widget up by object name anywhere under the window. A missing widget is recorded as
    // a failure but still returns null.
    template <typename T>
    T* find(const char* name) {
        auto* found = window_.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void waitFor(const std::function<bool()>& done) { pumpUntil(done); }

    QWidget window_;
    QVBoxLayout* fill_ = nullptr;
    DialogHost* host_ = nullptr;
    PosHardwareScope* scope_ = nullptr;
};

}  // namespace

// With no hardware scope there is no printer. Printing on open then fails, but the read-only
// preview still shows and the button offers a retry.
TEST_F(ZReportDialogTest, PrintOnOpenWithoutAPrinterShowsThePreviewAndWhy) {
    QFuture<void> closed = open(QStringLiteral("s-1"), true);
    auto* status = find<QLabel>("zReportStatus");
    waitFor([&] { return status->isVisible(); });
    EXPECT_EQ(status->text(), "Not printed: No receipt printer is configured for this terminal.");
    EXPECT_EQ(find<NoticeBox>("zReportStatusBox")->kind(), MessageKind::Error);
    auto* preview = find<QPlainTextEdit>("zReportPreview");
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(preview->isReadOnly());
    EXPECT_TRUE(preview->toPlainText().contains("X REPORT - SHIFT OPEN"));
    EXPECT_EQ(find<QPushButton>("zReportPrintButton")->text(), "Try printing again");
    EXPECT_FALSE(saveScreenshot(window_, "z_report_dialog", "not_printed").isEmpty());

    QTest::mouseClick(find<QPushButton>("zReportCloseButton"), Qt::LeftButton);
    await(closed);
    // The dialog is removed with deferred deletion, so those events are delivered before checking
    // that no ZReportDialog is left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window_.findChild<ZReportDialog*>(), nullptr);
}

// The action row keeps its place and stays inside the card while the report loads, once it
// shows and after a failed print ("Try printing again" is the longest label).
TEST_F(ZReportDialogTest, TheActionRowStandsStillInsideTheCardInEveryState) {
    // The store's worker waits at a gate, so the report is still loading when first measured.
    QSemaphore gate;
    // The gate blocks the store's worker, so the dialog's load cannot finish until the test
    // releases it.
    QFuture<void> held = store_.db().run([&gate](Conn&) { gate.acquire(); });
    QFuture<void> closed = open(QStringLiteral("s-1"), true);
    auto* dialog = window_.findChild<ZReportDialog*>();
    ASSERT_NE(dialog, nullptr);
    // The card's inner area is the dialog's contents rect minus its layout margins. A button
    // outside it counts as overflowing the card.
    const QRect inside = dialog->contentsRect().marginsRemoved(dialog->layout()->contentsMargins());
    // Where the two buttons stand once the layout has settled, as x ranges, and whether they lie
    // inside the card's margins.
    const auto row = [&] {
        // Applies pending layout requests first, so the geometry read reflects the current label
        // and state.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QStringList places;
        for (const char* name : {"zReportCloseButton", "zReportPrintButton"}) {
            const QRect box = find<QPushButton>(name)->geometry();
            places << QStringLiteral("%1 %2-%3%4")
                          .arg(QLatin1String(name))
                          .arg(box.left())
                          .arg(box.right())
                          .arg(inside.contains(box) ? "" : " outside the card");
        }
        return places.join(QStringLiteral(", ")).toStdString();
    };
    const std::string loading = row();
    // Checked before the gate opens, because a finished load would make the first measurement
    // worthless.
    const bool caughtLoading = !dialog->viewModel()->isLoaded();
    // Released before any ASSERT, so a failed assertion cannot return with the store's worker
    // still blocked.
    gate.release();
    await(held);
    ASSERT_TRUE(caughtLoading) << "the loading state was not caught";
    EXPECT_EQ(loading.find("outside"), std::string::npos) << loading;

    auto* status = find<QLabel>("zReportStatus");
    waitFor([&] { return status->isVisible(); });
    EXPECT_EQ(find<QPushButton>("zReportPrintButton")->text(), "Try printing again");
    // The retry label is the longest, so an identical string means neither button moved or grew
    // between loading and failure.
    EXPECT_EQ(row(), loading);
    host_->topRoute()->dismiss();
    await(closed);
}

// The first printer points at a port with nothing listening, so the first print fails. Then
// apply() points the same hardware at a listener, and the retry goes through the print queue to
// it.
TEST_F(ZReportDialogTest, PrintsThroughTheQueueAndRetriesAfterAFailure) {
    RecordingListener listener;
    PosHardware hardware(
        PrinterSettings(PrinterConnection::network, {}, QStringLiteral("127.0.0.1"), closedPort()));
    underHardware(&hardware);
    QFuture<void> closed = open(QStringLiteral("s-1"), false);

    auto* print = find<QPushButton>("zReportPrintButton");
    auto* status = find<QLabel>("zReportStatus");
    // With print-on-open off, the button becomes enabled once the report loads, and no status is
    // shown.
    waitFor([&] { return print->isEnabled(); });
    EXPECT_FALSE(status->isVisible());
    EXPECT_EQ(print->text(), "Print Z Report");

    QTest::mouseClick(print, Qt::LeftButton);
    waitFor([&] { return print->isEnabled(); });
    EXPECT_TRUE(status->text().startsWith("Not printed: ")) << status->text().toStdString();
    EXPECT_EQ(find<NoticeBox>("zReportStatusBox")->kind(), MessageKind::Error);
    EXPECT_EQ(print->text(), "Try printing again");

    hardware.apply(PrinterSettings(PrinterConnection::network, {}, QStringLiteral("127.0.0.1"),
                                   listener.port()));
    QTest::mouseClick(print, Qt::LeftButton);
    const QList<QByteArray> jobs = listener.awaitJobs(1);
    waitFor([&] { return print->isEnabled(); });
    auto* dialog = window_.findChild<ZReportDialog*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(jobs.size(), 1);
    // The listener gets the 42-column ESC/POS bytes of the lines the dialog loaded, because the
    // default config is 80 mm.
    EXPECT_EQ(jobs.front(), ZReportLayout(42).escPos(dialog->viewModel()->lines()));
    EXPECT_EQ(status->text(), "Z report sent to the printer.");
    EXPECT_EQ(find<NoticeBox>("zReportStatusBox")->kind(), MessageKind::Success);
    EXPECT_EQ(print->text(), "Print Z Report");
    EXPECT_FALSE(saveScreenshot(window_, "z_report_dialog", "printed").isEmpty());

    host_->topRoute()->dismiss();
    await(closed);
}

// A shift that is not found replaces the preview with the error. Print stays disabled, and no
// print status appears.
TEST_F(ZReportDialogTest, AnUnknownShiftShowsItsErrorInPlaceOfThePreview) {
    QFuture<void> closed = open(QStringLiteral("nope"), true);
    auto* error = find<QLabel>("zReportError");
    waitFor([&] { return error->isVisible(); });
    EXPECT_EQ(error->text(), "Shift nope was not found.");
    EXPECT_FALSE(find<QPlainTextEdit>("zReportPreview")->isVisible());
    EXPECT_FALSE(find<QPushButton>("zReportPrintButton")->isEnabled());
    EXPECT_FALSE(find<QLabel>("zReportStatus")->isVisible());
    EXPECT_FALSE(saveScreenshot(window_, "z_report_dialog", "not_found").isEmpty());
    host_->topRoute()->dismiss();
    await(closed);
}

namespace {

// The window of the till: the messenger over the dialog host, as the register closes a shift.
class ZReportAfterCloseTest : public ZReportDialogFixture, public ScreenFixture {};

}  // namespace

// Runs at full and small till sizes. The 4-second success message goes up first and the dialog
// prints on open. The test waits for the print status and settles, then checks the message is
// still up. No button of the dialog may overlap the message bar.
TEST_F(ZReportAfterCloseTest, TheClosingMessageNeverCoversTheReportsButtons) {
    showRoot(new QWidget);
    const std::pair<QSize, QString> tills[] = {{QSize(1280, 720), "after_close"},
                                               {QSize(1024, 600), "after_close_small"}};
    for (const auto& [size, state] : tills) {
        resizeWindow(size.width(), size.height());
        // The success message first, then the report, which prints at once and says how it went.
        messenger().showMessage(
            QStringLiteral("Register Shift closed and reconciled successfully."),
            MessageKind::Success, std::chrono::seconds(4));
        QFuture<void> closed =
            ZReportDialog::show(&navigator(), configOf(store()), service(), "s-1", true);
        auto* status = window().findChild<QLabel*>(QStringLiteral("zReportStatus"));
        pumpUntil([&] { return status && status->isVisible(); });
        settle();
        ASSERT_TRUE(messenger().isShowing());
        const auto* bar = messenger().findChild<QWidget*>(QStringLiteral("messageBar"));
        for (const auto* button : dialog()->findChildren<QPushButton*>()) {
            // Maps each button into the messenger's coordinates, because the bar's geometry is
            // measured in that same space.
            const QRect box(button->mapTo(&messenger(), QPoint(0, 0)), button->size());
            EXPECT_FALSE(bar->geometry().intersects(box))
                << button->objectName().toStdString() << " at " << state.toStdString();
        }
        screenshot(QStringLiteral("z_report_dialog"), state);
        dialogs().topRoute()->dismiss();
        await(closed);
        // Hides the message so the next size starts without a message left over.
        messenger().hideCurrent();
    }
}
