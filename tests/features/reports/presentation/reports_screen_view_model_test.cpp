/*
 * Tests the reports screen's view model on the trading day seeded by ReportsFixture, with
 * recording save dialogs, a recording file opener and a local listener that takes network print
 * jobs. Each test builds a model, reloads it and pumps events until loading ends. It then drives
 * tabs, presets, exports, opening and printing while QSignalSpy records the notify and pdfSaved
 * signals. Written bytes are compared with what ReportCsvExporter and ThermalZReportEncoder
 * produce and with the text read back from the PDF. A last test checks ReportTabModel's static
 * row, card and tone formatting on hand-built reports.
 */
#include "features/reports/presentation/reports_screen_view_model.h"

#include "core/hardware/latin1_line_writer.h"
#include "core/hardware/pos_hardware.h"
#include "features/reports/application/report_csv_exporter.h"
#include "features/reports/application/thermal_z_report_encoder.h"
#include "features/reports/presentation/report_tab_model.h"
#include "features/reports/presentation/reports_fixture.h"
#include "support/pdf_reader.h"
#include "support/printer_peers.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>

#include <atomic>

using namespace quillo;
using namespace quillo::test;

namespace {

using Choice = ReportsScreenViewModel::ExportChoice;
using State = ReportsScreenViewModel::State;

// Each test starts from the seeded day, and folder supplies paths under a temporary directory for
// the exports to write to.
class ReportsScreenViewModelTest : public ReportsFixture, public ::testing::Test {
protected:
    void SetUp() override { seedTradingDay(); }

    // Returns the model once its first load has ended, whether it loaded or failed, so each caller
    // asserts the state it expects.
    std::unique_ptr<ReportsScreenViewModel> loaded() {
        auto vm = std::make_unique<ReportsScreenViewModel>(services());
        QSignalSpy notices(vm.get(), &ReportsScreenViewModel::notify);
        vm->reload();
        pumpUntil([&] { return vm->state() != State::loading; });
        return vm;
    }
    // The last message the screen would show.
    static Notice lastNotice(QSignalSpy& spy) {
        // Returns an empty Notice when nothing was emitted, so a check fails on its values instead
        // of indexing an empty spy.
        return spy.isEmpty() ? Notice{} : spy.last().at(0).value<Notice>();
    }
    // Waits for the export's future to finish, which also happens when the save dialog is
    // cancelled.
    void exportAndWait(ReportsScreenViewModel& vm, Choice choice) {
        await(vm.exportReport(choice));
    }
    TempFolder folder;
};

}  // namespace

// Tab indices follow kReportSections. CSV names are fixed per tab, a one-tab PDF uses the section
// identifier, and the all-reports PDF has one name whatever tab is current.
TEST_F(ReportsScreenViewModelTest, ProposedNamesAreDatedByTheRangesFirstLocalDay) {
    auto vm = loaded();
    ASSERT_EQ(vm->state(), State::loaded) << vm->errorText().toStdString();
    struct Case {
        Choice choice;
        int tab;
        QString name;
    };
    const Case cases[] = {
        {Choice::csvThis, 0, "QUILLO_EOD_ZReport_20260313.csv"},
        {Choice::csvThis, 1, "QUILLO_PnL_Statement_20260313.csv"},
        {Choice::csvThis, 2, "QUILLO_Drawer_Audit_20260313.csv"},
        {Choice::csvThis, 3, "QUILLO_Product_Performance_20260313.csv"},
        {Choice::csvThis, 4, "QUILLO_Voids_20260313.csv"},
        {Choice::pdfAll, 3, "QUILLO_All_Reports_20260313.pdf"},
        {Choice::pdfThis, 1, "QUILLO_profitAndLoss_20260313.pdf"},
        {Choice::pdfThis, 4, "QUILLO_voidsAndDiscounts_20260313.pdf"},
    };
    for (const Case& c : cases) {
        vm->setCurrentTab(c.tab);
        // With no path set, the dialog reports a cancel, but the request and its proposed name are
        // still recorded.
        fileDialogs.nextSavePath.reset();  // cancelled: nothing is written
        exportAndWait(*vm, c.choice);
        ASSERT_FALSE(fileDialogs.saveRequests.empty());
        EXPECT_EQ(fileDialogs.saveRequests.back().proposedName, c.name);
    }
    // The first case is a CSV and the last a PDF, so front and back show both dialogs: the CSV one
    // sets no extension filter and the PDF one filters to pdf.
    EXPECT_EQ(fileDialogs.saveRequests.front().title, "Save CSV Report");
    EXPECT_TRUE(fileDialogs.saveRequests.front().extensions.isEmpty());
    EXPECT_EQ(fileDialogs.saveRequests.back().title, "Save PDF Report");
    EXPECT_EQ(fileDialogs.saveRequests.back().extensions, QStringList{"pdf"});
}

