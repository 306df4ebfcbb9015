/*
 * Builds the selling screen: a header on top, a catalogue panel (stretch 3) and the cart beside it
 * split by a one-pixel divider, and a shortcut bar at the bottom. All of these are driven by a
 * CheckoutSession created first in the constructor. The session's changed signal triggers render,
 * which pushes the session's catalogue, load failure and shortcut hints into the panels and
 * decides again whether the shortcut bar fits. The screen also acts as the session's ports:
 * message-bar calls, PIN, shift, split-payment and unknown-barcode dialogs, and the receipt page
 * all reach the window through Messenger, PageNavigator or a modal helper. The NavigationActions
 * built here give the key handler, header and shortcut bar the same hub and cart actions.
 */
#include "shell/checkout_home_screen.h"

#include "core/backup/local_backup_service.h"
#include "core/domain/log.h"
#include "core/domain/money.h"
#include "core/theme/app_theme.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/messenger.h"
#include "core/widgets/page_navigator.h"
#include "core/widgets/pos_hardware_scope.h"
#include "core/widgets/task_launcher.h"
#include "features/auth/presentation/pin_login_dialog.h"
#include "features/checkout/presentation/cart_panel.h"
#include "features/checkout/presentation/catalogue_panel.h"
#include "features/checkout/presentation/checkout_header.h"
#include "features/checkout/presentation/split_payment_modal.h"
#include "features/checkout/presentation/unknown_barcode_dialog.h"
#include "features/register/presentation/register_shift_modal.h"
#include "features/sales/presentation/receipt_screen.h"
#include "shell/checkout_key_handler.h"
#include "shell/checkout_navigation.h"
#include "shell/models/shortcut_hints.h"
#include "shell/models/till_services.h"
#include "shell/shortcut_bar.h"
#include "shell/store_hub_context.h"
#include "shell/store_hub_drawer.h"
#include "shell/store_hub_entries.h"
#include "shell/update_banner.h"

#include <qcoro/qcorofuture.h>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace quillo {

namespace {

// Window height in pixels below which the shortcut bar is hidden, whatever the store config says;
// a window 680 pixels tall hides it.
constexpr int kShortcutBarMinHeight = 700;

// Copies the clock and timers only when the platform supplies them, so the environment keeps its
// own values otherwise; the display launcher is copied as it is.
CheckoutSession::Environment sessionEnvironment(const TillServices& s) {
    CheckoutSession::Environment environment;
    if (s.platform.clock) environment.clock = s.platform.clock;
    if (s.platform.timers) environment.timers = s.platform.timers;
    environment.displayLauncher = s.displayLauncher;
    return environment;
}

}  // namespace

// Hands the session most repositories straight from the record, plus the backup maintenance object
// taken from the local backup service. The method is static, so a session can be built from the
// record without a screen.
CheckoutSession::Services CheckoutHomeScreen::sessionServices(TillServices& s) {
    TillRepositories& r = s.repositories;
    return CheckoutSession::Services{
        .products = r.products,
        .categories = r.categories,
        .checkout = r.checkout,
        .sales = r.sales,
        .storeSettings = s.storeSettings,
        .staff = r.staff,
        .registerShifts = r.registerShifts,
        .sync = s.sync,
        .promotions = r.promotions,
        .maintenance = s.localBackup.maintenance(),
        .userActivity = s.userActivity,
        .autoBackup = s.autoBackup,
        .loyalty = s.loyalty,
        .sampleCatalogue = s.sampleCatalogue,
        .signedIn = s.signedIn,
    };
}

