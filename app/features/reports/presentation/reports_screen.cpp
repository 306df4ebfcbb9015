/*
 * Puts the five report views on one page: preset chips with a refresh button, a tab bar, and a
 * stack of views wrapped in a list-state view for loading, failure or content.
 * ReportsScreenViewModel holds the period, the tab, the load state and the data. Chip, tab,
 * refresh and drawer-audit actions go to it or to the screen's handlers. Its changed signal drives
 * render, which syncs chips, tab and page and feeds the views once per load. Export, printing and
 * the custom-period picker run as coroutines, and those awaiting a dialog check through QPointer
 * that the screen still exists.
 */
#include "features/reports/presentation/reports_screen.h"

#include "core/theme/app_theme.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/date_picker_dialog.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/messenger.h"
#include "core/widgets/paper_preview.h"
#include "core/widgets/pos_hardware_scope.h"
#include "core/widgets/task_launcher.h"
#include "features/register/presentation/z_report_dialog.h"
#include "features/reports/presentation/drawer_audit_view.h"
#include "features/reports/presentation/end_of_day_view.h"
#include "features/reports/presentation/product_performance_view.h"
#include "features/reports/presentation/profit_and_loss_view.h"
#include "features/reports/presentation/voids_and_discounts_view.h"

#include <qcoro/qcorofuture.h>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <array>

