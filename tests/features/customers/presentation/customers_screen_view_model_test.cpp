/*
 * Tests the customers screen's view model without widgets, over real customer, shift and loyalty
 * repositories in a TestStore with a fixed FakeClock. The fixture builds a model during
 * construction, before any seeding, so tests that seed call reopen() to replace it with one that
 * loads the stored rows. SetUp connects the model's notify signal to the notices vector, so each
 * success or error message can be compared by text and tone. Coroutine actions such as
 * recordRepayment and saveCustomer are run to completion with run(). The tests then check the
 * stored rows, drawer movements, current selection and the ledger texts from CustomerAccountTexts.
 */
#include "features/customers/presentation/customers_screen_view_model.h"

#include "core/domain/errors.h"
#include "features/customers/application/customer_repository.h"
#include "features/customers/domain/customer_account_texts.h"
#include "features/loyalty/application/loyalty_service.h"
#include "features/register/application/register_shift_repository.h"
#include "support/sequence_id_generator.h"
#include "support/test_store.h"

#include <gtest/gtest.h>
#include <QTimeZone>

using namespace quillo;
using namespace quillo::test;

namespace {

using Texts = CustomerAccountTexts;

// 2026-03-01 14:05:09 UTC.
const QDateTime kViewModelNow(QDate(2026, 3, 1), QTime(14, 5, 9), Qt::UTC);
// Creation time for seeded customers, one month before the clock's instant.
const QDateTime kSeeded(QDate(2026, 2, 1), QTime(8, 0), Qt::UTC);

// One notify signal as received; the defaulted == lets whole sequences be compared with EXPECT_EQ.
struct Notice {
    QString text;
    MessageKind tone;
    friend bool operator==(const Notice&, const Notice&) = default;
};

// Lets gtest print a Notice in failure output; any tone other than Error prints as green.
void PrintTo(const Notice& notice, std::ostream* os) {
    *os << notice.text.toStdString() << (notice.tone == MessageKind::Error ? " (red)" : " (green)");
}

class CustomersScreenViewModelTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the store is still open for the reference check.
    ~CustomersScreenViewModelTest() override { expectNoDanglingReferences(store.db()); }

    // Called by gtest for the first model and again by reopen() for each replacement, so only the
    // current model's notify is recorded. Qt drops a connection when its sender is destroyed.
    void SetUp() override {
        QObject::connect(model.get(), &CustomersScreenViewModel::notify,
                         [this](const QString& text, MessageKind tone) {
                             notices.push_back({text, tone});
                         });
    }

    void addCustomer(const QString& id, const QString& name, qint64 limitKobo, qint64 debtKobo,
                     std::optional<QString> phone = std::nullopt,
                     QString group = QStringLiteral("RETAIL")) {
        store.sync([=](Conn& c) {
            c.insert(CustomersCompanion::insert({.id = id,
                                                 .fullName = name,
                                                 .phone = phone,
                                                 .creditLimitKobo = limitKobo,
                                                 .outstandingBalanceKobo = debtKobo,
                                                 .customerGroup = group,
                                                 .createdAt = kSeeded,
                                                 .updatedAt = kSeeded}));
        });
    }
    // Ledger rows are inserted with explicit balance-after values, which need not match the
    // customer's stored balance.
    void addTransaction(const QString& id, const QString& customerId, const QString& type,
                        qint64 amountKobo, qint64 balanceKobo, const QDateTime& at) {
        store.sync([=](Conn& c) {
            c.insert(CustomerTransactionsCompanion::insert({.id = id,
                                                            .customerId = customerId,
                                                            .transactionType = type,
                                                            .amountKobo = amountKobo,
                                                            .balanceAfterKobo = balanceKobo,
                                                            .occurredAt = at}));
        });
    }
    void addPoints(const QString& id, const QString& customerId, const QString& reason,
                   qint64 delta, qint64 balance, const QDateTime& at) {
        store.sync([=](Conn& c) {
            c.insert(LoyaltyPointsLedgerCompanion::insert({.id = id,
                                                           .customerId = customerId,
                                                           .pointsDelta = delta,
                                                           .balanceAfter = balance,
                                                           .reason = reason,
                                                           .occurredAt = at}));
        });
    }
    Customer stored(const QString& id) {
        return store.sync([id](Conn& c) { return c.getById<Customer>(id); });
    }
    // Cash drawer movements in insertion order, via rowid.
    std::vector<CashDrawerMovement> drawer() {
        return store.sync(
            [](Conn& c) { return c.select<CashDrawerMovement>(QStringLiteral("ORDER BY rowid")); });
    }

