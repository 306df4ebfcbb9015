/*
 * Drives the customers screen as a user would, over real customer, shift and loyalty repositories
 * that share one TestStore. Each test seeds rows directly through store.sync, calls open() to
 * build and show the screen, then waits for lists to fill before reading labels, list rows,
 * enabled states and dialogs by object name. All repositories share one FakeClock fixed at
 * kScreenNow and use sequence id generators, so the ids and timestamps they create are
 * predictable. Screenshots are taken at set points and checked only to be non-empty, with
 * resizeWindow switching between the 1280x720 and 1024x600 layouts.
 */
#include "features/customers/presentation/customers_screen.h"

#include "core/widgets/chip_row.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/messenger.h"
#include "features/customers/application/customer_repository.h"
#include "features/loyalty/application/loyalty_service.h"
#include "features/register/application/register_shift_repository.h"
#include "support/list_states.h"
#include "support/screen_fixture.h"
#include "support/sequence_id_generator.h"
#include "support/test_store.h"
#include "support/widget_driver.h"

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QRadioButton>
#include <QStackedWidget>

using namespace quillo;
using namespace quillo::test;

namespace {

// Fixed instant for the fake clock and for seeded createdAt/updatedAt; ledger rows are placed
// whole days before it, so their newest-first order is known.
const QDateTime kScreenNow(QDate(2026, 3, 1), QTime(14, 5, 9), Qt::UTC);

class CustomersScreenTest : public ScreenFixture {
protected:
    // The destructor body runs before any member is destroyed, so the store is still open when its
    // references are checked at the end of every test.
    ~CustomersScreenTest() override { expectNoDanglingReferences(store.db()); }

