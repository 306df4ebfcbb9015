/*
 * Runs the selling screen's rules without widgets, and reaches the window only through
 * CheckoutPorts. It keeps the cart, customer, payment choice, staff member, shift, configuration,
 * promotions and catalogue. start() installs access guards on the shared repositories, creates the
 * customer display and idle timer, and subscribes to the staff, sync, configuration, shift,
 * promotion and catalogue streams. Stream updates are applied only while the screen is shown.
 * State changes go through update(). Long actions are coroutines that hold a QPointer to the
 * session and stop when it was destroyed across an await. dispose() and the destructor cancel the
 * streams and remove the guards.
 */
#include "features/checkout/presentation/checkout_session.h"

#include "core/backup/auto_backup_scheduler.h"
#include "core/backup/backup_maintenance.h"
#include "core/backup/local_backup_service.h"
#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/domain/money.h"
#include "core/hardware/pos_hardware.h"
#include "core/idle/user_activity.h"
#include "core/sync/sync_service.h"
#include "features/auth/application/staff_repository.h"
#include "features/auth/domain/permission_rules.h"
#include "features/auth/domain/staff_role.h"
#include "features/catalog/application/catalog_sample_data.h"
#include "features/catalog/application/category_repository.h"
#include "features/catalog/application/product_repository.h"
#include "features/checkout/application/checkout_repository.h"
#include "features/checkout/application/hold_cart_repository.h"
#include "features/checkout/domain/sale_calculation.h"
#include "features/checkout/domain/scanned_code_lookup.h"
#include "features/customers/application/customer_repository.h"
#include "features/inventory/application/batch_repository.h"
#include "features/inventory/application/inventory_repository.h"
#include "features/loyalty/application/loyalty_service.h"
#include "features/promotions/application/promotions_repository.h"
#include "features/purchasing/application/purchasing_repository.h"
#include "features/register/application/register_shift_repository.h"
#include "features/returns/application/returns_repository.h"
#include "features/sales/application/receipt_printing_service.h"
#include "features/sales/application/sales_repository.h"
#include "features/settings/application/store_settings_repository.h"
#include "features/transfers/application/transfers_repository.h"

#include <qcoro/qcorofuture.h>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

