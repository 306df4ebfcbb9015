/*
 * Tests the permission model. It covers exact-name parsing of roles and permissions, their texts,
 * and each role's default set. It checks how effectivePermissions combines a role name, an
 * overrides JSON text and the active flag. It checks how permissionOverridesJson writes a chosen
 * set, and that writing and reading back agree for every role over many subsets of the 18
 * permissions.
 */
#include "features/auth/domain/permission_rules.h"

#include "core/database/rows.h"

#include <gtest/gtest.h>

#include <random>

namespace quillo {
namespace {

using P = StaffPermission;

QStringList names(const PermissionSet& set) {
    return set.names();
}

TEST(StaffRoleTest, ParsesExactNamesOnly) {
    EXPECT_EQ(StaffRole::parse(QStringLiteral("admin")), StaffRole(StaffRole::admin));
    EXPECT_EQ(StaffRole::parse(QStringLiteral("inventory")), StaffRole(StaffRole::inventory));
    // Parsing is case- and space-sensitive: other spellings, unknown names and the empty string
    // give no role.
    for (const char* text : {"Admin", "", " admin", "owner"})
        EXPECT_FALSE(StaffRole::parse(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(StaffRole::parse(std::nullopt));
}

TEST(StaffRoleTest, LabelsAndDefaults) {
    EXPECT_EQ(StaffRole(StaffRole::inventory).label(), QStringLiteral("Inventory Staff"));
    EXPECT_EQ(StaffRole(StaffRole::accountant).toString(), QStringLiteral("StaffRole.accountant"));
    // Manager defaults hold 18 entries, the same count as all permissions checked below.
    EXPECT_EQ(StaffRole(StaffRole::manager).defaults().size(), 18);
    EXPECT_EQ(names(StaffRole(StaffRole::supervisor).defaults()).join(','),
              "checkout,customers,sales,returns,discounts,voids,register,cashDrawer");
    EXPECT_EQ(names(StaffRole(StaffRole::cashier).defaults()).join(','),
              "checkout,customers,sales,discounts,voids,register");
    EXPECT_EQ(names(StaffRole(StaffRole::inventory).defaults()).join(','),
              "catalogue,inventory,purchasing,transfers");
    EXPECT_EQ(names(StaffRole(StaffRole::accountant).defaults()).join(','),
              "customers,sales,reports");

    PermissionSet mine = StaffRole(StaffRole::cashier).defaults();
    // Removing from the returned set must not affect a later defaults() call, as the next check
    // shows.
    mine.remove(P::checkout);
    EXPECT_TRUE(StaffRole(StaffRole::cashier).defaults().contains(P::checkout));
}

TEST(StaffPermissionTest, TextsAndNames) {
    EXPECT_EQ(P::values().size(), 18u);
    EXPECT_EQ(StaffPermission(P::register_).name(), QStringLiteral("register"));
    EXPECT_EQ(StaffPermission(P::cashDrawer).label(), QStringLiteral("Open cash drawer"));
    EXPECT_EQ(StaffPermission(P::cashDrawer).description(),
              QStringLiteral("Open the cash drawer without a sale (\"No sale\")."));
    EXPECT_EQ(StaffPermission(P::customers).label(), QStringLiteral("Customers & credit"));
    EXPECT_EQ(StaffPermission(P::cashDrawer).toString(),
              QStringLiteral("StaffPermission.cashDrawer"));
    EXPECT_EQ(StaffPermission::fromName(QStringLiteral("sync")), StaffPermission(P::sync));
    EXPECT_FALSE(StaffPermission::fromName(QStringLiteral("Sync")));
}

// One table row: role text, overrides JSON text, active flag, and the expected names joined with
// commas.
struct EffectiveCase {
    const char* role;
    const char* overrides;
    bool active;
    const char* expected;  // names in the set's order
};

TEST(EffectivePermissionsTest, FollowsRoleOverridesAndActiveFlag) {
    const QString everything = PermissionSet::all().names().join(',');
    // The rows show several rules. An unknown or wrongly cased role, an inactive account, and
    // overrides that are not a JSON object of booleans each give no permissions. false removes a
    // default, true adds one, and an unknown key is ignored. A non-empty object leaves out backups
    // and cashDrawer unless it sets them true, while "{}" keeps the role's full defaults.
    const EffectiveCase cases[] = {
        {"Admin", "{}", true, ""},
        {"", "{}", true, ""},
        {"owner", "{\"sales\":true}", true, ""},
        {"manager", "{}", false, ""},
        {"manager", "", true, ""},
        {"manager", "null", true, ""},
        {"manager", "[]", true, ""},
        {"manager", "not json", true, ""},
        {"manager", "{\"sales\":\"yes\"}", true, ""},
        {"manager", "{\"sales\":null}", true, ""},
        {"manager", "{\"sales\":1}", true, ""},
        {"manager", "{\"sync\":{}}", true, ""},
        {"supervisor", "{\"voids\":false}", true,
         "checkout,customers,sales,returns,discounts,register"},
        {"cashier", "{\"reports\":true,\"backups\":false,\"cashDrawer\":false}", true,
         "checkout,customers,sales,discounts,voids,register,reports"},
        {"manager", "{\"ghost\":true}", true,
         "checkout,customers,sales,returns,discounts,voids,catalogue,inventory,purchasing,"
         "transfers,promotions,reports,settings,staff,register,sync"},
        {"cashier", "{\"backups\":true,\"cashDrawer\":true,\"checkout\":false}", true,
         "customers,sales,discounts,voids,register,backups,cashDrawer"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(effectivePermissions(QString::fromUtf8(c.role), QString::fromUtf8(c.overrides),
                                       c.active)
                      .names()
                      .join(','),
                  QString::fromUtf8(c.expected))
            << c.role << " " << c.overrides;
    }

    // With "{}" a manager gets every permission, in the set's order.
    EXPECT_EQ(effectivePermissions(QStringLiteral("manager"), QStringLiteral("{}"), true)
                  .names()
                  .join(','),
              everything);
    const PermissionSet noReports = effectivePermissions(
        QStringLiteral("manager"), QStringLiteral("{\"reports\":false}"), true);
    // The 18 permissions minus reports, backups and cashDrawer leave 15.
    EXPECT_EQ(noReports.size(), 15);
    for (P gone : {P::reports, P::backups, P::cashDrawer}) EXPECT_FALSE(noReports.contains(gone));

    StaffUser row;
    row.role = QStringLiteral("accountant");
    row.permissionOverrides = QStringLiteral("{}");
    row.isActive = true;
    // The StaffUser overload gives the same result from the row's role, overrides and active
    // fields.
    EXPECT_EQ(effectivePermissions(row).names().join(','), "customers,sales,reports");
}

TEST(PermissionOverridesJsonTest, WritesOnlyDifferencesPlusTheExplicitPair) {
    PermissionSet supervisorChoice = StaffRole(StaffRole::supervisor).defaults();
    supervisorChoice.insert(P::reports);
    supervisorChoice.remove(P::voids);
    // Supervisor defaults plus reports minus voids give a JSON with only those two differences in
    // the set's order. backups and cashDrawer are added after them, and cashDrawer is true because
    // supervisors have it by default.
    EXPECT_EQ(permissionOverridesJson(StaffRole::supervisor, supervisorChoice),
              R"({"voids":false,"reports":true,"backups":false,"cashDrawer":true})");
    EXPECT_EQ(permissionOverridesJson(StaffRole::cashier, StaffRole(StaffRole::cashier).defaults()),
              R"({"backups":false,"cashDrawer":false})");
    EXPECT_EQ(permissionOverridesJson(StaffRole::admin, PermissionSet::all()),
              R"({"backups":true,"cashDrawer":true})");
}

// Writing a choice and reading it back gives exactly that choice, for every role. All 2^18
// subsets for one role in each pass would take long in a debug build, so every role gets the
// single permissions, their complements and a fixed sample of random subsets.
TEST(PermissionOverridesJsonTest, RoundTripsEveryRole) {
    // Masks are the empty and full sets, each single bit and each all-but-one (2 + 36), then 3000
    // from a fixed seed, so every run tests the same 3038 subsets per role.
    std::vector<std::uint32_t> masks = {0, (1u << 18) - 1};
    for (int i = 0; i < 18; ++i) {
        masks.push_back(1u << i);
        masks.push_back(((1u << 18) - 1) & ~(1u << i));
    }
    std::mt19937 random(20260115);
    for (int i = 0; i < 3000; ++i) masks.push_back(random() & ((1u << 18) - 1));

    for (StaffRole role : StaffRole::values()) {
        for (std::uint32_t mask : masks) {
            PermissionSet chosen;
            for (int i = 0; i < 18; ++i)
                if (mask & (1u << i)) chosen.insert(P::values()[i]);
            const PermissionSet back =
                effectivePermissions(role.name(), permissionOverridesJson(role, chosen), true);
            ASSERT_EQ(back, chosen) << role.toString().toStdString() << " mask " << mask;
        }
    }
}

}  // namespace
}  // namespace quillo
