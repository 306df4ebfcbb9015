#pragma once

#include "features/settings/presentation/settings_form.h"

#include <qcoro/qcorotask.h>

class QComboBox;
class QLabel;
class QPushButton;

namespace quillo {

class BackupPanel;
class FileDialogs;
class LocalBackupService;

// "Station & System": for staff who may manage backups, the backup panel and the automatic daily
// backup (switch, folder, keep, status, "Back up now"); then the terminal's name and place, and
// the local database card with the sound test and "Reload Settings".
class StationAndSystemTab : public SettingsFormList {
    Q_OBJECT
public:
    StationAndSystemTab(SettingsScreenViewModel* model, LocalBackupService& backups,
                        FileDialogs& dialogs, QWidget* parent = nullptr);

    // Null for staff without the backups permission.
    BackupPanel* backupPanel() const { return panel_; }

private:
    QWidget* autoBackupCard();
    QWidget* stationCard();
    QWidget* databaseCard();
    // The panel, the keep choices and the button after the form's flags.
    void follow();
    void showStatus();
    QCoro::Task<> chooseFolder();
    QCoro::Task<> backUpNow();
    QCoro::Task<> reload();

    SettingsScreenViewModel* model_;
    BackupPanel* panel_ = nullptr;
    QComboBox* keep_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* backUpNow_ = nullptr;
    QWidget* backUpSpinner_ = nullptr;
};

}  // namespace quillo
