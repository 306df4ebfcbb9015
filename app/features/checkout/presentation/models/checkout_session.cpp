/*
 * Holds one till's sale in progress and the store data it depends on, and keeps both current while
 * the checkout is shown. start() subscribes to the active shift, promotions, catalogue, store
 * configuration and sync status. Each of these live callbacks does nothing while ports_.isShown()
 * is false, and failed reads are reported to reads_, which calls readAgain to read them again.
 * Cart, customer, payment and tax changes go through update(), and announceChange emits changed
 * and republishes the customer display. Helper objects for staff, scanning, sale completion and
 * printing share this session and its ports; dispose() stops the retries and cancels the five
 * subscriptions.
 */
#include "features/checkout/presentation/models/checkout_session.h"

#include "core/backup/auto_backup_scheduler.h"
#include "core/backup/backup_maintenance.h"
#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/sync/sync_service.h"
#include "features/auth/application/signed_in_staff.h"
#include "features/auth/application/staff_repository.h"
#include "features/catalog/application/catalog_sample_data.h"
#include "features/catalog/application/category_repository.h"
#include "features/catalog/application/product_repository.h"
#include "features/checkout/domain/sale_calculation.h"
#include "features/promotions/application/promotions_repository.h"
#include "features/register/application/register_shift_repository.h"
#include "features/settings/application/store_settings_repository.h"

#include <qcoro/qcorofuture.h>
#include <QPointer>

#include <algorithm>

namespace quillo {

namespace {

using namespace std::chrono_literals;

// Used while no store configuration is loaded: 750 basis points is 7.5 percent. The sales tax
// falls back to 0 in the same case.
constexpr qint64 kFallbackVatBasisPoints = 750;

// Logs a live read's failure with its kind; answers what staff read of it.
QString failedRead(const char* what, const std::exception_ptr& error) {
    // Rethrowing recovers the exception's type so its texts can be read. Anything not derived from
    // std::exception gets a generic sentence.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qCWarning(lcQuillo) << what << displayTextOf(e);
        return staffTextOf(e);
    } catch (...) {
        qCWarning(lcQuillo) << what << "a failure of no known type";
        return QStringLiteral("The store could not be read.");
    }
}

// quantity is the amount removed, not the line's full quantity. The price is the selling price of
// the product copy the line holds, which each add refreshes.
VoidedLine voidedLine(const CheckoutLine& line, qint64 quantity) {
    return VoidedLine{.productId = line.product.id,
                      .name = line.product.name,
                      .quantity = quantity,
                      .unitPriceKobo = line.product.sellingPriceKobo};
}

}  // namespace

CheckoutSession::CheckoutSession(Services services, CheckoutPorts& ports, Environment environment,
                                 QObject* parent)
    : QObject(parent),
      services_(services),
      ports_(ports),
      environment_(std::move(environment)),
      promotionEngine_(*environment_.clock),
      reads_(environment_.timers, [this](ReadRetry::Source source) { readAgain(source); }),
      displayFeed_(*this, ports, environment_.displayLauncher, environment_.timers),
      staffSession_(*this, ports, services_.staff, services_.registerShifts, services_.maintenance,
                    services_.userActivity, services_.signedIn, environment_.timers),
      scanResolution_(*this, ports, services_.products),
      saleCompletion_(*this, ports, displayFeed_, services_.checkout, services_.sales,
                      services_.loyalty, services_.sync),
      printerActions_(*this, ports, staffSession_, services_.maintenance, services_.staff,
                      services_.sales) {
    // A display opening or closing counts as a session change for the checkout view.
    connect(&displayFeed_, &CustomerDisplayFeed::runningChanged, this, &CheckoutSession::changed);
}

CheckoutSession::~CheckoutSession() {
    dispose();
}