namespace quillo {

namespace {

using Choice = ReportsScreenViewModel::ExportChoice;

// Pairs each preset with the string key its chip carries; the array's order is the chips' order on
// screen.
struct PresetChip {
    ReportDatePreset preset;
    const char* key;
};
constexpr std::array<PresetChip, 5> kPresetChips{{{ReportDatePreset::today, "today"},
                                                  {ReportDatePreset::yesterday, "yesterday"},
                                                  {ReportDatePreset::thisWeek, "thisWeek"},
                                                  {ReportDatePreset::thisMonth, "thisMonth"},
                                                  {ReportDatePreset::custom, "custom"}}};

// A linear lookup that returns an empty QString when no entry has the preset.
QString keyOf(ReportDatePreset preset) {
    for (const PresetChip& chip : kPresetChips)
        if (chip.preset == preset) return QString::fromLatin1(chip.key);
    return {};
}

// Same order as the views added to the stack, so a tab index is also a page index.
const std::array<QString, 5> kTabLabels{
    QStringLiteral("EOD Z-Report"), QStringLiteral("Profit & Loss"), QStringLiteral("Drawer Audit"),
    QStringLiteral("Product Performance"), QStringLiteral("Voids & Discounts")};

constexpr int kPreviewWidth = 380;

// The thermal printout as the paper will show it; true when it is to be sent.
QWidget* printPreview(DialogResult<bool> result, const QString& text) {
    QVBoxLayout* column = nullptr;
    QFrame* card = form_parts::dialogCard(
        QStringLiteral("zReportPreviewDialog"), QStringLiteral("80mm Thermal Z-Report Preview"),
        kPreviewWidth + 48, &column, &LineIcons::printer, MessageKind::Accent);
    auto* paper = new PaperPreview(QStringLiteral("zReportPreviewText"),
                                   QStringLiteral("Z-Report preview"), card);
    paper->setPaper(text);
    paper->setFixedSize(kPreviewWidth, 380);
    column->addWidget(paper, 0, Qt::AlignHCenter);

    auto* close = form_parts::button(QStringLiteral("Close"), QStringLiteral("zReportPreviewClose"),
                                     QStringLiteral("text"), card);
    auto* send =
        form_parts::button(QStringLiteral("Send to Thermal Printer"),
                           QStringLiteral("zReportPreviewSend"), QStringLiteral("filled"), card);
    send->setIcon(LineIcons::printer(AppTheme::lightTheme().onFill));
    send->setDefault(true);
    column->addLayout(form_parts::actionRow(close, send));
    QObject::connect(close, &QPushButton::clicked, card, [result] { result.complete(false); });
    QObject::connect(send, &QPushButton::clicked, card, [result] { result.complete(true); });
    return card;
}

}  // namespace

ReportsScreen::ReportsScreen(Services services, QWidget* parent)
    : PageFrame(QStringLiteral("Financial & Accounting Reports"), nullptr, parent),
      viewModel_(new ReportsScreenViewModel({.reports = services.reports,
                                             .audit = services.audit,
                                             .configLoader = services.configLoader,
                                             .fileDialogs = services.fileDialogs,
                                             .urlOpener = services.urlOpener},
                                            this)),
      configLoader_(services.configLoader),
      zReports_(services.zReports) {
    setObjectName(QStringLiteral("reportsScreen"));
    setAccessibleName(QStringLiteral("Financial & Accounting Reports"));
    const AppTheme& theme = AppTheme::lightTheme();

    print_ = form_parts::button(QStringLiteral("Print Z-Report"), QStringLiteral("printZReport"),
                                QStringLiteral("outlined"), this);
    print_->setIcon(LineIcons::receipt(theme.primary));
    addAction(print_);
    export_ = form_parts::button(QStringLiteral("Export"), QStringLiteral("exportReports"),
                                 QStringLiteral("filled"), this);
    export_->setIcon(LineIcons::download(AppTheme::lightTheme().onFill));
    export_->setToolTip(QStringLiteral("Export reports"));
    export_->setAccessibleDescription(QStringLiteral("Export reports"));
    addAction(export_);
    exportMenu_ = new QMenu(this);
    exportMenu_->setObjectName(QStringLiteral("exportMenu"));
    exportMenu_->setAccessibleName(QStringLiteral("Export reports"));
    // Each action is named "export_" plus its label, as in "export_This report as PDF", and runs
    // exportReport through TaskLauncher with its choice copied into the lambda.
    const std::array<std::pair<Choice, QString>, 3> choices{
        {{Choice::pdfThis, QStringLiteral("This report as PDF")},
         {Choice::pdfAll, QStringLiteral("All reports as PDF")},
         {Choice::csvThis, QStringLiteral("This report as CSV")}}};
    for (const auto& [choice, label] : choices) {
        QAction* action = exportMenu_->addAction(label);
        action->setObjectName(QStringLiteral("export_") + label);
        connect(action, &QAction::triggered, this, [this, choice = choice] {
            TaskLauncher::run(this, export_, &ReportsScreen::exportReport, "export report", choice);
        });
    }
    // popup(), not a button menu: that one would run a nested event loop.
    connect(export_, &QPushButton::clicked, this,
            [this] { exportMenu_->popup(export_->mapToGlobal(QPoint(0, export_->height()))); });
    // Printing goes through TaskLauncher too, running printZReport.
    connect(print_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, print_, &ReportsScreen::printZReport, "print end-of-day report");
    });

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("reportsBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(8);

    auto* filters = new QHBoxLayout;
    filters->setContentsMargins(20, 0, 12, 0);
    chips_ = new ChipRow(body);
    chips_->setObjectName(QStringLiteral("presetChips"));
    chips_->setAccessibleName(QStringLiteral("Report period"));
    filters->addWidget(chips_, 1);
    refresh_ = new QPushButton(body);
    refresh_->setObjectName(QStringLiteral("refreshReports"));
    refresh_->setProperty("variant", QStringLiteral("icon"));
    refresh_->setIcon(LineIcons::refresh(theme.primary));
    refresh_->setToolTip(QStringLiteral("Refresh reports"));
    refresh_->setAccessibleName(QStringLiteral("Refresh reports"));
    filters->addWidget(refresh_);
    column->addLayout(filters);
    // Chip picks go through chipSelected rather than to the view model, because the custom chip
    // must open a picker first.
    connect(chips_, &ChipRow::selectionChanged, this, &ReportsScreen::chipSelected);
    connect(refresh_, &QPushButton::clicked, viewModel_, &ReportsScreenViewModel::reload);

    tabs_ = new QTabBar(body);
    tabs_->setObjectName(QStringLiteral("reportTabs"));
    tabs_->setAccessibleName(QStringLiteral("Reports"));
    tabs_->setDocumentMode(true);
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(true);
    // "&&": a single "&" would mark a shortcut letter and vanish from the label.
    for (QString label : kTabLabels)
        tabs_->addTab(label.replace(QLatin1Char('&'), QStringLiteral("&&")));
    auto* tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(20, 0, 20, 0);
    tabRow->addWidget(tabs_);
    tabRow->addStretch(1);
    column->addLayout(tabRow);
    // The tab bar only reports the new tab to the view model; the stack follows in render.
    connect(tabs_, &QTabBar::currentChanged, viewModel_, &ReportsScreenViewModel::setCurrentTab);

    pages_ = new QStackedWidget(body);
    pages_->setObjectName(QStringLiteral("reportPages"));
    endOfDay_ = new EndOfDayView(pages_);
    profitAndLoss_ = new ProfitAndLossView(pages_);
    drawerAudit_ = new DrawerAuditView(pages_);
    products_ = new ProductPerformanceView(pages_);
    voids_ = new VoidsAndDiscountsView(pages_);
    for (QWidget* page : std::initializer_list<QWidget*>{endOfDay_, profitAndLoss_, drawerAudit_,
                                                         products_, voids_})
        pages_->addWidget(page);
    // The list-state view wraps the stack of pages, and its retry reloads the data.
    states_ = new ListStateView(pages_, body);
    states_->setObjectName(QStringLiteral("reportStates"));
    states_->setRetry([this] { viewModel_->reload(); });
    column->addWidget(states_, 1);
    // A Z report requested from the drawer audit opens the dialog for that shift.
    connect(drawerAudit_, &DrawerAuditView::reportRequested, this, &ReportsScreen::openZReport);

    setBody(body);

    connect(viewModel_, &ReportsScreenViewModel::changed, this, &ReportsScreen::render);
    // Notices are dropped when no Messenger is found for this screen.
    connect(viewModel_, &ReportsScreenViewModel::notify, this, [this](const Notice& notice) {
        if (Messenger* messenger = Messenger::of(this))
            messenger->showMessage(notice.text, notice.kind);
    });
    connect(viewModel_, &ReportsScreenViewModel::pdfSaved, this,
            [this](const QString& text, const QString& path) {
                Messenger* messenger = Messenger::of(this);
                if (!messenger) return;
                // The Open action can run long after the signal, so the QPointer turns it into a
                // no-op once the screen is gone.
                QPointer self(this);
                messenger->showAction(
                    text, QStringLiteral("Open"),
                    [self, path] {
                        if (self) self->viewModel_->openSaved(path);
                    },
                    MessageKind::Success);
            });
    // One render up front shows the initial chips and tab before any load starts.
    render();
}

