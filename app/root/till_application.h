#pragma once

#include "core/backup/app_instance_lock.h"
#include "core/backup/backup_maintenance.h"
#include "core/database/app_database.h"
#include "core/domain/stream.h"
#include "core/hardware/pos_hardware.h"
#include "core/platform/platform_services.h"
#include "root/access_guards.h"
#include "shell/models/till_services.h"

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace quillo {

class QuilloApp;
class StartupFailureScreen;

// The till's start-up and composition root. It takes the instance lock, applies a staged
// restore, builds every long-lived object in a fixed order and fills the window with the root,
// or with the failure screen when the store must not be opened. It owns those objects until the
// window goes; the exits it performs release the store and the lock first.
class TillApplication : public QObject {
    Q_OBJECT
public:
    struct Environment {
        // Runs on a background worker before the store opens.
        std::function<std::optional<QString>(const QString& supportFolder)> restoreStep;
        std::function<void(int code)> exitProcess;
        // The transports of the POS hardware service; empty means the real ones.
        PosHardware::TransportFactory printerTransports;
        // Built by the entry point; left empty, the desktop's own are made.
        PlatformServices platform;
        // Makes each repository's id generator; empty means UUID v7.
        TillRepositories::IdGenerators idGenerators;
    };
    static Environment defaultEnvironment();

    explicit TillApplication(QWidget* window, Environment environment = defaultEnvironment());
    ~TillApplication() override;

    // Completes once the window shows the root or the failure screen.
    QCoro::Task<> start();

    // Closes the store and waits for it, releases the instance lock, then ends the process
    // with code 0: what "Close app" does once a restore is staged.
    QCoro::Task<> exitApp();

    const QString& supportFolder() const { return supportFolder_; }
    QuilloApp* root() const;
    StartupFailureScreen* failureScreen() const;
    BackupMaintenance* maintenance() const { return maintenance_.get(); }
    AppInstanceLock* instanceLock() const { return lock_.get(); }
    AppDatabase* database() const { return database_.get(); }
    PosHardware* hardware() const { return hardware_.get(); }
    // Every repository and service of the till; null until the store is open.
    TillServices* services() const { return services_.get(); }
    StoreSettingsRepository* storeSettings() const;
    AutoBackupScheduler* autoBackup() const;
    UserActivity* userActivity() const;
    LocalBackupService* localBackup() const;
    SyncService* sync() const;
    TillRepositories* repositories() const;
    const PlatformServices& platform() const { return environment_.platform; }

private:
    // The three steps of start(), in order. Each returns false when the window shows the
    // failure screen or the till went away meanwhile.
    QCoro::Task<bool> openStore();
    QCoro::Task<bool> startServices();

    void showFailure(const QString& failureText, bool lockHeld);
    void keepCurrentDataAndClose();
    void releaseLockAndExit();
    void show(QWidget* screen);
    void applyPrinter(const StoreConfig& config);

    QPointer<QWidget> window_;
    Environment environment_;
    QString supportFolder_;

    // In the order they are made; they go in the reverse order, after the destructor has shut
    // the store's worker down.
    std::shared_ptr<const Clock> clock_ = std::make_shared<SystemClock>();
    std::unique_ptr<BackupMaintenance> maintenance_;
    std::unique_ptr<AppInstanceLock> lock_;
    std::unique_ptr<AppDatabase> database_;
    Broadcaster<StoreConfig> configChanges_;
    std::unique_ptr<TillServices> services_;
    std::unique_ptr<PosHardware> hardware_;
    Subscription configSubscription_;
    // Installed as the shell is built; cleared before the services go.
    std::unique_ptr<AccessGuards> guards_;

    QPointer<QuilloApp> root_;
    QPointer<StartupFailureScreen> failureScreen_;
};

}  // namespace quillo