void CheckoutSession::start() {
    // start runs only once; any later call returns at once.
    if (started_) return;
    started_ = true;
    staffSession_.start();
    displayFeed_.start();
    backupStatusConnection_ =
        connect(&services_.autoBackup, &AutoBackupScheduler::statusChanged, this,
                [this](const AutoBackupStatus& status) { onAutoBackupStatus(status); });

    // The version and link are seeded from the sync service, so the listener below calls update
    // only when either one really changes.
    updateVersion_ = services_.sync.latestAppVersion();
    updateUrl_ = services_.sync.downloadUrl();
    syncSubscription_ = services_.sync.watchSyncStatus().listen(
        this,
        [this](const SyncStatusSnapshot& snapshot) {
            if (!ports_.isShown()) return;
            if (snapshot.latestAppVersion == updateVersion_ && snapshot.downloadUrl == updateUrl_)
                return;
            update([&] {
                updateVersion_ = snapshot.latestAppVersion;
                updateUrl_ = snapshot.downloadUrl;
            });
        },
        [](std::exception_ptr) { qCWarning(lcQuillo) << "The sync status stream failed."; });
    services_.sync.startPeriodicSync();

    // The first configuration is loaded directly as well as watched, and loadInitialConfig then
    // decides whether to open the customer display.
    loadInitialConfig();
    configSubscription_ = services_.storeSettings.watchConfig().listen(
        this,
        [this](const StoreConfig& config) {
            if (ports_.isShown()) applyConfig(config);
        },
        [this](std::exception_ptr error) {
            failedRead("The configuration stream failed:", error);
            // A configuration in hand still holds; only the fallbacks are worth a word.
            if (ports_.isShown() && !config_)
                update([&] { reads_.failed(ReadRetry::Source::config); });
        });
    listenToShift();
    listenToPromotions();
    listenToCatalogue();
}

// Listening afresh reads at once: a failed live query otherwise waits for a write to its tables.
void CheckoutSession::listenToShift() {
    shiftSubscription_ = services_.registerShifts.watchActiveShift().listen(
        this,
        [this](const std::optional<RegisterShift>& shift) {
            if (!ports_.isShown()) return;
            update([&] {
                activeShift_ = shift;
                reads_.succeeded(ReadRetry::Source::shift);
            });
        },
        [this](std::exception_ptr error) {
            failedRead("The open shift could not be read:", error);
            if (ports_.isShown()) update([&] { reads_.failed(ReadRetry::Source::shift); });
        });
}

void CheckoutSession::listenToPromotions() {
    promotionsSubscription_ = services_.promotions.watchActivePromotions().listen(
        this,
        [this](const std::vector<Promotion>& promotions) {
            if (!ports_.isShown()) return;
            update([&] {
                activePromotions_ = promotions;
                reads_.succeeded(ReadRetry::Source::promotions);
            });
        },
        [this](std::exception_ptr error) {
            failedRead("The promotions could not be read:", error);
            if (ports_.isShown()) update([&] { reads_.failed(ReadRetry::Source::promotions); });
        });
}

void CheckoutSession::listenToCatalogue() {
    catalogueSubscription_ = services_.products.watchCatalogue().listen(
        this,
        [this](const CatalogueRows& products) {
            if (!ports_.isShown()) return;
            update([&] {
                catalogue_ = products;
                catalogueFailure_.reset();
            });
        },
        [this](std::exception_ptr error) {
            const QString text = failedRead("The catalogue could not be read:", error);
            if (ports_.isShown()) update([&] { catalogueFailure_ = text; });
        });
}

// Only shift, promotions and configuration are retried through reads_; the catalogue is read again
// through readCatalogueAgain.
void CheckoutSession::readAgain(ReadRetry::Source source) {
    switch (source) {
        case ReadRetry::Source::shift:
            listenToShift();
            return;
        case ReadRetry::Source::promotions:
            listenToPromotions();
            return;
        case ReadRetry::Source::config:
            // The configuration is loaded once more rather than resubscribed; configSubscription_
            // stays as it is.
            readConfig();
            return;
    }
}

void CheckoutSession::readCatalogueAgain() {
    // Loading again until the new listening answers.
    update([&] {
        // Clearing both the rows and the failure text shows the loading state until the fresh
        // listener answers.
        catalogue_.reset();
        catalogueFailure_.reset();
    });
    listenToCatalogue();
}