    // A fresh screen model over what is stored now, with its list loaded.
    void reopen() {
        // Assigning here destroys the previous model.
        model = std::make_unique<CustomersScreenViewModel>(
            CustomersScreenViewModel::Services{customers, shifts, loyalty});
        SetUp();
        waitForList();
    }
    void waitForList() {
        pumpUntil([&] { return model->customers()->state() == KeyedListModel::State::Ready; });
    }
    // Waits for both Ready and the count, so a list that is Ready but still holds its previous
    // rows does not end the wait early.
    template <typename Model>
    void waitForRows(Model* rows, int count) {
        pumpUntil([&] {
            return rows->state() == KeyedListModel::State::Ready && rows->rowCount() == count;
        });
    }
    // Awaits the task to completion, so its store writes and notices are in place when the next
    // line checks them.
    void run(QCoro::Task<> task) { await(std::move(task)); }

    TestStore store;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(kViewModelNow);
    CustomerRepository customers{store.db(), std::make_unique<SequenceIdGenerator>("cus-"), clock};
    RegisterShiftRepository shifts{store.db(), std::make_unique<SequenceIdGenerator>("sh-"), clock};
    LoyaltyService loyalty{store.db(), std::make_unique<SequenceIdGenerator>("pt-"), clock};
    // Declared after the services it references, so they exist when it is built.
    std::unique_ptr<CustomersScreenViewModel> model = std::make_unique<CustomersScreenViewModel>(
        CustomersScreenViewModel::Services{customers, shifts, loyalty});
    std::vector<Notice> notices;
};

}  // namespace

// listMessage is empty while loading and becomes "No customers found" only once Ready. Nothing is
// selected, so neither repayment nor editing is offered.
TEST_F(CustomersScreenViewModelTest, NoCustomersSaysSoAndAsksForASelection) {
    EXPECT_EQ(model->listMessage(), "");  // still loading
    waitForList();
    EXPECT_EQ(model->listMessage(), "No customers found");
    EXPECT_EQ(model->selected(), std::nullopt);
    EXPECT_EQ(CustomersScreenViewModel::kNoSelection, "Select a customer to view account details");
    EXPECT_FALSE(model->canRecordRepayment());
    EXPECT_EQ(model->editForm(), std::nullopt);
}

TEST_F(CustomersScreenViewModelTest, TheFirstCustomerIsSelectedAndASearchKeepsTheSelection) {
    // cus-b is inserted first, yet Ada Obi (cus-a) is selected on load, so selection follows the
    // list's order rather than insertion order.
    addCustomer("cus-b", "Bola Ade", 0, 0, "0809 111 2222");
    addCustomer("cus-a", "Ada Obi", 0, 0, "0803 555 0101");
    reopen();
    waitForRows(model->customers(), 2);
    ASSERT_TRUE(model->selected());
    EXPECT_EQ(model->selected()->id, "cus-a");

    // The search matches cus-b by its phone digits. The selection stays on cus-a although it is no
    // longer listed, and changes only on an explicit select().
    model->setSearchText(QStringLiteral("2222"));
    waitForRows(model->customers(), 1);
    EXPECT_EQ(model->customers()->rowAt(0).id, "cus-b");
    EXPECT_EQ(model->selected()->id, "cus-a");
    model->select(model->customers()->rowAt(0));
    EXPECT_EQ(model->selected()->id, "cus-b");

    // An empty result still keeps cus-b selected.
    model->setSearchText(QStringLiteral("nobody"));
    waitForRows(model->customers(), 0);
    EXPECT_EQ(model->listMessage(), "No customers found");
    EXPECT_EQ(model->selected()->id, "cus-b");
}