CheckoutHomeScreen::CheckoutHomeScreen(TillServices& services, QWidget* parent)
    : QWidget(parent), services_(services) {
    setObjectName(QStringLiteral("checkoutHome"));
    setAccessibleName(QStringLiteral("Checkout"));
    // The session must exist before any panel is built, because the header and cart hold
    // references to it; it receives this screen as its ports.
    session_ =
        new CheckoutSession(sessionServices(services_), *this, sessionEnvironment(services_), this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The header is built before the catalogue because the catalogue's update banner reads
    // header_'s view model.
    column->addWidget(buildHeader());
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(buildCatalogue(), 3);
    // The divider is a plain widget filled with the theme's border colour through its Window
    // palette role, since autoFillBackground paints that role.
    auto* divider = new QWidget(this);
    divider->setObjectName(QStringLiteral("checkoutDivider"));
    divider->setFixedWidth(1);
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, AppTheme::lightTheme().border);
    divider->setPalette(line);
    body->addWidget(divider);
    body->addWidget(buildCart());
    column->addLayout(body, 1);
    column->addWidget(buildShortcutBar());

    // The connection is made before start, so any change the session reports from start onward
    // reaches render.
    connect(session_, &CheckoutSession::changed, this, &CheckoutHomeScreen::render);
    session_->start();
    // The handler makes this screen its QObject parent, so it dies with the screen without being
    // stored. It shares the session's clock and timers, so scan timing and session timing use the
    // same sources.
    new CheckoutKeyHandler(*this, *session_, navigationActions(),
                           {.maintenance = services_.localBackup.maintenance(),
                            .userActivity = services_.userActivity,
                            .clock = session_->environment().clock,
                            .timers = session_->environment().timers});
    // Renders once directly, so the panels show the session's state even if start reported no
    // change.
    render();
}

CheckoutHomeScreen::~CheckoutHomeScreen() {
    // Disposes the session here, while the panels that QWidget's destructor deletes afterward are
    // still alive.
    session_->dispose();
}

QWidget* CheckoutHomeScreen::buildHeader() {
    header_ = new CheckoutHeader({.session = *session_,
                                  .sync = services_.sync,
                                  .registerShifts = services_.repositories.registerShifts,
                                  .zReports = services_.zReports},
                                 navigationActions(), this);
    return header_;
}

QWidget* CheckoutHomeScreen::buildCatalogue() {
    // The panel adds through the session, resolves typed barcodes against the live catalogue and
    // shows the header's update notice.
    QPointer<CheckoutHomeScreen> screen(this);
    // The lambda captures a QPointer, so a message requested after the screen is gone does
    // nothing. The current message is hidden first, so each new added-item notice replaces the
    // previous one.
    const auto message = [screen](const QString& text, std::chrono::milliseconds duration) {
        if (!screen) return;
        if (Messenger* messenger = Messenger::of(screen)) {
            messenger->hideCurrent();
            messenger->showMessage(text, MessageKind::Success, duration);
        }
    };
    CataloguePanel::Actions actions{
        .add = [screen](const CatalogProduct& p) { return screen && screen->session().add(p); },
        .processScanned =
            [screen](const QString& text) {
                if (screen) screen->session().processScannedBarcode(text);
            },
        .showAdded = [message](const QString& text) { message(text, std::chrono::seconds(1)); },
        .readAgain =
            [screen] {
                if (screen) screen->session().readCatalogueAgain();
            },
    };
    // The banner reads the header's view model, which is why buildHeader has to run first.
    auto* banner = new UpdateBanner(*header_->viewModel(), services_.platform.urlOpener);
    catalogue_ = new CataloguePanel(std::move(actions), banner, this);
    return catalogue_;
}

QWidget* CheckoutHomeScreen::buildCart() {
    cartPanel_ = new CartPanel(CartPanel::Services{.session = *session_,
                                                   .holdCarts = services_.repositories.holdCarts,
                                                   .customers = services_.repositories.customers,
                                                   .clock = services_.platform.clock},
                               this);
    return cartPanel_;
}

QWidget* CheckoutHomeScreen::buildShortcutBar() {
    shortcutBar_ = new ShortcutBar(this);
    return shortcutBar_;
}

void CheckoutHomeScreen::render() {
    const CheckoutSession& s = *session_;
    header_->render();
    catalogue_->setCatalogue(s.catalogue(), s.catalogueFailure());
    // The hints are rebuilt on every render from fresh navigation actions, so enabled states
    // follow the session's current state.
    shortcutBar_->setHints(shortcutHints(s, navigationActions()));
    updateShortcutBarVisibility();
}

