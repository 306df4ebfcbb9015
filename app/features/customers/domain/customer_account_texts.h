#pragma once

#include "core/database/rows.h"
#include "core/domain/message_kind.h"

#include <QString>

#include <optional>

namespace quillo {

// How customer accounts read on the customers screen and in the customer picker: badges, the
// figures of an account and the rows of its two ledgers. Colours are named by meaning (a message
// kind); the screens map them to the theme.
class CustomerAccountTexts {
public:
    // The first letter of the name in upper case, "?" for an empty name.
    static QString initial(const QString& fullName);
    // "🥉 Bronze" … "💎 Platinum" for the stored tier code.
    static QString tierBadge(const QString& tierCode);
    // The stored group, unless it is exactly "RETAIL".
    static std::optional<QString> groupBadge(const Customer& customer);
    static QString phoneOrNone(const Customer& customer);
    static QString points(const Customer& customer);
    // The debt in naira when it is 1 kobo or more.
    static std::optional<QString> listedDebt(const Customer& customer);

    // What the customer may still buy on credit: never below 0.
    static qint64 availableCreditKobo(const Customer& customer);
    static bool owes(const Customer& customer) { return customer.outstandingBalanceKobo >= 1; }
    static MessageKind debtTone(const Customer& customer);
    static MessageKind availableCreditTone(const Customer& customer);
    // The tier badge and the points with thousands separators: "🥈 Silver (1,250 pts)".
    static QString tierAndBalance(const Customer& customer);
    // Naira rounded to whole naira, halves away from zero, without separators: 123456 → "1235".
    static QString wholeNaira(qint64 kobo);

    // The credit ledger: a credit sale raises the debt, every other row lowers it.
    static QString transactionTitle(const CustomerTransaction& row);
    static QString transactionNote(const CustomerTransaction& row);
    static QString transactionAmount(const CustomerTransaction& row);
    static MessageKind transactionTone(const CustomerTransaction& row);
    static QString transactionBalance(const CustomerTransaction& row);

    // The points ledger.
    static QString pointsReason(const LoyaltyPointsLedgerData& row);
    static QString pointsSale(const LoyaltyPointsLedgerData& row);
    static QString pointsDelta(const LoyaltyPointsLedgerData& row);
    static MessageKind pointsTone(const LoyaltyPointsLedgerData& row);
    static QString pointsBalance(const LoyaltyPointsLedgerData& row);

    // Ledger times: local "yyyy-MM-dd HH:mm:ss".
    static QString ledgerTime(const QDateTime& instant);

    // The customer picker's entries.
    static std::optional<QString> pickerDebt(const Customer& customer);
    static QString pickerCredit(const Customer& customer);
};

}  // namespace quillo
