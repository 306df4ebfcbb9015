/*
 * Turns the checkout's sale into what the customer display shows, and drives that display's host.
 * The feed reads the cart, configuration, customer and prices through its Host. publish and thank
 * do nothing until start has made the host and the display is running. publish picks the idle or
 * the sale state from the cart, and thank hands the host a completed sale's state together with
 * the idle state to return to. Opening is asynchronous and reports a failure through the ports as
 * a bar that can retry.
 */
#include "features/checkout/presentation/models/customer_display_feed.h"

#include "core/domain/error_text.h"
#include "features/checkout/presentation/checkout_ports.h"

#include <QPointer>
#include <QRegularExpression>

namespace quillo {

namespace {

// The first word of the customer's name, for the display's greeting.
std::optional<QString> firstName(const std::optional<Customer>& customer) {
    // With no customer there is no greeting at all. A name of only spaces gives an empty greeting
    // rather than none. For example, "  Ada  Obi " trims and splits on runs of whitespace into Ada
    // and Obi, giving Ada.
    if (!customer) return std::nullopt;
    const QStringList words = customer->fullName.trimmed().split(
        QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.isEmpty()) return QString();
    return words.first();
}

}  // namespace

CustomerDisplayFeed::CustomerDisplayFeed(Host& sale, CheckoutPorts& ports,
                                         CustomerDisplayHost::Launcher launcher,
                                         std::shared_ptr<TimerFactory> timers)
    : sale_(sale), ports_(ports), launcher_(std::move(launcher)), timers_(std::move(timers)) {}

void CustomerDisplayFeed::start() {
    // The host is made here rather than in the constructor, so until start runs host_ is null and
    // publish and thank return early.
    host_ = std::make_unique<CustomerDisplayHost>(launcher_, timers_);
}

void CustomerDisplayFeed::dispose() {
    if (host_) host_->dispose();
}

CustomerDisplayState CustomerDisplayFeed::idleState() const {
    const std::optional<StoreConfig>& config = sale_.config();
    CustomerDisplayState state;
    state.mode = CustomerDisplayMode::idle;
    state.storeName = config ? config->storeName : QString();
    return state;
}

CustomerDisplayState CustomerDisplayFeed::saleState(const PromotionEvaluation& evaluation) const {
    const std::optional<StoreConfig>& config = sale_.config();
    CustomerDisplayState state;
    state.mode = CustomerDisplayMode::sale;
    state.storeName = config ? config->storeName : QString();
    // Each line shows the unit selling price before promotions; discounts appear only in the
    // evaluation's totals.
    for (const CheckoutLine& line : sale_.cart())
        state.lines.push_back(
            CustomerDisplayLine{line.product.name, line.quantity, line.product.sellingPriceKobo});
    state.subtotalKobo = evaluation.netKobo;
    state.discountKobo = evaluation.discountKobo;
    // The taxes and total the stored sale carries, so the display agrees with cart and receipt.
    const SaleCalculation stored = sale_.storedAmounts();
    state.vatKobo = stored.vatKobo;
    state.salesTaxKobo = stored.salesTaxKobo;
    state.totalKobo = stored.saleTotalKobo(evaluation.discountKobo);
    // With no configuration the VAT rate falls back to 7.5, while a configuration with VAT
    // disabled gives 0. Sales tax has no fallback and stays 0 unless it is configured and enabled.
    state.vatRatePercent = config ? (config->vatEnabled ? config->vatRatePercent : 0) : 7.5;
    state.salesTaxRatePercent = config && config->salesTaxEnabled ? config->salesTaxRatePercent : 0;
    state.salesTaxLabel = config ? config->salesTaxLabel : QStringLiteral("Sales Tax");
    state.customerName = firstName(sale_.customer());
    return state;
}

void CustomerDisplayFeed::publish() {
    if (!host_ || !host_->isRunning()) return;
    if (sale_.cart().empty()) {
        // An empty cart while the thank-you is up leaves it showing instead of switching straight
        // to idle.
        if (host_->showingThanks()) return;
        host_->show(idleState());
        return;
    }
    host_->show(saleState(sale_.evaluateCart()));
}

void CustomerDisplayFeed::thank(const PromotionEvaluation& evaluation) {
    if (!host_ || !host_->isRunning()) return;
    // Uses the evaluation it is given rather than pricing the session's current cart again.
    host_->showThanks(saleState(evaluation), idleState());
}

QCoro::Task<> CustomerDisplayFeed::toggle() {
    // Opening signals the change itself from open, and only once it succeeds; closing signals it
    // here.
    if (!host_->isRunning()) {
        auto opening = open();
        co_await opening;
        co_return;
    }
    host_->close();
    emit runningChanged();
}

QCoro::Task<> CustomerDisplayFeed::open() {
    // The guard lets each resumption check that the feed still exists before it touches any
    // member.
    QPointer<CustomerDisplayFeed> self(this);
    try {
        // A second try pressed after the display came up some other way has nothing to do.
        if (host_->isRunning()) co_return;
        auto opening = host_->open();
        co_await opening;
        if (!self) co_return;
        publish();
        emit runningChanged();
    } catch (const std::exception& error) {
        if (!self) co_return;
        ports_.showAction(
            QStringLiteral("Customer display did not open: ") + staffTextOf(error),
            QStringLiteral("Try again"),
            [self] {
                // The retry starts open again only if the feed still exists, and nothing awaits
                // that new task.
                if (self) self->open();
            },
            MessageKind::Error);
    }
}

}  // namespace quillo