void ReportsScreen::showEvent(QShowEvent* event) {
    PageFrame::showEvent(event);
    // Data loads on the first show only; later shows keep what is there.
    if (started_) return;
    started_ = true;
    viewModel_->reload();
}

void ReportsScreen::render() {
    const ReportsScreenViewModel& vm = *viewModel_;
    QList<ChipRow::Chip> chips;
    QStringList labels;
    for (const PresetChip& chip : kPresetChips) {
        chips.push_back({QString::fromLatin1(chip.key), vm.presetLabel(chip.preset)});
        labels << chips.back().label;
    }
    // Made again only when a label changes: the chip being pressed must outlive its click.
    if (labels != chipLabels_) {
        chipLabels_ = labels;
        chips_->setChips(chips);
    }
    chips_->setSelectedKey(keyOf(vm.preset()));
    // The stack's page is set on every render, so it follows the view model's tab even when the
    // bar already matches.
    if (tabs_->currentIndex() != vm.currentTab()) tabs_->setCurrentIndex(vm.currentTab());
    pages_->setCurrentIndex(vm.currentTab());

    // Loading and failure return before the views are fed, so the views keep the data they last
    // had.
    switch (vm.state()) {
        case ReportsScreenViewModel::State::loading:
            states_->showLoading();
            return;
        case ReportsScreenViewModel::State::failed:
            states_->showFailed(vm.errorText());
            return;
        case ReportsScreenViewModel::State::loaded:
            break;
    }
    states_->showList();
    // The views are built once per load, not on every change of tab.
    if (shownLoad_ == vm.loadNumber()) return;
    shownLoad_ = vm.loadNumber();
    // Each view takes its own part of the loaded data; the voids view also gets the discounted
    // sales.
    const ReportPdfData& data = vm.data();
    endOfDay_->setReport(data.endOfDay);
    profitAndLoss_->setReport(data.profitAndLoss);
    drawerAudit_->setRows(data.drawerAudit);
    products_->setProducts(data.products);
    voids_->setData(data.voids, data.discountedSales);
}

