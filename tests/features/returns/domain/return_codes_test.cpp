/*
 * Checks the three return code lists. Every value's code parses back regardless of case, and
 * several codes, labels and credit-note tags equal fixed stored texts. Unknown text falls back to
 * a per-list default: cash, other or restock.
 */
#include "features/returns/domain/refund_method.h"
#include "features/returns/domain/restock_action.h"
#include "features/returns/domain/return_reason.h"

#include <gtest/gtest.h>

using namespace quillo;

// ReturnReason is read back in its stored case and in lower case; the other two lists are read
// back in lower case only.
TEST(ReturnCodesTest, EveryValueReadsBackFromItsCodeInAnyCase) {
    for (ReturnReason::Value v : ReturnReason::values()) {
        const ReturnReason r(v);
        EXPECT_EQ(ReturnReason::fromString(r.code()), v);
        EXPECT_EQ(ReturnReason::fromString(r.code().toLower()), v);
    }
    for (RefundMethod::Value v : RefundMethod::values())
        EXPECT_EQ(RefundMethod::fromString(RefundMethod(v).code().toLower()), v);
    for (RestockAction::Value v : RestockAction::values())
        EXPECT_EQ(RestockAction::fromString(RestockAction(v).code().toLower()), v);
}

TEST(ReturnCodesTest, CodesAndLabelsAreTheStoredTexts) {
    EXPECT_EQ(ReturnReason(ReturnReason::customerChangedMind).code(), "CUSTOMER_CHANGED_MIND");
    EXPECT_EQ(ReturnReason(ReturnReason::defective).label(), "Defective / Damaged");
    EXPECT_EQ(ReturnReason(ReturnReason::overcharged).label(), "Overcharged / Billing Error");
    EXPECT_EQ(RefundMethod(RefundMethod::storeCredit).code(), "STORE_CREDIT");
    EXPECT_EQ(RefundMethod(RefundMethod::cardReversal).label(), "Card Reversal / Bank Transfer");
    EXPECT_EQ(RestockAction(RestockAction::writeOff).code(), "WRITE_OFF");
    EXPECT_EQ(RestockAction(RestockAction::writeOff).creditNoteTag(), "[DAMAGED WRITE-OFF]");
    EXPECT_EQ(RestockAction(RestockAction::restock).creditNoteTag(), "[RESTOCKED]");
}

TEST(ReturnCodesTest, UnknownTextsFallBackToEachListsOwnValue) {
    // Blank, unknown, space-separated and space-padded texts all miss, so matching ignores case
    // but does not trim or accept spaces.
    for (const char* text : {"", "REFUND", "STORE CREDIT", " CASH"}) {
        EXPECT_EQ(RefundMethod::fromString(QString::fromLatin1(text)), RefundMethod::cash) << text;
        EXPECT_EQ(ReturnReason::fromString(QString::fromLatin1(text)), ReturnReason::other) << text;
        EXPECT_EQ(RestockAction::fromString(QString::fromLatin1(text)), RestockAction::restock)
            << text;
    }
    // Labels and hyphenated spellings are not codes, so they fall back too.
    EXPECT_EQ(ReturnReason::fromString(QStringLiteral("Defective / Damaged")), ReturnReason::other);
    EXPECT_EQ(RestockAction::fromString(QStringLiteral("write-off")), RestockAction::restock);
}