TEST_F(CustomersScreenViewModelTest, ARepaymentProposesWholeNairaAndClearsTheDebt) {
    addCustomer("cus-a", "Ada Obi", 5'000'000, 123'456);
    addTransaction("tx-1", "cus-a", "CREDIT_SALE", 123'456, 123'456, kSeeded);
    reopen();
    ASSERT_TRUE(model->selected());
    EXPECT_TRUE(model->canRecordRepayment());
    waitForRows(model->transactions(), 1);

    const std::optional<RepaymentForm> form = model->repaymentForm();
    ASSERT_TRUE(form);
    // A debt of ₦1,234.56 is proposed as "1235", with cash and an empty note.
    EXPECT_EQ(form->amount, "1235");
    EXPECT_EQ(form->method, PaymentMethod::cash);
    EXPECT_EQ(form->note, "");
    EXPECT_EQ(model->repaymentTitle(), "Record Repayment: Ada Obi");

    run(model->recordRepayment(*form));
    EXPECT_EQ(notices, (std::vector<Notice>{
                           {"Payment of ₦1,235.00 recorded successfully.", MessageKind::Success}}));
    // Paying 123,500 kobo against 123,456 leaves a stored balance of 0, not −44.
    EXPECT_EQ(stored("cus-a").outstandingBalanceKobo, 0);
    // The selection is the customer as read again after the payment.
    EXPECT_EQ(model->selected(), stored("cus-a"));
    // With the debt cleared, repayment is no longer offered.
    EXPECT_FALSE(model->canRecordRepayment());
    waitForRows(model->transactions(), 2);
    // The repayment is listed first as "Debt Repayment" for −₦1,235.00, with a note naming the
    // method in capitals.
    const CustomerTransaction& newest = model->transactions()->rowAt(0);
    EXPECT_EQ(Texts::transactionTitle(newest), "Debt Repayment");
    EXPECT_EQ(Texts::transactionAmount(newest), "-₦1,235.00");
    EXPECT_EQ(Texts::transactionBalance(newest), "Bal: ₦0.00");
    EXPECT_EQ(Texts::transactionNote(newest), "• Debt Repayment via CASH");
}

TEST_F(CustomersScreenViewModelTest, OnlyADebtOfAKoboOrMoreCanBeRepaid) {
    for (const auto& [debt, allowed] :
         {std::pair<qint64, bool>{0, false}, {-500, false}, {1, true}}) {
        // Clears customers so the same id can be inserted again each round; no ledger rows refer
        // to it.
        store.sync([](Conn& c) { c.execute(QStringLiteral("DELETE FROM customers")); });
        addCustomer("cus-a", "Ada Obi", 0, debt);
        reopen();
        ASSERT_TRUE(model->selected());
        // Only a positive balance allows repayment: 0 and −500 kobo do not, 1 kobo does.
        EXPECT_EQ(model->canRecordRepayment(), allowed) << debt;
    }
    // No amount above zero, no closing.
    for (const char* typed : {"0", "0.004", "abc", "", "-5", "1e400"})
        EXPECT_FALSE(CustomersScreenViewModel::canRecord(
            RepaymentForm{.amount = typed, .method = PaymentMethod::cash, .note = QString()}))
            << typed;
    // canRecord accepts amounts that reach at least a kobo and tolerates spaces and thousands
    // separators. "0.004" naira is 0.4 kobo and fails while "0.01" passes. Text, an empty amount,
    // a negative amount and the out-of-range "1e400" are all refused.
    for (const char* typed : {"0.01", " 1,235 ", "1235.5"})
        EXPECT_TRUE(CustomersScreenViewModel::canRecord(
            RepaymentForm{.amount = typed, .method = PaymentMethod::cash, .note = QString()}))
            << typed;
}

TEST_F(CustomersScreenViewModelTest, ACashRepaymentGoesIntoTheDrawerOnlyDuringAShift) {
    addCustomer("cus-a", "Ada Obi", 0, 500'000);
    reopen();
    // With no open shift, even a cash payment writes no drawer movement. ₦1,000 takes 500,000 kobo
    // down to 400,000, and a blank note is accepted.
    run(model->recordRepayment({"1000", PaymentMethod::cash, "  "}));
    EXPECT_TRUE(drawer().empty());
    EXPECT_EQ(stored("cus-a").outstandingBalanceKobo, 400'000);

    const RegisterShift shift = await(shifts.openShift("staff-1", "Ada Obi", 5'000));
    // A card payment writes no drawer movement, even during a shift.
    run(model->recordRepayment({"500", PaymentMethod::card, ""}));
    EXPECT_TRUE(drawer().empty());
    // ₦1,500 in cash during the shift records one IN movement of 150,000 kobo against that shift.
    // The balance goes 400,000 − 50,000 − 150,000 = 200,000.
    run(model->recordRepayment({"1,500", PaymentMethod::cash, " receipt 12 "}));
    const auto movements = drawer();
    ASSERT_EQ(movements.size(), 1u);
    EXPECT_EQ(movements[0].shiftId, shift.id);
    EXPECT_EQ(movements[0].movementType, "IN");
    EXPECT_EQ(movements[0].amountKobo, 150'000);
    EXPECT_EQ(movements[0].reason, "Customer Debt Repayment: Ada Obi");
    EXPECT_EQ(stored("cus-a").outstandingBalanceKobo, 200'000);
    waitForRows(model->transactions(), 3);
    // The newest note is stored trimmed.
    EXPECT_EQ(model->transactions()->rowAt(0).note, "receipt 12");
    // One success notice for each of the three payments.
    EXPECT_EQ(notices.size(), 3u);
}

TEST_F(CustomersScreenViewModelTest, EditingKeepsTheLimitInWholeNaira) {
    addCustomer("cus-a", "Ada Obi", 123'456, 0, "0803 555 0101", "VIP");
    reopen();
    const std::optional<CustomerForm> form = model->editForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->fullName, "Ada Obi");
    EXPECT_EQ(form->phone, "0803 555 0101");
    EXPECT_EQ(form->email, "");
    // 123,456 kobo is ₦1,234.56, offered as "1235", so saving the form unchanged stores 123,500.
    EXPECT_EQ(form->creditLimit, "1235");
    EXPECT_EQ(form->group, "VIP");

    // Moves the clock a minute, so the save happens at a later clock reading than the one the
    // model was opened at.
    clock->advanceMs(60'000);
    run(model->saveCustomer(*form, QStringLiteral("cus-a")));
    EXPECT_EQ(notices,
              (std::vector<Notice>{{"Customer updated successfully.", MessageKind::Success}}));
    EXPECT_EQ(stored("cus-a").creditLimitKobo, 123'500);
    // The selection is the row as read back after saving.
    EXPECT_EQ(model->selected(), stored("cus-a"));
    EXPECT_EQ(model->selected()->creditLimitKobo, 123'500);
}

TEST_F(CustomersScreenViewModelTest, ANewCustomerBecomesTheSelection) {
    waitForList();
    const CustomerForm empty = CustomersScreenViewModel::newCustomerForm();
    EXPECT_EQ(empty.creditLimit, "0");
    EXPECT_EQ(empty.group, "RETAIL");
    // A name is required, so empty and whitespace-only names cannot be saved.
    EXPECT_FALSE(CustomersScreenViewModel::canSave(empty));
    EXPECT_FALSE(CustomersScreenViewModel::canSave([] {
        CustomerForm form;
        form.fullName = QStringLiteral("   ");
        return form;
    }()));

    // The fields are name, phone, email, address, limit and group. The name and phone are trimmed,
    // an empty email is stored as null, and "50,000.50" naira becomes 5,000,050 kobo. No id means
    // a new record.
    run(model->saveCustomer({"  Chidi Eze ", " 0805 ", "", "12 Marina", "50,000.50", "WHOLESALE"},
                            std::nullopt));
    EXPECT_EQ(notices, (std::vector<Notice>{{"Customer \"Chidi Eze\" registered successfully.",
                                             MessageKind::Success}}));
    // The created row becomes the selection.
    ASSERT_TRUE(model->selected());
    const Customer created = stored(model->selected()->id);
    EXPECT_EQ(*model->selected(), created);
    EXPECT_EQ(created.fullName, "Chidi Eze");
    EXPECT_EQ(created.phone, "0805");
    EXPECT_EQ(created.email, std::nullopt);
    EXPECT_EQ(created.address, "12 Marina");
    EXPECT_EQ(created.creditLimitKobo, 5'000'050);
    EXPECT_EQ(created.customerGroup, "WHOLESALE");
    waitForRows(model->customers(), 1);
}

TEST_F(CustomersScreenViewModelTest, FailuresShowTheirTextAndKeepTheSelection) {
    addCustomer("cus-a", "Ada Obi", 0, 50'000, "0803 555 0101");
    addCustomer("cus-b", "Bola Ade", 0, 0);
    reopen();
    const Customer before = *model->selected();

    // Paid off at another till since it was read: the store refuses the repayment.
    store.sync([](Conn& c) {
        // Zeroes every balance behind the model's back, so its selection still shows 50,000 kobo
        // owed.
        c.execute(QStringLiteral("UPDATE customers SET outstanding_balance_kobo = 0"));
    });
    // The form comes from the stale selection. The store refuses it, the error text is prefixed
    // "Error: ", and the selection is left as it was.
    run(model->recordRepayment(*model->repaymentForm()));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], (Notice{"Error: Ada Obi does not have any outstanding debt "
                                  "balance.",
                                  MessageKind::Error}));
    EXPECT_EQ(model->selected(), before);

    // Another customer's phone.
    notices.clear();
    // Snapshot of every row, to show that the failed insert leaves nothing behind.
    const QStringList rowsBefore = everyRow(store.db());
    // The phone belongs to cus-a, and the store's unique-constraint message is passed through as
    // the error text.
    run(model->saveCustomer({"Chidi Eze", "0803 555 0101", "", "", "0", "RETAIL"}, std::nullopt));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].tone, MessageKind::Error);
    EXPECT_EQ(notices[0].text, "Error: UNIQUE constraint failed: customers.phone");
    EXPECT_EQ(model->selected(), before);
    EXPECT_EQ(everyRow(store.db()), rowsBefore);

    // A refused access check arrives as its own failure.
    notices.clear();
    // The co_return makes the lambda a coroutine, so the StateError is thrown when the guard is
    // awaited rather than when it is called.
    customers.accessGuard = []() -> QCoro::Task<> {
        throw StateError(QStringLiteral("Access denied: Customers & credit."));
        co_return;
    };
    CustomerForm edit = *model->editForm();
    edit.fullName = QStringLiteral("Ada O.");
    // The guard's refusal surfaces as a single error notice, and the stored name stays unchanged.
    run(model->saveCustomer(edit, before.id));
    EXPECT_EQ(
        notices,
        (std::vector<Notice>{{"Error: Access denied: Customers & credit.", MessageKind::Error}}));
    EXPECT_EQ(stored("cus-a").fullName, "Ada Obi");
}

TEST_F(CustomersScreenViewModelTest, LedgersListNewestFirstInLocalTime) {
    addCustomer("cus-a", "Ada Obi", 5'000'000, 20'000, std::nullopt, "WHOLESALE");
    // The balances chain 70,000 → 40,000 → 20,000, matching the seeded debt.
    addTransaction("tx-1", "cus-a", "CREDIT_SALE", 70'000, 70'000, kViewModelNow.addDays(-2));
    addTransaction("tx-2", "cus-a", "PAYMENT", 30'000, 40'000, kViewModelNow.addDays(-1));
    addTransaction("tx-3", "cus-a", "REFUND_CREDIT", 20'000, 20'000, kViewModelNow);
    addPoints("pt-1", "cus-a", "REDEEMED_AT_CHECKOUT", -40, 10, kViewModelNow.addSecs(-60));
    addPoints("pt-2", "cus-a", "SALE_EARNED", 5, 15, kViewModelNow);
    reopen();
    // The badge shows the stored group, and the credit ledger is the default.
    EXPECT_EQ(Texts::groupBadge(*model->selected()), "WHOLESALE");
    EXPECT_EQ(model->ledger(), CustomersScreenViewModel::Ledger::credit);
    waitForRows(model->transactions(), 3);
    waitForRows(model->pointsLedger(), 2);

    QStringList credit;
    for (const CustomerTransaction& t : model->transactions()->rows())
        credit << Texts::transactionTitle(t) + " " + Texts::transactionAmount(t);
    // Newest first. Both the PAYMENT and REFUND_CREDIT rows read "Debt Repayment" with a minus
    // sign; the CREDIT_SALE row reads "Credit Purchase" with a plus.
    EXPECT_EQ(credit, (QStringList{"Debt Repayment -₦200.00", "Debt Repayment -₦300.00",
                                   "Credit Purchase +₦700.00"}));
    QStringList points;
    for (const LoyaltyPointsLedgerData& p : model->pointsLedger()->rows())
        points << Texts::pointsReason(p) + " " + Texts::pointsDelta(p);
    // Points are also newest first, with spaces for underscores in the reasons and signed deltas.
    EXPECT_EQ(points, (QStringList{"SALE EARNED +5 pts", "REDEEMED AT CHECKOUT -40 pts"}));

    // 14:05:09 UTC is 04:05:09 the next day at UTC+14.
    const bool farEast = QTimeZone::systemTimeZone().offsetFromUtc(kViewModelNow) == 14 * 3600;
    const QString shown = farEast ? "2026-03-02 04:05:09" : "2026-03-01 14:05:09";
    EXPECT_EQ(Texts::ledgerTime(model->transactions()->rowAt(0).occurredAt), shown);
    EXPECT_EQ(Texts::ledgerTime(model->pointsLedger()->rowAt(0).occurredAt), shown);

    // Switching the ledger is reflected straight away by ledger().
    model->setLedger(CustomersScreenViewModel::Ledger::points);
    EXPECT_EQ(model->ledger(), CustomersScreenViewModel::Ledger::points);
}