TEST_F(ReportsScreenViewModelTest, ExportsWriteWhatTheExportersMake) {
    auto vm = loaded();
    QSignalSpy notices(vm.get(), &ReportsScreenViewModel::notify);
    QSignalSpy saved(vm.get(), &ReportsScreenViewModel::pdfSaved);

    // CSV over a file already there, as UTF-8.
    const QString csvPath = folder.file("drawer.csv");
    // The old file is longer than the export, so the exact comparison below passes only if the
    // export replaces the whole file rather than writing over its start.
    QFile old(csvPath);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(5000, 'x'));
    old.close();
    // Tab 2 is the drawer audit, the third entry of kReportSections.
    vm->setCurrentTab(2);
    fileDialogs.nextSavePath = csvPath;
    exportAndWait(*vm, Choice::csvThis);
    QFile csv(csvPath);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(csv.readAll()),
              ReportCsvExporter().exportDrawerAuditCsv(vm->data().drawerAudit));
    EXPECT_EQ(lastNotice(notices),
              (Notice{"Report exported successfully: " + csvPath, MessageKind::Success}));

    // A PDF under a name typed without its extension.
    fileDialogs.nextSavePath = folder.file("all reports");
    exportAndWait(*vm, Choice::pdfAll);
    // pdfSaved carries the message and the final path, which has .pdf added to the name as typed.
    ASSERT_EQ(saved.size(), 1);
    const QString pdfPath = folder.file("all reports.pdf");
    EXPECT_EQ(saved.last().at(0).toString(), "PDF saved: " + pdfPath);
    EXPECT_EQ(saved.last().at(1).toString(), pdfPath);
    const PdfReading pdf = readPdfFile(pdfPath);
    EXPECT_TRUE(pdf.info.contains(QRegularExpression("Title:\\s+Financial Reports")))
        << pdf.info.toStdString();
    EXPECT_TRUE(pdf.text.contains("Mama Ngozi Store"));
    EXPECT_TRUE(pdf.text.contains("Cart cleared: 2 x Bread, 1 x Milk"));

    // The fixture's opener records each path it is asked to open.
    await(vm->openSaved(pdfPath));
    EXPECT_EQ(opener->opened, QStringList{pdfPath});

    // A failing viewer is told.
    opener->outcome = {.exitCode = 3, .errorOutput = "no viewer"};
    // A non-zero exit with error output becomes an error notice that still names where the file
    // was saved.
    await(vm->openSaved(pdfPath));
    EXPECT_EQ(lastNotice(notices).kind, MessageKind::Error);
    EXPECT_TRUE(lastNotice(notices).text.startsWith("Saved " + pdfPath));

    // A folder that cannot be written.
    fileDialogs.nextSavePath = folder.file("missing/folder/report.csv");
    // The write failure comes back as an error notice, not as an exception from the awaited
    // future.
    exportAndWait(*vm, Choice::csvThis);
    EXPECT_EQ(lastNotice(notices).kind, MessageKind::Error);
    EXPECT_TRUE(lastNotice(notices).text.startsWith("Export failed: Cannot write"))
        << lastNotice(notices).text.toStdString();
}

