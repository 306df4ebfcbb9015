#pragma once

#include "core/backup/auto_backup_status.h"
#include "core/domain/catalogue_rows.h"
#include "core/domain/checkout_line.h"
#include "core/domain/clock.h"
#include "core/domain/stream.h"
#include "core/domain/timer_factory.h"
#include "features/auth/domain/voided_line.h"
#include "features/checkout/domain/payment_line.h"
#include "features/checkout/domain/sale_calculation.h"
#include "features/checkout/presentation/checkout_ports.h"
#include "features/checkout/presentation/models/customer_display_feed.h"
#include "features/checkout/presentation/models/printer_actions.h"
#include "features/checkout/presentation/models/read_retry.h"
#include "features/checkout/presentation/models/sale_completion.h"
#include "features/checkout/presentation/models/scan_resolution.h"
#include "features/checkout/presentation/models/staff_session.h"
#include "features/customer_display/application/customer_display_host.h"
#include "features/promotions/domain/promotion_engine.h"
#include "features/promotions/domain/promotion_evaluation.h"
#include "features/settings/domain/store_config.h"

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace quillo {

class AutoBackupScheduler;
class BackupMaintenance;
class CatalogSampleData;
class CategoryRepository;
class CheckoutRepository;
class LoyaltyService;
class ProductRepository;
class PromotionsRepository;
class RegisterShiftRepository;
class SalesRepository;
class SignedInStaff;
class StaffRepository;
class StoreSettingsRepository;
class SyncService;
class UserActivity;

// The selling screen's state and its rules: the cart and its tender, the open shift, the
// configuration and the catalogue. Its parts do the rest (the staff session, the scans, the
// sale's completion, the printer's actions between sales, the customer display), each seeing it
// through the part's own small Host. It reaches the window only through its ports, so it runs
// without widgets. Every change goes through one update, which tells the screen and republishes
// the customer display.
class CheckoutSession : public QObject,
                        private CustomerDisplayFeed::Host,
                        private StaffSession::Host,
                        private ScanResolution::Host,
                        private SaleCompletion::Host,
                        private PrinterActions::Host {
    Q_OBJECT
public:
    // Owned by the composition root; they outlive the session.
    struct Services {
        ProductRepository& products;
        CategoryRepository& categories;
        CheckoutRepository& checkout;
        SalesRepository& sales;
        StoreSettingsRepository& storeSettings;
        StaffRepository& staff;
        RegisterShiftRepository& registerShifts;
        SyncService& sync;
        PromotionsRepository& promotions;
        BackupMaintenance& maintenance;
        UserActivity& userActivity;
        AutoBackupScheduler& autoBackup;
        LoyaltyService& loyalty;
        CatalogSampleData& sampleCatalogue;
        SignedInStaff& signedIn;
    };
    struct Environment {
        std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>();
        std::shared_ptr<TimerFactory> timers = std::make_shared<QtTimerFactory>();
        CustomerDisplayHost::Launcher displayLauncher = CustomerDisplayHost::defaultLauncher();
    };

    CheckoutSession(Services services, CheckoutPorts& ports, Environment environment,
                    QObject* parent = nullptr);
    ~CheckoutSession() override;

    // The start-up steps: guards and hooks, the display host, the idle timer, the streams and the
    // first configuration load.
    void start();
    // After the first frame: default staff and categories, the sample barcodes, the sign-in
    // prompt and the open-shift prompt.
    QCoro::Task<> initAuthAndShift();
    // Ends the timers, the display and the subscriptions.
    void dispose();

    // State.
    const std::vector<CheckoutLine>& cart() const override { return cart_; }
    const std::optional<StaffUser>& currentStaff() const override { return staffSession_.member(); }
    const std::optional<RegisterShift>& activeShift() const override { return activeShift_; }
    std::optional<QString> shiftId() const override;
    const std::optional<Customer>& customer() const override { return customer_; }
    const std::optional<std::vector<PaymentLine>>& splitPayments() const override {
        return splitPayments_;
    }
    PaymentMethod paymentMethod() const override { return paymentMethod_; }
    qint64 pointsToRedeem() const { return pointsToRedeem_; }
    const std::optional<StoreConfig>& config() const override { return config_; }
    // The configuration as the pages this screen opens read it: the one in hand, else loaded.
    std::function<QFuture<std::optional<StoreConfig>>()> configLoader() const override;
    bool taxInclusive() const override { return taxInclusive_; }
    bool isProcessing() const override { return saleCompletion_.isProcessing(); }
    bool idleLockShowing() const { return staffSession_.idleLockShowing(); }
    const std::optional<CatalogueRows>& catalogue() const override { return catalogue_; }
    // Why the live catalogue could not be read, in staff words (the log keeps the kind); none
    // once it is read again.
    const std::optional<QString>& catalogueFailure() const { return catalogueFailure_; }
    // Live reads that failed and have not been read well since: the screen says so while it
    // lasts, and the session reads them again by itself. Meanwhile it goes on with what it read
    // last: the promotions, the shift, and the configuration's fallbacks while none was read.
    bool promotionsUnread() const { return reads_.failing(ReadRetry::Source::promotions); }
    // The promotions last read, which price the cart.
    const std::vector<Promotion>& activePromotions() const { return activePromotions_; }
    bool configUnread() const { return reads_.failing(ReadRetry::Source::config); }
    bool shiftUnread() const override { return reads_.failing(ReadRetry::Source::shift); }
    const std::optional<QString>& updateVersion() const { return updateVersion_; }
    const std::optional<QString>& updateUrl() const { return updateUrl_; }
    // The last code handed to the scan resolution, for the header's scanner badge.
    const std::optional<QString>& lastScan() const { return scanResolution_.lastScan(); }
    const Environment& environment() const { return environment_; }
    CustomerDisplayHost& customerDisplay() { return displayFeed_.host(); }

    bool hasPermission(StaffPermission permission) const override {
        return staffSession_.hasPermission(permission);
    }
    // The cart priced as a sale would be.
    PromotionEvaluation evaluateCart() const override;
    // What the tenders must cover: the stored total of the priced cart.
    qint64 amountDueKobo() const;
    qint64 amountDueKobo(const PromotionEvaluation& evaluation) const override;
    // The cart's lines taxed one by one and summed, as the stored sale and its receipt carry them.
    SaleCalculation storedAmounts() const override;
    qint64 vatBasisPoints() const override;
    qint64 salesTaxBasisPoints() const override;

    // Edits that need no approval.
    void setPaymentMethod(PaymentMethod method);
    void setCustomer(std::optional<Customer> customer);
    void setSplitPayments(std::optional<std::vector<PaymentLine>> payments) override;
    void setPointsToRedeem(qint64 points);
    void setTaxInclusive(bool taxInclusive);
    // Parking empties the cart and resuming merges into it: neither is a void, so neither asks
    // for approval or leaves a void record.
    void setCart(std::vector<CheckoutLine> cart);
    void setActiveShift(std::optional<RegisterShift> shift) override;
    // After a completed sale: an empty cart paid in cash, with no customer, tenders or points.
    void startNextSale() override;

    // Access.
    QCoro::Task<bool> mayAccess(StaffPermission permission) {
        return staffSession_.mayAccess(permission);
    }
    // The maintenance lock, then the permission; throws the guard's refusal.
    QCoro::Task<> requireAccess(StaffPermission permission) {
        return staffSession_.requireAccess(permission);
    }
    QCoro::Task<> switchStaff() { return staffSession_.switchStaff(); }
    QCoro::Task<> promptOpenShiftIfNeeded() override {
        return staffSession_.promptOpenShiftIfNeeded();
    }
    void onAutoBackupStatus(const AutoBackupStatus& status);

    // Sale actions.
    bool add(const CatalogProduct& product) override;
    QCoro::Task<> remove(QString productId, bool removeAll = false);
    QCoro::Task<> clearCart();
    QCoro::Task<> completeSale() { return saleCompletion_.completeSale(); }
    QCoro::Task<> reprintLastReceipt() { return printerActions_.reprintLastReceipt(); }
    QCoro::Task<> openDrawerNoSale() { return printerActions_.openDrawerNoSale(); }

    // Scans: a code from the scanner or the search box resolves to a product, which goes into
    // the cart; a code that matches nothing is offered for linking to a product.
    QCoro::Task<> processScannedBarcode(QString code) {
        return scanResolution_.processScannedBarcode(std::move(code));
    }
    QCoro::Task<> showUnknownBarcodeDialog(QString code) {
        return scanResolution_.showUnknownBarcodeDialog(std::move(code));
    }

    QCoro::Task<> toggleCustomerDisplay() { return displayFeed_.toggle(); }

    // Listens to the live catalogue afresh, after a failed read.
    void readCatalogueAgain();
    // Reads again now each failed read of the shift, the promotions or the configuration that
    // has no read in flight; the period and a new sale do the same by themselves.
    void readFailedAgain() { reads_.readFailing(); }

    // The one way the session's state changes: the change, then the screen and the customer
    // display hear of it. The parts change their own state and announce it through their host.
    template <typename Change>
    void update(Change change) {
        const bool noSale = cart_.empty();
        change();
        announceChange();
        // A sale begins: whatever failed to read gets its chance to price it.
        if (noSale && !cart_.empty()) readFailedAgain();
    }

signals:
    void changed();

private:
    void announceChange() override;
    void applyConfig(const StoreConfig& config);
    void listenToCatalogue();
    void listenToShift();
    void listenToPromotions();
    void readAgain(ReadRetry::Source source);
    // Loads the configuration and applies it; answers what was loaded.
    QCoro::Task<std::optional<StoreConfig>> readConfig();
    QCoro::Task<> loadInitialConfig();
    QCoro::Task<bool> approveVoid();
    void logVoid(std::vector<VoidedLine> lines, bool cleared);
    QCoro::Task<> recordVoid(std::vector<VoidedLine> lines, bool cleared);

    Services services_;
    CheckoutPorts& ports_;
    Environment environment_;
    PromotionEngine promotionEngine_;
    bool started_ = false;

    std::vector<CheckoutLine> cart_;
    std::optional<RegisterShift> activeShift_;
    std::optional<Customer> customer_;
    std::optional<std::vector<PaymentLine>> splitPayments_;
    std::vector<Promotion> activePromotions_;
    qint64 pointsToRedeem_ = 0;
    std::optional<StoreConfig> config_;
    std::optional<QString> updateVersion_;
    std::optional<QString> updateUrl_;
    std::optional<CatalogueRows> catalogue_;
    std::optional<QString> catalogueFailure_;
    ReadRetry reads_;
    PaymentMethod paymentMethod_ = PaymentMethod::cash;
    bool taxInclusive_ = true;
    std::optional<QDateTime> lastBackupFailureShown_;

    // The parts, after the state they read; each one's coroutines guard that part.
    CustomerDisplayFeed displayFeed_;
    StaffSession staffSession_;
    ScanResolution scanResolution_;
    SaleCompletion saleCompletion_;
    PrinterActions printerActions_;

    Subscription catalogueSubscription_;
    Subscription shiftSubscription_;
    Subscription promotionsSubscription_;
    Subscription configSubscription_;
    Subscription syncSubscription_;
    QMetaObject::Connection backupStatusConnection_;
};

}  // namespace quillo