// Unknown keys are ignored, and the custom chip opens the picker instead of selecting a preset.
void ReportsScreen::chipSelected(const QString& key) {
    for (const PresetChip& chip : kPresetChips) {
        if (key != QLatin1String(chip.key)) continue;
        if (chip.preset == ReportDatePreset::custom) {
            pickCustomRange();
            return;
        }
        viewModel_->selectPreset(chip.preset);
        return;
    }
}

QCoro::Task<> ReportsScreen::pickCustomRange() {
    QPointer self(this);
    const auto [first, last] = viewModel_->pickerInitialRange();
    QFuture<std::optional<DayRange>> picking = DatePickerDialog::pickRange(
        this, QStringLiteral("Select report period"),
        {viewModel_->pickerFirstDay(), viewModel_->pickerLastDay()}, {first, last});
    // An empty result means the picker was dismissed.
    const std::optional<DayRange> picked = co_await picking;
    if (!self) co_return;
    if (!picked) {
        // Dismissed: the earlier preset stays, and so does its data.
        chips_->setSelectedKey(keyOf(viewModel_->preset()));
        co_return;
    }
    // Only a confirmed range reaches the view model.
    viewModel_->applyCustomRange(picked->first, picked->last);
}

QCoro::Task<> ReportsScreen::exportReport(ReportsScreenViewModel::ExportChoice choice) {
    // Wraps the view model's task so that TaskLauncher can run it as a member of the screen.
    QCoro::Task<> exporting = viewModel_->exportReport(choice);
    co_await std::move(exporting);
}

QCoro::Task<> ReportsScreen::printZReport() {
    QPointer self(this);
    QCoro::Task<std::optional<QByteArray>> preparing = viewModel_->printout();
    const std::optional<QByteArray> bytes = co_await std::move(preparing);
    // No bytes means the printout could not be prepared, and the screen stops there.
    if (!self || !bytes) co_return;
    DialogHost* host = DialogHost::of(this);
    if (!host) co_return;
    const QString text = ReportsScreenViewModel::previewText(*bytes);
    QFuture<std::optional<bool>> answer =
        host->show<bool>([text](DialogResult<bool> result) { return printPreview(result, text); });
    const std::optional<bool> send = co_await answer;
    // A dismissed preview or Close both end here, so nothing is sent.
    if (!self || !send.value_or(false)) co_return;
    // The preview has closed by now; the outcome shows in a bar over the screen.
    QCoro::Task<> sending = viewModel_->sendToPrinter(PosHardwareScope::maybeOf(this), *bytes);
    co_await std::move(sending);
}

void ReportsScreen::openZReport(const QString& shiftId) {
    // The config loader and Z-report service kept from construction are passed on with the shift.
    ZReportDialog::show(this, configLoader_, zReports_, shiftId);
}

}  // namespace quillo
