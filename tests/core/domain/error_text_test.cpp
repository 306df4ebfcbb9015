/*
 * Checks that staffTextOf gives the bare message for each error kind, including a plain
 * std::runtime_error with no kind of its own. For QuilloError subclasses it also checks that
 * removing the kind prefix from displayText with withoutKind leaves text that begins with that
 * message. Each case pairs a lambda that throws with the text staff should see.
 */
#include "core/domain/error_text.h"

#include "core/domain/errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace quillo;

TEST(ErrorTextTest, StaffReadTheMessageWithoutItsKind) {
    const struct {
        std::function<void()> raise;
        QString staffText;
    } cases[] = {
        {[] { throw StateError("Another QUILLO instance is using this store."); },
         "Another QUILLO instance is using this store."},
        {[] { throw FormatError("Invalid pending restore path."); },
         "Invalid pending restore path."},
        {[] { throw ArgumentError("Must be positive.", "amountKobo", qint64{0}); },
         "Must be positive."},
        {[] { throw DataError("name must not be empty"); }, "name must not be empty"},
        {[] { throw DatabaseError(2067, "UNIQUE constraint failed: products.barcode"); },
         "UNIQUE constraint failed: products.barcode"},
        {[] { throw PrinterUnavailableException(); },
         "No receipt printer is configured for this terminal."},
        {[] { throw std::runtime_error("disk full"); }, "disk full"},
    };
    for (const auto& c : cases) {
        try {
            c.raise();
            // Reached only if the lambda returns normally; it marks that case as failed.
            ADD_FAILURE() << "nothing thrown";
        } catch (const std::exception& error) {
            EXPECT_EQ(staffTextOf(error), c.staffText);
            // A status stored with its kind reads, once the kind is stripped, as the message.
            if (const auto* known = dynamic_cast<const QuilloError*>(&error)) {
                // startsWith rather than equality, because a display text can carry more after the
                // message, such as the ": 0" value of the amountKobo case.
                EXPECT_TRUE(withoutKind(known->displayText()).startsWith(c.staffText))
                    << known->displayText().toStdString();
            }
        }
    }
}
