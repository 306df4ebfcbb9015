/*
 * Drives CustomerPickerDialog on screen against a real test store and repository: listing and
 * searching customers with their credit, picking one, choosing walk-in or closing, switching to a
 * registration form that carries the search text, saving a new customer, and keeping the form when
 * a save fails. show returns a future that resolves with the chosen customer or nullopt, and the
 * dialog closes once it does. Helpers find controls by object name, and settle and pumpUntil run
 * the event loop until the screen reflects each action before it is checked. Screenshots at two
 * window sizes show that each view renders.
 */
#include "features/customers/presentation/customer_picker_dialog.h"

#include "core/widgets/dialog_host.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/messenger.h"
#include "features/customers/application/customer_repository.h"
#include "support/list_states.h"
#include "support/screen_fixture.h"
#include "support/sequence_id_generator.h"
#include "support/test_store.h"
#include "support/widget_driver.h"

#include <qcoro/qcorofuture.h>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPromise>
#include <QPushButton>

using namespace quillo;
using namespace quillo::test;

namespace {

// Fixed time for both the seeded rows and the repository's clock.
const QDateTime kNow(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);

// An access check that answers once the test lets it.
QCoro::Task<> waitFor(QFuture<void> allowed) {
    // Holds the awaiting repository call until the test finishes the promise behind this future.
    co_await allowed;
}

class CustomerPickerDialogTest : public ScreenFixture {
protected:
    ~CustomerPickerDialogTest() override { expectNoDanglingReferences(store.db()); }

    // Each test opens the dialog on a freshly shown root widget.
    void SetUp() override {
        root = new QWidget;
        showRoot(root);
    }

    void addCustomer(const QString& id, const QString& name, std::optional<QString> phone,
                     qint64 limitKobo, qint64 debtKobo) {
        store.sync([=](Conn& c) {
            c.insert(CustomersCompanion::insert({.id = id,
                                                 .fullName = name,
                                                 .phone = phone,
                                                 .creditLimitKobo = limitKobo,
                                                 .outstandingBalanceKobo = debtKobo,
                                                 .createdAt = kNow,
                                                 .updatedAt = kNow}));
        });
    }
    // Three customers covering a debt above the limit (available 0), no credit limit, and
    // part-used credit: 2,000,000 minus 1,250,050 leaves ₦7,499.50.
    void seed() {
        addCustomer("cus-a", "Adaeze Okafor", "0803 555 0101", 5'000'000, 6'000'000);
        addCustomer("cus-b", "bola Ade", std::nullopt, 0, 0);
        addCustomer("cus-c", "Chidi Eze", "0809 111 2222", 2'000'000, 1'250'050);
    }

    // Returns only once the dialog exists and has settled; the future stays pending until a choice
    // is made or the dialog closes.
    QFuture<std::optional<Customer>> open(std::optional<Customer> current = std::nullopt) {
        auto picked = CustomerPickerDialog::show(root, customers, std::move(current));
        pumpUntil([&] { return dialog() != nullptr; });
        settle();
        return picked;
    }
    QListView* list() { return control<QListView>(dialog(), QStringLiteral("pickerList")); }
    void waitForRows(int rows) {
        waitForShownRows(list(), rows);
        settle();
    }
    QString title() { return control<QLabel>(dialog(), QStringLiteral("pickerTitle"))->text(); }
    QString field(const QString& name) { return control<QLineEdit>(dialog(), name)->text(); }
    std::optional<Customer> result(QFuture<std::optional<Customer>> picked) {
        return await(std::move(picked));
    }
    Customer stored(const QString& id) {
        return store.sync([id](Conn& c) { return c.getById<Customer>(id); });
    }

    TestStore store;
    CustomerRepository customers{store.db(), std::make_unique<SequenceIdGenerator>("new-"),
                                 std::make_shared<FakeClock>(kNow)};
    QWidget* root = nullptr;
};

}  // namespace

