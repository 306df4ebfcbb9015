/*
 * Builds the backup panel's widgets once in the constructor and leaves every decision to its view
 * model. The buttons call into the view model, and each changed signal from it reruns follow,
 * which sets visibility, enablement and notice texts from the view model's state. Restore
 * confirmation is supplied to the view model as a callback that opens a dialog on the panel's
 * host.
 */
#include "features/settings/presentation/backup_panel.h"

#include "core/theme/app_theme.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/notice_box.h"
#include "features/settings/presentation/backup_panel_view_model.h"
#include "features/settings/presentation/restore_confirmation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace quillo {

namespace {

// Plain-text format stops label text from being read as rich text; word wrap lets the long
// paragraphs fit the panel's width.
QLabel* text(const QString& value, const QString& objectName, QWidget* parent) {
    auto* label = new QLabel(value, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

}  // namespace

BackupPanel::BackupPanel(LocalBackupService& backups, FileDialogs& dialogs, bool enabled,
                         std::shared_ptr<const Clock> clock, QWidget* parent)
    : QWidget(parent),
      viewModel_(new BackupPanelViewModel(backups, dialogs, enabled, std::move(clock), this)) {
    setObjectName(QStringLiteral("backupPanel"));
    setAccessibleName(QStringLiteral("Local Backup & Restore"));
    const AppTheme& theme = AppTheme::lightTheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* title =
        text(QStringLiteral("Local Backup & Restore"), QStringLiteral("backupTitle"), this);
    title->setProperty("role", QStringLiteral("section"));
    column->addWidget(title);
    column->addWidget(text(
        QStringLiteral("Save products, sales, stock, staff permissions, saved store settings and "
                       "local pictures in one .vornbackup file. Online pictures still require "
                       "internet. This till's own identity and cloud link are not part of the "
                       "file and stay with this till."),
        QStringLiteral("backupContents"), this));
    column->addWidget(text(
        QStringLiteral("Backups are not encrypted. They contain customer and financial data and "
                       "staff PIN hashes. Store them privately and keep an additional copy on "
                       "another drive."),
        QStringLiteral("backupPrivacy"), this));
    // Created here, but shown or hidden only by follow.
    disabledHint_ = new NoticeBox(QStringLiteral("backupDisabledHint"), this);
    disabledHint_->setNotice(MessageKind::Warning,
                             QStringLiteral("Save or discard your settings changes before backup "
                                            "or restore."));
    column->addWidget(disabledHint_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    create_ = new QPushButton(LineIcons::download(AppTheme::lightTheme().onFill),
                              QStringLiteral("Create backup"), this);
    create_->setObjectName(QStringLiteral("createBackupButton"));
    create_->setProperty("variant", "filled");
    buttons->addWidget(create_);
    restore_ =
        new QPushButton(LineIcons::restore(theme.primary), QStringLiteral("Restore backup"), this);
    restore_->setObjectName(QStringLiteral("restoreBackupButton"));
    restore_->setProperty("variant", "outlined");
    buttons->addWidget(restore_);
    buttons->addStretch(1);
    column->addLayout(buttons);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("backupProgress"));
    progress_->setAccessibleName(QStringLiteral("Backup in progress"));
    // A range of 0 to 0 makes the bar show a busy indicator instead of a percentage.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(4);
    column->addWidget(progress_);
    message_ = new NoticeBox(QStringLiteral("backupMessage"), this);
    column->addWidget(message_);
    maintenanceMessage_ = new NoticeBox(QStringLiteral("maintenanceMessage"), this);
    column->addWidget(maintenanceMessage_);

    // The callback checks the QPointer, so once the panel is destroyed the confirmation receives a
    // null host instead of a dangling one.
    QPointer<BackupPanel> self(this);
    viewModel_->setConfirmRestore([self](const BackupSummary& summary, const QString& fileName) {
        return RestoreConfirmation::show(self ? DialogHost::of(self) : nullptr, summary, fileName);
    });
    // The panel is the context object, so these connections end when it is destroyed.
    connect(create_, &QPushButton::clicked, this, [this] { viewModel_->createBackup(); });
    connect(restore_, &QPushButton::clicked, this, [this] { viewModel_->restoreBackup(); });
    connect(viewModel_, &BackupPanelViewModel::changed, this, &BackupPanel::follow);
    // Runs once now so the widgets match the view model before it emits any changed signal.
    follow();
}

void BackupPanel::setEnabledForBackup(bool enabled) {
    // Forwards to the view model, which owns the enabled state that follow reads.
    viewModel_->setEnabled(enabled);
}

void BackupPanel::follow() {
    disabledHint_->setVisible(!viewModel_->isEnabled());
    // Both buttons use the same canStart test, so neither can be pressed while the other operation
    // is unavailable.
    create_->setEnabled(viewModel_->canStart());
    restore_->setEnabled(viewModel_->canStart());
    progress_->setVisible(viewModel_->showsProgress());
    // Failure selects error styling and anything else success styling. An absent message, like an
    // absent maintenance message below, is passed as empty text.
    message_->setNotice(viewModel_->isMessageFailure() ? MessageKind::Error : MessageKind::Success,
                        viewModel_->message().value_or(QString()));
    maintenanceMessage_->setNotice(MessageKind::Warning,
                                   viewModel_->maintenanceMessage().value_or(QString()));
}

}  // namespace quillo