// The task launcher gives the control back its state once the action ends: what the action
// changed is shown after that.
void CheckoutHomeScreen::renderAfterAction() {
    // The zero-delay timer defers render to a later event-loop pass, after the launcher has
    // restored the control.
    QTimer::singleShot(0, this, &CheckoutHomeScreen::render);
}

void CheckoutHomeScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show does this setup; later shows after a hide skip it.
    if (firstFrameDone_) return;
    firstFrameDone_ = true;
    // Keeps messages from covering the shortcut bar.
    if (Messenger* messenger = Messenger::of(this)) messenger->keepClearOf(shortcutBar_);
    // Once the first frame is up: the defaults, then the sign-in and the shift prompts.
    QTimer::singleShot(0, this, [this] { session_->initAuthAndShift(); });
}

void CheckoutHomeScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateShortcutBarVisibility();
}

void CheckoutHomeScreen::updateShortcutBarVisibility() {
    const std::optional<StoreConfig>& config = session_->config();
    const QWidget* window = this->window();
    // Visible when no config has loaded yet or the config enables it, and only if the top-level
    // window is at least kShortcutBarMinHeight tall.
    shortcutBar_->setVisible((!config || config->showShortcutBar) &&
                             window->height() >= kShortcutBarMinHeight);
}

QCoro::Task<> CheckoutHomeScreen::reprint() {
    // The screen can be destroyed while the reprint is awaited, so the pointer is checked before
    // touching it afterward.
    QPointer<CheckoutHomeScreen> self(this);
    auto reprinting = session_->reprintLastReceipt();
    co_await reprinting;
    if (self) renderAfterAction();
}

void CheckoutHomeScreen::openHub() {
    StoreHubDrawer::openOver(hubContext());
}

StoreHubContext CheckoutHomeScreen::hubContext() {
    return StoreHubContext(*this, services_, *session_);
}

NavigationActions CheckoutHomeScreen::navigationActions() {
    using Nav = CheckoutNavigation;
    // Each page action computes hubContext when it runs, not when the actions are built, so it
    // sees the session as it is then; no permission pre-check is passed.
    const auto opening = [this](Nav::Open open) {
        return [this, open] { Nav::run(hubContext(), std::nullopt, open); };
    };
    return NavigationActions{
        .openStoreHub = [this] { openHub(); },
        .toggleStoreHub = [this] { Nav::toggleStoreHub(*this, [this] { openHub(); }); },
        .openCustomers = opening(&Nav::openCustomers),
        .openSalesHistory = opening(&Nav::openSalesHistory),
        .openReturns = opening(&Nav::openReturns),
        .openSyncMonitor = [this] { runHubEntry(QStringLiteral("Cloud Sync Monitor")); },
        .holdCurrentCart = [this] { holdCurrentCart(); },
        .completeSale = [this] { completeSale(); },
        .reprintLastReceipt = [this] { reprintLastReceipt(); },
    };
}

void CheckoutHomeScreen::runHubEntry(const QString& title) {
    // Runs the first entry whose title matches and stops.
    for (const StoreHubEntry& entry : storeHubEntries())
        if (entry.title == title) {
            StoreHubDrawer::run(hubContext(), entry);
            return;
        }
}

void CheckoutHomeScreen::holdCurrentCart() {
    cartPanel_->startHold();
}

void CheckoutHomeScreen::completeSale() {
    cartPanel_->startCharge();
}

void CheckoutHomeScreen::reprintLastReceipt() {
    // The launcher gets no control to disable and a label naming the action.
    TaskLauncher::run(this, nullptr, &CheckoutHomeScreen::reprint, "reprint receipt");
}

// Ports.

bool CheckoutHomeScreen::isShown() const {
    const PageNavigator* navigator = PageNavigator::of(this);
    // With no navigator above it, the screen counts as shown.
    return !navigator || navigator->isShown(this);
}