TEST_F(ReportsScreenViewModelTest, AStoreNameThatCannotBeLoadedLeavesTheHeaderWithoutIt) {
    ReportsScreenViewModel::Services failing = services();
    // The config future fails with a StateError, but the reports still load.
    failing.configLoader = [] {
        return QtFuture::makeExceptionalFuture<std::optional<StoreConfig>>(
            std::make_exception_ptr(StateError("config unreadable")));
    };
    ReportsScreenViewModel vm(failing);
    vm.reload();
    vm.setCurrentTab(1);
    fileDialogs.nextSavePath = folder.file("pnl.pdf");
    exportAndWait(vm, Choice::pdfThis);
    // The PDF is built without a store line, so its text opens with the report title.
    const PdfReading pdf = readPdfFile(folder.file("pnl.pdf"));
    EXPECT_TRUE(pdf.info.contains(QRegularExpression("Title:\\s+Profit & Loss")));
    EXPECT_TRUE(pdf.text.trimmed().startsWith("Profit & Loss")) << pdf.text.toStdString();
}

TEST_F(ReportsScreenViewModelTest, PresetsCustomRangesAndTheNewestLoad) {
    auto vm = loaded();
    // The default range starts at local midnight of the fixture's day, held as UTC, and that day
    // holds two sales.
    EXPECT_EQ(vm->data().start, QDateTime(QDate(2026, 3, 13), QTime(0, 0)).toUTC());
    EXPECT_EQ(vm->data().endOfDay.saleCount, 2);
    EXPECT_EQ(vm->presetLabel(ReportDatePreset::custom), "Custom");
    // The picker's first day is fixed, its last day is a year after today, and its initial range
    // runs from a week before today through today.
    EXPECT_EQ(vm->pickerFirstDay(), QDate(2020, 1, 1));
    EXPECT_EQ(vm->pickerLastDay(), QDate(2027, 3, 13));
    EXPECT_EQ(vm->pickerInitialRange(), std::make_pair(QDate(2026, 3, 6), QDate(2026, 3, 13)));

    // Two loads in flight: only the newer one ever shows.
    QStringList shown;
    // Records the range start each time a change lands in the loaded state, so a stale load that
    // showed even briefly would add an entry.
    QObject::connect(vm.get(), &ReportsScreenViewModel::changed, [&] {
        if (vm->state() == State::loaded) shown << vm->data().start.toString(Qt::ISODate);
    });
    // The store's worker is held, so both loads are pending at once.
    std::atomic<bool> release = false;
    // The job spins on the store's worker until release is set, so both preset loads queue behind
    // it.
    QFuture<int> held = store.db().run([&release](Conn&) {
        while (!release) QThread::msleep(1);
        return 0;
    });
    vm->selectPreset(ReportDatePreset::yesterday);
    vm->selectPreset(ReportDatePreset::thisWeek);
    // The model reports loading at once, before either load returns.
    EXPECT_EQ(vm->state(), State::loading);
    release = true;
    await(held);
    pumpUntil([&] { return vm->state() == State::loaded; });
    // One more event pass lets any late signal from the older load arrive before the list is
    // checked.
    QCoreApplication::processEvents();
    const QDateTime monday = QDateTime(QDate(2026, 3, 9), QTime(0, 0)).toUTC();
    // Only the thisWeek start, the Monday of the fixture's week, was shown; the yesterday load
    // never reached the screen.
    EXPECT_EQ(shown, QStringList{monday.toString(Qt::ISODate)});
    EXPECT_EQ(vm->preset(), ReportDatePreset::thisWeek);

    // The chosen tab must survive the reload that the custom range starts.
    vm->setCurrentTab(3);
    vm->applyCustomRange(QDate(2026, 3, 12), QDate(2026, 3, 13));
    pumpUntil([&] { return vm->state() == State::loaded; });
    EXPECT_EQ(vm->preset(), ReportDatePreset::custom);
    // A custom label joins the two days in dd/MM/yyyy form with " - ".
    EXPECT_EQ(vm->presetLabel(ReportDatePreset::custom), "12/03/2026 - 13/03/2026");
    // The range end is the local midnight after the last picked day, so the two picked days form a
    // half-open range.
    EXPECT_EQ(vm->data().end, QDateTime(QDate(2026, 3, 14), QTime(0, 0)).toUTC());
    EXPECT_EQ(vm->currentTab(), 3);
    EXPECT_EQ(vm->pickerInitialRange(), std::make_pair(QDate(2026, 3, 12), QDate(2026, 3, 13)));

    // The picker's last day counts from today, whatever range was picked before.
    for (const auto& [first, last] : {std::pair{QDate(2026, 1, 5), QDate(2026, 1, 9)},
                                      std::pair{QDate(2026, 12, 1), QDate(2026, 12, 31)}}) {
        // One range lies in the past and one in the future relative to today.
        vm->applyCustomRange(first, last);
        pumpUntil([&] { return vm->state() == State::loaded; });
        EXPECT_EQ(vm->pickerInitialRange(), std::make_pair(first, last));
        EXPECT_EQ(vm->pickerLastDay(), QDate(2027, 3, 13)) << last.toString().toStdString();
    }
}