namespace quillo {

namespace {

using namespace std::chrono_literals;

constexpr qint64 kFallbackVatBasisPoints = 750;

// Fills the staff repository's two default PINs into the first-launch sign-in text.
QString signInPrompt(const DefaultStaffPins& pins) {
    return QStringLiteral(
               "Enter your 4-digit PIN. First launch: %1 (manager) or %2 (cashier); you will be "
               "asked to choose your own.")
        .arg(pins.managerPin, pins.cashierPin);
}

// These are the roles whose own PIN-gated actions requireApproval lets through without a dialog. A
// role string that does not parse counts as not a supervisor.
bool isSupervisorRole(const QString& role) {
    const std::optional<StaffRole> parsed = StaffRole::parse(role);
    return parsed && (*parsed == StaffRole::admin || *parsed == StaffRole::manager ||
                      *parsed == StaffRole::supervisor);
}

// The audit row for removing quantity units of a cart line. It is priced at the product's selling
// price as held in the cart line.
VoidedLine voidedLine(const CheckoutLine& line, qint64 quantity) {
    return VoidedLine{.productId = line.product.id,
                      .name = line.product.name,
                      .quantity = quantity,
                      .unitPriceKobo = line.product.sellingPriceKobo};
}

// The first word of the customer's name, for the display's greeting.
std::optional<QString> firstName(const std::optional<Customer>& customer) {
    // No customer gives none. A name made only of spaces gives an empty string. "  First   Last "
    // splits on runs of whitespace into two words and gives "First".
    if (!customer) return std::nullopt;
    const QStringList words = customer->fullName.trimmed().split(
        QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.isEmpty()) return QString();
    return words.first();
}

}  // namespace

// promotionEngine_ reads the clock of the moved-in environment_, so this relies on environment_
// being initialised before the engine.
CheckoutSession::CheckoutSession(Services services, CheckoutPorts& ports, Environment environment,
                                 QObject* parent)
    : QObject(parent),
      services_(services),
      ports_(ports),
      environment_(std::move(environment)),
      promotionEngine_(*environment_.clock) {}

// dispose() stops the timer, the display and every stream first, so no callback reaches the
// session while its guards are being cleared.
CheckoutSession::~CheckoutSession() {
    dispose();
    clearRepositoryPermissions();
}

// A second call does nothing. The guards go on before any stream starts. display_ must exist
// before loadInitialConfig runs, because it may call toggleCustomerDisplay.
void CheckoutSession::start() {
    if (started_) return;
    started_ = true;
    configureRepositoryPermissions();
    display_ =
        std::make_unique<CustomerDisplayHost>(environment_.displayLauncher, environment_.timers);
    backupStatusConnection_ =
        connect(&services_.autoBackup, &AutoBackupScheduler::statusChanged, this,
                [this](const AutoBackupStatus& status) { onAutoBackupStatus(status); });
    // The timer listens to the activity itself; its reset needs no listener of its own.
    idleTimer_ = std::make_unique<IdleTimer>(
        services_.userActivity, [this] { lockForIdle(); }, environment_.timers);

    // When the staff list changes, the session takes the fresh row for the signed-in member. A row
    // that was removed or deactivated signs that member out by clearing currentStaff_.
    staffSubscription_ = services_.staff.watchStaff().listen(
        this,
        [this](const std::vector<StaffUser>& staff) {
            if (!ports_.isShown() || !currentStaff_) return;
            const QString id = currentStaff_->id;
            const auto it = std::find_if(staff.begin(), staff.end(),
                                         [&](const StaffUser& row) { return row.id == id; });
            update([&] {
                if (it != staff.end() && it->isActive)
                    currentStaff_ = *it;
                else
                    currentStaff_.reset();
            });
        },
        [](std::exception_ptr) { qCWarning(lcQuillo) << "The staff list could not be read."; });

    // Seeds the last known version and link, so a first snapshot that matches them causes no
    // update.
    updateVersion_ = services_.sync.latestAppVersion();
    updateUrl_ = services_.sync.downloadUrl();
    syncSubscription_ = services_.sync.watchSyncStatus().listen(
        this,
        [this](const SyncStatusSnapshot& snapshot) {
            if (!ports_.isShown()) return;
            // A snapshot that changes neither the version nor the download link is dropped without
            // calling update.
            if (snapshot.latestAppVersion == updateVersion_ && snapshot.downloadUrl == updateUrl_)
                return;
            update([&] {
                updateVersion_ = snapshot.latestAppVersion;
                updateUrl_ = snapshot.downloadUrl;
            });
        },
        [](std::exception_ptr) { qCWarning(lcQuillo) << "The sync status stream failed."; });
    services_.sync.startPeriodicSync();

    // The returned task is not awaited. Its failures are logged inside loadInitialConfig, and the
    // configuration stream below keeps the settings current afterwards.
    loadInitialConfig();
    configSubscription_ = services_.storeSettings.watchConfig().listen(
        this,
        [this](const StoreConfig& config) {
            if (ports_.isShown()) applyConfig(config);
        },
        [](std::exception_ptr) { qCWarning(lcQuillo) << "The configuration stream failed."; });
    shiftSubscription_ = services_.registerShifts.watchActiveShift().listen(
        this,
        [this](const std::optional<RegisterShift>& shift) {
            // While the screen is hidden, shift, promotion and catalogue updates are skipped, not
            // queued. The next delivery after it is shown again sets the state.
            if (ports_.isShown()) update([&] { activeShift_ = shift; });
        },
        [](std::exception_ptr) { qCWarning(lcQuillo) << "The open shift could not be read."; });
    promotionsSubscription_ = services_.promotions.watchActivePromotions().listen(
        this,
        [this](const std::vector<Promotion>& promotions) {
            if (ports_.isShown()) update([&] { activePromotions_ = promotions; });
        },
        [](std::exception_ptr) { qCWarning(lcQuillo) << "The promotions could not be read."; });
    catalogueSubscription_ = services_.products.watchCatalogue().listen(
        this,
        [this](const std::vector<CatalogProduct>& products) {
            if (ports_.isShown()) update([&] { catalogue_ = products; });
        },
        [](std::exception_ptr) { qCWarning(lcQuillo) << "The catalogue could not be read."; });
}

// The idle timer and display are checked because only start() creates them. The stream
// subscriptions and the backup connection are cancelled in any case.
void CheckoutSession::dispose() {
    if (idleTimer_) idleTimer_->dispose();
    if (display_) display_->dispose();
    disconnect(backupStatusConnection_);
    catalogueSubscription_.cancel();
    shiftSubscription_.cancel();
    promotionsSubscription_.cancel();
    configSubscription_.cancel();
    staffSubscription_.cancel();
    syncSubscription_.cancel();
}

// The guards read the session at the moment a repository asks, so a staff switch counts from the
// next write on.
void CheckoutSession::configureRepositoryPermissions() {
    // Each guard calls requireAccess with its permission at the moment a repository asks. So it
    // checks the maintenance lock and whoever is signed in right then.
    auto access = [this](StaffPermission permission) {
        return [this, permission] { return requireAccess(permission); };
    };
    services_.products.accessGuard = access(StaffPermission::catalogue);
    services_.categories.accessGuard = access(StaffPermission::catalogue);
    services_.inventory.accessGuard = access(StaffPermission::inventory);
    services_.batches.accessGuard = access(StaffPermission::inventory);
    services_.transfers.accessGuard = access(StaffPermission::transfers);
    services_.purchasing.accessGuard = access(StaffPermission::purchasing);
    services_.promotions.accessGuard = access(StaffPermission::promotions);
    services_.customers.accessGuard = access(StaffPermission::customers);
    services_.registerShifts.accessGuard = access(StaffPermission::register_);
    services_.storeSettings.accessGuard = access(StaffPermission::settings);
    // A return written after a restore was staged would be lost at restart: the maintenance lock
    // is checked first here too.
    services_.returns.accessGuard = [this] { return requireReturnsApproval(); };
    services_.checkout.accessGuard = access(StaffPermission::checkout);
    services_.holdCarts.accessGuard = access(StaffPermission::checkout);
    // Discounts need a PIN unless the configuration turns that off. With no configuration loaded
    // yet, a PIN is required.
    services_.checkout.discountGuard = [this] {
        return requireApproval(StaffPermission::discounts,
                               config_ ? config_->requirePinForDiscounts : true);
    };
    services_.checkout.customerGuard = access(StaffPermission::customers);
    services_.localBackup.authorize = [this] { return authorizeBackup(); };
    services_.localBackup.pauseSync = [this] { return pauseSyncForBackup(); };
    // resumeSync captures only the sync service, not the session.
    SyncService* sync = &services_.sync;
    services_.localBackup.resumeSync = [sync] { sync->resumeAfterMaintenance(); };
}

// Only start() installs the guards, so an unstarted session leaves the repositories' guards
// untouched.
void CheckoutSession::clearRepositoryPermissions() {
    if (!started_) return;
    services_.products.accessGuard = {};
    services_.categories.accessGuard = {};
    services_.inventory.accessGuard = {};
    services_.batches.accessGuard = {};
    services_.transfers.accessGuard = {};
    services_.purchasing.accessGuard = {};
    services_.promotions.accessGuard = {};
    services_.customers.accessGuard = {};
    services_.registerShifts.accessGuard = {};
    services_.storeSettings.accessGuard = {};
    services_.returns.accessGuard = {};
    services_.checkout.accessGuard = {};
    services_.holdCarts.accessGuard = {};
    services_.checkout.discountGuard = {};
    services_.checkout.customerGuard = {};
    services_.localBackup.authorize = {};
    services_.localBackup.pauseSync = {};
    services_.localBackup.resumeSync = {};
}

// With no configuration loaded yet, returns require a PIN approval.
QCoro::Task<> CheckoutSession::requireReturnsApproval() {
    services_.localBackup.maintenance().requireNormalAccess();
    auto approving =
        requireApproval(StaffPermission::returns, config_ ? config_->requirePinForReturns : true);
    co_await approving;
}

// Checks the backups permission for the signed-in staff member. With nobody signed in it passes
// none to requirePermission, which decides the outcome.
QCoro::Task<> CheckoutSession::authorizeBackup() {
    auto checking = services_.staff.requirePermission(
        currentStaff_ ? std::optional(currentStaff_->id) : std::nullopt, StaffPermission::backups);
    co_await checking;
}

QCoro::Task<> CheckoutSession::pauseSyncForBackup() {
    auto pausing = services_.sync.pauseForMaintenance();
    co_await pausing;
}

// Each configuration resets tax inclusion to the store's default, which overrides any earlier
// setTaxInclusive choice.
void CheckoutSession::applyConfig(const StoreConfig& config) {
    update([&] {
        config_ = config;
        taxInclusive_ = config.taxInclusiveByDefault;
    });
    applyAutoLock();
}

// Does nothing until both the idle timer from start() and a configuration exist. applyConfig calls
// it again once a configuration arrives.
void CheckoutSession::applyAutoLock() {
    if (!idleTimer_ || !config_) return;
    idleTimer_->setTimeout(std::chrono::minutes(config_->autoLockMinutes));
}

QCoro::Task<> CheckoutSession::loadInitialConfig() {
    QPointer<CheckoutSession> self(this);
    std::optional<StoreConfig> loaded;
    try {
        auto loading = services_.storeSettings.loadConfig();
        loaded = co_await loading;
    } catch (const std::exception& error) {
        // The fallbacks hold until the configuration stream delivers one.
        qCWarning(lcQuillo) << "The store configuration could not be loaded:"
                            << displayTextOf(error);
    }
    // A destroyed session, a failed load or a hidden screen ends here with nothing applied. The
    // fallback VAT and zero sales tax then stay in force.
    if (!self || !loaded || !ports_.isShown()) co_return;
    applyConfig(*loaded);
    // Only the first loaded configuration can open the customer display. Later ones from the
    // stream go through applyConfig and skip this step.
    if (loaded->openCustomerDisplayOnStart) toggleCustomerDisplay();
}

// Seeds default staff, then default categories, then sample barcodes. After each await it checks
// that the session still exists and the screen is shown. A seeding failure shows an error bar but
// still goes on to sign-in and the shift prompt.
QCoro::Task<> CheckoutSession::initAuthAndShift() {
    QPointer<CheckoutSession> self(this);
    StaffRepository& staff = services_.staff;
    try {
        auto seedingStaff = staff.ensureDefaultStaff();
        co_await seedingStaff;
        if (!self || !ports_.isShown()) co_return;
        auto seedingCategories = services_.categories.ensureDefaultCategories();
        co_await seedingCategories;
        if (!self || !ports_.isShown()) co_return;
        auto syncingBarcodes = services_.sampleCatalogue.syncAuthenticBarcodes();
        co_await syncingBarcodes;
        if (!self || !ports_.isShown()) co_return;
    } catch (const std::exception& error) {
        qCWarning(lcQuillo) << "Preparing the store's defaults failed:" << displayTextOf(error);
        if (!self) co_return;
        ports_.showMessage(displayTextOf(error), MessageKind::Error);
    }
    if (!ports_.isShown()) co_return;
    if (!currentStaff_) {
        // The sign-in has no cancel. A none result, a destroyed session or a hidden screen stops
        // before the shift prompt.
        auto signingIn = ports_.signIn(signInPrompt(staff.defaultPins()), kSignInTitle, {});
        const std::optional<StaffUser> signedIn = co_await signingIn;
        if (!self || !signedIn || !ports_.isShown()) co_return;
        update([&] { currentStaff_ = signedIn; });
    }
    auto prompting = promptOpenShiftIfNeeded();
    co_await prompting;
}

// An inactive staff row holds no permission, even when its role grants one.
bool CheckoutSession::hasPermission(StaffPermission permission) const {
    return currentStaff_ && currentStaff_->isActive &&
           effectivePermissions(*currentStaff_).contains(permission);
}

std::optional<QString> CheckoutSession::staffId() const {
    if (!currentStaff_) return std::nullopt;
    return currentStaff_->id;
}

std::optional<QString> CheckoutSession::shiftId() const {
    if (!activeShift_) return std::nullopt;
    return activeShift_->id;
}

// The maintenance check comes first, so when it throws, no permission lookup is made.
QCoro::Task<> CheckoutSession::requireAccess(StaffPermission permission) {
    services_.localBackup.maintenance().requireNormalAccess();
    auto checking = services_.staff.requirePermission(staffId(), permission);
    co_await checking;
}

// Turns requireAccess into a yes or no for navigation. A refusal is shown in a default bar while
// the screen is shown and gives false, so the caller opens nothing.
QCoro::Task<bool> CheckoutSession::mayAccess(StaffPermission permission) {
    QPointer<CheckoutSession> self(this);
    try {
        auto checking = requireAccess(permission);
        co_await checking;
        co_return true;
    } catch (const std::exception& error) {
        if (self && ports_.isShown())
            ports_.showMessage(displayTextOf(error), MessageKind::Default);
    }
    co_return false;
}

// The requester's row is read from the repository, not taken from currentStaff_. It passes without
// a dialog when the row holds the permission and either no PIN is required or the role is admin,
// manager or supervisor. For example, a cashier with the discount permission still gets the
// approval dialog when discounts require a PIN. After an approval the row is read again, so an
// account disabled meanwhile is refused.
QCoro::Task<> CheckoutSession::requireApproval(StaffPermission permission, bool requirePin) {
    QPointer<CheckoutSession> self(this);
    StaffRepository& staff = services_.staff;
    const std::optional<QString> requester = staffId();
    auto reading = staff.getStaff(requester);
    const std::optional<StaffUser> row = co_await reading;
    if (!row || !row->isActive)
        throw StateError(QStringLiteral("Sign in with an active staff account."));
    if (effectivePermissions(*row).contains(permission) &&
        (!requirePin || isSupervisorRole(row->role)))
        co_return;
    // The dialog needs a live session and a shown screen. Without them the request fails rather
    // than passing.
    if (!self || !ports_.isShown()) throw StateError(QStringLiteral("Approval unavailable."));
    auto asking = ports_.approve(permission, row->id);
    const bool approved = co_await asking;
    if (!approved)
        throw StateError(QStringLiteral("Approval denied: ") + permission.label() +
                         QStringLiteral("."));
    auto rereading = staff.getStaff(requester);
    const std::optional<StaffUser> again = co_await rereading;
    if (!again || !again->isActive)
        throw StateError(QStringLiteral("This staff account is disabled."));
}

// A cancelled sign-in keeps the current staff member.
QCoro::Task<> CheckoutSession::switchStaff() {
    QPointer<CheckoutSession> self(this);
    auto signingIn = ports_.signIn(kSwitchPrompt, kSwitchTitle, {});
    const std::optional<StaffUser> signedIn = co_await signingIn;
    if (!self || !signedIn) co_return;
    update([&] { currentStaff_ = signedIn; });
}

// The dialog appears only when the staff member may use the register and no shift is open.
// currentStaff_ is checked again after the awaits, because the staff stream may have signed the
// member out in the meantime.
QCoro::Task<> CheckoutSession::promptOpenShiftIfNeeded() {
    QPointer<CheckoutSession> self(this);
    if (!currentStaff_) co_return;
    RegisterShiftRepository& shifts = services_.registerShifts;
    try {
        auto asking = services_.staff.hasPermission(currentStaff_->id, StaffPermission::register_);
        const bool mayOpen = co_await asking;
        if (!self || !mayOpen) co_return;
        auto reading = shifts.getActiveShift();
        const std::optional<RegisterShift> open = co_await reading;
        if (!self || open || !ports_.isShown() || !currentStaff_) co_return;
        auto opening = ports_.openShift(*currentStaff_);
        const std::optional<RegisterShift> opened = co_await opening;
        if (!self || !opened) co_return;
        update([&] { activeShift_ = opened; });
    } catch (const std::exception& error) {
        if (self && ports_.isShown()) ports_.showMessage(displayTextOf(error), MessageKind::Error);
    }
}

QCoro::Task<> CheckoutSession::lockForIdle() {
    QPointer<CheckoutSession> self(this);
    // idleLockShowing_ keeps a second timeout from stacking another lock dialog. With nobody
    // signed in there is nothing to lock.
    if (!ports_.isShown() || idleLockShowing_ || !currentStaff_) co_return;
    const BackupMaintenance& maintenance = services_.localBackup.maintenance();
    // A sale in progress, a running backup or a staged restore postpones the lock. The timer is
    // reset at the end in either case.
    if (!processing_ && !maintenance.busy() && !maintenance.stagedRestore()) {
        idleLockShowing_ = true;
        const StaffUser remembered = *currentStaff_;
        const int minutes = config_ ? config_->autoLockMinutes : 0;
        const QString prompt =
            QStringLiteral(
                "Locked after %1 min without activity. %2 or another staff member: "
                "enter your PIN.")
                .arg(minutes)
                .arg(remembered.fullName);
        std::optional<StaffUser> unlocked;
        try {
            // The lock dialog repeats until someone signs in. It stops only when the screen leaves
            // the page stack, which leaves unlocked empty and the staff member unchanged.
            while (!unlocked) {
                auto asking = ports_.signIn(prompt, kLockTitle, kLockBarrier);
                unlocked = co_await asking;
                if (!self) co_return;
                if (!ports_.isShown()) break;
            }
        } catch (const std::exception& error) {
            // Nobody awaits the idle timer's callback: the failure ends here, in a bar.
            if (!self) co_return;
            idleLockShowing_ = false;
            qCWarning(lcQuillo) << "The idle lock could not be shown:" << displayTextOf(error);
            ports_.showMessage(displayTextOf(error), MessageKind::Error);
            if (idleTimer_) idleTimer_->reset();
            co_return;
        }
        idleLockShowing_ = false;
        if (unlocked) {
            // When a different staff member unlocks, the previous member's dialogs and pages close
            // before the new member takes over.
            if (unlocked->id != remembered.id) ports_.closeAboveHome();
            update([&] { currentStaff_ = unlocked; });
        }
    }
    if (idleTimer_) idleTimer_->reset();
}

// Each failure is shown once. lastFailureAt is remembered, so repeated statuses for the same
// failure stay silent. The warning stays for ten seconds.
void CheckoutSession::onAutoBackupStatus(const AutoBackupStatus& status) {
    if (!ports_.isShown() || !status.isFailing() || status.lastFailureAt == lastBackupFailureShown_)
        return;
    lastBackupFailureShown_ = status.lastFailureAt;
    ports_.showMessage(QStringLiteral("Automatic backup failed: ") +
                           status.lastError.value_or(QString()) +
                           QStringLiteral(". Check Store & POS Settings → Station & System."),
                       MessageKind::Warning, 10s);
}

qint64 CheckoutSession::vatBasisPoints() const {
    return config_ ? config_->effectiveVatBasisPoints() : kFallbackVatBasisPoints;
}

// With no configuration there is no sales tax.
qint64 CheckoutSession::salesTaxBasisPoints() const {
    return config_ ? config_->effectiveSalesTaxBasisPoints() : 0;
}

// Prices the current cart, customer and redeemed points against the active promotions at the
// current tax settings.
PromotionEvaluation CheckoutSession::evaluateCart() const {
    return promotionEngine_.evaluate(activePromotions_, customer_, cart_, pointsToRedeem_,
                                     salesTaxBasisPoints(), taxInclusive_, vatBasisPoints());
}

// The sale total computed from the cart and tax settings, less the discount the evaluation found.
qint64 CheckoutSession::amountDueKobo(const PromotionEvaluation& evaluation) const {
    return SaleCalculation::of(cart_, taxInclusive_, vatBasisPoints(), salesTaxBasisPoints())
        .saleTotalKobo(evaluation.discountKobo);
}

qint64 CheckoutSession::amountDueKobo() const {
    return amountDueKobo(evaluateCart());
}

void CheckoutSession::setPaymentMethod(PaymentMethod method) {
    update([&] { paymentMethod_ = method; });
}

void CheckoutSession::setCustomer(std::optional<Customer> customer) {
    update([&] { customer_ = std::move(customer); });
}

void CheckoutSession::setSplitPayments(std::optional<std::vector<PaymentLine>> payments) {
    update([&] { splitPayments_ = std::move(payments); });
}

void CheckoutSession::setPointsToRedeem(qint64 points) {
    update([&] { pointsToRedeem_ = points; });
}

void CheckoutSession::setTaxInclusive(bool taxInclusive) {
    update([&] { taxInclusive_ = taxInclusive; });
}

void CheckoutSession::setCart(std::vector<CheckoutLine> cart) {
    update([&] { cart_ = std::move(cart); });
}

// At most one prefix is stripped. "Bad state: Sign in." becomes "Sign in.", and text with neither
// prefix comes back unchanged.
QString CheckoutSession::plainError(const std::exception& error) {
    QString text = displayTextOf(error);
    for (const QString& prefix : {QStringLiteral("Bad state: "), QStringLiteral("Exception: ")}) {
        if (text.startsWith(prefix)) return text.mid(prefix.size());
    }
    return text;
}

// A new product enters the cart with quantity 1. An existing line grows by one while its quantity
// is below stockOnHand, and it also takes the newly passed product row. With 3 in the cart and 3
// in stock, the add is refused with a two-second warning and returns false.
bool CheckoutSession::add(const CatalogProduct& product) {
    const auto it = std::find_if(cart_.begin(), cart_.end(), [&](const CheckoutLine& line) {
        return line.product.id == product.id;
    });
    if (it == cart_.end() || it->quantity < product.stockOnHand) {
        update([&] {
            if (it == cart_.end())
                cart_.push_back(CheckoutLine{.product = product, .quantity = 1});
            else
                *it = CheckoutLine{.product = product, .quantity = it->quantity + 1};
        });
        ports_.click();
        return true;
    }
    ports_.showMessage(QStringLiteral("Cannot add more \"%1\". Max stock (%2) reached.")
                           .arg(product.name)
                           .arg(product.stockOnHand),
                       MessageKind::Warning, 2s);
    return false;
}

QCoro::Task<> CheckoutSession::processScannedBarcode(QString code) {
    // Nothing awaits a scan: its failure is shown here.
    QPointer<CheckoutSession> self(this);
    try {
        auto resolving = resolveScannedCode(std::move(code));
        co_await resolving;
    } catch (const std::exception& error) {
        qCWarning(lcQuillo).noquote() << "A scanned code failed:" << displayTextOf(error);
        if (self && ports_.isShown()) ports_.showMessage(displayTextOf(error), MessageKind::Error);
    }
}

QCoro::Task<> CheckoutSession::resolveScannedCode(QString code) {
    if (!ports_.isShown() || code.isEmpty()) co_return;
    const QString scanned = code.trimmed();
    // The header's badge shows the code even when it turns out unknown.
    update([&] { lastScan_ = scanned; });
    // The lookup uses the last catalogue the stream delivered. Before any catalogue arrives, every
    // code is unknown.
    const std::optional<CatalogProduct> product =
        ScannedCodeLookup::find(catalogue_.value_or(std::vector<CatalogProduct>{}), scanned);
    if (!product) {
        auto linking = showUnknownBarcodeDialog(scanned);
        co_await linking;
        co_return;
    }
    // The scanner sound plays when no configuration is loaded or when the configuration enables
    // it.
    if (!config_ || config_->enableScannerSound) ports_.click();
    // A refused unit keeps its own message: announcing the scan over it would hide the refusal.
    if (!add(*product)) co_return;
    // Any earlier bar is hidden before the two-second ticked confirmation, which shows the product
    // name and formatted price.
    ports_.hideMessage();
    ports_.showTicked(QStringLiteral("Scanned: ") + product->name + QStringLiteral(" • ") +
                          Money::formatNaira(product->sellingPriceKobo),
                      2s);
}

// The alert sounds before the dialog offers the catalogue. The code is written to the chosen
// product in the repository before that product is added to the cart.
QCoro::Task<> CheckoutSession::showUnknownBarcodeDialog(QString code) {
    QPointer<CheckoutSession> self(this);
    ports_.alert();
    auto choosing =
        ports_.linkUnknownCode(code, catalogue_.value_or(std::vector<CatalogProduct>{}));
    const std::optional<CatalogProduct> product = co_await choosing;
    if (!self || !product || !ports_.isShown()) co_return;
    try {
        auto linking = services_.products.updateBarcode(product->id, code);
        co_await linking;
    } catch (const std::exception& error) {
        qCWarning(lcQuillo).noquote() << "Linking a scanned code failed:" << displayTextOf(error);
        if (self && ports_.isShown())
            ports_.showMessage(QStringLiteral("Failed to link barcode: ") + displayTextOf(error),
                               MessageKind::Error);
        co_return;
    }
    if (!self) co_return;
    // The code is linked either way; a refused unit keeps its own message.
    if (!add(*product) || !ports_.isShown()) co_return;
    ports_.showMessage(QStringLiteral("Barcode ") + code + QStringLiteral(" linked to \"") +
                           product->name + QStringLiteral("\" and added to cart!"),
                       MessageKind::Success);
}

// Voids need a PIN only when the configuration asks for one; with no configuration they don't. A
// failure is shown with its prefix stripped and gives false.
QCoro::Task<bool> CheckoutSession::approveVoid() {
    QPointer<CheckoutSession> self(this);
    try {
        auto approving =
            requireApproval(StaffPermission::voids, config_ ? config_->requirePinForVoids : false);
        co_await approving;
        co_return true;
    } catch (const std::exception& error) {
        if (self && ports_.isShown())
            ports_.showMessage(QStringLiteral("Item not removed: ") + plainError(error),
                               MessageKind::Error);
    }
    co_return false;
}

QCoro::Task<> CheckoutSession::remove(QString productId, bool removeAll) {
    QPointer<CheckoutSession> self(this);
    auto holds = [&] {
        return std::any_of(cart_.begin(), cart_.end(),
                           [&](const CheckoutLine& l) { return l.product.id == productId; });
    };
    // When the product is not in the cart, nothing happens and no approval is asked.
    if (!holds()) co_return;
    auto approving = approveVoid();
    const bool approved = co_await approving;
    if (!self || !approved || !ports_.isShown()) co_return;
    // The line is looked up again after the approval. The cart may have changed while the dialog
    // was open, so an iterator taken earlier could be stale.
    const auto it = std::find_if(cart_.begin(), cart_.end(), [&](const CheckoutLine& line) {
        return line.product.id == productId;
    });
    if (it == cart_.end()) co_return;
    const CheckoutLine before = *it;
    // With removeAll false, a line of 3 drops to 2 and one unit is logged. A line of 1 is erased.
    const qint64 removed = removeAll ? before.quantity : 1;
    update([&] {
        if (!removeAll && before.quantity != 1)
            it->quantity = before.quantity - 1;
        else
            cart_.erase(it);
    });
    logVoid({voidedLine(before, removed)}, false);
}

QCoro::Task<> CheckoutSession::clearCart() {
    QPointer<CheckoutSession> self(this);
    // An empty cart asks for nothing. One approval covers the whole cart, and every line is logged
    // at its full quantity with cleared set.
    if (cart_.empty()) co_return;
    auto approving = approveVoid();
    const bool approved = co_await approving;
    if (!self || !approved || !ports_.isShown()) co_return;
    std::vector<VoidedLine> lines;
    for (const CheckoutLine& line : cart_) lines.push_back(voidedLine(line, line.quantity));
    update([&] { cart_.clear(); });
    logVoid(std::move(lines), true);
}

void CheckoutSession::logVoid(std::vector<VoidedLine> lines, bool cleared) {
    // The log needs a signed-in staff member, because recordVoid reads currentStaff_. The returned
    // task is not awaited.
    if (!currentStaff_ || lines.empty()) return;
    recordVoid(std::move(lines), cleared);
}

// Nothing awaits this task, so a failure ends here as a warning bar.
QCoro::Task<> CheckoutSession::recordVoid(std::vector<VoidedLine> lines, bool cleared) {
    QPointer<CheckoutSession> self(this);
    try {
        auto recording = services_.staff.recordCartVoid(cleared, std::move(lines), shiftId(),
                                                        currentStaff_->id, currentStaff_->fullName);
        co_await recording;
    } catch (const std::exception& error) {
        if (self)
            ports_.showMessage(
                QStringLiteral("Could not record the removed item: ") + displayTextOf(error),
                MessageKind::Warning);
    }
}

QCoro::Task<> CheckoutSession::completeSale() {
    QPointer<CheckoutSession> self(this);
    // Without an open shift, the shift prompt runs first. If it still yields no shift, the sale
    // stops with a warning.
    if (!activeShift_) {
        auto prompting = promptOpenShiftIfNeeded();
        co_await prompting;
        if (!self || !ports_.isShown()) co_return;
        if (!activeShift_) {
            ports_.showMessage(
                QStringLiteral("Please open a register shift with float before checkout."),
                MessageKind::Warning);
            co_return;
        }
    }
    // A credit sale needs an attached customer account to charge.
    if (paymentMethod_ == PaymentMethod::credit && !customer_) {
        ports_.showMessage(
            QStringLiteral("Please attach a registered customer account for credit purchases."),
            MessageKind::Error);
        co_return;
    }
    // processing_ stays set until the end, so the idle lock waits until the sale is finished.
    update([&] { processing_ = true; });
    try {
        // The cart and tax rates are copied before any await, so the command records the cart as
        // it was when checkout began.
        const std::vector<CheckoutLine> lines = cart_;
        const qint64 vat = vatBasisPoints();
        const qint64 salesTax = salesTaxBasisPoints();
        const PromotionEvaluation evaluation = promotionEngine_.evaluate(
            activePromotions_, customer_, lines, pointsToRedeem_, salesTax, taxInclusive_, vat);
        const qint64 amountDue = amountDueKobo(evaluation);

        if (paymentMethod_ == PaymentMethod::split) {
            // Stored split tenders are reused only when they add up to exactly the amount due.
            // Tenders of 5000 and 3000 kobo against 8000 due skip the dialog. Against 8500 due,
            // the dialog opens again.
            qint64 allocated = 0;
            if (splitPayments_)
                for (const PaymentLine& tender : *splitPayments_) allocated += tender.amountKobo;
            if (!splitPayments_ || splitPayments_->empty() || allocated != amountDue) {
                auto allocating = ports_.allocateSplit(customer_, amountDue);
                const std::optional<std::vector<PaymentLine>> tenders = co_await allocating;
                if (!self) co_return;
                // Cancelling the split dialog clears processing_ and ends without writing a sale.
                if (!tenders || !ports_.isShown()) {
                    update([&] { processing_ = false; });
                    co_return;
                }
                update([&] { splitPayments_ = tenders; });
            }
        }

        const PaymentMethod method = paymentMethod_;
        // Only a split sale carries tender lines. Every other method sends an empty list.
        const std::vector<PaymentLine> tenders =
            method == PaymentMethod::split ? splitPayments_.value_or(std::vector<PaymentLine>{})
                                           : std::vector<PaymentLine>{};
        CheckoutCommand command;
        command.lines = lines;
        command.paymentMethod = method;
        command.payments = tenders;
        command.shiftId = shiftId();
        command.taxInclusive = taxInclusive_;
        command.vatBasisPoints = vat;
        command.salesTaxBasisPoints = salesTax;
        if (customer_) {
            command.customerId = customer_->id;
            command.customerName = customer_->fullName;
        }
        command.discountKobo = evaluation.discountKobo;
        command.loyaltyPointsRedeemed = evaluation.pointsRedeemed;
        command.loyaltyPointsEarned = evaluation.pointsEarned;
        if (!evaluation.notes.isEmpty()) command.promoNotes = evaluation.notes;
        if (currentStaff_) command.cashierName = currentStaff_->fullName;

        auto completing = services_.checkout.completeSale(command);
        const CompletedSale sale = co_await completing;
        if (!self) co_return;

        // Points are recorded only when a customer is attached and some points were earned or
        // redeemed. The task is not awaited, so the sale goes on at once.
        if (customer_ && (evaluation.pointsRedeemed > 0 || evaluation.pointsEarned > 0))
            recordSalePoints(customer_->id, evaluation.pointsEarned, evaluation.pointsRedeemed,
                             sale.saleId);
        services_.sync.syncNow();

        // If the screen was left during the write, the sale stays saved. The hardware, display,
        // cart reset and receipt page are then skipped.
        if (ports_.isShown()) {
            dispatchSaleHardware(method, tenders, sale.saleId);
            thankCustomerOnDisplay(evaluation);
            // Resets to a fresh sale: cash payment, no customer, no split and no points to redeem.
            update([&] {
                cart_.clear();
                customer_.reset();
                splitPayments_.reset();
                paymentMethod_ = PaymentMethod::cash;
                pointsToRedeem_ = 0;
            });
            // The receipt page offers returns only when the cashier holds the returns permission.
            // processing_ stays set until the page closes.
            auto showing = ports_.openReceipt(CheckoutPorts::ReceiptRequest{
                .saleId = sale.saleId,
                .shiftId = shiftId(),
                .cashierName =
                    currentStaff_ ? std::optional(currentStaff_->fullName) : std::nullopt,
                .allowReturns = hasPermission(StaffPermission::returns)});
            co_await showing;
            if (!self) co_return;
        }
    } catch (const std::exception& error) {
        if (!self) co_return;
        ports_.showMessage(displayTextOf(error), MessageKind::Error);
    }
    // A failed sale also reaches this line after its error bar, so processing_ is cleared on every
    // path that keeps the session alive and shown.
    if (ports_.isShown()) update([&] { processing_ = false; });
}

// Not awaited by the sale; a failure means the customer's points were not recorded, which staff
// must hear of, since nothing else would tell them.
QCoro::Task<> CheckoutSession::recordSalePoints(QString customerId, qint64 earned, qint64 redeemed,
                                                QString saleId) {
    QPointer<CheckoutSession> self(this);
    try {
        auto recording = services_.loyalty.recordSalePoints(customerId, earned, redeemed, saleId);
        co_await recording;
    } catch (const std::exception& error) {
        qCWarning(lcQuillo) << "Loyalty points of a sale were not recorded:"
                            << displayTextOf(error);
        if (self)
            ports_.showMessage(QStringLiteral("Sale saved, but the loyalty points were not "
                                              "recorded: ") +
                                   displayTextOf(error),
                               MessageKind::Warning, kAfterSaleWarning);
    }
}

// The returned loader captures the configuration as it is at this call. When none was loaded, it
// reads the repository each time it runs.
std::function<QFuture<std::optional<StoreConfig>>()> CheckoutSession::configLoader() const {
    StoreSettingsRepository* settings = &services_.storeSettings;
    return [config = config_, settings]() -> QFuture<std::optional<StoreConfig>> {
        if (config) return QtFuture::makeReadyFuture(config);
        return settings->loadConfig().then(
            [](const StoreConfig& loaded) { return std::optional<StoreConfig>(loaded); });
    };
}

QCoro::Task<> CheckoutSession::dispatchSaleHardware(PaymentMethod method,
                                                    std::vector<PaymentLine> tenders,
                                                    QString saleId) {
    QPointer<CheckoutSession> self(this);
    PosHardware* hardware = ports_.hardware();
    if (!hardware) co_return;
    const bool autoPrint = config_ && config_->autoPrintReceipt;
    QStringList tenderMethods;
    for (const PaymentLine& tender : tenders) tenderMethods << tender.method.name();
    // The hardware decides from the sale's method name and the tender method names whether the
    // drawer opens.
    const bool openDrawer = hardware->shouldOpenDrawerFor(method.name(), tenderMethods);
    if (!autoPrint && !openDrawer) co_return;
    try {
        // When printing, the drawer kick travels in the print options with the receipt. Otherwise
        // the drawer opens on its own.
        if (autoPrint) {
            const ReceiptPrintingService printing(services_.sales, hardware->printer(),
                                                  configLoader());
            ReceiptPrintOptions options;
            if (openDrawer) options.drawerKick = hardware->drawerKick();
            if (currentStaff_) options.cashierName = currentStaff_->fullName;
            auto printingReceipt = printing.printReceipt(saleId, options);
            co_await printingReceipt;
        } else {
            auto opening = hardware->openDrawer();
            co_await opening;
        }
    } catch (const std::exception& error) {
        if (!self) co_return;
        // The warning names the step that failed, since the sale itself is already saved.
        ports_.showMessage(QStringLiteral("Sale saved, but ") +
                               (autoPrint ? QStringLiteral("the receipt did not print")
                                          : QStringLiteral("the drawer did not open")) +
                               QStringLiteral(": ") + displayTextOf(error),
                           MessageKind::Warning, kAfterSaleWarning);
    }
}

QCoro::Task<> CheckoutSession::reprintLastReceipt() {
    QPointer<CheckoutSession> self(this);
    try {
        // Before any sale is looked up, the maintenance lock, the sign-in, the checkout permission
        // and a configured printer are checked in that order. Every failure ends in a "Not
        // reprinted" bar.
        services_.localBackup.maintenance().requireNormalAccess();
        if (!currentStaff_) throw StateError(QStringLiteral("Sign in to reprint a receipt."));
        // Reprinting hands out a copy of a sale: the same permission as selling.
        auto permitted =
            services_.staff.requirePermission(currentStaff_->id, StaffPermission::checkout);
        co_await permitted;
        if (!self) co_return;
        PosHardware* hardware = ports_.hardware();
        if (!hardware || !hardware->isConfigured())
            throw StateError(QStringLiteral(
                "No receipt printer is set up. Configure it in Store & POS Settings."));
        // The shift and staff id are taken before the awaits, so the audit record names the member
        // who asked even if someone else signs in meanwhile.
        const std::optional<QString> shift = shiftId();
        const QString staff = currentStaff_->id;
        auto finding = services_.sales.latestSale(shift);
        const std::optional<Sale> sale = co_await finding;
        if (!self) co_return;
        if (!sale)
            throw StateError(
                shift
                    ? QStringLiteral("No sales in this shift yet, so there is nothing to reprint.")
                    : QStringLiteral("There is no receipt to reprint yet."));
        const ReceiptPrintingService printing(services_.sales, hardware->printer(), configLoader());
        auto printingReceipt =
            printing.printReceipt(sale->id, ReceiptPrintOptions{.reprint = true});
        co_await printingReceipt;
        if (!self) co_return;
        // The reprint is recorded only after the print succeeded.
        auto recording =
            services_.staff.recordReceiptReprinted(sale->receiptNumber, sale->id, shift, staff);
        co_await recording;
        if (!self) co_return;
        ports_.showMessage(QStringLiteral("Reprinted receipt %1.").arg(sale->receiptNumber),
                           MessageKind::Success);
    } catch (const std::exception& error) {
        if (!self) co_return;
        ports_.showMessage(QStringLiteral("Not reprinted: ") + plainError(error),
                           MessageKind::Error);
    }
}

QCoro::Task<> CheckoutSession::openDrawerNoSale() {
    QPointer<CheckoutSession> self(this);
    try {
        services_.localBackup.maintenance().requireNormalAccess();
        PosHardware* hardware = ports_.hardware();
        if (!hardware || !hardware->isConfigured())
            throw StateError(QStringLiteral(
                "No receipt printer is set up. The cash drawer opens through the printer: "
                "configure it in Store & POS Settings."));
        // Opening the drawer never forces a PIN, but requireApproval still asks a supervisor when
        // the staff member lacks the cashDrawer permission.
        auto approving = requireApproval(StaffPermission::cashDrawer, false);
        co_await approving;
        if (!self) co_return;
        if (!currentStaff_) throw StateError(QStringLiteral("Sign in to open the drawer."));
        const QString staff = currentStaff_->id;
        const std::optional<QString> shift = shiftId();
        // The hardware is read again after the approval dialog, since it may have changed while
        // the dialog was open. If it is gone, the action ends quietly.
        hardware = ports_.hardware();
        if (!hardware) co_return;
        auto opening = hardware->openDrawer();
        co_await opening;
        if (!self) co_return;
        // The no-sale opening is recorded only after the drawer opened.
        auto recording = services_.staff.recordDrawerOpened(shift, staff);
        co_await recording;
        if (!self) co_return;
        ports_.showMessage(QStringLiteral("Cash drawer opened (No Sale recorded)."),
                           MessageKind::Success);
    } catch (const std::exception& error) {
        if (!self) co_return;
        ports_.showMessage(displayTextOf(error), MessageKind::Error);
    }
}

CustomerDisplayState CheckoutSession::idleDisplayState() const {
    CustomerDisplayState state;
    state.mode = CustomerDisplayMode::idle;
    state.storeName = config_ ? config_->storeName : QString();
    return state;
}

CustomerDisplayState CheckoutSession::saleDisplayState(
    const PromotionEvaluation& evaluation) const {
    CustomerDisplayState state;
    state.mode = CustomerDisplayMode::sale;
    state.storeName = config_ ? config_->storeName : QString();
    for (const CheckoutLine& line : cart_)
        state.lines.push_back(
            CustomerDisplayLine{line.product.name, line.quantity, line.product.sellingPriceKobo});
    state.subtotalKobo = evaluation.netKobo;
    state.discountKobo = evaluation.discountKobo;
    state.vatKobo = evaluation.vatKobo;
    state.salesTaxKobo = evaluation.salesTaxKobo;
    state.totalKobo = evaluation.totalKobo;
    // Without configuration the display shows 7.5 percent, matching the fallback rate. When VAT is
    // disabled it shows 0.
    state.vatRatePercent = config_ ? (config_->vatEnabled ? config_->vatRatePercent : 0) : 7.5;
    state.salesTaxRatePercent =
        config_ && config_->salesTaxEnabled ? config_->salesTaxRatePercent : 0;
    state.salesTaxLabel = config_ ? config_->salesTaxLabel : QStringLiteral("Sales Tax");
    state.customerName = firstName(customer_);
    return state;
}

void CheckoutSession::publishCustomerDisplay() {
    if (!display_ || !display_->isRunning()) return;
    // An empty cart shows the idle screen unless the thank-you is still up, so the thanks after a
    // sale is not cut short.
    if (cart_.empty()) {
        if (display_->showingThanks()) return;
        display_->show(idleDisplayState());
        return;
    }
    display_->show(saleDisplayState(evaluateCart()));
}

void CheckoutSession::thankCustomerOnDisplay(const PromotionEvaluation& evaluation) {
    if (!display_ || !display_->isRunning()) return;
    // The sale state and the idle state go together, so the display can move from thanks back to
    // idle.
    display_->showThanks(saleDisplayState(evaluation), idleDisplayState());
}

// display_ is created in start(), so this must not run before start(). It emits changed() after
// opening or closing. An open failure shows an error bar with the display host's failure text.
QCoro::Task<> CheckoutSession::toggleCustomerDisplay() {
    QPointer<CheckoutSession> self(this);
    try {
        if (!display_->isRunning()) {
            auto opening = display_->open();
            co_await opening;
            if (!self) co_return;
            publishCustomerDisplay();
        } else {
            display_->close();
        }
        emit changed();
    } catch (const std::exception& error) {
        if (!self) co_return;
        ports_.showMessage(QStringLiteral("Customer display did not open: ") +
                               CustomerDisplayHost::openFailureText(error),
                           MessageKind::Error);
    }
}

}  // namespace quillo