void CheckoutHomeScreen::showMessage(const QString& text, MessageKind kind,
                                     std::chrono::milliseconds duration) {
    // Without a message bar, the text only goes to the log.
    if (Messenger* messenger = Messenger::of(this))
        messenger->showMessage(text, kind, duration);
    else
        qCWarning(lcQuillo).noquote() << "No message bar for:" << text;
}

void CheckoutHomeScreen::showTicked(const QString& text, std::chrono::milliseconds duration) {
    if (Messenger* messenger = Messenger::of(this))
        messenger->showMessage(text, MessageKind::Success, duration, MessageIcon::Tick);
    else
        qCWarning(lcQuillo).noquote() << "No message bar for:" << text;
}

void CheckoutHomeScreen::showAction(const QString& text, const QString& actionLabel,
                                    std::function<void()> onAction, MessageKind kind) {
    if (Messenger* messenger = Messenger::of(this))
        messenger->showAction(text, actionLabel, std::move(onAction), kind);
    else
        qCWarning(lcQuillo).noquote() << "No message bar for:" << text;
}

void CheckoutHomeScreen::hideMessage() {
    if (Messenger* messenger = Messenger::of(this)) messenger->hideCurrent();
}

QFuture<std::optional<StaffUser>> CheckoutHomeScreen::signIn(QString prompt, QString title,
                                                             bool hidesScreen) {
    std::optional<QColor> barrier;
    // The lock scrim colour is passed only when the dialog must hide the screen; otherwise no
    // barrier colour is set.
    if (hidesScreen) barrier = AppTheme::lightTheme().lockScrim;
    return PinLoginDialog::showLogin(this, services_.repositories.staff, std::move(prompt),
                                     std::move(title), barrier);
}

QFuture<bool> CheckoutHomeScreen::approve(StaffPermission permission, QString requesterId) {
    return PinLoginDialog::requirePermission(this, permission, std::move(requesterId),
                                             services_.repositories.staff);
}

QFuture<std::optional<RegisterShift>> CheckoutHomeScreen::openShift(StaffUser staff) {
    return RegisterShiftModal::showOpenShift(this, std::move(staff),
                                             services_.repositories.registerShifts);
}

QFuture<std::optional<std::vector<PaymentLine>>> CheckoutHomeScreen::allocateSplit(
    std::optional<Customer> customer, qint64 amountDueKobo) {
    // Keeps only the payment lines of a confirmed split; a cancelled modal stays nullopt.
    return SplitPaymentModal::show(this, std::move(customer), amountDueKobo)
        .then([](const std::optional<SplitPaymentResult>& result) {
            return result ? std::optional<std::vector<PaymentLine>>(result->lines) : std::nullopt;
        });
}

QFuture<std::optional<CatalogProduct>> CheckoutHomeScreen::linkUnknownCode(
    QString code, CatalogueRows catalogue) {
    return UnknownBarcodeDialog::show(this, std::move(code), std::move(catalogue));
}

QFuture<void> CheckoutHomeScreen::openReceipt(ReceiptRequest request) {
    PageNavigator* navigator = PageNavigator::of(this);
    // Without a navigator, an already finished future is returned, so a caller awaiting the
    // receipt carries on at once.
    if (!navigator) return QtFuture::makeReadyFuture();
    return navigator->push(new ReceiptScreen({.sales = services_.repositories.sales,
                                              .returns = services_.repositories.returns,
                                              .configLoader = session_->configLoader()},
                                             request.saleId, request.shiftId, request.cashierName,
                                             request.allowReturns));
}

void CheckoutHomeScreen::closeAboveHome() {
    // Closes every page above the navigator's root; this does nothing when no navigator is found.
    if (PageNavigator* navigator = PageNavigator::of(this)) navigator->closeAboveRoot();
}

PosHardware* CheckoutHomeScreen::hardware() const {
    // May return null when no hardware scope encloses the screen.
    return PosHardwareScope::maybeOf(this);
}

void CheckoutHomeScreen::click() {
    // Without a sound service, both click and alert are silent.
    if (services_.platform.sound) services_.platform.sound->beep();
}

void CheckoutHomeScreen::alert() {
    if (services_.platform.sound) services_.platform.sound->alert();
}

}  // namespace quillo
