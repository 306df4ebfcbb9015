#pragma once

namespace quillo {

class AppDatabase;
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

// The long-lived services the selling screen is built with and hands on to the screens it
// opens. The entry point makes them all; none is owned here.
struct CheckoutHomeServices {
    ProductRepository* products;
    CategoryRepository* categories;
    CheckoutRepository* checkout;
    SalesRepository* sales;
    InventoryRepository* inventory;
    ReportsRepository* reports;
    AppDatabase* database;
    StoreSettingsRepository* storeSettings;
    StaffRepository* staff;
    RegisterShiftRepository* registerShifts;
    HoldCartRepository* holdCarts;
    CustomerRepository* customers;
    PurchasingRepository* purchasing;
    SyncService* sync;
    PromotionsRepository* promotions;
    ReturnsRepository* returns;
    BatchRepository* batches;
    TransfersRepository* transfers;
    LocalBackupService* localBackup;
    UserActivity* userActivity;
    AutoBackupScheduler* autoBackup;
};

}  // namespace quillo
