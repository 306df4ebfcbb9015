/*
 * Turns the checkout session's state into the text, rows and flags the cart panel draws, and runs
 * the panel's multi-step actions. Every read goes straight to the session, so nothing is cached
 * except the held-order count fed by the repository's stream. The model re-emits the session's
 * changed signal, and its own when that count moves, so one signal tells the panel to redraw. Each
 * coroutine asks the cashier through CartPanelPorts and writes to the session only after checking,
 * following each await, that the model still exists, that the answer was not cancelled and that
 * the panel is still shown.
 */
#include "features/checkout/presentation/cart_panel_model.h"

#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/domain/money.h"
#include "features/checkout/application/hold_cart_repository.h"
#include "features/checkout/presentation/cart_panel_ports.h"
#include "features/checkout/presentation/models/checkout_session.h"

#include <qcoro/qcorofuture.h>
#include <QLocale>
#include <QPointer>

#include <algorithm>

namespace quillo {

namespace {

// The Unicode minus sign, put before the discount and the redeemed points' value so they read as
// deductions.
const QString kMinus = QStringLiteral("\u2212");

// The tax figures of the configuration, with the till's defaults while none is loaded.
struct TaxSettings {
    bool vatEnabled = true;
    double vatRatePercent = 7.5;
    bool salesTaxEnabled = false;
    double salesTaxRatePercent = 5.0;
    QString salesTaxLabel = QStringLiteral("Sales Tax");
};

// All five figures come from the loaded config together, so a config with VAT off is honoured;
// without one, the struct's defaults stand.
TaxSettings taxSettings(const CheckoutSession& session) {
    TaxSettings tax;
    if (const std::optional<StoreConfig>& config = session.config()) {
        tax.vatEnabled = config->vatEnabled;
        tax.vatRatePercent = config->vatRatePercent;
        tax.salesTaxEnabled = config->salesTaxEnabled;
        tax.salesTaxRatePercent = config->salesTaxRatePercent;
        tax.salesTaxLabel = config->salesTaxLabel;
    }
    return tax;
}

// Gives the upper-cased method name that opens each part of the split summary.
QString methodCaption(PaymentMethod method) {
    return method.name().toUpper();
}

}  // namespace

CartPanelModel::CartPanelModel(CheckoutSession& session, HoldCartRepository& holdCarts,
                               CartPanelPorts& ports, std::shared_ptr<const Clock> clock,
                               QObject* parent)
    : QObject(parent),
      session_(session),
      holdCarts_(holdCarts),
      ports_(ports),
      clock_(std::move(clock)) {
    // Any change to the sale reaches the panel through this one relay.
    connect(&session_, &CheckoutSession::changed, this, &CartPanelModel::changed);
    // heldCount_ stays empty until the stream first delivers, and a read error only logs, so the
    // last known count is kept.
    heldSubscription_ = holdCarts_.watchHeldOrders().listen(
        this,
        [this](const std::vector<HeldOrder>& orders) {
            heldCount_ = static_cast<int>(orders.size());
            emit changed();
        },
        [](std::exception_ptr) { qCWarning(lcQuillo) << "The parked orders could not be read."; });
}

// A whole rate prints without decimals and any other in its shortest round-trip form: 5.0 gives
// "5%" and 7.5 gives "7.5%". The cast round trip equals the input only for whole values.
QString CartPanelModel::formatRate(double percent) {
    if (percent == static_cast<double>(static_cast<qint64>(percent)))
        return QString::number(static_cast<qint64>(percent)) + QLatin1Char('%');
    return QString::number(percent, 'g', QLocale::FloatingPointShortest) + QLatin1Char('%');
}

// Four cases by which taxes are on. With VAT 7.5, "Sales Tax" at 5 and both enabled, the text is
// "Prices include VAT (7.5%) & Sales Tax (5%)".
QString CartPanelModel::taxModeText(bool vatEnabled, double vatRatePercent, bool salesTaxEnabled,
                                    double salesTaxRatePercent, const QString& salesTaxLabel) {
    if (vatEnabled && salesTaxEnabled)
        return QStringLiteral("Prices include VAT (%1) & %2 (%3)")
            .arg(formatRate(vatRatePercent), salesTaxLabel, formatRate(salesTaxRatePercent));
    if (vatEnabled) return QStringLiteral("Price includes %1 VAT").arg(formatRate(vatRatePercent));
    if (salesTaxEnabled)
        return QStringLiteral("Price includes %1 %2")
            .arg(formatRate(salesTaxRatePercent), salesTaxLabel);
    return QStringLiteral("Tax exempt (no active tax)");
}

// Exactly one applied promotion shows its own label; none or several fall back to the generic one.
QString CartPanelModel::discountLabel(const PromotionEvaluation& evaluation) {
    if (evaluation.applied.size() == 1) return evaluation.applied.front().label;
    return QStringLiteral("Promo / Tier Savings");
}

// Minute and second are joined unpadded: 14:05:09 gives "Customer #59" and 14:15:30 gives
// "Customer #1530".
QString CartPanelModel::defaultHoldLabel(const QTime& localTime) {
    return QStringLiteral("Customer #%1%2").arg(localTime.minute()).arg(localTime.second());
}

// Held lines whose product is no longer in the catalogue are skipped. A product already in the
// cart gets the quantities added, with the catalogue's current row replacing the line's product;
// others are appended. Two of X in the cart plus three held gives five. A product listed twice in
// the held order also adds up, since the second line finds the first.
std::vector<CheckoutLine> CartPanelModel::mergeResumed(std::vector<CheckoutLine> cart,
                                                       const std::vector<HeldOrderLine>& lines,
                                                       const CatalogueRows& catalogue) {
    for (const HeldOrderLine& line : lines) {
        const auto product =
            std::find_if(catalogue.begin(), catalogue.end(),
                         [&](const CatalogProduct& p) { return p.id == line.productId; });
        if (product == catalogue.end()) continue;
        const auto existing = std::find_if(cart.begin(), cart.end(), [&](const CheckoutLine& l) {
            return l.product.id == line.productId;
        });
        if (existing == cart.end())
            cart.push_back(CheckoutLine{.product = *product, .quantity = line.quantity});
        else
            *existing =
                CheckoutLine{.product = *product, .quantity = existing->quantity + line.quantity};
    }
    return cart;
}

// Parts are joined with " + "; an empty allocation gives an empty string.
QString CartPanelModel::splitSummaryText(const std::vector<PaymentLine>& lines) {
    QStringList parts;
    for (const PaymentLine& line : lines)
        parts << methodCaption(line.method) + QStringLiteral(": ") +
                     Money::formatNaira(line.amountKobo);
    return parts.join(QStringLiteral(" + "));
}

PromotionEvaluation CartPanelModel::evaluation() const {
    return session_.evaluateCart();
}

qint64 CartPanelModel::amountDueKobo() const {
    return session_.amountDueKobo();
}

// Counts units, not lines: lines of 3 and 1 give 4.
qint64 CartPanelModel::itemCount() const {
    qint64 count = 0;
    for (const CheckoutLine& line : session_.cart()) count += line.quantity;
    return count;
}

QString CartPanelModel::heldChipText() const {
    // Empty both before the first count arrives and at zero, so the panel can hide the chip.
    if (!heldCount_ || *heldCount_ <= 0) return {};
    return QStringLiteral("Held (%1)").arg(*heldCount_);
}

bool CartPanelModel::hasLines() const {
    return !session_.cart().empty();
}

QString CartPanelModel::customerTitle() const {
    if (const std::optional<Customer>& customer = session_.customer()) return customer->fullName;
    return QStringLiteral("Walk-in Customer");
}

QString CartPanelModel::customerDetail() const {
    if (const std::optional<Customer>& customer = session_.customer())
        return QStringLiteral("Bal: ") + Money::formatNaira(customer->outstandingBalanceKobo) +
               QStringLiteral(" • Limit: ") + Money::formatNaira(customer->creditLimitKobo);
    return QStringLiteral("Tap to attach registered customer account");
}

QString CartPanelModel::taxModeText() const {
    const TaxSettings tax = taxSettings(session_);
    return taxModeText(tax.vatEnabled, tax.vatRatePercent, tax.salesTaxEnabled,
                       tax.salesTaxRatePercent, tax.salesTaxLabel);
}

// Rows come out in display order: subtotal, VAT, sales tax, discount, then total.
std::vector<CartPanelModel::SummaryRow> CartPanelModel::summaryRows() const {
    const TaxSettings tax = taxSettings(session_);
    const PromotionEvaluation e = evaluation();
    std::vector<SummaryRow> rows;
    rows.push_back(
        {QStringLiteral("subtotal"), QStringLiteral("Subtotal"), Money::formatNaira(e.netKobo)});
    // The taxes are the stored sale's, summed line by line: the engine's whole-cart figure can
    // differ by a kobo, and the receipt and the customer display show the stored one.
    const SaleCalculation stored = session_.storedAmounts();
    // The suffix closes the bracket opened in the tax label, giving "VAT (7.5%, included)" or "VAT
    // (7.5%)".
    const QString included =
        session_.taxInclusive() ? QStringLiteral(", included)") : QStringLiteral(")");
    // A tax row shows when that tax is enabled or when the stored sale still carries an amount for
    // it. Its rate still comes from the current settings.
    if (tax.vatEnabled || stored.vatKobo > 0)
        rows.push_back({QStringLiteral("vat"),
                        QStringLiteral("VAT (%1").arg(formatRate(tax.vatRatePercent)) + included,
                        Money::formatNaira(stored.vatKobo)});
    if (tax.salesTaxEnabled || stored.salesTaxKobo > 0)
        rows.push_back(
            {QStringLiteral("salesTax"),
             QStringLiteral("%1 (%2").arg(tax.salesTaxLabel, formatRate(tax.salesTaxRatePercent)) +
                 included,
             Money::formatNaira(stored.salesTaxKobo)});
    // No discount row when the evaluation saves nothing.
    if (e.discountKobo > 0)
        rows.push_back({QStringLiteral("discount"), discountLabel(e),
                        kMinus + Money::formatNaira(e.discountKobo), RowKind::Discount});
    // The charge and the tenders cover what the sale will store.
    rows.push_back({QStringLiteral("total"), QStringLiteral("Total Due"),
                    Money::formatNaira(session_.amountDueKobo(e)), RowKind::Total});
    return rows;
}

bool CartPanelModel::showsLoyalty() const {
    const std::optional<Customer>& customer = session_.customer();
    // Needs an attached customer with points; a walk-in sale never shows the strip.
    return customer && customer->loyaltyPoints > 0;
}

QString CartPanelModel::loyaltyText() const {
    if (!showsLoyalty()) return {};
    return QStringLiteral("Loyalty Points (%1 pts available)")
        .arg(Money::formatInt(session_.customer()->loyaltyPoints));
}

QString CartPanelModel::loyaltyAction() const {
    if (!showsLoyalty()) return {};
    // The requested points only switch the text. The figures shown are the evaluation's, so
    // pointsRedeemed can be lower than what was requested.
    if (session_.pointsToRedeem() <= 0) return QStringLiteral("Tap to redeem");
    const PromotionEvaluation e = evaluation();
    return QStringLiteral("Redeeming %1 pts (%2%3)")
        .arg(Money::formatInt(e.pointsRedeemed), kMinus, Money::formatNaira(e.pointsValueKobo));
}

QString CartPanelModel::earnText() const {
    const qint64 earned = evaluation().pointsEarned;
    if (earned <= 0) return {};
    return QStringLiteral("Earn +%1 loyalty pts on this purchase").arg(Money::formatInt(earned));
}

std::vector<CartPanelModel::Tender> CartPanelModel::tenders() const {
    std::vector<Tender> list{{PaymentMethod::cash, QStringLiteral("Cash")},
                             {PaymentMethod::card, QStringLiteral("Card")},
                             {PaymentMethod::transfer, QStringLiteral("Transfer")}};
    // Credit is offered only to staff holding the customers permission; split always comes last.
    if (session_.hasPermission(StaffPermission::customers))
        list.push_back({PaymentMethod::credit, QStringLiteral("Credit")});
    list.push_back({PaymentMethod::split, QStringLiteral("Split")});
    return list;
}

PaymentMethod CartPanelModel::selectedTender() const {
    return session_.paymentMethod();
}

QString CartPanelModel::splitSummary() const {
    // Empty unless split is the chosen tender and an allocation exists.
    if (session_.paymentMethod() != PaymentMethod::split || !session_.splitPayments()) return {};
    return splitSummaryText(*session_.splitPayments());
}

// One line per failed read, joined by newlines; empty when every read succeeded. The promotions
// line depends on whether earlier promotions are still held.
QString CartPanelModel::readNotice() const {
    QStringList lines;
    if (session_.promotionsUnread())
        lines << (session_.activePromotions().empty()
                      ? QStringLiteral(
                            "Promotions could not be read: prices are shown without promotions.")
                      : QStringLiteral("Promotions could not be read again: prices use the "
                                       "promotions read before."));
    if (session_.configUnread())
        lines << QStringLiteral(
            "Store settings could not be read: the till runs on its default settings.");
    if (session_.shiftUnread()) lines << QStringLiteral("The open shift could not be read.");
    return lines.join(QLatin1Char('\n'));
}

QString CartPanelModel::chargeText() const {
    // Processing wins over everything, so a running charge always reads as such, even with an
    // empty cart.
    if (session_.isProcessing()) return QStringLiteral("Processing…");
    if (!hasLines()) return QStringLiteral("Charge");
    return QStringLiteral("Charge %1 (F12)").arg(Money::formatNaira(amountDueKobo()));
}

bool CartPanelModel::chargeEnabled() const {
    return hasLines() && !session_.isProcessing();
}

bool CartPanelModel::isProcessing() const {
    return session_.isProcessing();
}

void CartPanelModel::toggleTaxInclusive() {
    session_.setTaxInclusive(!session_.taxInclusive());
}

// The first press requests the customer's whole balance, or 0 without a customer; any press while
// points are requested resets to 0.
void CartPanelModel::toggleRedemption() {
    const std::optional<Customer>& customer = session_.customer();
    if (session_.pointsToRedeem() < 1)
        session_.setPointsToRedeem(customer ? customer->loyaltyPoints : 0);
    else
        session_.setPointsToRedeem(0);
}

// Credit needs a customer, so it falls back to cash. The split allocation is cleared because it
// was made for the detached customer.
void CartPanelModel::detachCustomer() {
    session_.setCustomer(std::nullopt);
    if (session_.paymentMethod() == PaymentMethod::credit)
        session_.setPaymentMethod(PaymentMethod::cash);
    session_.setSplitPayments(std::nullopt);
}

// self lets each step tell, after resuming, whether the model was destroyed while a dialog or
// check was pending.
QCoro::Task<> CartPanelModel::selectTender(PaymentMethod method) {
    QPointer<CartPanelModel> self(this);
    // Split hands off to the allocation dialog, which sets the method only if the cashier
    // confirms.
    if (method == PaymentMethod::split) {
        auto choosing = chooseSplit();
        co_await choosing;
        co_return;
    }
    if (method == PaymentMethod::credit) {
        auto checking = session_.mayAccess(StaffPermission::customers);
        const bool allowed = co_await checking;
        // A refused permission, a destroyed model or a hidden panel ends the step with nothing
        // written.
        if (!self || !allowed || !ports_.isShown()) co_return;
        // Credit needs an account; cancelling this picker leaves the previous tender in place.
        if (!session_.customer()) {
            auto picking = ports_.pickCustomer(std::nullopt);
            const std::optional<Customer> picked = co_await picking;
            if (!self || !picked || !ports_.isShown()) co_return;
            session_.setCustomer(picked);
        }
        session_.setPaymentMethod(PaymentMethod::credit);
        session_.setSplitPayments(std::nullopt);
        co_return;
    }
    // Cash, card and transfer apply at once and drop any earlier split allocation.
    session_.setPaymentMethod(method);
    session_.setSplitPayments(std::nullopt);
}

// Reopens the allocation for the current customer and amount due, replacing the old one only on
// confirm.
QCoro::Task<> CartPanelModel::editSplit() {
    auto choosing = chooseSplit();
    co_await choosing;
}

QCoro::Task<> CartPanelModel::chooseSplit() {
    QPointer<CartPanelModel> self(this);
    // The dialog receives the amount due at the moment it opens.
    auto allocating = ports_.allocateSplit(session_.customer(), amountDueKobo());
    const std::optional<std::vector<PaymentLine>> lines = co_await allocating;
    if (!self || !lines || !ports_.isShown()) co_return;
    session_.setPaymentMethod(PaymentMethod::split);
    session_.setSplitPayments(lines);
}

QCoro::Task<> CartPanelModel::pickCustomer() {
    QPointer<CartPanelModel> self(this);
    auto checking = session_.mayAccess(StaffPermission::customers);
    const bool allowed = co_await checking;
    if (!self || !allowed || !ports_.isShown()) co_return;
    // The current customer is passed so the picker can start from it. A cancel keeps that
    // customer, and a new one clears the split allocation while the tender stays as it was.
    auto picking = ports_.pickCustomer(session_.customer());
    const std::optional<Customer> picked = co_await picking;
    if (!self || !picked || !ports_.isShown()) co_return;
    session_.setCustomer(picked);
    session_.setSplitPayments(std::nullopt);
}

QCoro::Task<> CartPanelModel::holdCurrentCart() {
    QPointer<CartPanelModel> self(this);
    // An empty cart returns before any permission prompt.
    if (session_.cart().empty()) co_return;
    auto checking = session_.mayAccess(StaffPermission::checkout);
    const bool allowed = co_await checking;
    if (!self || !allowed || !ports_.isShown()) co_return;
    // The suggested label comes from the injected clock's local time.
    auto asking = ports_.askHoldLabel(defaultHoldLabel(clock_->now().time()));
    const std::optional<QString> label = co_await asking;
    if (!self || !label || !ports_.isShown()) co_return;

    std::vector<HeldLineDraft> lines;
    // The cart is copied into drafts before the save is awaited.
    for (const CheckoutLine& line : session_.cart())
        lines.push_back(HeldLineDraft{.product = line.product, .quantity = line.quantity});
    std::optional<QString> cashier;
    if (session_.currentStaff()) cashier = session_.currentStaff()->fullName;
    // A failed save is rethrown at the co_await and caught here. The cart is kept, and the error
    // is shown in staff wording if the panel is still up.
    try {
        auto holding = holdCarts_.holdCart(cashier, label->trimmed(), std::move(lines),
                                           session_.taxInclusive());
        co_await holding;
    } catch (const std::exception& error) {
        qCWarning(lcQuillo).noquote() << "Parking the cart failed:" << error.what();
        if (self && ports_.isShown()) ports_.showMessage(staffTextOf(error), MessageKind::Default);
        co_return;
    }
    // The cart is cleared only after the save succeeded and the panel is still shown; the
    // confirmation lasts four seconds.
    if (!self || !ports_.isShown()) co_return;
    session_.setCart({});
    ports_.showMessage(QStringLiteral("Order parked successfully."), MessageKind::Success,
                       std::chrono::seconds(4));
}

// Merges the chosen held order into the current cart instead of replacing it.
QCoro::Task<> CartPanelModel::openHeldOrders() {
    QPointer<CartPanelModel> self(this);
    auto checking = session_.mayAccess(StaffPermission::checkout);
    const bool allowed = co_await checking;
    if (!self || !allowed || !ports_.isShown()) co_return;
    auto picking = ports_.pickHeldOrder();
    const std::optional<HeldOrderWithLines> order = co_await picking;
    if (!self || !order || !ports_.isShown()) co_return;
    session_.setCart(mergeResumed(session_.cart(), order->lines,
                                  session_.catalogue().value_or(CatalogueRows{})));
    ports_.showMessage(
        QStringLiteral("Resumed \"%1\" into active cart.").arg(order->order.customerTag),
        MessageKind::Success);
}

}  // namespace quillo