void CheckoutSession::dispose() {
    // The retries stop first, so none of them starts a new listener after the cancels below.
    reads_.stop();
    staffSession_.dispose();
    displayFeed_.dispose();
    disconnect(backupStatusConnection_);
    catalogueSubscription_.cancel();
    shiftSubscription_.cancel();
    promotionsSubscription_.cancel();
    configSubscription_.cancel();
    syncSubscription_.cancel();
}

void CheckoutSession::applyConfig(const StoreConfig& config) {
    update([&] {
        config_ = config;
        reads_.succeeded(ReadRetry::Source::config);
        // Each configuration that arrives resets the tax mode to the store default, replacing an
        // earlier setTaxInclusive choice.
        taxInclusive_ = config.taxInclusiveByDefault;
    });
    // The auto-lock is applied outside update, after the configuration is stored.
    staffSession_.setAutoLock(std::chrono::minutes(config.autoLockMinutes));
}

QCoro::Task<std::optional<StoreConfig>> CheckoutSession::readConfig() {
    QPointer<CheckoutSession> self(this);
    std::optional<StoreConfig> loaded;
    std::exception_ptr failure;
    try {
        auto loading = services_.storeSettings.loadConfig();
        loaded = co_await loading;
    } catch (const std::exception&) {
        // The failure is kept rather than handled here, so it is logged even when the session is
        // gone after the await.
        failure = std::current_exception();
    }
    if (failure) failedRead("The store configuration could not be loaded:", failure);
    // A configuration loaded while the checkout is hidden, or after the session was destroyed, is
    // neither applied nor returned.
    if (!self || !ports_.isShown()) co_return std::nullopt;
    if (loaded) {
        applyConfig(*loaded);
        co_return loaded;
    }
    // The fallbacks hold until a configuration is read; one that came meanwhile still holds.
    if (config_)
        reads_.succeeded(ReadRetry::Source::config);
    else
        update([&] { reads_.failed(ReadRetry::Source::config); });
    co_return std::nullopt;
}

QCoro::Task<> CheckoutSession::loadInitialConfig() {
    QPointer<CheckoutSession> self(this);
    auto reading = readConfig();
    const std::optional<StoreConfig> loaded = co_await reading;
    // The customer display opens at start only when the configuration was read and its
    // openCustomerDisplayOnStart flag is set.
    if (!self || !loaded) co_return;
    if (loaded->openCustomerDisplayOnStart) displayFeed_.toggle();
}

QCoro::Task<> CheckoutSession::initAuthAndShift() {
    QPointer<CheckoutSession> self(this);
    StaffRepository& staff = services_.staff;
    // The defaults are prepared in order: staff, then categories, then the sample barcodes. After
    // each step the flow stops if the session is gone or hidden.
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
        // A failed step is shown to staff, but the sign-in below still runs if the checkout is
        // shown.
        ports_.showMessage(staffTextOf(error), MessageKind::Error);
    }
    if (!ports_.isShown()) co_return;
    auto signingIn = staffSession_.signInAtStart();
    co_await signingIn;
}

std::optional<QString> CheckoutSession::shiftId() const {
    if (!activeShift_) return std::nullopt;
    return activeShift_->id;
}

