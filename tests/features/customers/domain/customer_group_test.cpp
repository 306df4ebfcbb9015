/*
 * Tests CustomerGroup: reading a code in any letter case with unknown or empty text falling back
 * to retail, and the groups values() offers, each with its label and code.
 */
#include "features/customers/domain/customer_group.h"

#include <gtest/gtest.h>
#include <QStringList>

using namespace quillo;

TEST(CustomerGroupTest, ReadsCodesInAnyCaseAndUnknownAsRetail) {
    EXPECT_EQ(CustomerGroup::fromString(QStringLiteral("wholesale")), CustomerGroup::wholesale);
    EXPECT_EQ(CustomerGroup::fromString(QStringLiteral("Vip")), CustomerGroup::vip);
    EXPECT_EQ(CustomerGroup::fromString(QStringLiteral("DISTRIBUTOR")), CustomerGroup::distributor);
    EXPECT_EQ(CustomerGroup::fromString(QStringLiteral("TRADE")), CustomerGroup::retail);
    EXPECT_EQ(CustomerGroup::fromString(QString()), CustomerGroup::retail);
}

TEST(CustomerGroupTest, OffersTheFourGroupsWithTheirLabels) {
    QStringList shown;
    // The expected list fixes values() at four groups in this order.
    for (CustomerGroup::Value v : CustomerGroup::values())
        shown << CustomerGroup(v).label() + QStringLiteral(" -> ") + CustomerGroup(v).code();
    EXPECT_EQ(shown,
              (QStringList{"Retail (Standard) -> RETAIL", "Wholesale (Trade Price) -> WHOLESALE",
                           "VIP (Loyalty Rate) -> VIP", "Distributor (Bulk) -> DISTRIBUTOR"}));
}
