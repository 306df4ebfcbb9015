/*
 * Turns Customer records and their ledger rows into the display strings and message kinds that the
 * customers screen and the customer picker use. Every method is static and reads only its
 * argument, so the screens can call them while building each painted row. Money goes through
 * Money::formatNaira. The credit ledger treats a row as a credit sale only when its type is
 * exactly CREDIT_SALE.
 */
#include "features/customers/domain/customer_account_texts.h"

#include "core/domain/date_formats.h"
#include "core/domain/money.h"
#include "features/customers/domain/customer_group.h"
#include "features/promotions/domain/customer_tier.h"

#include <algorithm>

namespace quillo {

namespace {

// The stored transaction type that marks a credit purchase; the ledger row's title, sign and tone
// all compare against this one text.
const QString kCreditSale = QStringLiteral("CREDIT_SALE");

}  // namespace

QString CustomerAccountTexts::initial(const QString& fullName) {
    return fullName.isEmpty() ? QStringLiteral("?") : fullName.left(1).toUpper();
}

QString CustomerAccountTexts::tierBadge(const QString& tierCode) {
    const CustomerTier tier = CustomerTier::fromString(tierCode);
    // Bronze leaves the switch and shares the closing return with any value the switch does not
    // name.
    switch (tier) {
        case CustomerTier::bronze:
            break;
        case CustomerTier::silver:
            return QStringLiteral("🥈 ") + tier.displayName();
        case CustomerTier::gold:
            return QStringLiteral("🥇 ") + tier.displayName();
        case CustomerTier::platinum:
            return QStringLiteral("💎 ") + tier.displayName();
    }
    return QStringLiteral("🥉 ") + tier.displayName();
}

std::optional<QString> CustomerAccountTexts::groupBadge(const Customer& customer) {
    // The stored text is compared exactly against retail's code, so letter case matters here,
    // while CustomerGroup::fromString ignores it.
    if (customer.customerGroup == CustomerGroup(CustomerGroup::retail).code()) return std::nullopt;
    return customer.customerGroup;
}

QString CustomerAccountTexts::phoneOrNone(const Customer& customer) {
    return customer.phone.value_or(QStringLiteral("No phone"));
}

QString CustomerAccountTexts::points(const Customer& customer) {
    // A raw number with no separators, unlike tierAndBalance.
    return QString::number(customer.loyaltyPoints) + QStringLiteral(" pts");
}

std::optional<QString> CustomerAccountTexts::listedDebt(const Customer& customer) {
    if (!owes(customer)) return std::nullopt;
    return Money::formatNaira(customer.outstandingBalanceKobo);
}

qint64 CustomerAccountTexts::availableCreditKobo(const Customer& customer) {
    // Example: a limit of 50000 kobo and a balance of 62000 kobo give -12000, clamped to 0; a zero
    // limit with no debt also gives 0.
    return std::max<qint64>(0, customer.creditLimitKobo - customer.outstandingBalanceKobo);
}

MessageKind CustomerAccountTexts::debtTone(const Customer& customer) {
    return owes(customer) ? MessageKind::Error : MessageKind::Success;
}

MessageKind CustomerAccountTexts::availableCreditTone(const Customer& customer) {
    // Error once nothing is left to spend, which includes every customer whose limit is 0.
    return availableCreditKobo(customer) < 1 ? MessageKind::Error : MessageKind::Default;
}

QString CustomerAccountTexts::tierAndBalance(const Customer& customer) {
    return tierBadge(customer.loyaltyTier) + QStringLiteral(" (") +
           Money::formatInt(customer.loyaltyPoints) + QStringLiteral(" pts)");
}

QString CustomerAccountTexts::wholeNaira(qint64 kobo) {
    // Adds half a naira before the integer division, mirrored for negatives: -150 kobo becomes
    // -((150 + 50) / 100) = -2, and -149 becomes -1.
    const qint64 naira = kobo >= 0 ? (kobo + 50) / 100 : -((-kobo + 50) / 100);
    return QString::number(naira);
}

QString CustomerAccountTexts::transactionTitle(const CustomerTransaction& row) {
    // Any type other than CREDIT_SALE reads as a repayment.
    return row.transactionType == kCreditSale ? QStringLiteral("Credit Purchase")
                                              : QStringLiteral("Debt Repayment");
}

QString CustomerAccountTexts::transactionNote(const CustomerTransaction& row) {
    // An absent or empty note yields an empty string, not a lone bullet.
    if (!row.note || row.note->isEmpty()) return {};
    return QStringLiteral("• ") + *row.note;
}

QString CustomerAccountTexts::transactionAmount(const CustomerTransaction& row) {
    // The sign comes from the row's type alone; the amount is formatted as stored.
    return (row.transactionType == kCreditSale ? QStringLiteral("+") : QStringLiteral("-")) +
           Money::formatNaira(row.amountKobo);
}

MessageKind CustomerAccountTexts::transactionTone(const CustomerTransaction& row) {
    return row.transactionType == kCreditSale ? MessageKind::Error : MessageKind::Success;
}

QString CustomerAccountTexts::transactionBalance(const CustomerTransaction& row) {
    return QStringLiteral("Bal: ") + Money::formatNaira(row.balanceAfterKobo);
}

QString CustomerAccountTexts::pointsReason(const LoyaltyPointsLedgerData& row) {
    QString reason = row.reason;
    // reason is a copy because replace works in place: A_B becomes A B.
    return reason.replace(QLatin1Char('_'), QLatin1Char(' '));
}

QString CustomerAccountTexts::pointsSale(const LoyaltyPointsLedgerData& row) {
    if (!row.saleId) return {};
    // Shows only the first eight characters of the sale id.
    return QStringLiteral("• Sale ") + row.saleId->left(8);
}

QString CustomerAccountTexts::pointsDelta(const LoyaltyPointsLedgerData& row) {
    const QString points = QString::number(row.pointsDelta) + QStringLiteral(" pts");
    // A negative delta carries its minus from QString::number; zero gets no sign.
    return row.pointsDelta > 0 ? QStringLiteral("+") + points : points;
}

MessageKind CustomerAccountTexts::pointsTone(const LoyaltyPointsLedgerData& row) {
    // Zero counts as Error along with losses.
    return row.pointsDelta > 0 ? MessageKind::Success : MessageKind::Error;
}

QString CustomerAccountTexts::pointsBalance(const LoyaltyPointsLedgerData& row) {
    return QStringLiteral("Balance: ") + QString::number(row.balanceAfter) + QStringLiteral(" pts");
}

QString CustomerAccountTexts::ledgerTime(const QDateTime& instant) {
    return formatTimestamp(instant);
}

std::optional<QString> CustomerAccountTexts::pickerDebt(const Customer& customer) {
    // Same threshold as owes: any balance of 1 kobo or more.
    if (customer.outstandingBalanceKobo <= 0) return std::nullopt;
    return QStringLiteral("Owes ") + Money::formatNaira(customer.outstandingBalanceKobo);
}

QString CustomerAccountTexts::pickerCredit(const Customer& customer) {
    QString text;
    if (customer.phone) text = *customer.phone + QStringLiteral(" • ");
    // A limit below 1 kobo replaces the available figure, so a customer with a phone reads as
    // "<phone> • No Credit Limit".
    if (customer.creditLimitKobo < 1) return text + QStringLiteral("No Credit Limit");
    return text + QStringLiteral("Credit Avail: ") +
           Money::formatNaira(availableCreditKobo(customer));
}

}  // namespace quillo