TEST_F(CustomerPickerDialogTest, ListsCustomersWithTheirCreditAndPicksOne) {
    seed();
    // Passing cus-c as the current customer leaves the walk-in entry unmarked, and the search
    // field takes focus.
    auto picked = open(stored("cus-c"));
    EXPECT_EQ(title(), "Select Customer");
    EXPECT_EQ(QApplication::focusWidget(),
              control<QWidget>(dialog(), QStringLiteral("pickerSearch")));
    waitForRows(3);
    // The add-this entry stays hidden while the list shows customers.
    EXPECT_FALSE(control<QWidget>(dialog(), QStringLiteral("pickerAddThis"))->isVisible());
    // The walk-in entry is not the current choice here.
    EXPECT_FALSE(control<QWidget>(dialog(), QStringLiteral("pickerWalkInMark"))->isVisible());
    QStringList rows;
    // Each row's display text joins name, owed amount and credit line with ", ".
    for (int i = 0; i < 3; ++i) rows << list()->model()->index(i, 0).data().toString();
    // By name as stored: upper case before lower case.
    EXPECT_EQ(rows.join(QLatin1Char('\n')).toStdString(),
              "Adaeze Okafor, Owes ₦60,000.00, 0803 555 0101 • Credit Avail: ₦0.00\n"
              "Chidi Eze, Owes ₦12,500.50, 0809 111 2222 • Credit Avail: ₦7,499.50\n"
              "bola Ade, No Credit Limit");
    EXPECT_FALSE(screenshot("customer_picker", "search").isEmpty());
    resizeWindow(1024, 600);
    EXPECT_FALSE(screenshot("customer_picker", "search_small").isEmpty());
    resizeWindow(1280, 720);

    // Typing phone digits narrows the list to Chidi Eze; clicking that row resolves the future
    // with the stored customer and closes the dialog.
    typeInto(dialog(), QStringLiteral("pickerSearch"), QStringLiteral("0809"));
    waitForRows(1);
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                      list()->visualRect(list()->model()->index(0, 0)).center());
    EXPECT_EQ(result(picked), stored("cus-c"));
    settle();
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(CustomerPickerDialogTest, WalkInAndClosingBothGiveNone) {
    seed();
    auto walkIn = open();
    // With no current customer, the walk-in entry is marked as the choice.
    EXPECT_TRUE(control<QWidget>(dialog(), QStringLiteral("pickerWalkInMark"))->isVisible());
    ASSERT_TRUE(click(dialog(), QStringLiteral("pickerWalkIn")));
    EXPECT_EQ(result(walkIn), std::nullopt);

    auto closed = open(stored("cus-a"));
    ASSERT_TRUE(click(dialog(), QStringLiteral("pickerClose")));
    EXPECT_EQ(result(closed), std::nullopt);

    auto dismissed = open(stored("cus-a"));
    // Dismissing the top route through the dialog host gives nullopt just as the close button
    // does.
    dialogs().topRoute()->dismiss();
    EXPECT_EQ(result(dismissed), std::nullopt);
}

TEST_F(CustomerPickerDialogTest, AddThisCustomerCarriesTheSearchIntoTheForm) {
    auto picked = open();
    // With an empty store, the empty state reads differently for no customers at all and for a
    // search with no match.
    waitForRows(0);
    auto* state = control<ListStateView>(dialog(), QStringLiteral("pickerListState"));
    EXPECT_EQ(state->showing(), ListStateView::Showing::Empty);
    auto emptyText = [&] {
        QStringList texts;
        for (QLabel* shown : state->findChildren<QLabel*>())
            if (shown->isVisible()) texts << shown->text();
        return texts.join(QLatin1Char('|'));
    };
    EXPECT_TRUE(emptyText().contains("No registered customers yet.")) << emptyText().toStdString();

    typeInto(dialog(), QStringLiteral("pickerSearch"), QStringLiteral("Zainab Musa"));
    waitForRows(0);
    EXPECT_TRUE(emptyText().contains("No customers match \"Zainab Musa\""))
        << emptyText().toStdString();
    EXPECT_FALSE(screenshot("customer_picker", "no_match").isEmpty());
    // Adding from a failed search opens the form with the search text as the name, a limit of 0,
    // and focus on the name field.
    ASSERT_TRUE(click(dialog(), QStringLiteral("pickerAddThis")));
    settle();
    EXPECT_EQ(title(), "Register New Customer");
    EXPECT_EQ(field(QStringLiteral("pickerFullName")), "Zainab Musa");
    EXPECT_EQ(field(QStringLiteral("pickerCreditLimit")), "0");
    EXPECT_EQ(QApplication::focusWidget(),
              control<QWidget>(dialog(), QStringLiteral("pickerFullName")));

    // The fields keep their text across modes.
    typeInto(dialog(), QStringLiteral("pickerPhone"), QStringLiteral("0803 123 4567"));
    // Back returns to searching and New reopens the form, with the typed name and phone kept.
    ASSERT_TRUE(click(dialog(), QStringLiteral("pickerBack")));
    settle();
    EXPECT_EQ(title(), "Select Customer");
    ASSERT_TRUE(click(dialog(), QStringLiteral("pickerNew")));
    settle();
    EXPECT_EQ(field(QStringLiteral("pickerFullName")), "Zainab Musa");
    EXPECT_EQ(field(QStringLiteral("pickerPhone")), "0803 123 4567");
    ASSERT_TRUE(click(dialog(), QStringLiteral("pickerClose")));
    EXPECT_EQ(result(picked), std::nullopt);
}

