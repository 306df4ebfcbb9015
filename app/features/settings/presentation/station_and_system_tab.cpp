/*
 * Builds the station and system settings tab as a column of cards over the shared
 * SettingsScreenViewModel, whose form buffer the switch, text fields and keep selector edit
 * directly before calling markChanged. The backup panel and the automatic-backup card exist only
 * when the access allows managing backups, so follow and showStatus return at once when their
 * widgets were never made. follow reruns on both the model's and the buffer's changed signals to
 * match the panel, keep choices and "Back up now" button to the saving, unsaved and running flags,
 * while showStatus reruns on the status signal. The buttons start small coroutines through
 * TaskLauncher that await the model's folder choice, backup run or reload.
 */
#include "features/settings/presentation/station_and_system_tab.h"

#include "core/theme/app_theme.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/task_launcher.h"
#include "features/settings/presentation/backup_panel.h"
#include "features/settings/presentation/settings_screen_view_model.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace quillo {

namespace {

using Text = SettingsFormBuffer::Text;
using Switch = SettingsFormBuffer::Switch;

// Plain text keeps any stored words from being read as markup. The "role" property is set only for
// a non-empty role, so wrapped({}, {}, parent) gives a bare label, as the status line uses.
QLabel* wrapped(const QString& text, const QString& role, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!role.isEmpty()) label->setProperty("role", role);
    return label;
}

// The object name identifies the button and the "variant" property marks it as outlined; the
// caller passes the icon already tinted.
QPushButton* outlined(const QString& text, const QString& name, const QIcon& icon,
                      QWidget* parent) {
    auto* button = new QPushButton(icon, text, parent);
    button->setObjectName(name);
    button->setProperty("variant", "outlined");
    return button;
}

}  // namespace

// The backup cards, when allowed, come before the station and database blocks. The closing follow
// and showStatus calls fill the keep choices, button and status line before any signal has fired.
StationAndSystemTab::StationAndSystemTab(SettingsScreenViewModel* model,
                                         LocalBackupService& backups, FileDialogs& dialogs,
                                         QWidget* parent)
    : SettingsFormList(parent), model_(model) {
    setObjectName(QStringLiteral("stationAndSystemTab"));
    const QColor tint = AppTheme::lightTheme().primary;
    // Without the backups permission, panel_, keep_, status_, backUpNow_ and backUpSpinner_ all
    // stay null. follow checks only panel_ and showStatus only status_, which holds because all of
    // them are made together in this branch.
    if (model_->access().canManageBackups) {
        QVBoxLayout* column = nullptr;
        QFrame* card = SettingsForm::card(&column);
        panel_ = new BackupPanel(backups, dialogs, false);
        column->addWidget(panel_);
        addWidget(card);
        addWidget(autoBackupCard());
    }
    addBlock(LineIcons::monitor(tint), QStringLiteral("POS Terminal Station Identification"),
             QStringLiteral("Identifier assigned to this physical cash register station."),
             stationCard());
    addBlock(LineIcons::database(tint), QStringLiteral("Local Database & Storage Health"),
             QStringLiteral("Offline SQLite database details for local resilient storage."),
             databaseCard());
    // Two sources are needed: the model's changed covers the saving, unsaved and running flags,
    // and the buffer's changed covers a keep count replaced by a load, discard or reset.
    connect(model_, &SettingsScreenViewModel::changed, this, &StationAndSystemTab::follow);
    connect(&model_->buffer(), &SettingsFormBuffer::changed, this, &StationAndSystemTab::follow);
    connect(model_, &SettingsScreenViewModel::autoBackupStatusChanged, this,
            &StationAndSystemTab::showStatus);
    follow();
    showStatus();
}

