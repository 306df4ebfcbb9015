/*
 * Checks the store hub in two layers: the view model, built from an optional staff member, an
 * optional store name, a permission predicate and a customer-display flag, and the drawer the home
 * screen opens. The model tests flatten sections into captions and titles and compare whole
 * listings, so order counts. The screen tests run on the checkout home fixture: open the drawer by
 * its button, click entries by object name, then look for a gated page on the navigator, a dialog
 * or a message. During a backup, entries with a pre-check refuse while the others still open.
 */
#include "core/widgets/messenger.h"
#include "core/widgets/page_navigator.h"
#include "features/auth/presentation/permission_gate.h"
#include "features/catalog/presentation/catalog_home.h"
#include "features/catalog/presentation/categories_screen.h"
#include "features/checkout/presentation/checkout_home_fixture.h"
#include "shell/store_hub_drawer.h"
#include "shell/store_hub_view_model.h"

#include <gtest/gtest.h>
#include <QTest>

#include <set>

namespace quillo::test {
namespace {

// Only the role varies between callers; it drives staffRole() and staffIsAdministrator() in the
// model tests.
StaffUser staffWithRole(const QString& role) {
    StaffUser staff;
    staff.id = QStringLiteral("s1");
    staff.fullName = QStringLiteral("Ada Obi");
    staff.role = role;
    return staff;
}

// Section captions with the titles under each, as the drawer lists them.
std::vector<std::pair<QString, QStringList>> listed(const StoreHubViewModel& model) {
    std::vector<std::pair<QString, QStringList>> out;
    for (const StoreHubViewModel::Section& section : model.sections()) {
        QStringList titles;
        // Entries are indices into the model's entry list; title() turns each into its visible
        // text, so the comparisons read like the drawer.
        for (int i : section.entries) titles << model.title(i);
        out.emplace_back(section.caption, titles);
    }
    return out;
}

// The lambda captures the set by copy, so the model's predicate stays valid after the argument is
// gone; the role is always cashier.
StoreHubViewModel holding(std::set<StaffPermission::Value> held, bool displayRunning = false) {
    return StoreHubViewModel(
        staffWithRole(QStringLiteral("cashier")), QStringLiteral("Mama Put"),
        [held](StaffPermission p) { return held.count(p) > 0; }, displayRunning);
}

TEST(StoreHubViewModelTest, ShowsTheSectionsAndEntriesThatThePermissionsAllow) {
    using P = StaffPermission;
    using Listing = std::vector<std::pair<QString, QStringList>>;
    // Two cases expect this caption, since catalogue and promotions entries share one section.
    const QString catalogue = QStringLiteral("CATALOGUE & MERCHANDISING");
    const struct {
        std::set<P::Value> held;
        Listing expected;
    } cases[] = {
        {{P::inventory},
         {{QStringLiteral("INVENTORY & SUPPLY CHAIN"),
           {QStringLiteral("Inventory & Stock"), QStringLiteral("Batches & Expiry (FEFO)")}}}},
        {{P::catalogue},
         {{catalogue,
           {QStringLiteral("Product Catalogue"), QStringLiteral("Categories"),
            QStringLiteral("Import CSV / Excel")}}}},
        {{P::promotions}, {{catalogue, {QStringLiteral("Promotions & Discounts")}}}},
        {{P::sales, P::settings},
         {{QStringLiteral("POINT OF SALE"), {QStringLiteral("Sales History")}},
          {QStringLiteral("BUSINESS & SETTINGS"), {QStringLiteral("Store Settings")}}}},
        {{P::checkout},
         {{QStringLiteral("POINT OF SALE"),
           {QStringLiteral("POS Register"), QStringLiteral("Reprint Last Receipt"),
            QStringLiteral("Customer Display")}}}},
        // None of these opens a section.
        {{P::discounts, P::voids, P::backups, P::register_, P::cashDrawer}, {}},
    };
    // Each case builds a fresh model, and the whole vector is compared: a case expecting {} passes
    // only when no section appears at all, not when sections are empty.
    for (const auto& c : cases) EXPECT_EQ(listed(holding(c.held)), c.expected);

    // This holds register_ but not cashDrawer: no entries, yet the shift button stays.
    const StoreHubViewModel none = holding({P::discounts, P::voids, P::backups, P::register_});
    EXPECT_TRUE(none.hasNoAccess());
    EXPECT_TRUE(none.showsShiftButton()) << "the register permission keeps the shift button";

    // Only one section appears for checkout alone, so [0] is the point of sale one; with the
    // display running its last entry switches to the closing wording.
    EXPECT_EQ(listed(holding({P::checkout}, true))[0].second.last(),
              QStringLiteral("Close Customer Display"));
}

// No staff, an empty store name and a predicate that refuses everything: every label falls back to
// its default.
TEST(StoreHubViewModelTest, NobodySignedInSeesNoModuleAndTheStaffDefaults) {
    const StoreHubViewModel model(
        std::nullopt, QString(), [](StaffPermission) { return false; }, false);
    EXPECT_TRUE(model.hasNoAccess());
    EXPECT_EQ(model.staffName(), QStringLiteral("Cashier"));
    EXPECT_EQ(model.staffRole(), QStringLiteral("STAFF"));
    EXPECT_FALSE(model.showsShiftButton());
    EXPECT_EQ(model.storeName(), QStringLiteral("Orsella Store")) << "an empty store name";

    // A manager with every permission and no store name at all (nullopt rather than empty) still
    // gets the default name.
    const StoreHubViewModel manager(
        staffWithRole(QStringLiteral("manager")), std::nullopt,
        [](StaffPermission) { return true; }, false);
    EXPECT_EQ(manager.staffRole(), QStringLiteral("MANAGER"));
    EXPECT_TRUE(manager.staffIsAdministrator());
    EXPECT_EQ(manager.storeName(), QStringLiteral("Orsella Store")) << "before any configuration";
    // A cashier holding nothing is no administrator, in contrast with the manager above.
    EXPECT_FALSE(holding({}).staffIsAdministrator());
}

class StoreHubScreenTest : public CheckoutHomeFixture {
protected:
    // A closed drawer may linger until its deferred deletion.
    StoreHubDrawer* drawer() {
        // The first visible drawer wins; null means no drawer is open, which the tests read as
        // "closed".
        for (StoreHubDrawer* d : home->findChildren<StoreHubDrawer*>())
            if (d->isVisible()) return d;
        return nullptr;
    }
    // The fatal assertion returns only from this helper, so a test calling it carries on after a
    // failure.
    void openHub() {
        click(home, QStringLiteral("storeHubButton"));
        // The lookup comes after settle(), since drawer() counts only visible drawers.
        settle();
        ASSERT_NE(drawer(), nullptr);
    }
    QWidget* gatedPage() {
        // Null when the navigator's top page is no PermissionGate, including when no page is open.
        auto* gate = qobject_cast<PermissionGate*>(navigator().topPage());
        return gate ? gate->child() : nullptr;
    }
};

TEST_F(StoreHubScreenTest, OpensGatedPagesAndRefusesPreCheckedOnesDuringABackup) {
    // A signed-in manager with an open shift, so the drawer shows the shift button and every
    // entry.
    showHomeForManagerWithShift();

    openHub();
    EXPECT_EQ(control<QLabel>(drawer(), QStringLiteral("hubStaffName"))->text(),
              QStringLiteral("Bola Ade"));
    EXPECT_EQ(control<QLabel>(drawer(), QStringLiteral("hubStaffRole"))->text(),
              QStringLiteral("MANAGER"));
    EXPECT_NE(control<QWidget>(drawer(), QStringLiteral("hubShiftButton")), nullptr);
    screenshot(QStringLiteral("store_hub"), QStringLiteral("open"));
    QTest::keyClick(drawer(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(drawer(), nullptr) << "Esc closes the drawer";

    // From here until finish() the store is locked for backup, which entries with a pre-check
    // refuse.
    maintenance.begin();
    openHub();
    click(drawer(), QStringLiteral("hubEntryStoreSettings"));
    // pumpUntil throws after its watchdog timeout if the message never shows.
    pumpUntil([&] { return messenger().isShowing(); });
    EXPECT_EQ(messenger().currentText(),
              QStringLiteral("Store data is locked for backup/restore. Please wait."));
    // The drawer closes before the pre-check runs, and the refusal leaves the navigator empty.
    EXPECT_TRUE(navigator().pages().isEmpty()) << "a refused pre-check opens nothing";
    EXPECT_EQ(drawer(), nullptr) << "the drawer closed first";

    openHub();
    click(drawer(), QStringLiteral("hubEntryProductCatalogue"));
    pumpUntil([&] { return gatedPage() != nullptr; });
    EXPECT_NE(qobject_cast<CatalogHome*>(gatedPage()), nullptr)
        << "the entry has no pre-check: the catalogue opens during a backup";
    // The catalogue page is popped while the backup is still running, so the next entry starts
    // from an empty stack.
    navigator().back();
    maintenance.finish();

    openHub();
    click(drawer(), QStringLiteral("hubEntryCategories"));
    pumpUntil([&] { return gatedPage() != nullptr; });
    EXPECT_NE(qobject_cast<CategoriesScreen*>(gatedPage()), nullptr);
    navigator().back();
    settle();

    openHub();
    click(drawer(), QStringLiteral("hubEntryStaffPermissions"));
    pumpUntil([&] { return gatedPage() != nullptr; });
    // The screen is identified by its meta-object class name rather than by a cast.
    EXPECT_EQ(gatedPage()->metaObject()->className(), QByteArray("quillo::StaffPermissionsScreen"));
}

TEST_F(StoreHubScreenTest, TheSyncBadgeAndTheHubEntryBothOpenTheSyncMonitor) {
    showHomeForManagerWithShift();

    // The badge on the home screen and the hub entry below must open the same dialog, found by its
    // object name.
    click(home, QStringLiteral("syncBadge"));
    waitForDialog("syncMonitorDialog");
    click(dialog(), QStringLiteral("closeSyncMonitorButton"));
    settle();
    EXPECT_EQ(dialog(), nullptr);

    openHub();
    click(drawer(), QStringLiteral("hubEntryCloudSyncMonitor"));
    waitForDialog("syncMonitorDialog");
    // The monitor opens as a dialog, so no page is pushed.
    EXPECT_TRUE(navigator().pages().isEmpty()) << "a dialog, not a page";
    // No cloud link in the test: the manual run says so in red.
    click(dialog(), QStringLiteral("syncNowButton"));
    waitForMessage(
        QStringLiteral("Sync failed: This till is not linked to the cloud service "
                       "yet. Link it before syncing."));
}

// The manual sync in an open monitor checks the permission again, so a role change after opening
// it is refused.
TEST_F(StoreHubScreenTest, TheMonitorsManualRunAsksTheTillsGuardAgain) {
    showHomeForManagerWithShift();
    openHub();
    click(drawer(), QStringLiteral("hubEntryCloudSyncMonitor"));
    waitForDialog("syncMonitorDialog");
    // The member lost the right while the monitor was open.
    store.sync([](Conn& c) {
        StaffUsersCompanion change;
        change.role = QStringLiteral("cashier");
        c.updateById(change, QStringLiteral("mgr"));
    });
    click(dialog(), QStringLiteral("syncNowButton"));
    waitForMessage(
        QStringLiteral("Access denied: Cloud sync monitor. Ask an administrator to "
                       "update your permissions."));
}

TEST_F(StoreHubScreenTest, NobodySignedInShowsOnlyTheNoAccessText) {
    showHome();
    // The PIN dialog is dismissed so nobody signs in before the hub opens.
    waitForDialog("pinLoginDialog");
    dialogs().topRoute()->dismiss();
    settle();
    openHub();
    EXPECT_NE(control<QWidget>(drawer(), QStringLiteral("hubNoAccess")), nullptr);
    EXPECT_EQ(control<QLabel>(drawer(), QStringLiteral("hubStaffName"))->text(),
              QStringLiteral("Cashier"));
    EXPECT_EQ(control<QLabel>(drawer(), QStringLiteral("hubStaffRole"))->text(),
              QStringLiteral("STAFF"));
    // findChild yields null when the button is absent, which is what this expects.
    EXPECT_EQ(drawer()->findChild<QWidget*>(QStringLiteral("hubShiftButton")), nullptr);
}

}  // namespace
}  // namespace quillo::test