TEST_F(CustomerPickerDialogTest, RegistersARetailCustomerAndChoosesThem) {
    auto picked = open();
    ASSERT_TRUE(click(dialog(), QStringLiteral("pickerNew")));
    settle();
    // A blank name: the message, and nothing stored.
    const QStringList before = everyRow(store.db());
    typeInto(dialog(), QStringLiteral("pickerFullName"), QStringLiteral("   "));
    ASSERT_TRUE(click(dialog(), QStringLiteral("pickerSave")));
    settle();
    EXPECT_EQ(messenger().currentText(), "Customer name is required.");
    EXPECT_EQ(messenger().currentKind(), MessageKind::Error);
    EXPECT_NE(dialog(), nullptr);
    EXPECT_EQ(everyRow(store.db()), before);
    messenger().hideCurrent();

    typeInto(dialog(), QStringLiteral("pickerFullName"), QStringLiteral(" Zainab Musa "));
    typeInto(dialog(), QStringLiteral("pickerPhone"), QStringLiteral("0803 123 4567"));
    typeInto(dialog(), QStringLiteral("pickerEmail"), QStringLiteral("zainab@example.com"));
    // The limit is typed in naira with a separator, so "50,000" is stored as 5,000,000 kobo; the
    // group defaults to RETAIL and the untouched address stays nullopt.
    typeInto(dialog(), QStringLiteral("pickerCreditLimit"), QStringLiteral("50,000"));
    settle();
    EXPECT_EQ(control<QPushButton>(dialog(), QStringLiteral("pickerSave"))->accessibleName(),
              "Save & Select Customer");
    EXPECT_FALSE(screenshot("customer_picker", "create").isEmpty());
    resizeWindow(1024, 600);
    EXPECT_FALSE(screenshot("customer_picker", "create_small").isEmpty());
    ASSERT_TRUE(click(dialog(), QStringLiteral("pickerSave")));
    // Saving resolves the future with the customer as stored.
    const std::optional<Customer> chosen = result(picked);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, stored(chosen->id));
    EXPECT_EQ(chosen->fullName, "Zainab Musa");
    EXPECT_EQ(chosen->phone, "0803 123 4567");
    EXPECT_EQ(chosen->email, "zainab@example.com");
    EXPECT_EQ(chosen->creditLimitKobo, 5'000'000);
    EXPECT_EQ(chosen->customerGroup, "RETAIL");
    EXPECT_EQ(chosen->address, std::nullopt);
    EXPECT_EQ(chosen->outstandingBalanceKobo, 0);
}

TEST_F(CustomerPickerDialogTest, AFailedSaveKeepsTheForm) {
    seed();
    auto picked = open();
    ASSERT_TRUE(click(dialog(), QStringLiteral("pickerNew")));
    settle();
    typeInto(dialog(), QStringLiteral("pickerFullName"), QStringLiteral("Second Ada"));
    // This phone already belongs to cus-a, so the create fails on the store's unique constraint.
    typeInto(dialog(), QStringLiteral("pickerPhone"), QStringLiteral("0803 555 0101"));
    QPromise<void> check;
    check.start();
    // The guard holds the save until check finishes, so the saving state can be seen.
    customers.accessGuard = [allowed = check.future()] { return waitFor(allowed); };
    ASSERT_TRUE(click(dialog(), QStringLiteral("pickerSave")));
    // Saving: both buttons wait and the save button shows its spinner.
    pumpUntil(
        [&] { return control<QWidget>(dialog(), QStringLiteral("pickerSaving"))->isVisible(); });
    EXPECT_FALSE(control<QWidget>(dialog(), QStringLiteral("pickerSave"))->isEnabled());
    EXPECT_FALSE(control<QWidget>(dialog(), QStringLiteral("pickerBack"))->isEnabled());
    EXPECT_FALSE(screenshot("customer_picker", "saving").isEmpty());
    // Releasing the guard lets the create run into the duplicate phone.
    check.finish();
    pumpUntil([&] { return messenger().isShowing(); });
    settle();
    // The store's message is shown after "Error creating customer: ".
    EXPECT_EQ(messenger().currentText(),
              "Error creating customer: UNIQUE constraint failed: "
              "customers.phone");
    EXPECT_EQ(messenger().currentKind(), MessageKind::Error);
    // The form keeps its text and both buttons are enabled again, and dismissing afterwards still
    // gives nullopt.
    EXPECT_EQ(field(QStringLiteral("pickerFullName")), "Second Ada");
    EXPECT_EQ(field(QStringLiteral("pickerPhone")), "0803 555 0101");
    EXPECT_TRUE(control<QWidget>(dialog(), QStringLiteral("pickerSave"))->isEnabled());
    EXPECT_TRUE(control<QWidget>(dialog(), QStringLiteral("pickerBack"))->isEnabled());
    dialogs().topRoute()->dismiss();
    EXPECT_EQ(result(picked), std::nullopt);
}