void CheckoutSession::onAutoBackupStatus(const AutoBackupStatus& status) {
    // Each backup failure is announced once: its lastFailureAt is compared with the one last
    // shown, and only while the checkout is visible.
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

qint64 CheckoutSession::salesTaxBasisPoints() const {
    return config_ ? config_->effectiveSalesTaxBasisPoints() : 0;
}

PromotionEvaluation CheckoutSession::evaluateCart() const {
    return promotionEngine_.evaluate(activePromotions_, customer_, cart_, pointsToRedeem_,
                                     salesTaxBasisPoints(), taxInclusive_, vatBasisPoints());
}

// The discount comes from the promotion evaluation, while the cart's amounts and taxes come from
// storedAmounts.
qint64 CheckoutSession::amountDueKobo(const PromotionEvaluation& evaluation) const {
    return storedAmounts().saleTotalKobo(evaluation.discountKobo);
}

SaleCalculation CheckoutSession::storedAmounts() const {
    return SaleCalculation::of(cart_, taxInclusive_, vatBasisPoints(), salesTaxBasisPoints());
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

void CheckoutSession::setActiveShift(std::optional<RegisterShift> shift) {
    update([&] { activeShift_ = std::move(shift); });
}

void CheckoutSession::startNextSale() {
    // The tax mode and the active shift carry over to the next sale, and the payment method
    // returns to cash.
    update([&] {
        cart_.clear();
        customer_.reset();
        splitPayments_.reset();
        paymentMethod_ = PaymentMethod::cash;
        pointsToRedeem_ = 0;
    });
}

void CheckoutSession::announceChange() {
    emit changed();
    displayFeed_.publish();
}

bool CheckoutSession::add(const CatalogProduct& product) {
    const auto it = std::find_if(cart_.begin(), cart_.end(), [&](const CheckoutLine& line) {
        return line.product.id == product.id;
    });
    // A line can grow only while its quantity is below stockOnHand: with 3 in stock and 3 in the
    // cart, the add is refused with a warning. A product not yet in the cart is added at 1 without
    // this check.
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

QCoro::Task<bool> CheckoutSession::approveVoid() {
    QPointer<CheckoutSession> self(this);
    try {
        // approve throws when the void is not approved; the exception becomes false and an error
        // message.
        auto approving = staffSession_.approve(StaffPermission::voids);
        co_await approving;
        co_return true;
    } catch (const std::exception& error) {
        if (self && ports_.isShown())
            ports_.showMessage(QStringLiteral("Item not removed: ") + staffTextOf(error),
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
    // No approval is asked for a product that is not in the cart.
    if (!holds()) co_return;
    auto approving = approveVoid();
    const bool approved = co_await approving;
    if (!self || !approved || !ports_.isShown()) co_return;
    // The cart can change while approval waits, so the line is looked up again instead of using
    // one found before the await.
    const auto it = std::find_if(cart_.begin(), cart_.end(), [&](const CheckoutLine& line) {
        return line.product.id == productId;
    });
    if (it == cart_.end()) co_return;
    const CheckoutLine before = *it;
    // For example, a line of 3 with removeAll false becomes 2 and logs 1 removed. With removeAll
    // true, or with a line of 1, the line is erased and its whole quantity is logged.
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
    if (cart_.empty()) co_return;
    auto approving = approveVoid();
    const bool approved = co_await approving;
    if (!self || !approved || !ports_.isShown()) co_return;
    // The lines are copied before the cart is cleared, so the void record lists everything that
    // was in it.
    std::vector<VoidedLine> lines;
    for (const CheckoutLine& line : cart_) lines.push_back(voidedLine(line, line.quantity));
    update([&] { cart_.clear(); });
    logVoid(std::move(lines), true);
}

void CheckoutSession::logVoid(std::vector<VoidedLine> lines, bool cleared) {
    // Nothing is recorded when no staff member is signed in or no line was removed.
    if (!currentStaff() || lines.empty()) return;
    // recordVoid is started without waiting for it; its own catch reports a failure to staff.
    recordVoid(std::move(lines), cleared);
}

QCoro::Task<> CheckoutSession::recordVoid(std::vector<VoidedLine> lines, bool cleared) {
    QPointer<CheckoutSession> self(this);
    try {
        auto recording = services_.staff.recordCartVoid(
            cleared, std::move(lines), shiftId(), currentStaff()->id, currentStaff()->fullName);
        co_await recording;
    } catch (const std::exception& error) {
        if (self)
            ports_.showMessage(
                QStringLiteral("Could not record the removed item: ") + staffTextOf(error),
                MessageKind::Warning);
    }
}

std::function<QFuture<std::optional<StoreConfig>>()> CheckoutSession::configLoader() const {
    StoreSettingsRepository* settings = &services_.storeSettings;
    // The loader captures config_ as it is now. With a configuration in hand, every call answers
    // that copy at once, even after the store changes; without one, every call reads the store
    // again.
    return [config = config_, settings]() -> QFuture<std::optional<StoreConfig>> {
        if (config) return QtFuture::makeReadyFuture(config);
        return settings->loadConfig().then(
            [](const StoreConfig& loaded) { return std::optional<StoreConfig>(loaded); });
    };
}

}  // namespace quillo
