/*
 * Checks that PaymentMethod::values yields the five stored names in declaration order and that
 * each name reads back to its method. fromName matches case exactly and gives no value for empty
 * text.
 */
#include "core/domain/payment_method.h"

#include <gtest/gtest.h>
#include <QStringList>

using namespace quillo;

TEST(PaymentMethodTest, StoredNamesInDeclarationOrderAndBack) {
    QStringList names;
    for (PaymentMethod method : PaymentMethod::values()) {
        names << method.name();
        EXPECT_EQ(PaymentMethod::fromName(method.name()), method);
    }
    EXPECT_EQ(names, QStringList({"cash", "card", "transfer", "credit", "split"}));
    EXPECT_EQ(PaymentMethod::fromName("Cash"), std::nullopt);
    EXPECT_EQ(PaymentMethod::fromName(""), std::nullopt);
}