TEST_F(ReportsScreenViewModelTest, AFailedLoadFailsEveryExportAndPrintsNothing) {
    // With a table the load reads gone, the load fails and the database error names the table.
    store.sync([](Conn& c) { c.execute(QStringLiteral("DROP TABLE sale_payments")); });
    auto vm = loaded();
    ASSERT_EQ(vm->state(), State::failed);
    EXPECT_TRUE(vm->errorText().startsWith("Error loading financial reports: "))
        << vm->errorText().toStdString();
    EXPECT_TRUE(vm->errorText().contains("sale_payments"));

    QSignalSpy notices(vm.get(), &ReportsScreenViewModel::notify);
    // Each export choice fails with the load's error before any save dialog opens, as the empty
    // saveRequests below confirms.
    for (const Choice choice : {Choice::pdfThis, Choice::pdfAll, Choice::csvThis}) {
        exportAndWait(*vm, choice);
        EXPECT_TRUE(lastNotice(notices).text.startsWith("Export failed: "));
        EXPECT_TRUE(lastNotice(notices).text.contains("sale_payments"));
    }
    EXPECT_TRUE(fileDialogs.saveRequests.empty());
    // With no loaded data, there is nothing to print.
    EXPECT_EQ(await(vm->printout()), std::nullopt);
}

