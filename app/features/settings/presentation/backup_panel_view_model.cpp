/*
 * Runs the backup panel's two flows as coroutines: writing a backup file to a place staff choose,
 * and staging a restore of a chosen file. Each flow claims the panel through the busy flag, awaits
 * a file dialog and then the backup service, and turns any std::exception into a failure message
 * rather than passing it on. After every co_await a QPointer check makes a flow end without
 * touching members if the model was destroyed while suspended. Busy, confirming, enabled, the
 * message and the service's maintenance state all surface through the single changed signal. A
 * restore is staged only when setConfirmRestore installed a callback and it answered true.
 */
#include "features/settings/presentation/backup_panel_view_model.h"

#include "core/backup/backup_maintenance.h"
#include "core/backup/local_backup_service.h"
#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/platform/file_dialogs.h"

#include <qcoro/qcorofuture.h>
#include <QFileInfo>
#include <QPointer>

namespace quillo {

namespace {

// The dialogs take the bare extension name; the dotted kExtension is what file names are checked
// against and extended with.
const QString kFilterName = QStringLiteral("QUILLO backups");
const QString kExtensionName = QStringLiteral("vornbackup");

}  // namespace

// The service and dialogs are held by pointer and not owned, so they must outlive this model.
BackupPanelViewModel::BackupPanelViewModel(LocalBackupService& backups, FileDialogs& dialogs,
                                           bool enabled, std::shared_ptr<const Clock> clock,
                                           QObject* parent)
    : QObject(parent),
      backups_(&backups),
      dialogs_(&dialogs),
      clock_(std::move(clock)),
      enabled_(enabled) {
    // A staging ends by locking the store; its recovery path is then the message below.
    connect(&backups.maintenance(), &BackupMaintenance::changed, this,
            &BackupPanelViewModel::changed);
}

// Emits only on a real change, so callers may set the same value repeatedly without refreshing the
// panel.
void BackupPanelViewModel::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    emit changed();
}

// Read live from the service on each call; the forwarded maintenance signal is what tells the
// panel to call it again.
std::optional<QString> BackupPanelViewModel::maintenanceMessage() const {
    return backups_->maintenance().message();
}

// Always emits; confirming defaults to false, so any plain setBusy call also ends the confirming
// state.
void BackupPanelViewModel::setBusy(bool busy, bool confirming) {
    busy_ = busy;
    confirming_ = confirming;
    emit changed();
}

// The previous message is replaced; nothing here ever clears it back to empty.
void BackupPanelViewModel::setMessage(QString message, bool failure) {
    message_ = std::move(message);
    messageIsFailure_ = failure;
    emit changed();
}

// The canStart guard refuses a second flow while one is busy or the panel is disabled.
QCoro::Task<> BackupPanelViewModel::createBackup() {
    if (!canStart()) co_return;
    // Becomes null if this object is destroyed during a suspension; every resume checks it before
    // using members.
    QPointer<BackupPanelViewModel> self(this);
    setBusy(true);
    try {
        auto choosing = dialogs_->saveFile(SaveFileRequest{
            .title = QStringLiteral("Save QUILLO backup"),
            .proposedName = suggestedName(clock_->now()),
            .filterName = kFilterName,
            .extensions = {kExtensionName},
        });
        const std::optional<QString> chosen = co_await choosing;
        if (!self) co_return;
        // A cancelled dialog clears busy and leaves the previous message as it was.
        if (!chosen) {
            setBusy(false);
            co_return;
        }
        // For example, "shop" becomes "shop.vornbackup", while "shop.VORNBACKUP" is kept as typed.
        const QString path = withExtension(*chosen);
        auto exporting = backups_->exportBackup(path);
        const BackupSummary summary = co_await exporting;
        if (!self) co_return;
        setMessage(savedMessage(path, summary), false);
    } catch (const std::exception& error) {
        if (!self) co_return;
        qCWarning(lcQuillo).noquote() << "A backup failed:" << displayTextOf(error);
        setMessage(QStringLiteral("Backup failed: ") + staffTextOf(error), true);
    }
    setBusy(false);
}

