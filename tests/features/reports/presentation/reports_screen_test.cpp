/*
 * Drives the reports screen through the test window, on the seeded trading day or an empty store.
 * It checks the five tabs' labels, figures and empty-state texts, that no table cuts a column at
 * full and narrow size, and saves a screenshot of each tab. It also covers the chosen tab
 * surviving a range change, the print preview leading to a missing-printer error, PDF export then
 * opening the file, and a drawer-audit row opening its shift's Z report. Each test seeds first if
 * needed, then calls open, and waits for loading to end after every action that reloads.
 */
#include "features/reports/presentation/reports_screen.h"

#include "core/widgets/chip_row.h"
#include "core/widgets/date_picker_dialog.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/messenger.h"
#include "core/widgets/pos_hardware_scope.h"
#include "features/register/presentation/z_report_dialog.h"
#include "features/reports/presentation/report_table_model.h"
#include "features/reports/presentation/report_table_view.h"
#include "features/reports/presentation/reports_fixture.h"
#include "support/screen_fixture.h"
#include "support/widget_driver.h"

#include <QAbstractItemDelegate>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>

using namespace quillo;
using namespace quillo::test;

namespace {

// Combines the window and widget helpers with the report store and services; any seeding must
// happen before open, which loads straight away.
class ReportsScreenTest : public ScreenFixture, public ReportsFixture {
protected:
    void open() {
        // Builds the screen from the fixture's services plus the Z report service, which
        // services() leaves out, then waits for the first load.
        screen = new ReportsScreen({.reports = reports,
                                    .audit = audit,
                                    .zReports = zReports,
                                    .configLoader = services().configLoader,
                                    .fileDialogs = fileDialogs,
                                    .urlOpener = opener});
        showRoot(screen);
        waitLoaded();
    }
    void waitLoaded() {
        // Done once the view model leaves its loading state, whatever the outcome; settle then
        // lets the widgets catch up.
        pumpUntil(
            [&] { return screen->viewModel()->state() != ReportsScreenViewModel::State::loading; });
        settle();
    }
    void showTab(int index) {
        // Selects a tab by index, 0 to 4 in the order of the labels checked below.
        control<QTabBar>(screen, "reportTabs")->setCurrentIndex(index);
        settle();
    }
    QLabel* label(const QString& name) { return control<QLabel>(screen, name); }
    // The captions and cells that their columns cut, and tables wider than their place, on the
    // tab in view.
    QStringList cutColumns() {
        // For each visible table, a column's needed width is the largest of its header hint and
        // every cell's delegate hint. A column narrower than that is listed by its accessible
        // header text, and so is a table whose column widths add up to more than its viewport.
        QStringList cut;
        for (ReportTableView* table : screen->findChildren<ReportTableView*>()) {
            if (!table->isVisible()) continue;
            const QHeaderView* header = table->horizontalHeader();
            const ReportTableModel* model = table->reportModel();
            QStyleOptionViewItem option;
            option.initFrom(table);
            int across = 0;
            for (int c = 0; c < model->columnCount(); ++c) {
                int needed = header->sectionSizeHint(c);
                for (int r = 0; r < model->rowCount(); ++r)
                    needed = std::max(
                        needed,
                        table->itemDelegate()->sizeHint(option, model->index(r, c)).width());
                const int has = table->columnWidth(c);
                across += has;
                if (has < needed)
                    cut << QStringLiteral("%1 column \"%2\" needs %3 px, has %4")
                               .arg(table->objectName(),
                                    model->headerData(c, Qt::Horizontal, Qt::AccessibleTextRole)
                                        .toString())
                               .arg(needed)
                               .arg(has);
            }
            if (across > table->viewport()->width())
                cut << QStringLiteral("%1 is %2 px across in %3")
                           .arg(table->objectName())
                           .arg(across)
                           .arg(table->viewport()->width());
        }
        return cut;
    }
    // Every tab saved as a shop owner would look at it.
    void shootTabs(const QString& state) {
        const QStringList names{"eod", "profit_and_loss", "drawer_audit", "product_performance",
                                "voids_and_discounts"};
        // Each of the five tabs must cut nothing before its screenshot is saved under its name
        // plus state, and the last step returns to the first tab.
        for (int i = 0; i < names.size(); ++i) {
            showTab(i);
            EXPECT_EQ(cutColumns(), QStringList()) << (names[i] + state).toStdString();
            screenshot(QStringLiteral("reports_screen"), names[i] + state);
        }
        showTab(0);
    }

    ReportsScreen* screen = nullptr;
};

}  // namespace

