#pragma once

#include "core/backup/auto_backup_status.h"
#include "core/domain/catalog_product.h"
#include "core/domain/checkout_line.h"
#include "core/domain/clock.h"
#include "core/domain/stream.h"
#include "core/domain/timer_factory.h"
#include "core/idle/idle_timer.h"
#include "features/auth/domain/voided_line.h"
#include "features/checkout/domain/payment_line.h"
#include "features/checkout/presentation/checkout_ports.h"
#include "features/customer_display/application/customer_display_host.h"
#include "features/customer_display/domain/customer_display_state.h"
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

// The selling screen's state and every rule of it: who is signed in, the open shift, the cart and
// its tender, approvals, the idle lock, completing a
// sale with what follows it on the till, and the customer display. It reaches the window only
// through its ports, so it runs without widgets. Every change goes through one update, which
// tells the screen and republishes the customer display.
class CheckoutSession : public QObject {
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

    static inline const QString kSignInTitle = QStringLiteral("Staff Sign-in");
    static inline const QString kSwitchTitle = QStringLiteral("Switch Staff / Unlock");
    static inline const QString kSwitchPrompt = QStringLiteral("Enter your 4-digit PIN");
    static inline const QString kLockTitle = QStringLiteral("Terminal locked");
    static inline const QColor kLockBarrier = QColor::fromRgba(0xF20F172A);
    static constexpr std::chrono::milliseconds kAfterSaleWarning{6000};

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
    const std::vector<CheckoutLine>& cart() const { return cart_; }
    const std::optional<StaffUser>& currentStaff() const;
    const std::optional<RegisterShift>& activeShift() const { return activeShift_; }
    const std::optional<Customer>& customer() const { return customer_; }
    const std::optional<std::vector<PaymentLine>>& splitPayments() const { return splitPayments_; }
    PaymentMethod paymentMethod() const { return paymentMethod_; }
    qint64 pointsToRedeem() const { return pointsToRedeem_; }
    const std::optional<StoreConfig>& config() const { return config_; }
    // The configuration as the pages this screen opens read it: the one in hand, else loaded.
    std::function<QFuture<std::optional<StoreConfig>>()> configLoader() const;
    bool taxInclusive() const { return taxInclusive_; }
    bool isProcessing() const { return processing_; }
    bool idleLockShowing() const { return idleLockShowing_; }
    const std::optional<std::vector<CatalogProduct>>& catalogue() const { return catalogue_; }
    const std::optional<QString>& updateVersion() const { return updateVersion_; }
    const std::optional<QString>& updateUrl() const { return updateUrl_; }
    // The last code handed to the scan resolution, for the header's scanner badge.
    const std::optional<QString>& lastScan() const { return lastScan_; }
    const Environment& environment() const { return environment_; }
    CustomerDisplayHost& customerDisplay() { return *display_; }
    IdleTimer& idleTimer() { return *idleTimer_; }

    bool hasPermission(StaffPermission permission) const;
    // The cart priced as a sale would be.
    PromotionEvaluation evaluateCart() const;
    // What the tenders must cover: the stored total of the priced cart.
    qint64 amountDueKobo() const;
    qint64 amountDueKobo(const PromotionEvaluation& evaluation) const;

    // Edits that need no approval.
    void setPaymentMethod(PaymentMethod method);
    void setCustomer(std::optional<Customer> customer);
    void setSplitPayments(std::optional<std::vector<PaymentLine>> payments);
    void setPointsToRedeem(qint64 points);
    void setTaxInclusive(bool taxInclusive);
    // Parking empties the cart and resuming merges into it: neither is a void, so neither asks
    // for approval or leaves a void record.
    void setCart(std::vector<CheckoutLine> cart);

