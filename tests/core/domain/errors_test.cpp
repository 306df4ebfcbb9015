/*
 * Pins the exact display text of each error kind. ArgumentError is checked with and without a name
 * and value, numbers shown bare and strings quoted; the others are StateError, FormatError and the
 * printer message, which has no prefix. For a StateError, what() gives the same prefixed text.
 */
#include "core/domain/errors.h"

#include <gtest/gtest.h>

using namespace quillo;

TEST(ErrorsTest, DisplayTextsCarryTheirKindPrefix) {
    EXPECT_EQ(ArgumentError("Must not be empty.").displayText(),
              "Invalid argument(s): Must not be empty.");
    EXPECT_EQ(ArgumentError("Must be positive.", "amountKobo", qint64{0}).displayText(),
              "Invalid argument (amountKobo): Must be positive.: 0");
    EXPECT_EQ(ArgumentError("Bad name", "name", QStringLiteral("x")).displayText(),
              "Invalid argument (name): Bad name: \"x\"");
    EXPECT_EQ(StateError("Shift is already closed.").displayText(),
              "Bad state: Shift is already closed.");
    EXPECT_EQ(FormatError("Invalid JSON").displayText(), "FormatException: Invalid JSON");
    EXPECT_EQ(PrinterUnavailableException().displayText(),
              "No receipt printer is configured for this terminal.");
    EXPECT_STREQ(StateError("x").what(), "Bad state: x");
}