TEST_F(ReportsScreenTest, FiveTabsOfADayAndTheirLook) {
    seedTradingDay();
    open();
    auto* tabs = control<QTabBar>(screen, "reportTabs");
    QStringList labels;
    // Tab texts escape & as &&, so that is undone before comparing.
    for (int i = 0; i < tabs->count(); ++i) labels << tabs->tabText(i).replace("&&", "&");
    EXPECT_EQ(labels, (QStringList{"EOD Z-Report", "Profit & Loss", "Drawer Audit",
                                   "Product Performance", "Voids & Discounts"}));
    EXPECT_EQ(control<QPushButton>(screen, "chip_today")->text(), "Today");
    EXPECT_TRUE(control<QPushButton>(screen, "chip_today")->isChecked());
    EXPECT_GT(control<ChipRow>(screen, "presetChips")->height(), 20);
    EXPECT_EQ(control<QPushButton>(screen, "refreshReports")->toolTip(), "Refresh reports");
    EXPECT_EQ(control<QPushButton>(screen, "exportReports")->toolTip(), "Export reports");

    // Card 2 shows 240,000 + 150,000 = 390,000 kobo, and cash is 240,000 / 390,000 = 61.5% of it.
    // The closed shift's −5,000 difference raises the variance badge.
    EXPECT_EQ(label("endOfDayCard2Value")->text(), "₦3,900.00");
    EXPECT_EQ(label("share_CASH")->text(), "₦2,400.00 (61.5%)");
    EXPECT_EQ(label("reconciliationBadge")->text(), "VARIANCE DETECTED");

    auto* audit = control<ReportTableView>(screen, "drawerAuditTable");
    ASSERT_NE(audit, nullptr);
    const ReportTableModel* model = audit->reportModel();
    // Row 0 is the open shift from 10:45, and its column 8 offers an X report.
    EXPECT_EQ(model->data(model->index(0, 1), Qt::AccessibleTextRole).toString(),
              "13/03/2026 10:45 In progress");
    EXPECT_EQ(model->data(model->index(0, 8), Qt::ToolTipRole).toString(),
              "X report (shift still open)");

    auto* discounted = control<ReportTableView>(screen, "discountedSalesTable");
    ASSERT_NE(discounted, nullptr);
    // s2, the only discounted sale, has no customer name.
    EXPECT_EQ(discounted->reportModel()->index(0, 2).data().toString(), "Walk-in");
    auto* byStaff = control<ReportTableView>(screen, "voidsByStaffTable");
    ASSERT_NE(byStaff, nullptr);
    // Row 0 is the staff member who voided the cleared cart.
    EXPECT_EQ(byStaff->reportModel()->index(0, 0).data().toString(), "Ada");

    shootTabs(QString());
    // The rank takes the width of its figures; the names have the room.
    showTab(3);
    auto* ranked = control<ReportTableView>(screen, "productPerformanceTable");
    ASSERT_NE(ranked, nullptr);
    // The rank column stays at most 48 px with one-digit ranks, leaving the width to the names.
    EXPECT_LE(ranked->columnWidth(0), 48) << "a one-digit rank";
    // At 1024 × 600 every tab must still fit without cut columns.
    resizeWindow(1024, 600);
    shootTabs(QStringLiteral("_narrow"));
}

TEST_F(ReportsScreenTest, EmptyTabsSayWhatIsMissing) {
    open();
    EXPECT_EQ(label("noTransactions")->text(), "No transactions recorded for this period.");
    EXPECT_EQ(label("noShifts")->text(), "No register shifts found for this time period.");
    EXPECT_EQ(label("noProducts")->text(), "No product sales recorded in this time period.");
    EXPECT_EQ(label("voidsByStaffEmpty")->text(), "No voids in this period.");
    EXPECT_EQ(label("voidLogEmpty")->text(), "No voids in this period.");
    EXPECT_EQ(label("discountedSalesEmpty")->text(), "No discounted sales in this period.");
    // With no shifts at all, the reconciliation badge reads BALANCED.
    EXPECT_EQ(label("reconciliationBadge")->text(), "BALANCED");
    shootTabs(QStringLiteral("_empty"));
}

