/*
 * Tests CustomerRepository against a real test store: creating and updating customers, watching
 * live search results, and recording debt repayments. Each write is checked by the rows it leaves
 * in the customers, customer transactions, cash-drawer movements and sync outbox tables, with
 * outbox payloads compared to golden JSON files. Ids come from one SequenceIdGenerator with the
 * prefix "cus-", so every id a call draws (customer, transaction, drawer movement, outbox event)
 * follows call order and shows the order of writes, while a FakeClock fixes the time. Further
 * tests cover refused inputs, a refusing access guard, and two repayments started before either
 * finishes.
 */
#include "features/customers/application/customer_repository.h"

#include "core/domain/errors.h"
#include "support/sequence_id_generator.h"
#include "support/stream_recorder.h"
#include "support/test_store.h"

#include <gtest/gtest.h>
#include <QFile>
#include <nlohmann/json.hpp>

using namespace quillo;
using namespace quillo::test;

namespace {

// Time stamped on rows the fixture inserts directly, kept apart from kNow so a test can tell which
// rows a repository call touched.
const QDateTime kSeeded = QDateTime::fromSecsSinceEpoch(1748000000);
// 2026-03-02 09:30:15.250 UTC; stored as whole seconds.
const QDateTime kNow = QDateTime::fromMSecsSinceEpoch(1772443815250, Qt::UTC);
// The createdAt, updatedAt and occurredAt every row written by a repository call is expected to
// read back with.
const QDateTime kStoredNow = QDateTime::fromSecsSinceEpoch(1772443815);

// Trims surrounding whitespace so a golden file may end in a newline the stored payload lacks; a
// file that cannot be opened is recorded as a test failure and yields an empty string.
QString golden(const QString& name) {
    QFile f(QStringLiteral(QUILLO_TEST_DATA_DIR "/customers/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(f.readAll()).trimmed();
}

// Always throws; the co_return makes the function a coroutine, so the exception is carried by the
// returned task and raised when the task is awaited rather than escaping the call that creates it.
QCoro::Task<> refuseCustomers() {
    throw StateError(
        QStringLiteral("Access denied: Customers & credit. Ask an administrator to "
                       "update your permissions."));
    co_return;
}

class CustomerRepositoryTest : public ::testing::Test {
protected:
    // Runs after every test, so each test's writes must leave the store with no dangling
    // references.
    ~CustomerRepositoryTest() override { expectNoDanglingReferences(store.db()); }

    // The display text of the failure an operation ends with; empty when it succeeds.
    template <typename T>
    static QString failureOf(QCoro::Task<T> task) {
        // Only QuilloError is caught, so any other exception still fails the test.
        try {
            await(std::move(task));
        } catch (const QuilloError& error) {
            return error.displayText();
        }
        return {};
    }

    // Writes straight to the store, bypassing the repository, so no generator id is drawn and no
    // outbox row is queued; every such customer has a 1,000,000 kobo credit limit and kSeeded
    // timestamps.
    void addCustomer(const QString& id, const QString& name, std::optional<QString> phone,
                     qint64 balanceKobo = 0, bool active = true) {
        store.sync([=](Conn& c) {
            c.insert(CustomersCompanion::insert({.id = id,
                                                 .fullName = name,
                                                 .phone = phone,
                                                 .creditLimitKobo = 1'000'000,
                                                 .outstandingBalanceKobo = balanceKobo,
                                                 .isActive = active,
                                                 .createdAt = kSeeded,
                                                 .updatedAt = kSeeded}));
        });
    }
    // A shift row whose id the repayment tests pass as shiftId.
    void addOpenShift(const QString& id) {
        store.sync([id](Conn& c) {
            c.insert(RegisterShiftsCompanion::insert({.id = id,
                                                      .cashierId = "staff-1",
                                                      .cashierName = "Ada Obi",
                                                      .openedAt = kSeeded,
                                                      .openingFloatKobo = 5000}));
        });
    }
    template <RowRecord R>
    std::vector<R> rows() {
        // Ordered by rowid, which the tests read as insertion order, so index 0 is the earliest
        // row.
        return store.sync([](Conn& c) { return c.select<R>(QStringLiteral("ORDER BY rowid")); });
    }
    Customer customer(const QString& id) {
        return store.sync([id](Conn& c) { return c.getById<Customer>(id); });
    }
    QStringList names(const std::vector<Customer>& customers) {
        QStringList out;
        for (const Customer& c : customers) out << c.fullName;
        return out;
    }

    TestStore store;
    // The repository under test shares the store with the fixture helpers, so rows seeded directly
    // are visible to its reads.
    CustomerRepository repo{store.db(), std::make_unique<SequenceIdGenerator>("cus-"),
                            std::make_shared<FakeClock>(kNow)};
};

// Surrounding spaces are trimmed, whitespace-only phone and email become nullopt, the -5,000 limit
// is floored to 0 and the group is upper-cased; the customer takes cus-0001 and its event
// cus-0002, so the customer id is drawn before the event id.
TEST_F(CustomerRepositoryTest, CreateTrimsClearsBlanksFloorsTheLimitAndQueuesItsEvent) {
    const Customer created = await(
        repo.createCustomer("  Ada Obi  ", "   ", " ", -5'000, "  12 Marina Road  ", "wholesale"));

    EXPECT_EQ(created, customer("cus-0001"));
    EXPECT_EQ(created.fullName, "Ada Obi");
    EXPECT_EQ(created.phone, std::nullopt);
    EXPECT_EQ(created.email, std::nullopt);
    EXPECT_EQ(created.address, "12 Marina Road");
    EXPECT_EQ(created.creditLimitKobo, 0);
    EXPECT_EQ(created.outstandingBalanceKobo, 0);
    EXPECT_EQ(created.customerGroup, "WHOLESALE");
    EXPECT_EQ(created.loyaltyPoints, 0);
    EXPECT_EQ(created.loyaltyTier, "BRONZE");
    EXPECT_EQ(created.totalPointsEarned, 0);
    EXPECT_TRUE(created.isActive);
    EXPECT_EQ(created.createdAt, kStoredNow);
    EXPECT_EQ(created.updatedAt, kStoredNow);

    // A create queues exactly one outbox event, timestamped like the customer.
    const auto outbox = rows<SyncOutboxData>();
    ASSERT_EQ(outbox.size(), 1u);
    EXPECT_EQ(outbox[0].id, "cus-0002");
    EXPECT_EQ(outbox[0].eventType, "CUSTOMER_CREATED");
    EXPECT_EQ(outbox[0].aggregateId, "cus-0001");
    EXPECT_EQ(outbox[0].createdAt, kStoredNow);
    EXPECT_EQ(outbox[0].payloadJson, golden("customer_created.json"));

    // A phone and the default group travel as given.
    const Customer second = await(repo.createCustomer("Bola", " 0803 ", std::nullopt, 100));
    EXPECT_EQ(second.phone, "0803");
    EXPECT_EQ(second.customerGroup, "RETAIL");
    // With no email or address given, the payload carries just these five keys in this order; the
    // id is cus-0003 because the first create used two ids.
    EXPECT_EQ(rows<SyncOutboxData>().at(1).payloadJson,
              R"({"id":"cus-0003","full_name":"Bola","phone":"0803","credit_limit_kobo":100,)"
              R"("customer_group":"RETAIL"})");
}

// Name and phone are trimmed, the whitespace email and the empty address become nullopt, the group
// is upper-cased, and fields the edit does not cover must keep their values.
TEST_F(CustomerRepositoryTest, UpdateSetsOnlyTheEditedFieldsAndQueuesItsEvent) {
    await(repo.createCustomer("Ada Obi", std::nullopt, "ada@example.com", 0, "12 Marina Road"));
    // Balance and points are set outside the repository so the update can be shown to leave fields
    // it does not edit.
    store.sync([](Conn& c) {
        CustomersCompanion trade;
        trade.outstandingBalanceKobo = 40'000;
        trade.loyaltyPoints = 12;
        c.updateById(trade, "cus-0001");
    });
    const Customer before = customer("cus-0001");

    await(repo.updateCustomer("cus-0001", " Ada Obi-Okafor ", " 08031234567 ", "  ", "", 2'500'000,
                              "vip"));

    // Starting from the stored row means every field other than the six edited ones must come back
    // unchanged.
    Customer expected = before;
    expected.fullName = "Ada Obi-Okafor";
    expected.phone = "08031234567";
    expected.email = std::nullopt;
    expected.address = std::nullopt;
    expected.creditLimitKobo = 2'500'000;
    expected.customerGroup = "VIP";
    EXPECT_EQ(customer("cus-0001"), expected);

    const auto outbox = rows<SyncOutboxData>();
    ASSERT_EQ(outbox.size(), 2u);
    EXPECT_EQ(outbox[1].eventType, "CUSTOMER_UPDATED");
    EXPECT_EQ(outbox[1].aggregateId, "cus-0001");
    EXPECT_EQ(outbox[1].payloadJson, golden("customer_updated.json"));

    // A negative limit is floored to 0 on update as it is on create.
    await(repo.updateCustomer("cus-0001", "Ada", std::nullopt, std::nullopt, std::nullopt, -1,
                              "RETAIL"));
    EXPECT_EQ(customer("cus-0001").creditLimitKobo, 0);
}

// A blank name is refused with the same text on create and update, and an update of an unknown id
// is refused; afterwards the single customer row and the one outbox event from the first create
// must be all that exists.
TEST_F(CustomerRepositoryTest, RefusedEditsWriteNothing) {
    await(repo.createCustomer("Ada Obi", std::nullopt, std::nullopt, 0));
    const Customer before = customer("cus-0001");

    const QString blank = "Invalid argument(s): Customer full name cannot be empty.";
    EXPECT_EQ(failureOf(repo.createCustomer("   ", std::nullopt, std::nullopt, 0)), blank);
    EXPECT_EQ(failureOf(repo.updateCustomer("cus-0001", " ", std::nullopt, std::nullopt,
                                            std::nullopt, 0, "RETAIL")),
              blank);
    // An edit of a customer that is not there must not claim to be stored.
    EXPECT_EQ(failureOf(repo.updateCustomer("nope", "Bola", std::nullopt, std::nullopt,
                                            std::nullopt, 0, "RETAIL")),
              "Bad state: Customer nope was not found.");

    EXPECT_EQ(rows<Customer>(), std::vector<Customer>{before});
    EXPECT_EQ(rows<SyncOutboxData>().size(), 1u);
}

// The padded " 08031234567 " still collides, so the phone is trimmed before it reaches the store,
// whose unique constraint raises DatabaseError; cus-0003 is Bola because Ada's create drew
// cus-0001 and cus-0002.
TEST_F(CustomerRepositoryTest, DuplicatePhoneFailsWithTheStoresRefusalAndQueuesNothing) {
    await(repo.createCustomer("Ada Obi", "08031234567", std::nullopt, 0));
    await(repo.createCustomer("Bola Ade", "07059876543", std::nullopt, 0));

    EXPECT_THROW(await(repo.createCustomer("Chidi", " 08031234567 ", std::nullopt, 0)),
                 DatabaseError);
    EXPECT_THROW(await(repo.updateCustomer("cus-0003", "Bola Ade", "08031234567", std::nullopt,
                                           std::nullopt, 0, "RETAIL")),
                 DatabaseError);

    // Neither failed call leaves a customer, a changed phone or an outbox event behind; the two
    // rows come from the two successful creates.
    EXPECT_EQ(names(rows<Customer>()), QStringList({"Ada Obi", "Bola Ade"}));
    EXPECT_EQ(customer("cus-0003").phone, "07059876543");
    EXPECT_EQ(rows<SyncOutboxData>().size(), 2u);
}

// Matching is case-insensitive on the name and substring on the phone, the query is trimmed, an
// empty query lists every active customer by name, and c4 stays hidden from "ADA" and "0803"
// because it is inactive.
TEST_F(CustomerRepositoryTest, SearchMatchesNameInAnyCaseOrPhoneAmongActiveCustomers) {
    addCustomer("c1", "Chidi Okafor", std::nullopt);
    addCustomer("c2", "Bola Ade", "07059876543");
    addCustomer("c3", "Ada Obi", "08031234567");
    addCustomer("c4", "Adaeze Inactive", "08039999999", 0, false);

    const std::pair<const char*, QStringList> cases[] = {
        {"", {"Ada Obi", "Bola Ade", "Chidi Okafor"}},
        {"ADA", {"Ada Obi"}},
        {"  oKaFoR ", {"Chidi Okafor"}},
        {"0803", {"Ada Obi"}},
        {"9876", {"Bola Ade"}},
        // The query's own wildcards: any text between an "a" and a later "o".
        {"a%o", {"Ada Obi", "Chidi Okafor"}},
        {"zzz", {}},
    };
    // Each case opens its own watch and checks only the first list it emits.
    for (const auto& [query, expected] : cases) {
        SCOPED_TRACE(query);
        StreamRecorder<std::vector<Customer>> recorder(repo.watchCustomers(query));
        EXPECT_EQ(names(recorder.waitFor(1)), expected);
    }

    // A watch stays live: a customer created later that matches "ada" arrives in a second
    // emission, ordered by name after Ada Obi.
    StreamRecorder<std::vector<Customer>> live(repo.watchCustomers("ada"));
    EXPECT_EQ(names(live.waitFor(1)), QStringList({"Ada Obi"}));
    await(repo.createCustomer("Adamu Bello", std::nullopt, std::nullopt, 0));
    EXPECT_EQ(names(live.waitFor(2)), QStringList({"Ada Obi", "Adamu Bello"}));

    EXPECT_EQ(await(repo.getCustomer("c2"))->fullName, "Bola Ade");
    // An unknown id yields nullopt rather than an error.
    EXPECT_EQ(await(repo.getCustomer("nope")), std::nullopt);
}

// Paying 700,000 against a 500,000 debt stores a balance of 0, not -200,000, yet the transaction
// and the drawer both record the full 700,000; the ids show the writes run transaction (cus-0001),
// drawer movement (cus-0002), then outbox event (cus-0003).
TEST_F(CustomerRepositoryTest, CashRepaymentInAnOpenShiftClearsTheDebtAndPaysIntoTheDrawer) {
    addCustomer("cust", "Chidi Okafor", std::nullopt, 500'000);
    addOpenShift("shift-1");
    store.sync([](Conn& c) {
        c.insert(CustomerTransactionsCompanion::insert({.id = "credit-1",
                                                        .customerId = "cust",
                                                        .transactionType = "CREDIT_SALE",
                                                        .amountKobo = 500'000,
                                                        .balanceAfterKobo = 500'000,
                                                        .occurredAt = kSeeded}));
    });
    // The ledger is watched before the repayment so its second emission shows the payment
    // arriving.
    StreamRecorder<std::vector<CustomerTransaction>> ledger(repo.watchCustomerTransactions("cust"));
    ASSERT_EQ(ledger.waitFor(1).size(), 1u);

    const CustomerTransaction paid =
        await(repo.recordDebtRepayment("cust", 700'000, PaymentMethod::cash, {}, "shift-1"));

    EXPECT_EQ(paid, (CustomerTransaction{.id = "cus-0001",
                                         .customerId = "cust",
                                         .transactionType = "PAYMENT",
                                         .amountKobo = 700'000,
                                         .balanceAfterKobo = 0,
                                         .saleId = std::nullopt,
                                         .note = "Debt Repayment via CASH",
                                         .occurredAt = kStoredNow}));
    const Customer after = customer("cust");
    EXPECT_EQ(after.outstandingBalanceKobo, 0);
    EXPECT_EQ(after.updatedAt, kStoredNow);

    // The drawer reason names the customer, and the movement goes to the shift given.
    const std::vector<CashDrawerMovement> expectedDrawer = {
        {.id = "cus-0002",
         .shiftId = "shift-1",
         .movementType = "IN",
         .amountKobo = 700'000,
         .reason = "Customer Debt Repayment: Chidi Okafor",
         .occurredAt = kStoredNow}};
    EXPECT_EQ(rows<CashDrawerMovement>(), expectedDrawer);

    const auto outbox = rows<SyncOutboxData>();
    ASSERT_EQ(outbox.size(), 1u);
    EXPECT_EQ(outbox[0].id, "cus-0003");
    EXPECT_EQ(outbox[0].eventType, "CUSTOMER_DEBT_REPAID");
    EXPECT_EQ(outbox[0].aggregateId, "cust");
    EXPECT_EQ(outbox[0].payloadJson, golden("customer_debt_repaid.json"));

    // The ledger lists newest first, so the payment precedes the seeded credit sale.
    const auto& newestFirst = ledger.waitFor(2);
    ASSERT_EQ(newestFirst.size(), 2u);
    EXPECT_EQ(newestFirst[0], paid);
    EXPECT_EQ(newestFirst[1].id, "credit-1");
}

// Only a cash payment with a shift id writes a drawer movement; the default note spells the method
// in upper case while the outbox payment_method is lower case, and a given note replaces the
// default.
TEST_F(CustomerRepositoryTest, OnlyCashInAShiftReachesTheDrawerAndANoteDefaultsToTheMethod) {
    struct Case {
        PaymentMethod method;
        std::optional<QString> note;
        std::optional<QString> shiftId;
        QString storedNote;
        const char* sentMethod;
    };
    const Case cases[] = {
        {PaymentMethod::card, std::nullopt, "shift-1", "Debt Repayment via CARD", "card"},
        {PaymentMethod::cash, std::nullopt, std::nullopt, "Debt Repayment via CASH", "cash"},
        {PaymentMethod::transfer, std::nullopt, std::nullopt, "Debt Repayment via TRANSFER",
         "transfer"},
        {PaymentMethod::card, "Paid at the counter", std::nullopt, "Paid at the counter", "card"},
    };
    addCustomer("cust", "Chidi Okafor", std::nullopt, 1'000'000);
    addOpenShift("shift-1");
    // Each case pays 200,000, so the balance runs 800,000, 600,000, 400,000 then 200,000.
    qint64 balance = 1'000'000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentMethod);
        balance -= 200'000;
        const CustomerTransaction paid =
            await(repo.recordDebtRepayment("cust", 200'000, c.method, c.note, c.shiftId));
        EXPECT_EQ(paid.note, c.storedNote);
        EXPECT_EQ(paid.balanceAfterKobo, balance);
        EXPECT_EQ(customer("cust").outstandingBalanceKobo, balance);
        const auto payload =
            nlohmann::json::parse(rows<SyncOutboxData>().back().payloadJson.toStdString());
        EXPECT_EQ(payload["payment_method"], c.sentMethod);
        EXPECT_EQ(payload["balance_after_kobo"], balance);
    }
    EXPECT_TRUE(rows<CashDrawerMovement>().empty());
}

TEST_F(CustomerRepositoryTest, RefusedRepaymentsWriteNothing) {
    addCustomer("paid-up", "Chidi Okafor", std::nullopt, 0);
    addCustomer("owing", "Bola Ade", std::nullopt, 10'000);
    addOpenShift("shift-1");

    // A zero amount is refused even on a customer who owes, with a cash method and a shift.
    EXPECT_EQ(failureOf(repo.recordDebtRepayment("owing", 0, PaymentMethod::cash, {}, "shift-1")),
              "Invalid argument(s): Repayment amount must be greater than zero.");
    // A customer with no debt is refused by name; the calls without a shift id use the parameters'
    // defaults.
    EXPECT_EQ(failureOf(repo.recordDebtRepayment("paid-up", 500, PaymentMethod::cash)),
              "Bad state: Chidi Okafor does not have any outstanding debt balance.");
    EXPECT_EQ(failureOf(repo.recordDebtRepayment("nope", 500, PaymentMethod::cash)),
              "Bad state: Customer nope was not found.");

    // No transaction, drawer movement or outbox event is written, and the owing customer's
    // updatedAt stays at kSeeded.
    EXPECT_TRUE(rows<CustomerTransaction>().empty());
    EXPECT_TRUE(rows<CashDrawerMovement>().empty());
    EXPECT_TRUE(rows<SyncOutboxData>().empty());
    EXPECT_EQ(customer("owing").updatedAt, kSeeded);
}

TEST_F(CustomerRepositoryTest, RefusingGuardComesFirstAndWritesNothing) {
    addCustomer("owing", "Bola Ade", std::nullopt, 10'000);
    const std::vector<Customer> before = rows<Customer>();
    // Every repository call below awaits this guard first, so each ends with the guard's refusal.
    repo.accessGuard = [] { return refuseCustomers(); };
    const QString refused =
        "Bad state: Access denied: Customers & credit. Ask an administrator to update your "
        "permissions.";

    // Inputs that would fail their own checks show that the guard ran first.
    EXPECT_EQ(failureOf(repo.createCustomer(" ", std::nullopt, std::nullopt, 0)), refused);
    // Valid inputs are refused too, and the store must end exactly as before.
    EXPECT_EQ(failureOf(repo.createCustomer("Ada", std::nullopt, std::nullopt, 0)), refused);
    EXPECT_EQ(failureOf(repo.updateCustomer("owing", "Bola", std::nullopt, std::nullopt,
                                            std::nullopt, 0, "VIP")),
              refused);
    EXPECT_EQ(failureOf(repo.recordDebtRepayment("owing", 0, PaymentMethod::cash)), refused);
    EXPECT_EQ(failureOf(repo.recordDebtRepayment("owing", 500, PaymentMethod::cash)), refused);

    EXPECT_EQ(rows<Customer>(), before);
    EXPECT_TRUE(rows<CustomerTransaction>().empty());
    EXPECT_TRUE(rows<SyncOutboxData>().empty());
}

// Both repayments read the customer before either transaction runs; each must still lower the
// debt as it stands when it is stored.
TEST_F(CustomerRepositoryTest, TwoRepaymentsStartedTogetherBothLowerTheBalance) {
    // The balance starts at 500,000; if the second repayment used the balance it read before the
    // first was stored, it would record 350,000 and lose the first payment instead of reaching
    // 250,000.
    addCustomer("cust", "Chidi Okafor", std::nullopt, 500'000);

    QCoro::Task<CustomerTransaction> first =
        repo.recordDebtRepayment("cust", 100'000, PaymentMethod::card);
    QCoro::Task<CustomerTransaction> second =
        repo.recordDebtRepayment("cust", 150'000, PaymentMethod::transfer);
    const CustomerTransaction a = await(std::move(first));
    const CustomerTransaction b = await(std::move(second));

    EXPECT_EQ(a.balanceAfterKobo, 400'000);
    EXPECT_EQ(b.balanceAfterKobo, 250'000);
    EXPECT_EQ(customer("cust").outstandingBalanceKobo, 250'000);
}

// The second repayment finds the debt already settled by the first.
TEST_F(CustomerRepositoryTest, RepaymentOfADebtSettledMeanwhileIsRefused) {
    // The debt of 100,000 is fully paid by the first repayment, leaving nothing for the second.
    addCustomer("cust", "Chidi Okafor", std::nullopt, 100'000);

    QCoro::Task<CustomerTransaction> first =
        repo.recordDebtRepayment("cust", 100'000, PaymentMethod::cash);
    QCoro::Task<CustomerTransaction> second =
        repo.recordDebtRepayment("cust", 100'000, PaymentMethod::cash);
    EXPECT_EQ(await(std::move(first)).balanceAfterKobo, 0);
    EXPECT_EQ(failureOf(std::move(second)),
              "Bad state: Chidi Okafor does not have any outstanding debt balance.");

    // Only the first repayment leaves a transaction and an outbox event.
    EXPECT_EQ(rows<CustomerTransaction>().size(), 1u);
    EXPECT_EQ(rows<SyncOutboxData>().size(), 1u);
}

}  // namespace
