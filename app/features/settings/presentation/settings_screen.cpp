/*
 * Builds the settings page: title-bar buttons for Discard, Defaults and Save, a tab bar over five
 * tab pages, and a receipt preview that stands beside the tabs on wide screens or swaps places
 * with them on narrow ones. Every widget takes its state from one SettingsScreenViewModel: the
 * model's changed signal and each resize call follow, which reapplies the model's flags to the
 * buttons, the loading page and the layout. The buttons and the constructor start the model's
 * load, save and reset coroutines through TaskLauncher, and notices from the model's notify signal
 * are shown by the nearest Messenger.
 */
#include "features/settings/presentation/settings_screen.h"

#include "core/theme/app_theme.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/literal_caption.h"
#include "core/widgets/messenger.h"
#include "core/widgets/progress_spinner.h"
#include "core/widgets/task_launcher.h"
#include "features/settings/presentation/checkout_rules_tab.h"
#include "features/settings/presentation/receipt_and_print_tab.h"
#include "features/settings/presentation/receipt_preview_pane.h"
#include "features/settings/presentation/settings_form.h"
#include "features/settings/presentation/station_and_system_tab.h"
#include "features/settings/presentation/store_profile_tab.h"
#include "features/settings/presentation/tax_and_fiscal_tab.h"

#include <qcoro/qcorofuture.h>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace quillo {

namespace {

// The preview pane beside the tabs: 32 % of the width, from 380 to 480 pixels.
int previewPaneWidth(int width) {
    // At the 1100-pixel wide threshold 32 % is 352, so the pane starts at 380; it grows from 1188
    // pixels and stops at 480 from 1500.
    return std::clamp(width * 32 / 100, 380, 480);
}

// Only names the button and sets its "variant" property; the button has no parent until the caller
// places it.
QPushButton* titleButton(const QString& text, const QString& name, const QString& variant) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setProperty("variant", variant);
    return button;
}

}  // namespace

SettingsScreen::SettingsScreen(Services services, Access access, QWidget* parent)
    : PageFrame(QStringLiteral("Store & POS Settings"), nullptr, parent),
      viewModel_(new SettingsScreenViewModel(services, access, this)) {
    setObjectName(QStringLiteral("settingsScreen"));
    discard_ = titleButton(QStringLiteral("Discard"), QStringLiteral("discardChanges"),
                           QStringLiteral("text"));
    defaults_ = titleButton(QStringLiteral("Defaults"), QStringLiteral("resetDefaults"),
                            QStringLiteral("outlined"));
    save_ = titleButton(QStringLiteral("Save Settings"), QStringLiteral("saveSettings"),
                        QStringLiteral("filled"));
    // A small spinner at the start of the button while a save or reset runs.
    saveSpinner_ = SettingsForm::buttonSpinner(save_, AppTheme::lightTheme().onFill);
    saveSpinner_->setObjectName(QStringLiteral("savingSpinner"));
    defaults_->setIcon(LineIcons::restart(AppTheme::lightTheme().primary));
    addAction(discard_);
    addAction(defaults_);
    addAction(save_);
    subtitleLabel()->setObjectName(QStringLiteral("settingsStatus"));
    // The body must exist before follow runs at the end of the constructor, because follow uses
    // body_, the preview panes and the narrow bar.
    setBody(buildBody(services));

    connect(discard_, &QPushButton::clicked, viewModel_, &SettingsScreenViewModel::discard);
    connect(save_, &QPushButton::clicked, this,
            [this] { TaskLauncher::run(this, save_, &SettingsScreen::save, "save settings"); });
    connect(defaults_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, nullptr, &SettingsScreen::resetToDefaults, "reset settings");
    });
    connect(viewModel_, &SettingsScreenViewModel::changed, this, &SettingsScreen::follow);
    connect(viewModel_, &SettingsScreenViewModel::notify, this, &SettingsScreen::showNotice);
    // Brings the buttons and layout in line with the model before the first load begins.
    follow();
    // Loading starts after the signals are connected, so the changed signal it emits on starting
    // already switches to the loading page.
    TaskLauncher::run(this, nullptr, &SettingsScreen::load, "load settings");
}