    // Access.
    QCoro::Task<> requireAccess(StaffPermission permission);
    // Like requireAccess, but a refusal shows in a bar and answers false.
    QCoro::Task<bool> mayAccess(StaffPermission permission);
    QCoro::Task<> requireApproval(StaffPermission permission, bool requirePin);
    QCoro::Task<> switchStaff();
    QCoro::Task<> promptOpenShiftIfNeeded();
    QCoro::Task<> lockForIdle();
    void onAutoBackupStatus(const AutoBackupStatus& status);

    // Sale actions.
    bool add(const CatalogProduct& product);
    QCoro::Task<> remove(QString productId, bool removeAll = false);
    QCoro::Task<> clearCart();
    QCoro::Task<> completeSale();
    QCoro::Task<> reprintLastReceipt();
    QCoro::Task<> openDrawerNoSale();

    // Scans: a code from the scanner or the search box resolves to a product, which goes into
    // the cart; a code that matches nothing is offered for linking to a product.
    QCoro::Task<> processScannedBarcode(QString code);
    QCoro::Task<> showUnknownBarcodeDialog(QString code);

    // Customer display.
    QCoro::Task<> toggleCustomerDisplay();
    CustomerDisplayState idleDisplayState() const;
    CustomerDisplayState saleDisplayState(const PromotionEvaluation& evaluation) const;

    // The failure's text without a leading "Bad state: " (or "Exception: ").
    static QString plainError(const std::exception& error);

signals:
    void changed();

private:
    template <typename Change>
    void update(Change change) {
        change();
        emit changed();
        publishCustomerDisplay();
    }

    // Whether the till's settings ask for a supervisor's PIN for the permission.
    bool pinRequiredFor(StaffPermission permission) const;
    void applyConfig(const StoreConfig& config);
    void applyAutoLock();
    QCoro::Task<> loadInitialConfig();
    QCoro::Task<bool> approveVoid();
    void logVoid(std::vector<VoidedLine> lines, bool cleared);
    QCoro::Task<> recordVoid(std::vector<VoidedLine> lines, bool cleared);
    QCoro::Task<> resolveScannedCode(QString code);
    QCoro::Task<> recordSalePoints(QString customerId, qint64 earned, qint64 redeemed,
                                   QString saleId);
    QCoro::Task<> dispatchSaleHardware(PaymentMethod method, std::vector<PaymentLine> tenders,
                                       QString saleId);
    qint64 vatBasisPoints() const;
    qint64 salesTaxBasisPoints() const;
    void publishCustomerDisplay();
    void thankCustomerOnDisplay(const PromotionEvaluation& evaluation);
    std::optional<QString> staffId() const;
    std::optional<QString> shiftId() const;

    Services services_;
    CheckoutPorts& ports_;
    Environment environment_;
    PromotionEngine promotionEngine_;
    std::unique_ptr<CustomerDisplayHost> display_;
    std::unique_ptr<IdleTimer> idleTimer_;
    bool started_ = false;

    std::vector<CheckoutLine> cart_;
    std::optional<RegisterShift> activeShift_;
    std::optional<Customer> customer_;
    std::optional<std::vector<PaymentLine>> splitPayments_;
    std::vector<Promotion> activePromotions_;
    qint64 pointsToRedeem_ = 0;
    std::optional<StoreConfig> config_;
    bool idleLockShowing_ = false;
    std::optional<QString> lastScan_;
    std::optional<QString> updateVersion_;
    std::optional<QString> updateUrl_;
    std::optional<std::vector<CatalogProduct>> catalogue_;
    PaymentMethod paymentMethod_ = PaymentMethod::cash;
    bool taxInclusive_ = true;
    bool processing_ = false;
    std::optional<QDateTime> lastBackupFailureShown_;

    Subscription catalogueSubscription_;
    Subscription shiftSubscription_;
    Subscription promotionsSubscription_;
    Subscription configSubscription_;
    Subscription staffSubscription_;
    Subscription syncSubscription_;
    QMetaObject::Connection backupStatusConnection_;
};

}  // namespace quillo
