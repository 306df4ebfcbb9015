/*
 * Checks TransferStatus text mapping both ways. fromString accepts the canonical codes, the
 * aliases and any letter case, and it maps every other text to draft. code() and label() give one
 * canonical code and one label for each value, checked in the order values() returns them.
 */
#include "features/transfers/domain/transfer_status.h"

#include <gtest/gtest.h>

using namespace quillo;

TEST(TransferStatusTest, ReadsStoredTextsAndTheirAliasesInAnyCase) {
    // The empty text, unknown texts such as LOST and ON_HOLD, and "IN TRANSIT" with a space
    // instead of an underscore all fall back to draft, just as "draft" itself does.
    const std::pair<const char*, TransferStatus::Value> cases[] = {
        {"IN_TRANSIT", TransferStatus::inTransit},
        {"intransit", TransferStatus::inTransit},
        {"dispatched", TransferStatus::inTransit},
        {"Dispatched", TransferStatus::inTransit},
        {"Received", TransferStatus::received},
        {"PARTIALLY_RECEIVED", TransferStatus::partiallyReceived},
        {"Partial", TransferStatus::partiallyReceived},
        {"partial", TransferStatus::partiallyReceived},
        {"cancelled", TransferStatus::cancelled},
        {"DRAFT", TransferStatus::draft},
        {"", TransferStatus::draft},
        {"LOST", TransferStatus::draft},
        {"ON_HOLD", TransferStatus::draft},
        {"draft", TransferStatus::draft},
        {"IN TRANSIT", TransferStatus::draft},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(TransferStatus::fromString(QString::fromLatin1(text)), expected) << text;
}

TEST(TransferStatusTest, WritesTheCanonicalTextNeverAnAlias) {
    const std::pair<TransferStatus::Value, std::pair<const char*, const char*>> expected[] = {
        {TransferStatus::draft, {"DRAFT", "Draft"}},
        {TransferStatus::inTransit, {"IN_TRANSIT", "In Transit"}},
        {TransferStatus::received, {"RECEIVED", "Received"}},
        {TransferStatus::partiallyReceived, {"PARTIALLY_RECEIVED", "Partially Received"}},
        {TransferStatus::cancelled, {"CANCELLED", "Cancelled"}},
    };
    // This guard comes before any indexing, so a value added without a row here fails the test
    // instead of reading past the table.
    ASSERT_EQ(std::size(expected), TransferStatus::values().size());
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        // Each status is built from values()[i], so the rows must stay in the same order as
        // values().
        const TransferStatus s(TransferStatus::values()[i]);
        EXPECT_EQ(s, expected[i].first);
        EXPECT_EQ(s.code(), expected[i].second.first);
        EXPECT_EQ(s.label(), expected[i].second.second);
    }
}