QWidget* SettingsScreen::buildBody(const Services& services) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    tabBar_ = new QTabBar(body);
    tabBar_->setObjectName(QStringLiteral("settingsTabs"));
    tabBar_->setAccessibleName(QStringLiteral("Settings sections"));
    tabBar_->setUsesScrollButtons(true);
    tabBar_->setExpanding(false);
    tabBar_->setDrawBase(false);
    const QColor tint = AppTheme::lightTheme().primary;
    // The tabs are listed in the same order as the pages added to tabPages_, because the tab bar's
    // index goes unchanged to setCurrentIndex.
    const std::pair<QIcon, const char*> tabs[] = {
        {LineIcons::storefront(tint), "Store Profile"},
        {LineIcons::percent(tint), "Tax & Fiscal"},
        {LineIcons::receipt(tint), "Receipt & Print"},
        {LineIcons::checklist(tint), "Checkout Rules"},
        {LineIcons::monitor(tint), "Station & System"},
    };
    for (const auto& [icon, caption] : tabs)
        tabBar_->addTab(icon, literalCaption(QString::fromUtf8(caption)));
    auto* tabRow = new QWidget(body);
    tabRow->setProperty("appBar", true);
    tabRow->setAttribute(Qt::WA_StyledBackground);
    auto* tabLine = new QHBoxLayout(tabRow);
    tabLine->setContentsMargins(12, 0, 12, 0);
    tabLine->addWidget(tabBar_);
    tabLine->addStretch(1);
    column->addWidget(tabRow);

    body_ = new QStackedWidget(body);
    column->addWidget(body_, 1);

    // Page 0 of body_ is the spinner shown while the model loads; page 1 is the editing page, and
    // follow chooses between them.
    loadingPage_ = new QWidget(body_);
    auto* loadingColumn = new QVBoxLayout(loadingPage_);
    auto* spinner = new ProgressSpinner(36, 4, loadingPage_);
    spinner->setObjectName(QStringLiteral("settingsLoading"));
    spinner->setAccessibleName(QStringLiteral("Loading settings"));
    loadingColumn->addWidget(spinner, 0, Qt::AlignCenter);
    body_->addWidget(loadingPage_);

    editingPage_ = new QWidget(body_);
    auto* row = new QHBoxLayout(editingPage_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* left = new QWidget(editingPage_);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(0);

    narrowBar_ = new QWidget(left);
    narrowBar_->setObjectName(QStringLiteral("narrowBar"));
    auto* narrowLine = new QHBoxLayout(narrowBar_);
    narrowLine->setContentsMargins(20, 8, 20, 8);
    narrowTitle_ = new QLabel(narrowBar_);
    narrowTitle_->setObjectName(QStringLiteral("narrowTitle"));
    narrowTitle_->setProperty("role", "body");
    previewToggle_ = titleButton({}, QStringLiteral("previewToggle"), QStringLiteral("outlined"));
    narrowLine->addWidget(narrowTitle_, 1);
    narrowLine->addWidget(previewToggle_);
    leftColumn->addWidget(narrowBar_);
    connect(previewToggle_, &QPushButton::clicked, viewModel_,
            &SettingsScreenViewModel::togglePreview);

    // On narrow screens this stack switches between the tab pages and previewRegion_, a second
    // ReceiptPreviewPane on the same model; on wide ones it keeps the tab pages and previewPane_
    // on the right shows the receipt.
    formOrPreview_ = new QStackedWidget(left);
    tabPages_ = new QStackedWidget(formOrPreview_);
    tabPages_->setObjectName(QStringLiteral("settingsPages"));
    tabPages_->addWidget(new StoreProfileTab(viewModel_));
    tabPages_->addWidget(new TaxAndFiscalTab(viewModel_));
    tabPages_->addWidget(new ReceiptAndPrintTab(viewModel_));
    tabPages_->addWidget(new CheckoutRulesTab(viewModel_));
    tabPages_->addWidget(
        new StationAndSystemTab(viewModel_, services.backups, services.fileDialogs));
    connect(tabBar_, &QTabBar::currentChanged, tabPages_, &QStackedWidget::setCurrentIndex);
    formOrPreview_->addWidget(tabPages_);
    previewRegion_ = new ReceiptPreviewPane(viewModel_, formOrPreview_);
    previewRegion_->setObjectName(QStringLiteral("receiptPreviewRegion"));
    formOrPreview_->addWidget(previewRegion_);
    leftColumn->addWidget(formOrPreview_, 1);
    row->addWidget(left, 1);

    auto* divider = new QFrame(editingPage_);
    divider->setFrameShape(QFrame::VLine);
    divider_ = divider;
    row->addWidget(divider_);
    previewPane_ = new ReceiptPreviewPane(viewModel_, editingPage_);
    previewPane_->setObjectName(QStringLiteral("receiptPreviewPane"));
    row->addWidget(previewPane_);
    body_->addWidget(editingPage_);
    return body;
}

