#pragma once

#include "core/backup/backup_summary.h"
#include "core/domain/clock.h"

#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quillo {

class FileDialogs;
class LocalBackupService;

// The rules of the backup panel: writing a backup file where staff choose, and staging a restore
// of a verified file once they confirmed it. Every outcome becomes the panel's message; nothing
// is raised further. The backup service asks the signed-in staff member again for each step.
class BackupPanelViewModel : public QObject {
    Q_OBJECT
public:
    // Shows the verified backup and answers whether staff confirmed the restore.
    using ConfirmRestore =
        std::function<QFuture<bool>(const BackupSummary& summary, const QString& fileName)>;

    static constexpr auto kExtension = ".vornbackup";

    BackupPanelViewModel(LocalBackupService& backups, FileDialogs& dialogs, bool enabled,
                         std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>(),
                         QObject* parent = nullptr);

    // The panel installs the confirmation dialog; without one no restore is confirmed.
    void setConfirmRestore(ConfirmRestore confirm) { confirm_ = std::move(confirm); }

    // The settings screen turns the panel off while it holds unsaved changes or saves them.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isBusy() const { return busy_; }
    bool isConfirming() const { return confirming_; }
    bool canStart() const { return enabled_ && !busy_; }
    bool showsProgress() const { return busy_ && !confirming_; }
    const std::optional<QString>& message() const { return message_; }
    // The message tells of a failure (shown in the error colour).
    bool isMessageFailure() const { return messageIsFailure_; }
    // What the last restore step said: the staged restore's recovery path, or after a restart the
    // outcome of the restore applied at start.
    std::optional<QString> maintenanceMessage() const;

    QCoro::Task<> createBackup();
    QCoro::Task<> restoreBackup();

    // "quillo-" + local ISO time with "-" for ":", to the second, + ".vornbackup".
    static QString suggestedName(const QDateTime& now);
    // The path as typed, with ".vornbackup" added unless it ends so in any letter case.
    static QString withExtension(const QString& path);
    static QString savedMessage(const QString& path, const BackupSummary& summary);

    // The confirmation's texts.
    static QString confirmationFileLine(const BackupSummary& summary, const QString& fileName);
    static QString confirmationCounts(const BackupSummary& summary);
    // Empty when every picture is a local one.
    static QString confirmationOnlineNote(const BackupSummary& summary);
    static QString confirmationWarning();
    // Only the exact word, nothing before or after it.
    static bool confirmsRestore(const QString& typed) { return typed == QLatin1String("RESTORE"); }

signals:
    void changed();

private:
    void setBusy(bool busy, bool confirming = false);
    void setMessage(QString message, bool failure);

    LocalBackupService* backups_;
    FileDialogs* dialogs_;
    std::shared_ptr<const Clock> clock_;
    ConfirmRestore confirm_;
    bool enabled_;
    bool busy_ = false;
    bool confirming_ = false;
    std::optional<QString> message_;
    bool messageIsFailure_ = false;
};

}  // namespace quillo
