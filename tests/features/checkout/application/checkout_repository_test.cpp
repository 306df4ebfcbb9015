/*
 * Exercises CheckoutRepository::completeSale against a test database. The fixture seeds products
 * with opening stock movements, register shifts, customers and expiring lots through
 * TestStore::sync. It then completes sales with ids drawn in sequence from "id-0001" and a clock
 * fixed at kSaleTime, and compares the rows written, table by table. Ids are handed out in the
 * order the repository asks for them, so expected ids such as a line's "id-0003" and its
 * movement's "id-0004" encode that write order. Refusals are caught by type through refusal<E>,
 * and guards are awaited coroutines that tests replace to record calls or change data mid-sale.
 */
#include "features/checkout/application/checkout_repository.h"

#include "support/golden.h"
#include "support/sequence_id_generator.h"
#include "support/test_store.h"

#include <gtest/gtest.h>
#include <qcoro/qcorofuture.h>
#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>
#include <nlohmann/json.hpp>

using namespace quillo;
using namespace quillo::test;

namespace {

// 2025-06-01 12:00:00.123 UTC.
const QDateTime kSaleTime = QDateTime::fromMSecsSinceEpoch(1748779200123, QTimeZone::utc());
// The sale stamps its rows with the clock's time to whole seconds, so expectations compare against
// this value, while the receipt number keeps the milliseconds of kSaleTime ("R-1748779200123").
const QDateTime kStoredSaleTime = QDateTime::fromSecsSinceEpoch(1748779200);
// Creation time of every seeded row, earlier than the sale, so a customer's updatedAt moving to
// kStoredSaleTime shows that the sale wrote that row.
const QDateTime kSeeded = QDateTime::fromSecsSinceEpoch(1748000000);

// One product for addProduct; the defaults give a taxable STANDARD product at 1000 kobo with 100
// in stock and no barcode, so each test names only the fields it relies on.
struct ProductSeed {
    QString id;
    QString name;
    qint64 priceKobo = 1000;
    qint64 stock = 100;
    bool taxable = true;
    std::optional<QString> barcode = std::nullopt;
    qint64 costKobo = 0;
    // "BUNDLE" makes the product sell through its ProductBundleItems components, as the bundle
    // test shows, rather than through stock of its own.
    QString type = QStringLiteral("STANDARD");
};

class CheckoutRepositoryTest : public ::testing::Test {
protected:
    // Writes the product row and, unless stock is 0, one IN movement of that size as opening
    // stock. It returns the cart's view of the same product built from the seed rather than read
    // back, so stockOnHand is exactly seed.stock.
    CatalogProduct addProduct(const ProductSeed& seed) {
        store.sync([seed](Conn& c) {
            c.insert(ProductsCompanion::insert({.id = seed.id,
                                                .barcode = seed.barcode,
                                                .name = seed.name,
                                                .costPriceKobo = seed.costKobo,
                                                .sellingPriceKobo = seed.priceKobo,
                                                .productType = seed.type,
                                                .isTaxable = seed.taxable,
                                                .createdAt = kSeeded,
                                                .updatedAt = kSeeded}));
            // A stock of 0 writes no movement; the bundle products rely on this to hold no stock
            // of their own.
            if (seed.stock != 0) {
                // The opening movement's id is built from the product id, so it never collides
                // with the sequence ids, and tests filter it out by its OPENING_STOCK reference
                // type.
                c.insert(StockMovementsCompanion::insert({.id = "opening-" + seed.id,
                                                          .productId = seed.id,
                                                          .movementType = "IN",
                                                          .quantityDelta = seed.stock,
                                                          .referenceType = "OPENING_STOCK",
                                                          .referenceId = seed.id,
                                                          .occurredAt = kSeeded}));
            }
        });
        CatalogProduct p;
        p.id = seed.id;
        p.barcode = seed.barcode;
        p.name = seed.name;
        p.isTaxable = seed.taxable;
        p.costPriceKobo = seed.costKobo;
        p.sellingPriceKobo = seed.priceKobo;
        p.productType = seed.type;
        p.stockOnHand = seed.stock;
        return p;
    }

    // Every shift starts with totals of 100 cash, 200 card, 300 transfer and 400 credit, so a test
    // can tell by how much a sale raised each one.
    void addShift(const QString& id, const QString& status) {
        store.sync([id, status](Conn& c) {
            c.insert(RegisterShiftsCompanion::insert({.id = id,
                                                      .cashierId = "staff-1",
                                                      .cashierName = "Ada Obi",
                                                      .openedAt = kSeeded,
                                                      .openingFloatKobo = 5000,
                                                      .totalCashSalesKobo = 100,
                                                      .totalCardSalesKobo = 200,
                                                      .totalTransferSalesKobo = 300,
                                                      .totalCreditSalesKobo = 400}));
            // The status is applied by a follow-up update inside the same sync call, not by the
            // insert.
            RegisterShiftsCompanion change;
            change.status = status;
            c.updateById(change, id);
        });
    }