    // Tests seed first and then call this, so the screen's first load sees the seeded rows.
    void open() {
        screen = new CustomersScreen({customers, shifts, loyalty});
        showRoot(screen);
    }
    // Writes one customer row directly, bypassing the repository. Money is in kobo, 100 to the
    // naira, so 5'000'000 shows as ₦50,000.00. Total points earned is set equal to the current
    // points balance.
    void addCustomer(const QString& id, const QString& name, std::optional<QString> phone,
                     std::optional<QString> email, qint64 limitKobo, qint64 debtKobo,
                     const QString& group, const QString& tier, qint64 points) {
        store.sync([=](Conn& c) {
            c.insert(CustomersCompanion::insert({.id = id,
                                                 .fullName = name,
                                                 .phone = phone,
                                                 .email = email,
                                                 .creditLimitKobo = limitKobo,
                                                 .outstandingBalanceKobo = debtKobo,
                                                 .loyaltyPoints = points,
                                                 .loyaltyTier = tier,
                                                 .customerGroup = group,
                                                 .totalPointsEarned = points,
                                                 .createdAt = kScreenNow,
                                                 .updatedAt = kScreenNow}));
        });
    }
    // Four customers: a debtor (cus-a), one with no phone, email or debt (cus-b), one in credit
    // with a negative balance (cus-c) and one with a long name (cus-d). Only cus-a gets ledger
    // rows, so cus-c's credit ledger is empty.
    void seedAccounts() {
        addCustomer("cus-a", "Adaeze Okafor", "0803 555 0101", "adaeze@example.com", 5'000'000,
                    123'456, "WHOLESALE", "GOLD", 2'340);
        addCustomer("cus-b", "Bola Ade", std::nullopt, std::nullopt, 0, 0, "RETAIL", "BRONZE", 40);
        addCustomer("cus-c", "Chidi Eze", "0809 111 2222", std::nullopt, 2'000'000, -50'000, "VIP",
                    "PLATINUM", 6'120);
        // A long name still leaves room for its badges.
        addCustomer("cus-d", "Oluwaseun Adebayo-Williams Enterprises", "0701 000 0000",
                    std::nullopt, 10'000'000, 9'876'543, "DISTRIBUTOR", "SILVER", 800);
        // The ledger balances chain to the seeded figures: 173,456 kobo owed less a 50,000 payment
        // leaves the 123,456 debt, and 2,380 points less 40 redeemed leaves the 2,340 balance.
        store.sync([](Conn& c) {
            c.insert(CustomerTransactionsCompanion::insert({.id = "tx-1",
                                                            .customerId = "cus-a",
                                                            .transactionType = "CREDIT_SALE",
                                                            .amountKobo = 173'456,
                                                            .balanceAfterKobo = 173'456,
                                                            .occurredAt = kScreenNow.addDays(-3)}));
            c.insert(CustomerTransactionsCompanion::insert({.id = "tx-2",
                                                            .customerId = "cus-a",
                                                            .transactionType = "PAYMENT",
                                                            .amountKobo = 50'000,
                                                            .balanceAfterKobo = 123'456,
                                                            .note = "Debt Repayment via TRANSFER",
                                                            .occurredAt = kScreenNow.addDays(-1)}));
            c.insert(LoyaltyPointsLedgerCompanion::insert({.id = "pt-1",
                                                           .customerId = "cus-a",
                                                           .pointsDelta = 2'380,
                                                           .balanceAfter = 2'380,
                                                           .reason = "SALE_EARNED",
                                                           .occurredAt = kScreenNow.addDays(-3)}));
            c.insert(LoyaltyPointsLedgerCompanion::insert({.id = "pt-2",
                                                           .customerId = "cus-a",
                                                           .pointsDelta = -40,
                                                           .balanceAfter = 2'340,
                                                           .reason = "REDEEMED_AT_CHECKOUT",
                                                           .occurredAt = kScreenNow.addDays(-1)}));
        });
    }

    QString text(const QString& name) { return control<QLabel>(screen, name)->text(); }
    // Waits until the list view shows the given row count, then settles so layout and the labels
    // that depend on the list catch up before the assertions run.
    void waitForRows(const QString& list, int rows) {
        waitForShownRows(control<QListView>(screen, list), rows);
        settle();
    }

    // Declaration order matters, because the store and the clock must exist before the
    // repositories that take store.db() and clock are built.
    TestStore store;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(kScreenNow);
    CustomerRepository customers{store.db(), std::make_unique<SequenceIdGenerator>("cus-"), clock};
    RegisterShiftRepository shifts{store.db(), std::make_unique<SequenceIdGenerator>("sh-"), clock};
    LoyaltyService loyalty{store.db(), std::make_unique<SequenceIdGenerator>("pt-"), clock};
    // Null until open() builds the screen.
    CustomersScreen* screen = nullptr;
};

}  // namespace

// With no rows, the list state view reaches Empty and the account pane stays on page 0, which
// holds the no-selection text.
TEST_F(CustomersScreenTest, EmptyStore) {
    open();
    auto* state = control<ListStateView>(screen, QStringLiteral("customerListState"));
    pumpUntil([&] { return state->showing() == ListStateView::Showing::Empty; });
    settle();
    EXPECT_EQ(control<QStackedWidget>(screen, QStringLiteral("accountPane"))->currentIndex(), 0);
    EXPECT_EQ(text(QStringLiteral("noSelection")), "Select a customer to view account details");
    EXPECT_FALSE(screenshot("customers_screen", "empty").isEmpty());
}

// Takes one debtor through both ledgers, switches to a customer in credit, then records a refused
// and an accepted repayment and edits the profile.
TEST_F(CustomersScreenTest, AccountsLedgersAndARepaymentThroughTheScreen) {
    seedAccounts();
    open();
    // The first row is selected on load, so the credit ledger fills with cus-a's two transactions
    // without any click.
    waitForRows(QStringLiteral("customerList"), 4);
    waitForRows(QStringLiteral("creditLedger"), 2);
    EXPECT_EQ(text(QStringLiteral("customerName")), "Adaeze Okafor");
    EXPECT_EQ(text(QStringLiteral("customerPhoneText")), "0803 555 0101");
    EXPECT_EQ(text(QStringLiteral("customerEmailText")), "adaeze@example.com");
    // 123,456 kobo reads as ₦1,234.56, and because it is owed the label carries the "critical" ink
    // property.
    EXPECT_EQ(text(QStringLiteral("figureDebtValue")), "₦1,234.56");
    EXPECT_EQ(control<QLabel>(screen, QStringLiteral("figureDebtValue"))->property("ink"),
              "critical");
    EXPECT_EQ(text(QStringLiteral("figureLimitValue")), "₦50,000.00");
    // Available credit is the limit minus the debt: 5,000,000 − 123,456 = 4,876,544 kobo, shown as
    // ₦48,765.44.
    EXPECT_EQ(text(QStringLiteral("figureAvailableValue")), "₦48,765.44");
    EXPECT_EQ(text(QStringLiteral("figureTierValue")), "🥇 Gold (2,340 pts)");
    EXPECT_TRUE(control<QWidget>(screen, QStringLiteral("recordRepayment"))->isEnabled());
    auto* list = control<QListView>(screen, QStringLiteral("customerList"));
    // A row lists name, tier, group, phone, points and debt. Bola's row drops the RETAIL group and
    // the zero debt, and shows "No phone" in place of a number.
    EXPECT_EQ(list->model()->index(0, 0).data().toString(),
              "Adaeze Okafor, 🥇 Gold, WHOLESALE, 0803 555 0101, 2340 pts, ₦1,234.56");
    EXPECT_EQ(list->model()->index(1, 0).data().toString(),
              "Bola Ade, 🥉 Bronze, No phone, 40 pts");
    EXPECT_FALSE(screenshot("customers_screen", "credit_ledger").isEmpty());
    resizeWindow(1024, 600);
    EXPECT_FALSE(screenshot("customers_screen", "credit_ledger_small").isEmpty());
    // Restored to 1280x720 so the following steps run at the larger size again.
    resizeWindow(1280, 720);

    // The points ledger.
    ASSERT_TRUE(click(screen, QStringLiteral("chip_points")));
    // The points chip switches the ledgers stack to page 1. The newest points row, the 40-point
    // redemption, comes first, with its reason's underscores shown as spaces.
    waitForRows(QStringLiteral("pointsLedger"), 2);
    EXPECT_EQ(control<QStackedWidget>(screen, QStringLiteral("ledgers"))->currentIndex(), 1);
    EXPECT_TRUE(control<QListView>(screen, QStringLiteral("pointsLedger"))
                    ->model()
                    ->index(0, 0)
                    .data()
                    .toString()
                    .startsWith("REDEEMED AT CHECKOUT, "));
    EXPECT_FALSE(screenshot("customers_screen", "points_ledger").isEmpty());

    // A customer in credit: no repayment, the balance in green.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(2, 0)).center());
    // Clicking the centre of row 2, which is cus-c in this seed, selects it; settle lets the
    // account pane refresh.
    settle();
    EXPECT_EQ(text(QStringLiteral("customerName")), "Chidi Eze");
    EXPECT_FALSE(control<QWidget>(screen, QStringLiteral("recordRepayment"))->isEnabled());
    // A balance of −50,000 kobo reads −₦500.00 with the "success" ink, and repayment is disabled
    // because nothing is owed.
    EXPECT_EQ(text(QStringLiteral("figureDebtValue")), "-₦500.00");
    EXPECT_EQ(control<QLabel>(screen, QStringLiteral("figureDebtValue"))->property("ink"),
              "success");
    // cus-c has no email, so its email label is hidden rather than shown blank.
    EXPECT_FALSE(control<QWidget>(screen, QStringLiteral("customerEmailText"))->isVisible());
    ASSERT_TRUE(click(screen, QStringLiteral("chip_credit")));
    // Back on the credit chip, cus-c has no transactions, so the ledger settles at zero rows.
    waitForRows(QStringLiteral("creditLedger"), 0);
    EXPECT_FALSE(screenshot("customers_screen", "credit_ledger_empty").isEmpty());

    // Back to the debtor: the repayment dialog proposes the debt in whole naira, cash first.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 0)).center());
    settle();
    ASSERT_TRUE(click(screen, QStringLiteral("recordRepayment")));
    waitForDialog();
    EXPECT_EQ(dialog()->accessibleName(), "Record Repayment: Adaeze Okafor");
    EXPECT_EQ(control<QLabel>(dialog(), QStringLiteral("repaymentDebt"))->text(), "₦1,234.56");
    // The proposed amount is the debt in whole naira, so ₦1,234.56 becomes "1235", and cash is
    // preselected.
    EXPECT_EQ(control<QLineEdit>(dialog(), QStringLiteral("repaymentAmount"))->text(), "1235");
    EXPECT_TRUE(
        control<QRadioButton>(dialog(), QStringLiteral("repaymentMethod_cash"))->isChecked());
    EXPECT_FALSE(screenshot("customers_screen", "repayment_dialog").isEmpty());
    // Nothing above zero: the dialog stays.
    typeInto(dialog(), QStringLiteral("repaymentAmount"), QStringLiteral("0"));
    ASSERT_TRUE(click(dialog(), QStringLiteral("repaymentRecord")));
    // Recording zero is refused and the dialog stays open, so dialog() is still non-null.
    ASSERT_NE(dialog(), nullptr);
    typeInto(dialog(), QStringLiteral("repaymentAmount"), QStringLiteral("1235"));
    ASSERT_TRUE(click(dialog(), QStringLiteral("repaymentRecord")));
    // ₦1,235 is 123,500 kobo, 44 more than is owed, yet the debt then reads ₦0.00 and a third
    // credit row appears.
    waitForMessage(QStringLiteral("Payment of ₦1,235.00 recorded successfully."));
    EXPECT_EQ(messenger().currentKind(), MessageKind::Success);
    waitForRows(QStringLiteral("creditLedger"), 3);
    EXPECT_EQ(text(QStringLiteral("figureDebtValue")), "₦0.00");
    EXPECT_FALSE(control<QWidget>(screen, QStringLiteral("recordRepayment"))->isEnabled());
    EXPECT_TRUE(control<QWidget>(screen, QStringLiteral("editProfile"))->isEnabled());

    // The profile: the dialog shows the limit in whole naira and the stored group.
    ASSERT_TRUE(click(screen, QStringLiteral("editProfile")));
    waitForDialog();
    EXPECT_EQ(dialog()->accessibleName(), "Edit Customer Profile");
    // The 5,000,000 kobo limit is offered as "50000" whole naira, and the combo starts on the
    // stored WHOLESALE group among four entries.
    EXPECT_EQ(control<QLineEdit>(dialog(), QStringLiteral("customerCreditLimit"))->text(), "50000");
    auto* group = control<QComboBox>(dialog(), QStringLiteral("customerGroup"));
    EXPECT_EQ(group->currentText(), "Wholesale (Trade Price)");
    EXPECT_EQ(group->count(), 4);
    EXPECT_FALSE(screenshot("customers_screen", "edit_dialog").isEmpty());
    // Index 2 is the entry saved as VIP, as the stored row checked below shows.
    group->setCurrentIndex(2);
    typeInto(dialog(), QStringLiteral("customerFullName"), QStringLiteral("Adaeze O. Okafor"));
    ASSERT_TRUE(click(dialog(), QStringLiteral("customerSave")));
    waitForMessage(QStringLiteral("Customer updated successfully."));
    EXPECT_EQ(text(QStringLiteral("customerName")), "Adaeze O. Okafor");
    // Reads the row back from the store to confirm the save reached it, not only the label.
    EXPECT_EQ(store.sync([](Conn& c) { return c.getById<Customer>("cus-a").customerGroup; }),
              "VIP");
    // Hides the success message so it does not cover the final screenshots.
    messenger().hideCurrent();
    settle();
    EXPECT_FALSE(screenshot("customers_screen", "after_repayment").isEmpty());
    resizeWindow(1024, 600);
    EXPECT_FALSE(screenshot("customers_screen", "after_repayment_small").isEmpty());
}

// Registers from an empty store; the dialog starts with a limit of "0" and the RETAIL group.
TEST_F(CustomersScreenTest, RegisteringACustomer) {
    open();
    ASSERT_TRUE(click(screen, QStringLiteral("newCustomer")));
    waitForDialog();
    EXPECT_EQ(dialog()->accessibleName(), "Register New Customer");
    EXPECT_EQ(control<QLineEdit>(dialog(), QStringLiteral("customerCreditLimit"))->text(), "0");
    EXPECT_EQ(control<QComboBox>(dialog(), QStringLiteral("customerGroup"))->currentData(),
              "RETAIL");
    // No name, no closing.
    ASSERT_TRUE(click(dialog(), QStringLiteral("customerSave")));
    // Saving without a name leaves the dialog open.
    ASSERT_NE(dialog(), nullptr);
    typeInto(dialog(), QStringLiteral("customerFullName"), QStringLiteral("Funke Bello"));
    typeInto(dialog(), QStringLiteral("customerPhone"), QStringLiteral("0802 000 1111"));
    // The limit accepts a thousands separator, so "25,000" is stored and shown as ₦25,000.00.
    typeInto(dialog(), QStringLiteral("customerCreditLimit"), QStringLiteral("25,000"));
    EXPECT_FALSE(screenshot("customers_screen", "new_customer_dialog").isEmpty());
    ASSERT_TRUE(click(dialog(), QStringLiteral("customerSave")));
    waitForMessage(QStringLiteral("Customer \"Funke Bello\" registered successfully."));
    // The new customer is the only row and becomes the selection, starting at Bronze with zero
    // points.
    waitForRows(QStringLiteral("customerList"), 1);
    EXPECT_EQ(text(QStringLiteral("customerName")), "Funke Bello");
    EXPECT_EQ(text(QStringLiteral("figureLimitValue")), "₦25,000.00");
    EXPECT_EQ(text(QStringLiteral("figureTierValue")), "🥉 Bronze (0 pts)");
}
