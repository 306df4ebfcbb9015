#pragma once

#include "core/backup/app_instance_lock.h"
#include "core/backup/auto_backup_scheduler.h"
#include "core/backup/backup_maintenance.h"
#include "core/backup/local_backup_service.h"
#include "core/database/app_database.h"
#include "core/domain/stream.h"
#include "core/hardware/pos_hardware.h"
#include "core/idle/user_activity.h"
#include "core/platform/platform_services.h"
#include "core/sync/sync_service.h"
#include "features/auth/application/staff_repository.h"
#include "features/catalog/application/category_repository.h"
#include "features/catalog/application/product_repository.h"
#include "features/checkout/application/checkout_repository.h"
#include "features/checkout/application/hold_cart_repository.h"
#include "features/checkout/presentation/checkout_home_services.h"
#include "features/customers/application/customer_repository.h"
#include "features/inventory/application/batch_repository.h"
#include "features/inventory/application/inventory_repository.h"
#include "features/promotions/application/promotions_repository.h"
#include "features/purchasing/application/purchasing_repository.h"
#include "features/register/application/register_shift_repository.h"
#include "features/reports/application/reports_repository.h"
#include "features/returns/application/returns_repository.h"
#include "features/sales/application/sales_repository.h"
#include "features/settings/application/store_settings_repository.h"
#include "features/transfers/application/transfers_repository.h"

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
    StoreSettingsRepository* storeSettings() const { return storeSettings_.get(); }
    AutoBackupScheduler* autoBackup() const { return autoBackup_.get(); }
    UserActivity* userActivity() const { return userActivity_.get(); }
    const CheckoutHomeServices& services() const { return services_; }
    const PlatformServices& platform() const { return environment_.platform; }

private:
    void showFailure(const QString& failureText, bool lockHeld);
    void keepCurrentDataAndClose();
    void releaseLockAndExit();
    void show(QWidget* screen);
    void applyPrinter(const StoreConfig& config);

    QPointer<QWidget> window_;
    Environment environment_;
    QString supportFolder_;

    // In the order they are made; they go in the reverse order.
    std::shared_ptr<const Clock> clock_ = std::make_shared<SystemClock>();
    // Generators of the repositories that borrow theirs.
    std::unique_ptr<IdGenerator> checkoutIds_;
    std::unique_ptr<IdGenerator> registerShiftIds_;
    std::unique_ptr<IdGenerator> holdCartIds_;
    std::unique_ptr<BackupMaintenance> maintenance_;
    std::unique_ptr<AppInstanceLock> lock_;
    std::unique_ptr<AppDatabase> database_;
    std::unique_ptr<LocalBackupService> localBackup_;
    std::unique_ptr<SyncService> sync_;
    std::unique_ptr<BatchRepository> batches_;
    std::unique_ptr<TransfersRepository> transfers_;
    std::unique_ptr<CategoryRepository> categories_;
    Broadcaster<StoreConfig> configChanges_;
    std::unique_ptr<StoreSettingsRepository> storeSettings_;
    std::unique_ptr<PosHardware> hardware_;
    std::unique_ptr<UserActivity> userActivity_;
    std::unique_ptr<AutoBackupScheduler> autoBackup_;
    Subscription configSubscription_;
    std::unique_ptr<ProductRepository> products_;
    std::unique_ptr<CheckoutRepository> checkout_;
    std::unique_ptr<SalesRepository> sales_;
    std::unique_ptr<InventoryRepository> inventory_;
    std::unique_ptr<ReportsRepository> reports_;
    std::unique_ptr<ReturnsRepository> returns_;
    std::unique_ptr<StaffRepository> staff_;
    std::unique_ptr<RegisterShiftRepository> registerShifts_;
    std::unique_ptr<HoldCartRepository> holdCarts_;
    std::unique_ptr<CustomerRepository> customers_;
    std::unique_ptr<PurchasingRepository> purchasing_;
    std::unique_ptr<PromotionsRepository> promotions_;
    CheckoutHomeServices services_{};

    QPointer<QuilloApp> root_;
    QPointer<StartupFailureScreen> failureScreen_;
};

}  // namespace quillo
