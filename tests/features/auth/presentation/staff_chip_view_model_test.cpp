/*
 * Checks the static helpers behind the staff chip: its label at each size, its tooltip, and which
 * roles get the admin icon. From the table: nobody or a blank name gives "Sign In"; full trims
 * only the ends; compact keeps the first word; tiny takes upper-case initials of the first and
 * last words, or the first two letters of a single name.
 */
#include "features/auth/presentation/staff_chip_view_model.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

StaffUser named(const QString& name, const QString& role = QStringLiteral("cashier")) {
    StaffUser row;
    row.id = QStringLiteral("s-1");
    row.fullName = name;
    row.role = role;
    return row;
}

TEST(StaffChipViewModelTest, LabelsAtEachSize) {
    using S = StaffChipSize;
    struct Case {
        std::optional<StaffUser> staff;
        StaffChipSize size;
        QString label;
    };
    // Each case is traced under the staff member's full name, so a failing row is easy to spot.
    const Case cases[] = {
        {std::nullopt, S::full, "Sign In"},
        {std::nullopt, S::tiny, "Sign In"},
        {named("   "), S::compact, "Sign In"},
        {named("  Ngozi  Ada\tOkafor "), S::full, "Ngozi  Ada\tOkafor"},
        {named("ngozi Ada Okafor"), S::compact, "ngozi"},
        {named("ngozi Ada okafor"), S::tiny, "NO"},
        {named("Chidi"), S::tiny, "CH"},
        {named("c"), S::tiny, "C"},
        {named("Chidi"), S::compact, "Chidi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.staff ? c.staff->fullName.toStdString() : "nobody");
        EXPECT_EQ(StaffChipViewModel::labelFor(c.staff, c.size), c.label);
    }
}

TEST(StaffChipViewModelTest, TooltipAndIcon) {
    EXPECT_EQ(StaffChipViewModel::tooltipFor(std::nullopt), "Sign in");
    EXPECT_EQ(StaffChipViewModel::tooltipFor(named("Cashier 1")),
              "Signed in: Cashier 1 (Cashier) - tap to switch");
    // For the owner role, the tooltip leaves out the bracketed role.
    EXPECT_EQ(StaffChipViewModel::tooltipFor(named("Rex", "owner")),
              "Signed in: Rex - tap to switch");
    EXPECT_FALSE(StaffChipViewModel::showsAdminIcon(std::nullopt));
    EXPECT_FALSE(StaffChipViewModel::showsAdminIcon(named("Sam", "supervisor")));
    // The role match is case-sensitive: "Admin" does not get the icon, while "admin" and "manager"
    // do.
    EXPECT_FALSE(StaffChipViewModel::showsAdminIcon(named("Sam", "Admin")));
    EXPECT_TRUE(StaffChipViewModel::showsAdminIcon(named("Ada", "admin")));
    EXPECT_TRUE(StaffChipViewModel::showsAdminIcon(named("Bo", "manager")));
}

}  // namespace
}  // namespace quillo
