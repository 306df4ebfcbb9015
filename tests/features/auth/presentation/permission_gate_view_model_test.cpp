/*
 * Tests PermissionGateViewModel, which starts in Loading and settles to Child or Restricted from
 * the staff record. Only an active holder of the permission sees the child; a missing id, an
 * unknown id, a missing permission or a disabled account are restricted. An open gate follows
 * later edits to the record, and restrictedText builds the two-line message.
 */
#include "features/auth/presentation/permission_gate_view_model.h"

#include "features/auth/staff_fixture.h"

namespace quillo {
namespace {

using test::await;
using test::pumpUntil;
using Showing = PermissionGateViewModel::Showing;
using P = StaffPermission;

class PermissionGateViewModelTest : public test::StaffFixture {
protected:
    void SetUp() override {
        boss_ = manager();
        cashier_ = byUsername(QStringLiteral("cashier1"));
    }
    // The first settled answer of a gate.
    Showing settled(PermissionGateViewModel& gate) {
        // Runs the event loop until the gate leaves Loading, which is its first answer.
        pumpUntil([&] { return gate.showing() != Showing::Loading; });
        return gate.showing();
    }
    void setReports(bool granted) {
        // Starts from cashier defaults, which lack reports, and adds reports only when granted;
        // the update keeps name, username and role and passes no PIN.
        PermissionSet chosen = StaffRole(StaffRole::cashier).defaults();
        if (granted) chosen.insert(P::reports);
        await(repo_.updateStaff(boss_.id, cashier_.fullName, std::nullopt, chosen, "cashier",
                                cashier_.id, cashier_.username));
    }

    StaffUser boss_;
    StaffUser cashier_;
};

TEST_F(PermissionGateViewModelTest, ShowsTheChildOnlyForAnActiveHolder) {
    struct Case {
        const char* name;
        std::optional<QString> id;
        StaffPermission permission;
        Showing expected;
    };
    const Case cases[] = {
        {"holder", cashier_.id, P::checkout, Showing::Child},
        {"lacks it", cashier_.id, P::reports, Showing::Restricted},
        {"unknown id", QStringLiteral("nobody"), P::checkout, Showing::Restricted},
        {"no id", std::nullopt, P::checkout, Showing::Restricted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PermissionGateViewModel gate(repo_, c.id, c.permission);
        // The answer is not ready at construction, so each gate shows Loading first.
        EXPECT_EQ(gate.showing(), Showing::Loading);
        EXPECT_EQ(settled(gate), c.expected);
    }
    await(repo_.setActive(false, boss_.id, cashier_.id));
    PermissionGateViewModel inactive(repo_, cashier_.id, P::checkout);
    EXPECT_EQ(settled(inactive), Showing::Restricted);
}

TEST_F(PermissionGateViewModelTest, FollowsRevocationAndGrantWhileOpen) {
    setReports(true);
    PermissionGateViewModel gate(repo_, cashier_.id, P::reports);
    EXPECT_EQ(settled(gate), Showing::Child);

    setReports(false);
    // The same gate, never rebuilt, must pick up each stored change in turn: revoked, granted
    // again, then the account disabled.
    pumpUntil([&] { return gate.showing() == Showing::Restricted; });
    setReports(true);
    pumpUntil([&] { return gate.showing() == Showing::Child; });
    await(repo_.setActive(false, boss_.id, cashier_.id));
    pumpUntil([&] { return gate.showing() == Showing::Restricted; });
    test::expectNoDanglingReferences(store_.db());
}

TEST(PermissionGateTextTest, NamesThePermissionOnTwoLines) {
    EXPECT_EQ(PermissionGateViewModel::restrictedText(P::reports),
              "You do not have access to " + StaffPermission(P::reports).label() +
                  ".\nAsk an administrator to update your staff permissions.");
}

}  // namespace
}  // namespace quillo