QWidget* StationAndSystemTab::autoBackupCard() {
    const AppTheme& theme = AppTheme::lightTheme();
    QVBoxLayout* column = nullptr;
    QFrame* card = SettingsForm::card(&column);
    auto* title = wrapped(QStringLiteral("Automatic Backups"), QStringLiteral("section"), card);
    column->addWidget(title);
    column->addWidget(wrapped(QStringLiteral("Once a day, after the till has been idle for 2 "
                                             "minutes, so sales are never interrupted."),
                              QStringLiteral("hint"), card));
    column->addWidget(new SettingsSwitchRow(
        model_, Switch::autoBackupEnabled, QStringLiteral("autoBackupEnabled"),
        QStringLiteral("Back up this store automatically every day"), {}));

    auto* folderRow = new QHBoxLayout;
    folderRow->setSpacing(8);
    folderRow->addWidget(
        new SettingsTextField(model_, Text::autoBackupFolder, QStringLiteral("autoBackupFolder"),
                              QStringLiteral("Backup Folder"),
                              QStringLiteral("Default: app data folder (choose a USB or second "
                                             "drive)")),
        1);
    auto* choose = outlined(QStringLiteral("Choose folder"), QStringLiteral("chooseBackupFolder"),
                            LineIcons::folder(theme.primary), card);
    folderRow->addWidget(choose, 0, Qt::AlignBottom);
    column->addLayout(folderRow);
    // The model puts a chosen folder into the field's text, which the folder field then shows from
    // the buffer.
    connect(choose, &QPushButton::clicked, this, [this, choose] {
        TaskLauncher::run(this, choose, &StationAndSystemTab::chooseFolder, "choose backup folder");
    });

    auto* keepRow = new QHBoxLayout;
    keepRow->setSpacing(12);
    keepRow->addWidget(SettingsForm::caption(QStringLiteral("Keep")));
    // Left empty here; follow fills it with the keep choices each time the form changes.
    keep_ = new QComboBox(card);
    keep_->setAccessibleName(QStringLiteral("Keep"));
    keep_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    keepRow->addWidget(keep_);
    keepRow->addStretch(1);
    column->addLayout(keepRow);
    // activated fires only for a person's choice, not for the refills in follow, so rebuilding the
    // items never writes back into the buffer. Each item's data holds its count: picking an item
    // whose data is 7 stores 7 and marks the form changed.
    connect(keep_, &QComboBox::activated, this, [this](int index) {
        model_->buffer().setAutoBackupKeep(keep_->itemData(index).toInt());
        model_->markChanged();
    });

    column->addWidget(wrapped(
        QStringLiteral("Older automatic backups in the folder are deleted. Manual backups and "
                       "other files are never touched. Backups are not encrypted: keep the folder "
                       "private."),
        QStringLiteral("hint"), card));
    // Empty until showStatus fills it; selectable so a failure's text can be copied.
    status_ = wrapped({}, {}, card);
    status_->setObjectName(QStringLiteral("autoBackupStatus"));
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(status_);

    // Its text, enabled state and icon come from follow; the spinner made below over it is shown
    // only while a backup runs.
    backUpNow_ = new QPushButton(card);
    backUpNow_->setObjectName(QStringLiteral("backUpNow"));
    backUpNow_->setProperty("variant", "filled");
    backUpSpinner_ = SettingsForm::buttonSpinner(backUpNow_, theme.hint);
    column->addWidget(backUpNow_, 0, Qt::AlignLeft);
    connect(backUpNow_, &QPushButton::clicked, this, [this] {
        // No button is handed to TaskLauncher here; the button's enabled state follows
        // canBackUpNow in follow, which turns false while a run, a save or unsaved edits are
        // pending.
        TaskLauncher::run(this, nullptr, &StationAndSystemTab::backUpNow, "back up now");
    });
    return card;
}

QWidget* StationAndSystemTab::stationCard() {
    QVBoxLayout* column = nullptr;
    QFrame* card = SettingsForm::card(&column);
    column->addWidget(new SettingsFieldPair(
        new SettingsTextField(model_, Text::terminalId, QStringLiteral("terminalId"),
                              QStringLiteral("Terminal Register ID"),
                              QStringLiteral("e.g. REG-01")),
        new SettingsTextField(model_, Text::stationLocation, QStringLiteral("stationLocation"),
                              QStringLiteral("Station Counter Location"),
                              QStringLiteral("e.g. Front Entrance Station A"))));
    return card;
}