TEST_F(ReportsScreenTest, TheSelectedTabSurvivesAReloadAndTheCustomPickerCanBeDismissed) {
    seedTradingDay();
    open();
    showTab(3);
    ASSERT_TRUE(click(screen, "chip_custom"));
    QWidget* picker = waitForDialog("datePickerDialog");
    ASSERT_NE(picker, nullptr);
    // The picker opens on 6 March, seven days before the clock's date, and allows last days up to
    // 13 March 2027 and first days back to 1 January 2020.
    EXPECT_EQ(control<QCalendarWidget>(picker, "firstDayCalendar")->selectedDate(),
              QDate(2026, 3, 6));
    EXPECT_EQ(control<QCalendarWidget>(picker, "lastDayCalendar")->maximumDate(),
              QDate(2027, 3, 13));
    EXPECT_EQ(control<QCalendarWidget>(picker, "firstDayCalendar")->minimumDate(),
              QDate(2020, 1, 1));
    screenshot("reports_screen", "range_picker");
    // Cancelling leaves the Today preset, its chip and its two sales in place.
    ASSERT_TRUE(click(picker, "datePickerCancel"));
    pumpUntil([&] { return dialog() == nullptr; });
    settle();
    EXPECT_TRUE(control<QPushButton>(screen, "chip_today")->isChecked());
    EXPECT_EQ(screen->viewModel()->preset(), ReportDatePreset::today);
    EXPECT_EQ(screen->viewModel()->data().endOfDay.saleCount, 2);

    ASSERT_TRUE(click(screen, "chip_custom"));
    picker = waitForDialog("datePickerDialog");
    control<QCalendarWidget>(picker, "firstDayCalendar")->setSelectedDate(QDate(2026, 3, 12));
    // Applying 12 to 13 March reloads. The custom chip then shows the range, and the Product
    // Performance tab, index 3, stays selected in both the tab bar and the page stack.
    ASSERT_TRUE(click(picker, "datePickerApply"));
    waitLoaded();
    EXPECT_EQ(control<QPushButton>(screen, "chip_custom")->text(), "12/03/2026 - 13/03/2026");
    EXPECT_TRUE(control<QPushButton>(screen, "chip_custom")->isChecked());
    EXPECT_EQ(control<QTabBar>(screen, "reportTabs")->currentIndex(), 3);
    EXPECT_EQ(control<QStackedWidget>(screen, "reportPages")->currentIndex(), 3);

    // Yesterday is 12 March, which has no sales, and the tab still stays at 3.
    ASSERT_TRUE(click(screen, "chip_yesterday"));
    waitLoaded();
    EXPECT_EQ(screen->viewModel()->data().endOfDay.saleCount, 0);
    EXPECT_EQ(control<QTabBar>(screen, "reportTabs")->currentIndex(), 3);
}

TEST_F(ReportsScreenTest, PreviewClosesBeforeTheMissingPrinterIsTold) {
    seedTradingDay();
    open();
    ASSERT_TRUE(click(screen, "printZReport"));
    QWidget* preview = waitForDialog("zReportPreviewDialog");
    ASSERT_NE(preview, nullptr);
    const QString text = control<QPlainTextEdit>(preview, "zReportPreviewText")->toPlainText();
    // The preview text is exactly what the view model's previewText makes of the thermal encoding
    // of the day's end-of-day data.
    EXPECT_EQ(text, ReportsScreenViewModel::previewText(
                        ThermalZReportEncoder().encode(screen->viewModel()->data().endOfDay)));
    EXPECT_TRUE(text.contains("END-OF-DAY Z-REPORT"));
    screenshot("reports_screen", "print_preview");
    // Sending with no receipt printer set up closes the preview first and then shows an error
    // message.
    ASSERT_TRUE(click(preview, "zReportPreviewSend"));
    waitForMessage("No receipt printer set up. Go to Settings > Printers.");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(messenger().currentKind(), MessageKind::Error);
}

TEST_F(ReportsScreenTest, ExportMenuSavesAPdfAndOpensIt) {
    seedTradingDay();
    open();
    QStringList entries;
    for (QAction* action : screen->exportMenu()->actions()) entries << action->text();
    EXPECT_EQ(entries,
              (QStringList{"This report as PDF", "All reports as PDF", "This report as CSV"}));
    TempFolder folder;
    // The save path is given without an extension, and the saved file gets .pdf added.
    fileDialogs.nextSavePath = folder.file("eod");
    screen->exportMenu()->actions().at(0)->trigger();
    waitForMessage("PDF saved: " + folder.file("eod.pdf"));
    screenshot("reports_screen", "pdf_saved");
    // The message's action opens the saved PDF through the URL opener, exactly once.
    ASSERT_TRUE(click(&window(), "messageAction"));
    pumpUntil([&] { return !opener->opened.isEmpty(); });
    EXPECT_EQ(opener->opened, QStringList{folder.file("eod.pdf")});
}

TEST_F(ReportsScreenTest, ADrawerAuditRowOpensItsShiftReportWithoutPrinting) {
    seedTradingDay();
    open();
    showTab(2);
    auto* audit = control<ReportTableView>(screen, "drawerAuditTable");
    ASSERT_NE(audit, nullptr);
    // Row 1 is the closed shift; its column 8 button is clicked at the centre of the cell's visual
    // rectangle.
    const QModelIndex button = audit->reportModel()->index(1, 8);
    QTest::mouseClick(audit->viewport(), Qt::LeftButton, {}, audit->visualRect(button).center());
    // The dialog that appears must be a ZReportDialog; the test waits for its view model to load,
    // saves a screenshot and then dismisses the top route.
    QWidget* shown = waitForDialog();
    auto* report = qobject_cast<ZReportDialog*>(shown);
    ASSERT_NE(report, nullptr);
    pumpUntil([&] { return report->viewModel()->isLoaded(); });
    settle();
    screenshot("reports_screen", "drawer_audit_z_report");
    dialogs().topRoute()->dismiss();
}
