#pragma once

#include "core/domain/clock.h"

#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quillo {

class NoticeBox;
class BackupPanelViewModel;
class FileDialogs;
class LocalBackupService;

// "Local Backup & Restore": staff write a backup file or stage a restore of a verified one. The
// settings screen places it in its station tab and turns it off while it holds unsaved changes.
// Once a restore is staged the maintenance overlay covers the window; the panel does no more.
class BackupPanel : public QWidget {
    Q_OBJECT
public:
    BackupPanel(LocalBackupService& backups, FileDialogs& dialogs, bool enabled,
                std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>(),
                QWidget* parent = nullptr);

    BackupPanelViewModel* viewModel() const { return viewModel_; }
    void setEnabledForBackup(bool enabled);

private:
    void follow();

    BackupPanelViewModel* viewModel_;
    NoticeBox* disabledHint_;
    QPushButton* create_;
    QPushButton* restore_;
    QProgressBar* progress_;
    NoticeBox* message_;
    NoticeBox* maintenanceMessage_;
};

}  // namespace quillo