    // A customer with a credit limit and a current debt in kobo; the optional arguments build
    // inactive customers and names holding format markers.
    void addCustomer(const QString& id, qint64 limitKobo, qint64 balanceKobo, bool active = true,
                     const QString& fullName = QStringLiteral("Chidi Okafor")) {
        store.sync([=](Conn& c) {
            c.insert(CustomersCompanion::insert({.id = id,
                                                 .fullName = fullName,
                                                 .creditLimitKobo = limitKobo,
                                                 .outstandingBalanceKobo = balanceKobo,
                                                 .isActive = active,
                                                 .createdAt = kSeeded,
                                                 .updatedAt = kSeeded}));
        });
    }

    // Adds a lot of `remaining` units of the product; `created` sets both the received and the
    // created time, which decides between lots that share an expiry.
    void addLot(const QString& id, const QString& productId, qint64 remaining,
                const QDateTime& expiry, const QDateTime& created = kSeeded) {
        store.sync([=](Conn& c) {
            c.insert(ProductBatchesCompanion::insert({.id = id,
                                                      .productId = productId,
                                                      .batchNumber = "B-" + id,
                                                      .quantityReceived = remaining,
                                                      .quantityRemaining = remaining,
                                                      .costPriceKobo = 100,
                                                      .expiryDate = expiry,
                                                      .receivedAt = created,
                                                      .createdAt = created}));
        });
    }

    // Maps every lot's id to its remaining quantity; the map's key order makes comparisons
    // independent of the order in which rows were stored.
    std::map<QString, qint64> lotsLeft() {
        std::map<QString, qint64> left;
        for (const ProductBatche& lot :
             store.sync([](Conn& c) { return c.select<ProductBatche>(); }))
            left[lot.id] = lot.quantityRemaining;
        return left;
    }

    // Reads a whole table in rowid order, so the expected vectors list rows in the order the
    // repository inserted them.
    template <RowRecord R>
    std::vector<R> rows() {
        return store.sync([](Conn& c) { return c.select<R>(QStringLiteral("ORDER BY rowid")); });
    }

    // Baseline command: cash, on shift-1, with prices that include VAT at 750 basis points (7.5%);
    // each test changes only the fields it is about.
    static CheckoutCommand sale(std::vector<CheckoutLine> lines) {
        CheckoutCommand command;
        command.lines = std::move(lines);
        command.paymentMethod = PaymentMethod::cash;
        command.shiftId = QStringLiteral("shift-1");
        command.taxInclusive = true;
        command.vatBasisPoints = 750;
        command.cashierName = QStringLiteral("Ada Obi");
        return command;
    }

    // Runs the asynchronous completeSale to its end and returns its result; a refusal reaches the
    // caller as the exception that was thrown.
    CompletedSale complete(const CheckoutCommand& command) {
        return await(repo.completeSale(command));
    }

    // Returns the message of an E thrown by the sale. A sale that goes through is recorded as a
    // test failure and yields an empty string, and an exception of any other type is not caught
    // here.
    template <typename E>
    QString refusal(const CheckoutCommand& command) {
        try {
            complete(command);
        } catch (const E& e) {
            return e.message();
        }
        ADD_FAILURE() << "the sale was not refused";
        return {};
    }