QCoro::Task<> BackupPanelViewModel::restoreBackup() {
    if (!canStart()) co_return;
    QPointer<BackupPanelViewModel> self(this);
    setBusy(true);
    try {
        auto choosing = dialogs_->openFilePath(OpenFileRequest{
            .title = QStringLiteral("Choose trusted QUILLO backup"),
            .filterName = kFilterName,
            .extensions = {kExtensionName},
        });
        const std::optional<QString> file = co_await choosing;
        if (!self) co_return;
        if (!file) {
            setBusy(false);
            co_return;
        }
        // The file is inspected before any confirmation, so the dialog can show its summary and
        // the digest to pin.
        auto inspecting = backups_->inspect(*file);
        const BackupSummary summary = co_await inspecting;
        if (!self) co_return;

        bool confirmed = false;
        if (confirm_) {
            // Busy stays true so canStart keeps refusing, while showsProgress turns false so no
            // progress indicator sits over the dialog.
            setBusy(true, true);
            QFuture<bool> asking = confirm_(summary, QFileInfo(*file).fileName());
            confirmed = co_await asking;
            if (!self) co_return;
            setBusy(true, false);
        }
        // The digest confirmed here makes the staging refuse a file changed since.
        if (confirmed) {
            // A declined or absent confirmation skips this and ends with busy cleared and no
            // message; a successful staging also sets no message, its outcome being reported
            // through maintenanceMessage.
            auto staging = backups_->stageRestore(*file, summary.digest);
            co_await staging;
            if (!self) co_return;
        }
    } catch (const std::exception& error) {
        if (!self) co_return;
        qCWarning(lcQuillo).noquote() << "A restore was not scheduled:" << displayTextOf(error);
        setMessage(QStringLiteral("Restore not scheduled: ") + staffTextOf(error), true);
    }
    setBusy(false);
}

// Local time to the second, with "-" between time fields; at 09:05:03 the time part reads
// "T09-05-03".
QString BackupPanelViewModel::suggestedName(const QDateTime& now) {
    const QDateTime local = now.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    return QString::asprintf("quillo-%04d-%02d-%02dT%02d-%02d-%02d", d.year(), d.month(), d.day(),
                             t.hour(), t.minute(), t.second()) +
           QLatin1String(kExtension);
}

// The check lowers the case only for comparison; a path without the extension, such as "a.bak",
// becomes "a.bak.vornbackup".
QString BackupPanelViewModel::withExtension(const QString& path) {
    if (path.toLower().endsWith(QLatin1String(kExtension))) return path;
    return path + QLatin1String(kExtension);
}

// The path as written, then the product, sale and local picture counts on a second line.
QString BackupPanelViewModel::savedMessage(const QString& path, const BackupSummary& summary) {
    return QStringLiteral("Backup saved: %1\n%2 products · %3 sales · %4 local pictures")
        .arg(path)
        .arg(summary.products)
        .arg(summary.sales)
        .arg(summary.photos);
}

// Store name, file name and local creation time on three lines, the time shown to the millisecond.
QString BackupPanelViewModel::confirmationFileLine(const BackupSummary& summary,
                                                   const QString& fileName) {
    const QDateTime local = summary.createdAt.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    const QString created =
        QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year(), d.month(), d.day(),
                          t.hour(), t.minute(), t.second(), t.msec());
    return summary.storeName + '\n' + fileName + QStringLiteral("\nCreated: ") + created;
}

QString BackupPanelViewModel::confirmationCounts(const BackupSummary& summary) {
    return QStringLiteral("%1 products · %2 sales\n%3 staff · %4 local pictures")
        .arg(summary.products)
        .arg(summary.sales)
        .arg(summary.staffUsers)
        .arg(summary.photos);
}

// Zero or fewer online pictures give an empty string; 3 gives "3 online pictures are not included
// as offline files.".
QString BackupPanelViewModel::confirmationOnlineNote(const BackupSummary& summary) {
    if (summary.onlineImages < 1) return {};
    return QStringLiteral("%1 online pictures are not included as offline files.")
        .arg(summary.onlineImages);
}

// Fixed text describing the restore's effects, shown whatever the summary holds.
QString BackupPanelViewModel::confirmationWarning() {
    return QStringLiteral(
        "This replaces all current store records, staff accounts, PINs and permissions with the "
        "backup. It does not merge data. Only restore files from a source you trust.\n\n"
        "A recovery backup of the current data is created first. The app then locks until you "
        "close and restart it; restore is applied before the database opens.");
}

}  // namespace quillo