TEST_F(ReportsScreenViewModelTest, PrintingTheEndOfDayReport) {
    auto vm = loaded();
    QSignalSpy notices(vm.get(), &ReportsScreenViewModel::notify);
    // printout must give exactly the encoder's bytes for the loaded end-of-day report.
    const std::optional<QByteArray> bytes = await(vm->printout());
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, ThermalZReportEncoder().encode(vm->data().endOfDay));

    // The preview reads as the paper: the printed lines, no command letters.
    const QString preview = ReportsScreenViewModel::previewText(*bytes);
    // Centred lines are padded with spaces on the left only, and the report ends with three blank
    // feed lines after its last text line.
    EXPECT_TRUE(preview.startsWith(QString(18, u' ') + "QUILLO\n" + QString(11, u' ') +
                                   "END-OF-DAY Z-REPORT\n" + QString(13, u' ') +
                                   "Date: 13/03/2026\n"))
        << preview.toStdString();
    EXPECT_TRUE(preview.contains(QRegularExpression("\nGRAND TOTAL: +NGN [0-9,.]+\n-{42}\n")))
        << preview.toStdString();
    EXPECT_TRUE(preview.endsWith(QString(14, u' ') + "END OF REPORT\n\n\n\n"));

    // With no hardware, or with default PrinterSettings, the user is pointed to the printer
    // settings and nothing is sent.
    await(vm->sendToPrinter(nullptr, *bytes));
    EXPECT_EQ(lastNotice(notices), (Notice{"No receipt printer set up. Go to Settings > Printers.",
                                           MessageKind::Error}));

    PosHardware unset{PrinterSettings{}};
    await(vm->sendToPrinter(&unset, *bytes));
    EXPECT_EQ(lastNotice(notices).text, "No receipt printer set up. Go to Settings > Printers.");

    // The listener takes a network job on the loopback address, and the job must hold exactly the
    // printout bytes.
    RecordingListener listener;
    PosHardware hardware(PrinterSettings(PrinterConnection::network, {},
                                         QStringLiteral("127.0.0.1"), listener.port()));
    await(vm->sendToPrinter(&hardware, *bytes));
    EXPECT_EQ(listener.awaitJobs(1), QList<QByteArray>{*bytes});
    EXPECT_EQ(lastNotice(notices),
              (Notice{"Z-Report sent to the receipt printer.", MessageKind::Success}));

    // A port with nothing listening makes sending fail, and the cause follows the prefix of the
    // error notice.
    PosHardware refusing(
        PrinterSettings(PrinterConnection::network, {}, QStringLiteral("127.0.0.1"), closedPort()));
    await(vm->sendToPrinter(&refusing, *bytes));
    EXPECT_EQ(lastNotice(notices).kind, MessageKind::Error);
    EXPECT_TRUE(lastNotice(notices).text.startsWith("Z-Report not printed: "))
        << lastNotice(notices).text.toStdString();
}

