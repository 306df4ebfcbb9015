/*
 * Holds the split payment's state as one text per tender plus a transfer reference, and works out
 * everything else from it when asked: the amounts in kobo, the allocated sum, the status against
 * the total, the available credit and the hints. Every setter that changes the state emits
 * changed, which is the modal's only cue to redraw. submit checks the amounts and turns the
 * positive ones into payment lines, in the fixed order cash, card, transfer, credit.
 */
#include "features/checkout/presentation/split_payment_view_model.h"

#include "core/domain/money.h"
#include "core/domain/typed_amount.h"

#include <algorithm>

namespace quillo {

SplitPaymentViewModel::SplitPaymentViewModel(std::optional<Customer> customer, qint64 totalKobo,
                                             QObject* parent)
    : QObject(parent), customer_(std::move(customer)), totalKobo_(totalKobo) {}

// Text that typedAmountKobo cannot read counts as 0 kobo, so a half-typed or invalid entry adds
// nothing instead of blocking the split.
qint64 SplitPaymentViewModel::toKobo(const QString& text) {
    return typedAmountKobo(text).value_or(0);
}

// Writes kobo as naira text that the field can read back: 250000 gives "2500", 250050 gives
// "2500.50" and 5 gives "0.05".
QString SplitPaymentViewModel::fillText(qint64 kobo) {
    if (kobo % 100 == 0) return QString::number(kobo / 100);
    return QStringLiteral("%1.%2").arg(kobo / 100).arg(kobo % 100, 2, 10, QLatin1Char('0'));
}

QString SplitPaymentViewModel::label(Tender tender) {
    switch (tender) {
        case Tender::Cash:
            return QStringLiteral("Cash (₦)");
        case Tender::Card:
            return QStringLiteral("Card / POS (₦)");
        case Tender::Transfer:
            return QStringLiteral("Bank Transfer (₦)");
        case Tender::Credit:
            break;
    }
    return QStringLiteral("Customer Credit / Account (₦)");
}

void SplitPaymentViewModel::setText(Tender tender, const QString& text) {
    // Identical text is ignored and emits nothing; any real edit clears the last submit error.
    if (texts_[index(tender)] == text) return;
    texts_[index(tender)] = text;
    error_.clear();
    emit changed();
}

void SplitPaymentViewModel::setReference(const QString& reference) {
    if (reference_ == reference) return;
    reference_ = reference;
    emit changed();
}

qint64 SplitPaymentViewModel::allocatedKobo() const {
    qint64 sum = 0;
    for (Tender tender : kTenders) sum += kobo(tender);
    return sum;
}

qint64 SplitPaymentViewModel::availableCreditKobo() const {
    if (!customer_) return 0;
    // The available credit is the limit less the outstanding balance, floored at zero: a limit of
    // 50000 with a balance of 80000 gives 0, not -30000.
    return std::max<qint64>(0, customer_->creditLimitKobo - customer_->outstandingBalanceKobo);
}

bool SplitPaymentViewModel::isEnabled(Tender tender) const {
    // Only the credit tender can be disabled; it needs a customer with at least one kobo of credit
    // available.
    return tender != Tender::Credit || (customer_ && availableCreditKobo() >= 1);
}

QString SplitPaymentViewModel::disabledHint(Tender tender) const {
    if (isEnabled(tender)) return {};
    return customer_ ? kCreditExhaustedHint : kNoCustomerHint;
}

SplitPaymentViewModel::Status SplitPaymentViewModel::status() const {
    const qint64 allocated = allocatedKobo();
    // Only an exact match is ready; any difference, even one kobo, is overallocated or remaining.
    if (allocated == totalKobo_) return Status::Ready;
    return allocated > totalKobo_ ? Status::Overallocated : Status::Remaining;
}

QString SplitPaymentViewModel::statusText() const {
    switch (status()) {
        case Status::Ready:
            return QStringLiteral("Fully Allocated • Ready");
        case Status::Overallocated:
            // remainingKobo is negative when the split is overallocated, so it is negated to show
            // a positive figure.
            return QStringLiteral("Overallocated by ") + Money::formatNaira(-remainingKobo());
        case Status::Remaining:
            break;
    }
    return QStringLiteral("Remaining: ") + Money::formatNaira(remainingKobo());
}

QString SplitPaymentViewModel::allocatedText() const {
    return QStringLiteral("Allocated: ") + Money::formatNaira(allocatedKobo());
}

void SplitPaymentViewModel::fillRest(Tender tender) {
    if (!isEnabled(tender)) return;
    // The rest is the total less the other tenders, because this tender's own amount is added
    // back, so Fill Rest replaces the row's amount instead of adding to it: with a total of 10000,
    // cash at 3000 and card at 2000, filling card gives 10000 + 2000 - 5000 = 7000. Credit is then
    // capped at the available credit.
    qint64 amount = std::max<qint64>(0, totalKobo_ + kobo(tender) - allocatedKobo());
    if (tender == Tender::Credit) amount = std::min(amount, availableCreditKobo());
    setText(tender, fillText(amount));
}

std::optional<SplitPaymentResult> SplitPaymentViewModel::submit() {
    // The checks run in order: canComplete, which returns without setting an error, then negative
    // amounts, then credit over the limit; each of the last two sets the error and emits changed.
    if (!canComplete()) return std::nullopt;
    // A negative amount would count toward the total without ever becoming a tender, and the
    // sale would then refuse the lines.
    for (Tender tender : kTenders) {
        if (kobo(tender) < 0) {
            error_ = QStringLiteral("Amounts cannot be negative: correct the %1 amount.")
                         .arg(label(tender).section(QStringLiteral(" ("), 0, 0));
            emit changed();
            return std::nullopt;
        }
    }
    if (kobo(Tender::Credit) > availableCreditKobo()) {
        error_ = QStringLiteral("Credit amount exceeds customer available limit of ") +
                 Money::formatNaira(availableCreditKobo());
        emit changed();
        return std::nullopt;
    }
    SplitPaymentResult result;
    // Tenders at zero give no line. The transfer reference is trimmed first, and a blank one
    // becomes no reference.
    const auto addLine = [&](Tender tender, PaymentMethod method,
                             std::optional<QString> reference = std::nullopt) {
        if (kobo(tender) > 0)
            result.lines.push_back(
                PaymentLine{.method = method, .amountKobo = kobo(tender), .reference = reference});
    };
    addLine(Tender::Cash, PaymentMethod::cash);
    addLine(Tender::Card, PaymentMethod::card);
    const QString ref = reference_.trimmed();
    addLine(Tender::Transfer, PaymentMethod::transfer,
            ref.isEmpty() ? std::nullopt : std::optional<QString>(ref));
    addLine(Tender::Credit, PaymentMethod::credit);
    return result;
}

}  // namespace quillo