// Measured on this screen's own width: at 1100 pixels or more the preview stands beside the tabs.
bool SettingsScreen::isWideLayout() const {
    return width() >= kWideLayoutWidth;
}

void SettingsScreen::resizeEvent(QResizeEvent* event) {
    PageFrame::resizeEvent(event);
    // A resize can cross the wide threshold or change the pane's width, so the layout is worked
    // out again each time.
    follow();
}

void SettingsScreen::follow() {
    const SettingsScreenViewModel& model = *viewModel_;
    const bool unsaved = model.hasUnsavedChanges();
    setSubtitle(model.statusText());
    subtitleLabel()->setProperty("role", QStringLiteral("fieldNote"));
    // The status line is in the warning tone while edits are pending and in the success tone
    // otherwise.
    form_parts::setInk(subtitleLabel(), unsaved ? Tone::warning : Tone::success);
    discard_->setVisible(unsaved);
    save_->setEnabled(!model.isSaving());
    save_->setText(model.isSaving() ? QStringLiteral("Saving…") : QStringLiteral("Save Settings"));
    saveSpinner_->setVisible(model.isSaving());
    // The spinner takes the icon's place while saving.
    save_->setIcon(model.isSaving() ? QIcon() : LineIcons::save(AppTheme::lightTheme().onFill));

    // While loading, both the tab pages and the preview are hidden behind the spinner; the tab bar
    // above stays visible.
    body_->setCurrentWidget(model.isLoading() ? loadingPage_ : editingPage_);
    const bool wide = isWideLayout();
    narrowBar_->setVisible(!wide);
    divider_->setVisible(wide);
    previewPane_->setVisible(wide);
    // The width is set only while the pane is shown; at 1300 pixels it is 1300 × 32 / 100 = 416.
    if (wide) previewPane_->setFixedWidth(previewPaneWidth(width()));
    // The preview flag counts only on narrow screens: a model left in preview mode shows the tab
    // pages once the screen widens, and the preview again if it narrows.
    const bool preview = !wide && model.isPreviewShown();
    formOrPreview_->setCurrentWidget(preview ? previewRegion_ : tabPages_);
    narrowTitle_->setText(preview ? QStringLiteral("Live Receipt Roll")
                                  : QStringLiteral("Configuration Form"));
    previewToggle_->setText(preview ? QStringLiteral("Edit Form")
                                    : QStringLiteral("View Receipt Preview"));
}

void SettingsScreen::showNotice(const QString& text, MessageKind kind,
                                std::chrono::milliseconds duration) {
    // When no Messenger is found the notice is dropped; only success notices carry a tick.
    if (Messenger* messenger = Messenger::of(this))
        messenger->showMessage(
            text, kind, duration,
            kind == MessageKind::Success ? MessageIcon::Tick : MessageIcon::None);
}

QCoro::Task<> SettingsScreen::load() {
    QCoro::Task<> loading = viewModel_->load();
    co_await loading;
}

QCoro::Task<> SettingsScreen::save() {
    QCoro::Task<> saving = viewModel_->save();
    co_await saving;
}

QCoro::Task<> SettingsScreen::resetToDefaults() {
    // The screen can be closed while the dialog is awaited; the pointer then turns null, and
    // viewModel_ is not touched.
    QPointer<SettingsScreen> self(this);
    QFuture<bool> asking = ConfirmDialog::show(
        DialogHost::of(this), QStringLiteral("Reset Settings to Defaults?"),
        QStringLiteral("This will restore all store profile, tax percentages, receipt templates, "
                       "and station rules to default factory values.\n\nAre you sure you want to "
                       "proceed?"),
        QStringLiteral("Reset Defaults"), QStringLiteral("Cancel"), true, &LineIcons::restart,
        MessageKind::Warning);
    const bool yes = co_await asking;
    // Cancelling ends here with nothing changed; the reset starts only after a confirmed yes.
    if (!self || !yes) co_return;
    QCoro::Task<> resetting = viewModel_->resetToDefaults();
    co_await resetting;
}

}  // namespace quillo
