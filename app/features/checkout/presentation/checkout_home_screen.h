#pragma once

#include <QWidget>

namespace quillo {

class AutoBackupScheduler;
class BatchRepository;
class CategoryRepository;
class CheckoutRepository;
class CustomerRepository;
class HoldCartRepository;
class InventoryRepository;
class LocalBackupService;
class ProductRepository;
class PromotionsRepository;
class PurchasingRepository;
class RegisterShiftRepository;
class ReportsRepository;
class ReturnsRepository;
class SalesRepository;
class StaffRepository;
class StoreSettingsRepository;
class SyncService;
class TransfersRepository;
class UserActivity;

// The application's home. Until the selling screen is built this placeholder shows the program's
// name; it takes the same services the selling screen will.
class CheckoutHomeScreen : public QWidget {
    Q_OBJECT
public:
    // What the selling screen uses and installs its access guards on; it hands each screen it
    // opens that screen's own narrower set. The composition root owns them all and outlives the
    // screen.
    struct Services {
        ProductRepository& products;
        CategoryRepository& categories;
        CheckoutRepository& checkout;
        SalesRepository& sales;
        InventoryRepository& inventory;
        ReportsRepository& reports;
        StoreSettingsRepository& storeSettings;
        StaffRepository& staff;
        RegisterShiftRepository& registerShifts;
        HoldCartRepository& holdCarts;
        CustomerRepository& customers;
        PurchasingRepository& purchasing;
        SyncService& sync;
        PromotionsRepository& promotions;
        ReturnsRepository& returns;
        BatchRepository& batches;
        TransfersRepository& transfers;
        LocalBackupService& localBackup;
        UserActivity& userActivity;
        AutoBackupScheduler& autoBackup;
    };

    explicit CheckoutHomeScreen(Services services, QWidget* parent = nullptr);

    const Services& services() const { return services_; }

private:
    Services services_;
};

}  // namespace quillo
