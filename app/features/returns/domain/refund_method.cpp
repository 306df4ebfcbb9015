/*
 * Maps refund methods to the codes stored in returns.refund_method and to the labels the dialog
 * shows. fromString and code go through one table, so a code written by code() reads back as the
 * same method.
 */
#include "features/returns/domain/refund_method.h"

#include "core/domain/stored_code.h"

namespace quillo {
namespace {

constexpr StoredCode<RefundMethod::Value> kRefundMethodCodes[] = {
    {"CASH", RefundMethod::cash},
    {"STORE_CREDIT", RefundMethod::storeCredit},
    {"CARD_REVERSAL", RefundMethod::cardReversal},
};

}  // namespace

RefundMethod RefundMethod::fromString(const QString& text) {
    return readStoredCode(text, kRefundMethodCodes, cash);
}

QString RefundMethod::code() const {
    return storedCodeOf(value_, kRefundMethodCodes);
}

QString RefundMethod::label() const {
    switch (value_) {
        case cash:
            return QStringLiteral("Cash Refund (From Drawer)");
        case storeCredit:
            return QStringLiteral("Store Credit / Customer Account");
        case cardReversal:
            return QStringLiteral("Card Reversal / Bank Transfer");
    }
    // Reached only if value_ holds something outside the enum; it falls back to the cash label,
    // just as fromString falls back to cash.
    return QStringLiteral("Cash Refund (From Drawer)");
}

}  // namespace quillo