    TestStore store;
    // Hands out "id-0001", "id-0002" and so on.
    SequenceIdGenerator ids{QStringLiteral("id-")};
    // Every sale in a test sees the same instant, so receipt numbers and timestamps are known in
    // advance.
    FakeClock clock{kSaleTime};
    // Declared after store, ids and clock, so those members are built before the repository is
    // given them.
    CheckoutRepository repo{store.db(), ids, clock};
};

TEST_F(CheckoutRepositoryTest, CashSaleWritesTheSaleItsPaymentLinesMovementsAndOneOutboxRow) {
    const CatalogProduct milk = addProduct({.id = "milk",
                                            .name = "Peak Milk 400g",
                                            .priceKobo = 1075,
                                            .barcode = "5012345678900",
                                            .costKobo = 800});
    const CatalogProduct bread = addProduct({.id = "bread",
                                             .name = "Agege Bread",
                                             .priceKobo = 500,
                                             .taxable = false,
                                             .costKobo = 350});
    addShift("shift-1", "OPEN");

    // The sale takes the first id and its payment gets id-0002. Each line is then followed by its
    // stock movement (id-0003/0004 for milk, id-0005/0006 for bread), and the outbox row comes
    // last as id-0007.
    EXPECT_EQ(complete(sale({{milk, 2}, {bread, 1}})).saleId, "id-0001");

    // Worked totals: milk is 2 × 1075 = 2150 including VAT of 2150 × 750 / 10750 = 150; bread is
    // untaxed at 500. The total is 2650, and the subtotal is the total less the inclusive VAT,
    // 2500.
    const Sale expectedSale{.id = "id-0001",
                            .receiptNumber = "R-1748779200123",
                            .shiftId = "shift-1",
                            .customerId = std::nullopt,
                            .customerName = std::nullopt,
                            .subtotalKobo = 2500,
                            .discountKobo = 0,
                            .vatKobo = 150,
                            .totalKobo = 2650,
                            .loyaltyPointsEarned = 0,
                            .loyaltyPointsRedeemed = 0,
                            .promoNotes = std::nullopt,
                            .paymentMethod = "cash",
                            .completedAt = kStoredSaleTime,
                            .salesTaxKobo = 0};
    EXPECT_EQ(rows<Sale>(), std::vector{expectedSale});
    EXPECT_EQ(rows<SalePayment>(),
              std::vector<SalePayment>({{"id-0002", "id-0001", "cash", 2650, std::nullopt}}));
    EXPECT_EQ(rows<SaleLine>(),
              std::vector<SaleLine>(
                  {{"id-0003", "id-0001", "milk", "Peak Milk 400g", 2, 1075, 2150, 150, 0},
                   {"id-0005", "id-0001", "bread", "Agege Bread", 1, 500, 500, 0, 0}}));
    // Opening-stock movements are left out, so only the sale's OUT movements, with negative
    // deltas, remain.
    const auto movements = store.sync([](Conn& c) {
        return c.select<StockMovement>(
            QStringLiteral("WHERE \"reference_type\" <> 'OPENING_STOCK' ORDER BY rowid"));
    });
    EXPECT_EQ(
        movements,
        std::vector<StockMovement>(
            {{"id-0004", "milk", "OUT", -2, "SALE", "id-0001", std::nullopt, kStoredSaleTime},
             {"id-0006", "bread", "OUT", -1, "SALE", "id-0001", std::nullopt, kStoredSaleTime}}));

    const auto outbox = rows<SyncOutboxData>();
    ASSERT_EQ(outbox.size(), 1u);
    EXPECT_EQ(outbox[0].id, "id-0007");
    EXPECT_EQ(outbox[0].eventType, "sale.created");
    EXPECT_EQ(outbox[0].aggregateId, "id-0001");
    EXPECT_EQ(outbox[0].createdAt, kStoredSaleTime);
    EXPECT_EQ(outbox[0].acknowledgedAt, std::nullopt);
    // A new outbox row has not yet been tried or acknowledged.
    EXPECT_EQ(outbox[0].attemptCount, 0);
    // The payload is compared with a stored golden file, trimmed of surrounding whitespace.
    EXPECT_EQ(outbox[0].payloadJson, readGoldenText("sale_created_cash.json").trimmed());

    const RegisterShift shift = rows<RegisterShift>().at(0);
    // Only the cash total grows, by the sale total, on top of the seeded 100.
    EXPECT_EQ(shift.totalCashSalesKobo, 100 + 2650);
    EXPECT_EQ(shift.totalCardSalesKobo, 200);
    EXPECT_TRUE(rows<CustomerTransaction>().empty());
    expectNoDanglingReferences(store.db());
}

TEST_F(CheckoutRepositoryTest, SplitSaleStoresOnePaymentPerTenderAsGivenAndAddsEachToItsTotal) {
    const CatalogProduct rice =
        addProduct({.id = "rice", .name = "Rice 5kg", .priceKobo = 3000, .costKobo = 2000});
    addShift("shift-1", "OPEN");
    // The customer allows the credit tender and gives the sale a name to copy.
    addCustomer("cust", 10'000, 0);

    // Exclusive prices with both taxes: 3000 + VAT 225 + sales tax 60.
    CheckoutCommand command = sale({{rice, 1}});
    command.taxInclusive = false;
    command.salesTaxBasisPoints = 200;
    command.paymentMethod = PaymentMethod::split;
    command.customerId = QStringLiteral("cust");
    // The tenders add up to exactly 1000 + 285 + 1500 + 500 = 3285, the sale total. They are
    // stored in this order, and each raises its own shift total.
    command.payments = {{PaymentMethod::card, 1000, std::nullopt},
                        {PaymentMethod::cash, 285, std::nullopt},
                        {PaymentMethod::transfer, 1500, QStringLiteral("TRX-778")},
                        {PaymentMethod::credit, 500, std::nullopt}};
    complete(command);

    const Sale stored = rows<Sale>().at(0);
    EXPECT_EQ(stored.paymentMethod, "split");
    EXPECT_EQ(stored.totalKobo, 3285);
    EXPECT_EQ(stored.subtotalKobo, 3000);
    EXPECT_EQ(stored.salesTaxKobo, 60);
    EXPECT_EQ(stored.customerName, "Chidi Okafor");  // taken from the row when not given
    EXPECT_EQ(rows<SalePayment>(),
              std::vector<SalePayment>({{"id-0002", "id-0001", "card", 1000, std::nullopt},
                                        {"id-0003", "id-0001", "cash", 285, std::nullopt},
                                        {"id-0004", "id-0001", "transfer", 1500, "TRX-778"},
                                        {"id-0005", "id-0001", "credit", 500, std::nullopt}}));

    const RegisterShift shift = rows<RegisterShift>().at(0);
    EXPECT_EQ(shift.totalCashSalesKobo, 100 + 285);
    EXPECT_EQ(shift.totalCardSalesKobo, 200 + 1000);
    EXPECT_EQ(shift.totalTransferSalesKobo, 300 + 1500);
    EXPECT_EQ(shift.totalCreditSalesKobo, 400 + 500);

    const auto payload =
        nlohmann::ordered_json::parse(rows<SyncOutboxData>().at(0).payloadJson.toStdString());
    // Payments appear in the payload in the order given, with a null reference where none was
    // supplied.
    EXPECT_EQ(payload["payments"].dump(),
              R"([{"method":"card","amountKobo":1000,"reference":null},)"
              R"({"method":"cash","amountKobo":285,"reference":null},)"
              R"({"method":"transfer","amountKobo":1500,"reference":"TRX-778"},)"
              R"({"method":"credit","amountKobo":500,"reference":null}])");
    // With sales tax in the sale, every line carries its own, before the line total.
    EXPECT_EQ(payload["lines"].dump(),
              R"([{"productId":"rice","productName":"Rice 5kg","barcode":null,"quantity":1,)"
              R"("unitPriceKobo":3000,"costPriceKobo":2000,"vatKobo":225,"salesTaxKobo":60,)"
              R"("lineTotalKobo":3285}])");
    EXPECT_EQ(payload["customerName"], "Chidi Okafor");
    expectNoDanglingReferences(store.db());
}

TEST_F(CheckoutRepositoryTest, CreditUpToExactlyTheLimitPassesAndOneKoboMoreIsRefused) {
    const CatalogProduct tv =
        addProduct({.id = "tv", .name = "TV", .priceKobo = 7000, .taxable = false});
    const CatalogProduct radio =
        addProduct({.id = "radio", .name = "Radio", .priceKobo = 7001, .taxable = false});
    addShift("shift-1", "OPEN");
    // A debt of 3000 against a limit of 10000 leaves room for exactly 7000 of credit.
    addCustomer("cust", 10'000, 3'000);

    // The radio at 7001 would make the debt 10001, one kobo over the limit.
    CheckoutCommand tooMuch = sale({{radio, 1}});
    tooMuch.paymentMethod = PaymentMethod::credit;
    tooMuch.customerId = QStringLiteral("cust");
    // Snapshot of every row, to show that the refusal wrote nothing.
    const QStringList before = everyRow(store.db());
    EXPECT_EQ(refusal<StateError>(tooMuch),
              "Credit limit exceeded for Chidi Okafor. Credit Limit: 10000 kobo, Current Debt: "
              "3000 kobo, New Credit Requested: 7001 kobo.");
    EXPECT_EQ(everyRow(store.db()), before);

    // The TV at 7000 brings the debt to exactly the limit, which is allowed.
    CheckoutCommand exact = sale({{tv, 1}});
    exact.paymentMethod = PaymentMethod::credit;
    exact.customerId = QStringLiteral("cust");
    const QString saleId = complete(exact).saleId;

    const Customer customer = rows<Customer>().at(0);
    EXPECT_EQ(customer.outstandingBalanceKobo, 10'000);
    EXPECT_EQ(customer.updatedAt, kStoredSaleTime);
    // The credit transaction records the amount, the balance after it (10000), the sale, and a
    // note quoting the receipt number.
    EXPECT_EQ(rows<CustomerTransaction>(),
              std::vector<CustomerTransaction>(
                  {{"id-0004", "cust", "CREDIT_SALE", 7000, 10'000, saleId,
                    "Credit purchase on receipt #R-1748779200123", kStoredSaleTime}}));
    EXPECT_EQ(rows<RegisterShift>().at(0).totalCreditSalesKobo, 400 + 7000);
    expectNoDanglingReferences(store.db());
}

TEST_F(CheckoutRepositoryTest, CreditNeedsAnActiveCustomer) {
    const CatalogProduct tv =
        addProduct({.id = "tv", .name = "TV", .priceKobo = 100, .taxable = false});
    // An inactive customer and an id with no row at all get the same refusal.
    addCustomer("gone", 10'000, 0, /*active=*/false);
    for (const QString& customerId : {QStringLiteral("gone"), QStringLiteral("nobody")}) {
        CheckoutCommand command = sale({{tv, 1}});
        command.paymentMethod = PaymentMethod::credit;
        command.customerId = customerId;
        EXPECT_EQ(refusal<StateError>(command), "Selected customer is inactive or does not exist.");
    }
    EXPECT_TRUE(rows<Sale>().empty());
}

// Used as the access guard: it counts its calls, and on the second one only it raises the
// customer's debt through a separate database job. It awaits that job so the write lands before
// the sale goes on. The guard test shows the access guard runs again after the customer guard, so
// the write falls between the credit check and the transaction.
QCoro::Task<> setDebtOnSecondCheck(AppDatabase* db, int* calls, qint64 balanceKobo) {
    if (++*calls != 2) co_return;
    QFuture<void> raising = db->run([balanceKobo](Conn& c) {
        CustomersCompanion change;
        change.outstandingBalanceKobo = balanceKobo;
        c.updateById(change, QStringLiteral("cust"));
    });
    co_await raising;
}

// Another sale raises the debt after the check before the transaction: the transaction checks and
// charges the debt as it stands then, never the one read before.
TEST_F(CheckoutRepositoryTest, CreditIsCheckedAndChargedAgainstTheDebtAsItIsWhenStored) {
    const CatalogProduct tv =
        addProduct({.id = "tv", .name = "TV", .priceKobo = 4000, .taxable = false});
    addCustomer("cust", 10'000, 0);
    CheckoutCommand command = sale({{tv, 1}});
    command.paymentMethod = PaymentMethod::credit;
    command.customerId = QStringLiteral("cust");

    // The counter is shared with the guard; it is reset before the second sale so that the debt
    // again changes on the guard's second call.
    int calls = 0;
    repo.accessGuard = [&] { return setDebtOnSecondCheck(&store.db(), &calls, 3'000); };
    complete(command);
    // The debt set in between (3000) plus the 4000 sale gives 7000, not the 4000 that a charge
    // against the earlier reading would give.
    EXPECT_EQ(rows<Customer>().at(0).outstandingBalanceKobo, 7'000);
    EXPECT_EQ(rows<CustomerTransaction>().at(0).balanceAfterKobo, 7'000);

    calls = 0;
    // This time the debt becomes 7000 in between; 7000 + 4000 = 11000 exceeds the 10000 limit, so
    // the sale is refused, quoting the debt as it now stands.
    repo.accessGuard = [&] { return setDebtOnSecondCheck(&store.db(), &calls, 7'000); };
    // Only rows matching ^sale are compared, since the guard itself changes the customer row.
    const QStringList salesBefore = everyRow(store.db()).filter(QRegularExpression("^sale"));
    EXPECT_EQ(refusal<StateError>(command),
              "Credit limit exceeded for Chidi Okafor. Credit Limit: 10000 kobo, Current Debt: "
              "7000 kobo, New Credit Requested: 4000 kobo.");
    EXPECT_EQ(everyRow(store.db()).filter(QRegularExpression("^sale")), salesBefore);
    EXPECT_EQ(rows<Customer>().at(0).outstandingBalanceKobo, 7'000);
    EXPECT_EQ(rows<CustomerTransaction>().size(), 1u);
    expectNoDanglingReferences(store.db());
}

TEST_F(CheckoutRepositoryTest, OnlyAnOpenShiftTakesTheSale) {
    const CatalogProduct soap = addProduct({.id = "soap", .name = "Soap", .priceKobo = 250});
    addShift("open", "OPEN");
    addShift("closed", "CLOSED");
    // Neither a closed shift nor an unknown shift id stops the sale.
    for (const QString& shiftId : {QStringLiteral("closed"), QStringLiteral("missing")}) {
        CheckoutCommand command = sale({{soap, 1}});
        command.shiftId = shiftId;
        complete(command);
    }
    const auto shifts = rows<RegisterShift>();
    for (const RegisterShift& shift : shifts) {
        // Both seeded shifts keep their opening totals: the open one took no sale, and the closed
        // one is not updated by the sale made against it.
        EXPECT_EQ(shift.totalCashSalesKobo, 100) << shift.id.toStdString();
        EXPECT_EQ(shift.totalCreditSalesKobo, 400) << shift.id.toStdString();
    }
    EXPECT_EQ(rows<Sale>().size(), 2u);
    expectNoDanglingReferences(store.db());
}

TEST_F(CheckoutRepositoryTest, BundleSellsItsComponentsAndDrawsDownItsOwnLots) {
    // A bundle with no stock of its own; selling it needs stock of its components.
    const CatalogProduct hamper = addProduct(
        {.id = "hamper", .name = "Hamper", .priceKobo = 9000, .stock = 0, .type = "BUNDLE"});
    addProduct({.id = "oil", .name = "Oil", .stock = 10});
    addProduct({.id = "sugar", .name = "Sugar", .stock = 10});
    addProduct({.id = "tea", .name = "Tea", .stock = 10});
    store.sync([](Conn& c) {
        // Each hamper takes 1 oil, 2 sugar and 3 tea.
        const std::pair<const char*, qint64> parts[] = {{"oil", 1}, {"sugar", 2}, {"tea", 3}};
        for (const auto& [component, quantity] : parts) {
            c.insert(ProductBundleItemsCompanion::insert({.id = QStringLiteral("part-") + component,
                                                          .bundleProductId = "hamper",
                                                          .componentProductId = component,
                                                          .quantity = quantity}));
        }
    });
    // The hamper has a lot of its own, and so does one component, to show which lots a bundle sale
    // reduces.
    addLot("hamper-lot", "hamper", 5, kSeeded.addDays(30));
    addLot("tea-lot", "tea", 5, kSeeded.addDays(30));

    // Tea needs 4 × 3 = 12 of its 10.
    EXPECT_EQ(refusal<StateError>(sale({{hamper, 4}})),
              "A component of bundle \"Hamper\" has only 10 in stock (needs 12).");

    // Two hampers give movements of 2 × 1, 2 × 2 and 2 × 3 out of the components, and none for the
    // hamper itself.
    const QString saleId = complete(sale({{hamper, 2}})).saleId;
    const auto movements = store.sync([](Conn& c) {
        return c.select<StockMovement>(
            QStringLiteral("WHERE \"reference_type\" <> 'OPENING_STOCK' ORDER BY rowid"));
    });
    ASSERT_EQ(movements.size(), 3u);
    const std::pair<QString, qint64> expected[] = {{"oil", -2}, {"sugar", -4}, {"tea", -6}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(movements[i].productId, expected[i].first);
        EXPECT_EQ(movements[i].quantityDelta, expected[i].second);
        EXPECT_EQ(movements[i].movementType, "OUT");
        EXPECT_EQ(movements[i].referenceType, "BUNDLE_SALE");
        EXPECT_EQ(movements[i].referenceId, saleId);
    }
    // The hamper's lot drops by the 2 sold, to 3; the tea lot is untouched even though tea stock
    // went out.
    EXPECT_EQ(lotsLeft(), (std::map<QString, qint64>{{"hamper-lot", 3}, {"tea-lot", 5}}));
    expectNoDanglingReferences(store.db());
}

TEST_F(CheckoutRepositoryTest, LotsAreDrawnDownEarliestExpiryFirstThenOldestFirst) {
    const CatalogProduct milk = addProduct({.id = "milk", .name = "Milk", .stock = 50});
    const CatalogProduct eggs = addProduct({.id = "eggs", .name = "Eggs", .stock = 50});
    // Milk: the March lot expires first, so it is drawn first even though it was added second.
    addLot("june", "milk", 10, QDateTime(QDate(2025, 6, 30), QTime(0, 0)));
    addLot("march", "milk", 2, QDateTime(QDate(2025, 3, 31), QTime(0, 0)));
    // Equal expiry: the lot received first goes first, whatever order the rows stand in.
    const QDateTime expiry(QDate(2025, 9, 1), QTime(0, 0));
    // The ids are named so that sorting by id would pick a-newer first; drawing by receipt order
    // must pick z-older.
    addLot("a-newer", "eggs", 4, expiry, kSeeded.addDays(2));
    addLot("z-older", "eggs", 4, expiry, kSeeded.addDays(1));

    // Milk 5 takes the March lot's 2, then 3 from June, which leaves 7. Eggs 6 takes z-older's 4,
    // then 2 from a-newer, which leaves 2.
    complete(sale({{milk, 5}, {eggs, 6}}));
    EXPECT_EQ(lotsLeft(), (std::map<QString, qint64>{
                              {"june", 7}, {"march", 0}, {"a-newer", 2}, {"z-older", 0}}));

    // More than the lots hold: they end at 0 and the sale still goes through.
    complete(sale({{milk, 9}}));
    // Nine against the June lot's 7 stops at 0 rather than going negative; the product stock of 50
    // still covers the sale.
    EXPECT_EQ(lotsLeft().at("june"), 0);
    expectNoDanglingReferences(store.db());
}

TEST_F(CheckoutRepositoryTest, StockShortOnTheSecondLineLeavesEveryTableUnchanged) {
    const CatalogProduct milk = addProduct({.id = "milk", .name = "Milk", .stock = 10});
    const CatalogProduct bread = addProduct({.id = "bread", .name = "Agege Bread", .stock = 1});
    addShift("shift-1", "OPEN");
    addCustomer("cust", 100'000, 0);
    // The lot and the credit customer give the sale more to touch, so the unchanged snapshot also
    // covers the lot and the customer's balance.
    addLot("milk-lot", "milk", 10, kSeeded.addDays(10));

    // Milk 3 of 10 passes; bread 2 of 1 fails on the second line.
    CheckoutCommand command = sale({{milk, 3}, {bread, 2}});
    command.paymentMethod = PaymentMethod::credit;
    command.customerId = QStringLiteral("cust");
    const QStringList before = everyRow(store.db());
    EXPECT_EQ(refusal<StateError>(command), "Agege Bread has only 1 in stock.");
    EXPECT_EQ(everyRow(store.db()), before);
    expectNoDanglingReferences(store.db());
}

// Names are free text: one holding "%1" or "%2" must reach the message as stored, not swallow
// the numbers that follow it.
TEST_F(CheckoutRepositoryTest, RefusalsQuoteNamesAsStored) {
    // Each of these names holds %-markers that a format string could take for placeholders.
    const CatalogProduct tin =
        addProduct({.id = "tin", .name = "Tin 50%2", .priceKobo = 1000, .stock = 1});
    const CatalogProduct gift = addProduct(
        {.id = "gift", .name = "Gift %2 %3", .priceKobo = 9000, .stock = 0, .type = "BUNDLE"});
    // Each gift takes 2 tins, but only 1 is in stock.
    store.sync([](Conn& c) {
        c.insert(ProductBundleItemsCompanion::insert({.id = "part-tin",
                                                      .bundleProductId = "gift",
                                                      .componentProductId = "tin",
                                                      .quantity = 2}));
    });
    // A credit limit of 100 kobo, far below the 1000 kobo tin.
    addCustomer("cust", 100, 0, true, QStringLiteral("Ada %1%2 Obi"));

    EXPECT_EQ(refusal<StateError>(sale({{tin, 2}})), "Tin 50%2 has only 1 in stock.");
    EXPECT_EQ(refusal<StateError>(sale({{gift, 1}})),
              "A component of bundle \"Gift %2 %3\" has only 1 in stock (needs 2).");
    CheckoutCommand credit = sale({{tin, 1}});
    credit.paymentMethod = PaymentMethod::credit;
    credit.customerId = QStringLiteral("cust");
    EXPECT_EQ(refusal<StateError>(credit),
              "Credit limit exceeded for Ada %1%2 Obi. Credit Limit: 100 kobo, Current Debt: 0 "
              "kobo, New Credit Requested: 1000 kobo.");
    EXPECT_TRUE(rows<Sale>().empty());
}

TEST_F(CheckoutRepositoryTest, CommandsThatCannotBeASaleAreRefusedBeforeAnythingIsWritten) {
    const CatalogProduct milk = addProduct({.id = "milk", .name = "Milk", .priceKobo = 1075});
    const CatalogProduct bread = addProduct({.id = "bread", .name = "Bread", .priceKobo = 500});
    struct Case {
        const char* name;
        std::function<void(CheckoutCommand&)> change;
        QString message;
    };
    // Each case changes one field of a sale of 2 milk and 1 bread, both taxed at inclusive prices,
    // totalling 2 × 1075 + 500 = 2650 kobo.
    const std::vector<Case> cases = {
        {"no lines", [](CheckoutCommand& c) { c.lines.clear(); },
         "A sale needs at least one item."},
        {"negative VAT", [](CheckoutCommand& c) { c.vatBasisPoints = -1; },
         "VAT rate cannot be negative."},
        {"negative sales tax", [](CheckoutCommand& c) { c.salesTaxBasisPoints = -1; },
         "Sales tax rate cannot be negative."},
        {"zero quantity", [](CheckoutCommand& c) { c.lines[1].quantity = 0; },
         "Sale quantity must be positive."},
        {"same product twice",
         [&](CheckoutCommand& c) {
             // Adds a second line for milk, which already has one.
             c.lines.push_back({milk, 1});
         },
         "Each product must have one cart line."},
        {"tenders one kobo short",
         [](CheckoutCommand& c) {
             c.paymentMethod = PaymentMethod::split;
             // 2000 + 649 = 2649, one kobo short of the 2650 total.
             c.payments = {{PaymentMethod::cash, 2000, {}}, {PaymentMethod::card, 649, {}}};
         },
         "Payment lines sum (2649 kobo) does not match sale total (2650 kobo)."},
    };
    // These refusals are ArgumentError and come before any write; no shift or customer is needed
    // to reach them.
    const QStringList before = everyRow(store.db());
    for (const Case& c : cases) {
        CheckoutCommand command = sale({{milk, 2}, {bread, 1}});
        c.change(command);
        EXPECT_EQ(refusal<ArgumentError>(command), c.message) << c.name;
    }
    EXPECT_EQ(everyRow(store.db()), before);
}

TEST_F(CheckoutRepositoryTest, DiscountBeyondTheLinesLeavesAZeroTotalAndOneZeroTender) {
    const CatalogProduct milk = addProduct({.id = "milk", .name = "Milk", .priceKobo = 1075});
    CheckoutCommand command = sale({{milk, 2}});
    // The discount of 5000 exceeds the 2150 of the lines; the total stops at 0 rather than going
    // negative.
    command.discountKobo = 5000;
    command.promoNotes = QStringLiteral("Staff treat");
    complete(command);
    const Sale stored = rows<Sale>().at(0);
    EXPECT_EQ(stored.totalKobo, 0);
    EXPECT_EQ(stored.discountKobo, 5000);
    EXPECT_EQ(stored.vatKobo, 150);  // taxes stay on the undiscounted lines
    // The subtotal is the 2150 less the inclusive VAT of 150.
    EXPECT_EQ(stored.subtotalKobo, 2000);
    // The cash tender is still recorded, at 0.
    EXPECT_EQ(rows<SalePayment>().at(0).amountKobo, 0);
    expectNoDanglingReferences(store.db());
}

// Records the guard's name before anything else, so a guard that refuses still shows up in the
// call list; the refusal is thrown from the coroutine as a StateError.
QCoro::Task<> record(QStringList* calls, QString name, bool refuse = false) {
    calls->append(name);
    if (refuse) throw StateError(QStringLiteral("Approval denied: Discounted sales"));
    co_return;
}

TEST_F(CheckoutRepositoryTest, GuardsRunInOrderAndARefusalStoresNothing) {
    const CatalogProduct milk = addProduct({.id = "milk", .name = "Milk", .priceKobo = 1075});
    // A limit of 0 is enough, since this sale pays cash and takes no credit.
    addCustomer("cust", 0, 0);
    QStringList calls;
    repo.accessGuard = [&] { return record(&calls, "access"); };
    repo.discountGuard = [&] { return record(&calls, "discount"); };
    repo.customerGuard = [&] { return record(&calls, "customer"); };

    // A customer without credit is guarded and stored, and the balance is left alone.
    CheckoutCommand command = sale({{milk, 2}});
    command.customerId = QStringLiteral("cust");
    command.discountKobo = 50;
    complete(command);
    // The access guard runs first and again last; the discount and customer guards run because the
    // command has a discount and a customer.
    EXPECT_EQ(calls, QStringList({"access", "discount", "customer", "access"}));
    EXPECT_EQ(rows<Sale>().at(0).customerId, "cust");
    EXPECT_EQ(rows<Customer>().at(0).outstandingBalanceKobo, 0);
    EXPECT_TRUE(rows<CustomerTransaction>().empty());

    // Neither a discount nor a customer: only the access check, twice.
    calls.clear();
    complete(sale({{milk, 1}}));
    EXPECT_EQ(calls, QStringList({"access", "access"}));

    calls.clear();
    // The discount guard now refuses; the customer guard and the second access check never run.
    repo.discountGuard = [&] { return record(&calls, "discount", true); };
    const QStringList before = everyRow(store.db());
    EXPECT_EQ(refusal<StateError>(command), "Approval denied: Discounted sales");
    EXPECT_EQ(calls, QStringList({"access", "discount"}));
    EXPECT_EQ(everyRow(store.db()), before);
}

TEST_F(CheckoutRepositoryTest, ConnectionCoreStoresTheSaleInsideTheCallersTransaction) {
    const CatalogProduct milk = addProduct({.id = "milk", .name = "Milk", .priceKobo = 1075});
    const CheckoutCommand command = sale({{milk, 1}});
    // The overload that takes a connection writes within the transaction the caller opened, and
    // the sale is visible once that transaction commits.
    const CompletedSale done = await(
        store.db().transaction([this, command](Conn& c) { return repo.completeSale(c, command); }));
    EXPECT_EQ(rows<Sale>().at(0).id, done.saleId);

    // Outside a transaction a failure half-way would leave half a sale behind.
    EXPECT_THROW(store.sync([this, command](Conn& c) { repo.completeSale(c, command); }),
                 StateError);
    // The call through a plain sync connection throws StateError and leaves no second sale.
    EXPECT_EQ(rows<Sale>().size(), 1u);
    expectNoDanglingReferences(store.db());
}

}  // namespace