TEST(ReportTabModelTest, EdgeCasesOfTheTabs) {
    // Voids by staff: by value, ties in order of first appearance.
    const auto entry = [](const QString& staff, qint64 kobo) {
        return CartVoidEntry{
            .staffName = staff,
            .lines = {{.productId = "p", .name = "Item", .quantity = 1, .unitPriceKobo = kobo}}};
    };
    // The first staff member's 300 and 500 kobo add up to 800, ₦8.00, which ranks below the ₦10.00
    // entry; the two 200-kobo entries tie and keep the order they first appear in.
    const ReportTable staff =
        ReportTabModel::voidsByStaff({entry("Ada", 300), entry("Bola", 1'000), entry("Ada", 500),
                                      entry("Chi", 200), entry("Dayo", 200)});
    QStringList order;
    // Column 0 holds the staff name and column 2 the total value.
    for (const auto& row : staff.rows) order << row[0].text + " " + row[2].text;
    EXPECT_EQ(order, (QStringList{"Bola ₦10.00", "Ada ₦8.00", "Chi ₦2.00", "Dayo ₦2.00"}));

    // Shares of a grand total of 0.
    EndOfDayReport nothing;
    // The cash entry holds 500 kobo yet is expected to show 0.0%, because the report's grand total
    // stays zero.
    nothing.paymentTotals = {{"card", 0}, {"cash", 500}};
    for (const PaymentShare& share : ReportTabModel::paymentShares(nothing)) {
        EXPECT_EQ(share.share, 0.0);
        EXPECT_TRUE(share.amount.endsWith(" (0.0%)")) << share.amount.toStdString();
    }
    // Method names are upper-cased and keep the order they were given in.
    EXPECT_EQ(ReportTabModel::paymentShares(nothing).front().method, "CARD");

    // A loss: red without a sign in the statement, "-" on the card.
    ProfitAndLossReport loss;
    loss.grossProfitKobo = -12'345;
    // Card 2 shows gross profit: -12,345 kobo divided by 100 is ₦123.45, with a hyphen sign.
    const ReportFigure card = ReportTabModel::profitAndLossCards(loss)[2];
    EXPECT_EQ(card.value, "-₦123.45");
    EXPECT_EQ(card.tone, Tone::critical);
    // The statement line shows only the magnitude and marks the loss by its critical tone.
    const ReportFigure last = ReportTabModel::statement(loss).back();
    EXPECT_EQ(last.label, "3. GROSS PROFIT");
    EXPECT_EQ(last.value, "₦123.45");
    EXPECT_EQ(last.tone, Tone::critical);

    // Variances: sign and colour.
    struct Variance {
        qint64 kobo;
        QString text;
        Tone tone;
    };
    // Zero counts as balanced, a shortfall uses the Unicode minus U+2212 rather than a hyphen, and
    // a surplus gets a plus.
    for (const Variance& v :
         {Variance{0, "₦0.00", Tone::success}, Variance{-1'250, "\u2212₦12.50", Tone::critical},
          Variance{700, "+₦7.00", Tone::accent}}) {
        EXPECT_EQ(ReportTabModel::signedNaira(v.kobo), v.text);
        EXPECT_EQ(ReportTabModel::varianceTone(v.kobo), v.tone);
    }

    // An open shift and a closed one.
    const ReportTable audit = ReportTabModel::drawerAudit(
        {{.shiftId = "0123456789abcdef", .cashierName = "Ada", .status = "OPEN"},
         {.shiftId = "closed",
          .cashierName = "Bola",
          .closedAt = QDateTime(QDate(2026, 3, 13), QTime(18, 0)),
          .status = "CLOSED"}});
    EXPECT_EQ(audit.rows[0][0].detail, "ID: 01234567");
    EXPECT_EQ(audit.rows[0][1].detail, "In progress");
    EXPECT_EQ(audit.rows[0][7].tone, Tone::accent);
    EXPECT_EQ(audit.rows[0][8].tooltip, "X report (shift still open)");
    EXPECT_EQ(audit.rows[1][1].detail, "13/03/2026 18:00");
    EXPECT_EQ(audit.rows[1][7].tone, Tone::muted);
    EXPECT_EQ(audit.rows[1][8].tooltip, "View / reprint Z report");

    // A walk-in discounted sale, and a cleared cart.
    Sale sale;
    sale.receiptNumber = "R-1";
    sale.discountKobo = 500;
    // A sale with no customer shows Walk-in in column 2.
    EXPECT_EQ(ReportTabModel::discountedSales({sale}).rows[0][2].text, "Walk-in");
    CartVoidEntry cleared = entry("Ada", 100);
    cleared.cleared = true;
    cleared.lines = {{.productId = "b", .name = "Bread", .quantity = 2, .unitPriceKobo = 0},
                     {.productId = "m", .name = "Milk", .quantity = 1, .unitPriceKobo = 0}};
    // A cleared cart lists its lines as quantity x name and is drawn semi-bold over at most two
    // lines.
    const ReportCell items = ReportTabModel::voidLog({cleared}).rows[0][2];
    EXPECT_EQ(items.text, "Cleared cart: 2 x Bread, 1 x Milk");
    EXPECT_TRUE(items.semiBold);
    EXPECT_EQ(items.maxLines, 2);

    // Margins and amber figures.
    EXPECT_EQ(ReportTabModel::profitAndLossCards({.marginPercent = 20.0})[3].tone, Tone::success);
    EXPECT_EQ(ReportTabModel::profitAndLossCards({.marginPercent = 19.9})[3].tone, Tone::warning);
    EXPECT_EQ(ReportTabModel::endOfDayCards({.discountKobo = 1})[1].value, "\u2212₦0.01");
    EXPECT_EQ(ReportTabModel::endOfDayCards({.discountKobo = 1})[1].tone, Tone::warning);
    EXPECT_EQ(ReportTabModel::endOfDayCards({})[1].tone, Tone::muted);
    EXPECT_EQ(ReportTabModel::voidCards({}, {})[0].tone, Tone::muted);
}