// The "HEALTHY" badge and its success tone are fixed when the card is built; neither follow nor
// showStatus updates them.
QWidget* StationAndSystemTab::databaseCard() {
    const AppTheme& theme = AppTheme::lightTheme();
    QVBoxLayout* column = nullptr;
    QFrame* card = SettingsForm::card(&column);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* mark = new QLabel(card);
    mark->setPixmap(LineIcons::database(theme.primary).pixmap(28, 28));
    row->addWidget(mark, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = wrapped(QStringLiteral("Local SQLite Database (quillo.sqlite)"),
                          QStringLiteral("strong"), card);
    texts->addWidget(title);
    texts->addWidget(wrapped(QStringLiteral("All products, transactions, shifts & logs are stored "
                                            "locally with zero cloud dependency required."),
                             QStringLiteral("hint"), card));
    row->addLayout(texts, 1);
    auto* badge = new QLabel(QStringLiteral("HEALTHY"), card);
    badge->setObjectName(QStringLiteral("databaseBadge"));
    badge->setProperty("badge", QLatin1String(toneKey(Tone::success)));
    row->addWidget(badge, 0, Qt::AlignTop);
    column->addLayout(row);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    auto* sound =
        outlined(QStringLiteral("Test Hardware Sound"), QStringLiteral("testHardwareSound"),
                 LineIcons::speaker(theme.primary), card);
    auto* reload = outlined(QStringLiteral("Reload Settings"), QStringLiteral("reloadSettings"),
                            LineIcons::restart(theme.primary), card);
    buttons->addWidget(sound);
    buttons->addWidget(reload);
    buttons->addStretch(1);
    column->addLayout(buttons);
    // Sounds the alert and changes nothing in the form.
    connect(sound, &QPushButton::clicked, this, [this] { model_->testAlert(); });
    // The model's load rereads the stored configuration into the form and clears the unsaved flag,
    // so any pending edits on every tab are replaced.
    connect(reload, &QPushButton::clicked, this, [this, reload] {
        TaskLauncher::run(this, reload, &StationAndSystemTab::reload, "reload settings");
    });
    return card;
}

// The backup panel is enabled only with no save running and no unsaved edits, as "Back up now" is
// through canBackUpNow.
void StationAndSystemTab::follow() {
    if (!panel_) return;
    const SettingsScreenViewModel& model = *model_;
    panel_->setEnabledForBackup(!model.isSaving() && !model.hasUnsavedChanges());
    // The keep choices are rebuilt from the buffer's current count each time, so the box shows the
    // count stored in the form after any load or reset.
    const int keep = model.buffer().autoBackupKeep();
    SettingsForm::showNumberChoices(keep_, SettingsScreenViewModel::keepChoices(keep), keep,
                                    &SettingsScreenViewModel::keepLabel,
                                    QStringLiteral("autobackup-keep-"));
    const bool running = model.isAutoBackupRunning();
    backUpNow_->setText(model.backUpNowLabel());
    backUpNow_->setEnabled(model.canBackUpNow());
    // While a backup runs the download icon is cleared and the spinner takes its place.
    backUpNow_->setIcon(running ? QIcon() : LineIcons::download(AppTheme::lightTheme().onFill));
    backUpSpinner_->setVisible(running);
}

// The line comes from the model's current status through autoBackupStatusLine: failing, never yet,
// or the last success.
void StationAndSystemTab::showStatus() {
    if (!status_) return;
    const Notice line = SettingsScreenViewModel::autoBackupStatusLine(model_->autoBackupStatus());
    status_->setText(line.text);
    // A plain status reads as a note; a failure or a success in its own ink.
    form_parts::setInk(status_,
                       line.kind == MessageKind::Default ? Tone::muted : toneOf(line.kind));
}

// Awaiting the model's task keeps this coroutine running until the folder choice ends, so
// TaskLauncher sees the whole choice as one task.
QCoro::Task<> StationAndSystemTab::chooseFolder() {
    QCoro::Task<> choosing = model_->chooseAutoBackupFolder();
    co_await choosing;
}

// Ends when the model's backup run ends; the outcome reaches the person as a model message, not
// through this task.
QCoro::Task<> StationAndSystemTab::backUpNow() {
    QCoro::Task<> running = model_->runAutoBackupNow();
    co_await running;
}

// Ends when the model's load ends, so the task TaskLauncher runs spans the whole reload.
QCoro::Task<> StationAndSystemTab::reload() {
    QCoro::Task<> loading = model_->load();
    co_await loading;
}

}  // namespace quillo
