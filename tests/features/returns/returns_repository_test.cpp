/*
 * Drives the returns repository against a real store, with sales made through the checkout
 * repository so lookups and returns see rows as the checkout writes them. The fixture seeds three
 * products with 100 units each, a shift and a customer. It gives the checkout and the returns
 * repository separate fake clocks, so sale and return times are set independently. Helpers look a
 * sale up, price each requested line with refundForLine, and read rows back. Tests check stored
 * returns, stock and money movements, the outbox event, refusals that leave every row unchanged,
 * and the order of the watch stream.
 */
#include "features/returns/application/returns_repository.h"

#include "core/database/stock_queries.h"
#include "features/checkout/application/checkout_repository.h"
#include "features/returns/domain/line_refund.h"
#include "golden_file.h"
#include "support/sequence_id_generator.h"
#include "support/stream_recorder.h"
#include "support/test_store.h"

#include <gtest/gtest.h>
#include <QTimeZone>

using namespace quillo;
using namespace quillo::test;

namespace {

// 2025-06-01 12:00:00.123 UTC, the sale; the return comes the next morning.
const QDateTime kSaleTime = QDateTime::fromMSecsSinceEpoch(1748779200123, QTimeZone::utc());
// The return clock keeps milliseconds, but stored stamps come back as whole seconds. That is why
// several checks compare with fromSecsSinceEpoch, while the returned record equals this value
// exactly.
const QDateTime kReturnTime = QDateTime::fromMSecsSinceEpoch(1748856615250, QTimeZone::utc());
const QDateTime kSeeded = QDateTime::fromSecsSinceEpoch(1748000000);

class ReturnsRepositoryTest : public ::testing::Test {
protected:
    // Sets the return clock once, so every return in a test shares one time. Milk is the only
    // taxable product seeded.
    ReturnsRepositoryTest() {
        clock->set(kReturnTime);
        addProduct("milk", "Peak Milk 400g", 1075, true);
        addProduct("bread", "Agege Bread", 500, false);
        addProduct("rice", "Mama Gold Rice 5kg", 2500, false);
        store.sync([](Conn& c) {
            c.insert(RegisterShiftsCompanion::insert({.id = "shift-1",
                                                      .cashierId = "staff-1",
                                                      .cashierName = "Ada Obi",
                                                      .openedAt = kSeeded}));
            c.insert(CustomersCompanion::insert({.id = "cust-1",
                                                 .fullName = "Chidi Okafor",
                                                 .outstandingBalanceKobo = 1000,
                                                 .createdAt = kSeeded,
                                                 .updatedAt = kSeeded}));
        });
    }

    // Writes the product with cost at half the price and an opening stock of 100 units, then keeps
    // a catalogue copy that sell() hands to the checkout. A product must be added here before it
    // is sold.
    void addProduct(const QString& id, const QString& name, qint64 price, bool taxable) {
        store.sync([=](Conn& c) {
            c.insert(ProductsCompanion::insert({.id = id,
                                                .name = name,
                                                .costPriceKobo = price / 2,
                                                .sellingPriceKobo = price,
                                                .isTaxable = taxable,
                                                .createdAt = kSeeded,
                                                .updatedAt = kSeeded}));
            c.insert(StockMovementsCompanion::insert({.id = "opening-" + id,
                                                      .productId = id,
                                                      .movementType = "IN",
                                                      .quantityDelta = 100,
                                                      .referenceType = "OPENING_STOCK",
                                                      .referenceId = id,
                                                      .occurredAt = kSeeded}));
        });
        CatalogProduct p;
        p.id = id;
        p.name = name;
        p.sellingPriceKobo = price;
        p.isTaxable = taxable;
        catalogue[id] = p;
    }

    // A cash sale through the checkout, with prices including 7.5 % VAT.
    Sale sell(std::vector<std::pair<QString, qint64>> lines,
              std::optional<QString> customerId = std::nullopt, qint64 atOffsetMs = 0) {
        CheckoutCommand command;
        // Lines are taken from the catalogue by id; std::map's operator[] would give a default
        // product for an id never added.
        for (const auto& [id, quantity] : lines) command.lines.push_back({catalogue[id], quantity});
        command.shiftId = QStringLiteral("shift-1");
        // With VAT inside the prices, 2 milk at 1075 (2150) carry 150 kobo of VAT, as the lookup
        // test expects.
        command.vatBasisPoints = 750;
        command.customerId = customerId;
        command.cashierName = QStringLiteral("Ada Obi");
        // Each sale sets the sale clock, so an offset keeps two sales from sharing a time. The
        // lookup test expects the first sale's receipt number to be R- followed by this clock's
        // milliseconds.
        saleClock->set(kSaleTime.addMSecs(atOffsetMs));
        const CompletedSale sale = await(checkout.completeSale(command));
        // Returns the stored sale row read back from the store, not the checkout's own result.
        return store.sync([id = sale.saleId](Conn& c) { return c.getById<Sale>(id); });
    }

    OriginalSaleLookup lookup(const QString& query) {
        auto found = await(repo.getSaleForReturn(query));
        EXPECT_TRUE(found.has_value()) << query.toStdString();
        // A missing sale fails the test but still yields an empty lookup, so the caller carries
        // on.
        return found.value_or(OriginalSaleLookup{});
    }

    // A command for the found sale, each line priced by the refund rule.
    static ProcessReturnCommand commandFor(const OriginalSaleLookup& sale,
                                           std::vector<ReturnLineDraft> wanted,
                                           RefundMethod method = RefundMethod::cardReversal) {
        ProcessReturnCommand command;
        command.originalSaleId = sale.saleId;
        command.originalReceiptNumber = sale.receiptNumber;
        command.customerId = sale.customerId;
        command.customerName = sale.customerName;
        command.shiftId = QStringLiteral("shift-1");
        command.cashierName = QStringLiteral("Ada Obi");
        command.refundMethod = method;
        // Each draft is a copy, so the caller's list is untouched. Name, price, VAT and sales tax
        // come from refundForLine for the matching sold item; a product the sale lacks keeps what
        // line() gave it.
        for (ReturnLineDraft draft : wanted) {
            for (const OriginalSaleLookupItem& item : sale.items) {
                if (item.productId != draft.productId) continue;
                const LineRefund refund = refundForLine(item, draft.quantity);
                draft.productName = item.productName;
                draft.unitPriceKobo = item.unitPriceKobo;
                draft.lineTotalKobo = refund.lineTotalKobo;
                draft.vatKobo = refund.vatKobo;
                draft.salesTaxKobo = refund.salesTaxKobo;
            }
            command.lines.push_back(draft);
        }
        // The return's overall reason is the first line's reason. For example, a defective line
        // followed by an expired one gives defective.
        if (!command.lines.empty()) command.reason = command.lines.front().reason;
        return command;
    }

    // The product id stands as the name until commandFor replaces it with the sold name.
    static ReturnLineDraft line(const QString& productId, qint64 quantity,
                                RestockAction action = RestockAction::restock,
                                ReturnReason reason = ReturnReason::customerChangedMind) {
        ReturnLineDraft draft;
        draft.productId = productId;
        draft.productName = productId;
        draft.quantity = quantity;
        draft.restockAction = action;
        draft.reason = reason;
        return draft;
    }

    template <typename R>
    std::vector<R> rows(const QString& tail = {}) {
        // Appends tail to the select, such as a WHERE or ORDER BY clause.
        return store.sync([tail](Conn& c) { return c.select<R>(tail); });
    }

    TestStore store;
    // The checkout stamps sales with saleClock, and the returns repository stamps returns with
    // clock.
    std::shared_ptr<FakeClock> saleClock = std::make_shared<FakeClock>();
    CheckoutRepository checkout{store.db(), std::make_unique<SequenceIdGenerator>(), saleClock};
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    // Both repositories take store.db(), so store must be declared before them.
    ReturnsRepository repo{store.db(), std::make_unique<SequenceIdGenerator>("ret-"), clock};
    std::map<QString, CatalogProduct> catalogue;
};

TEST_F(ReturnsRepositoryTest, FindsASaleByTrimmedReceiptNumberOrIdWithUnitsAlreadyReturned) {
    // 2 milk (2150) and 3 bread (1500) total 3650. A second sale 5 s later gives the store another
    // sale the lookup must not return.
    const Sale sale = sell({{"milk", 2}, {"bread", 3}});
    sell({{"bread", 1}}, std::nullopt, 5000);

    // Spaces and a tab around the receipt number are trimmed before the search.
    const OriginalSaleLookup byNumber = lookup("  " + sale.receiptNumber + "\t");
    EXPECT_EQ(byNumber.saleId, sale.id);
    EXPECT_EQ(byNumber.receiptNumber, "R-1748779200123");
    EXPECT_EQ(byNumber.totalKobo, 3650);
    EXPECT_EQ(byNumber.paymentMethod, "cash");
    EXPECT_EQ(byNumber.items, (std::vector<OriginalSaleLookupItem>{
                                  {"milk", "Peak Milk 400g", 2, 0, 1075, 150, 0, 2150},
                                  {"bread", "Agege Bread", 3, 0, 500, 0, 0, 1500}}));
    // Looking the sale up by its id gives an identical result.
    EXPECT_EQ(lookup(sale.id), byNumber);

    await(repo.processReturn(commandFor(byNumber, {line("bread", 1)})));
    // Returned units add up per product across returns: bread 1 + 1 = 2, milk 1.
    await(repo.processReturn(commandFor(byNumber, {line("bread", 1), line("milk", 1)})));
    const OriginalSaleLookup after = lookup(sale.receiptNumber);
    EXPECT_EQ(after.items[0].quantityReturned, 1);
    EXPECT_EQ(after.items[1].quantityReturned, 2);

    // An unknown receipt gives no value rather than an error.
    EXPECT_FALSE(await(repo.getSaleForReturn(QStringLiteral("R-0000000000000"))).has_value());
    expectNoDanglingReferences(store.db());

    // A blank query reads nothing: it answers even on a closed store.
    await(store.db().close());
    EXPECT_FALSE(await(repo.getSaleForReturn(QStringLiteral("  \t "))).has_value());
    EXPECT_FALSE(await(repo.getSaleForReturn(QString())).has_value());
}

TEST_F(ReturnsRepositoryTest, RefusesMoreThanIsStillReturnableAndChangesNothing) {
    const Sale sale = sell({{"bread", 5}});
    const Sale other = sell({{"rice", 1}}, std::nullopt, 5000);
    // 2 of the 5 bread go back first, leaving 3 returnable.
    await(repo.processReturn(commandFor(lookup(sale.id), {line("bread", 2)})));

    const OriginalSaleLookup found = lookup(sale.id);
    ProcessReturnCommand missingSale = commandFor(found, {line("bread", 1)});
    missingSale.originalSaleId = QStringLiteral("no-such-sale");
    ProcessReturnCommand foreignProduct = commandFor(found, {line("bread", 1)});
    // Appends a rice line priced from the other sale, a product this sale never had.
    foreignProduct.lines.push_back(commandFor(lookup(other.id), {line("rice", 1)}).lines.front());
    // Each line is checked against the stored figures only, so two lines of 3 both pass.
    ProcessReturnCommand eachAlone = commandFor(found, {line("bread", 3), line("bread", 4)});

    // Each refusal is a QuilloError whose display text is checked. Over-quantity and
    // foreign-product refusals name the product; a missing sale is reported as a bad state.
    const std::pair<ProcessReturnCommand, QString> refusals[] = {
        {commandFor(found, {line("bread", 4)}),
         "Invalid argument(s): Cannot return 4 of Agege Bread. Maximum returnable is 3."},
        {eachAlone,
         "Invalid argument(s): Cannot return 4 of Agege Bread. Maximum returnable is 3."},
        {foreignProduct,
         "Invalid argument(s): Product Mama Gold Rice 5kg was not part of the original sale."},
        {missingSale, "Bad state: Original sale no-such-sale not found."},
    };
    // A snapshot of every row. It must be unchanged after each refusal, so a refused return writes
    // nothing, not even its valid lines.
    const QStringList before = everyRow(store.db());
    for (const auto& [command, message] : refusals) {
        try {
            await(repo.processReturn(command));
            ADD_FAILURE() << "accepted: " << message.toStdString();
        } catch (const QuilloError& e) {
            EXPECT_EQ(e.displayText(), message);
        }
        EXPECT_EQ(everyRow(store.db()), before) << message.toStdString();
    }

    // Exactly the 3 left are accepted. The number is RET-0002 because the refusals stored no
    // return, and the units returned reach 2 + 3 = 5.
    const ReturnRecord accepted = await(repo.processReturn(commandFor(found, {line("bread", 3)})));
    EXPECT_EQ(accepted.returnNumber, "RET-0002");
    EXPECT_EQ(lookup(sale.id).items[0].quantityReturned, 5);
    expectNoDanglingReferences(store.db());
}

TEST_F(ReturnsRepositoryTest, NumbersCountTheStoredReturnsAndGrowPastFourDigits) {
    const Sale sale = sell({{"bread", 1}});
    ProcessReturnCommand loose = commandFor(lookup(sale.id), {});
    loose.originalSaleId.reset();  // no sale to check against: nothing limits the quantity
    // Takes the lines from a normal command, so they carry real prices.
    loose.lines = commandFor(lookup(sale.id), {line("bread", 1)}).lines;

    EXPECT_EQ(await(repo.processReturn(loose)).returnNumber, "RET-0001");
    // Pads the returns table with OLD- rows until it holds total rows; the next return number is
    // that count plus one.
    const auto fillTo = [this](int total) {
        await(store.db().transaction([total](Conn& c) {
            for (qint64 n = c.queryInteger("SELECT COUNT(*) FROM returns"); n < total; ++n) {
                c.insert(ReturnsCompanion::insert({.id = QStringLiteral("old-%1").arg(n),
                                                   .returnNumber = QStringLiteral("OLD-%1").arg(n),
                                                   .subtotalKobo = 0,
                                                   .vatKobo = 0,
                                                   .totalRefundKobo = 0,
                                                   .refundMethod = "CASH",
                                                   .reason = "OTHER",
                                                   .createdAt = kSeeded}));
            }
        }));
    };
    fillTo(11);
    // 1 stored return plus 10 old rows makes 11, so the next is RET-0012.
    EXPECT_EQ(await(repo.processReturn(loose)).returnNumber, "RET-0012");
    fillTo(9999);
    // 9999 rows give 10000, which widens to five digits because four is only the minimum width.
    EXPECT_EQ(await(repo.processReturn(loose)).returnNumber, "RET-10000");
    expectNoDanglingReferences(store.db());
}

TEST_F(ReturnsRepositoryTest, RestockPutsUnitsBackAndWriteOffRecordsZeroUnits) {
    const Sale sale = sell({{"milk", 3}, {"bread", 4}});
    const auto stock = [this](const QString& id) {
        return store.sync([id](Conn& c) { return StockQueries::stockOnHand(c, id); });
    };
    // Opening stock of 100 less the 3 milk and 4 bread sold.
    ASSERT_EQ(stock("milk"), 97);
    ASSERT_EQ(stock("bread"), 96);

    const ReturnRecord r = await(repo.processReturn(commandFor(
        lookup(sale.id), {line("milk", 2, RestockAction::restock, ReturnReason::defective),
                          line("bread", 2, RestockAction::writeOff, ReturnReason::expired)})));
    EXPECT_EQ(stock("milk"), 99);
    // Restocking 2 milk brings 97 to 99; writing off 2 bread leaves 96.
    EXPECT_EQ(stock("bread"), 96);

    // Both movements reference the return number, not its id, and rowid keeps them in insert
    // order.
    const auto movements =
        rows<StockMovement>(QStringLiteral("WHERE \"reference_id\" = 'RET-0001' ORDER BY rowid"));
    ASSERT_EQ(movements.size(), 2u);
    EXPECT_EQ(movements[0].movementType, "IN");
    EXPECT_EQ(movements[0].quantityDelta, 2);
    EXPECT_EQ(movements[0].referenceType, "CUSTOMER_RETURN");
    EXPECT_EQ(movements[0].reason, "Return RET-0001: Restocked to inventory");
    EXPECT_EQ(movements[1].movementType, "ADJUSTMENT");
    // The write-off is logged with a zero delta, so stock stays where the sale left it.
    EXPECT_EQ(movements[1].quantityDelta, 0);
    EXPECT_EQ(movements[1].referenceType, "RETURN_WRITE_OFF");
    EXPECT_EQ(movements[1].reason, "Return RET-0001: Damaged/write-off (2 units - Expired Stock)");
    EXPECT_EQ(movements[1].occurredAt, QDateTime::fromSecsSinceEpoch(1748856615));

    // Refund line totals leave out VAT: 2 milk sold at 1075 each refund 2000, not 2150, while
    // untaxed bread refunds 2 × 500.
    EXPECT_EQ(r.lines,
              (std::vector<ReturnLineRecord>{{"Peak Milk 400g", 2, 2000, RestockAction::restock},
                                             {"Agege Bread", 2, 1000, RestockAction::writeOff}}));
    EXPECT_EQ(r.reason, ReturnReason::defective);
    EXPECT_EQ(r.createdAt, kReturnTime);
    expectNoDanglingReferences(store.db());
}

TEST_F(ReturnsRepositoryTest, CashLeavesTheDrawerOnlyWithAShift) {
    const Sale sale = sell({{"milk", 4}});
    const OriginalSaleLookup found = lookup(sale.id);

    await(repo.processReturn(commandFor(found, {line("milk", 2)}, RefundMethod::cash)));
    ProcessReturnCommand withoutShift = commandFor(found, {line("milk", 1)}, RefundMethod::cash);
    withoutShift.shiftId.reset();
    // The same cash refund without a shift still succeeds, but writes no drawer movement.
    await(repo.processReturn(withoutShift));

    const auto drawer = rows<CashDrawerMovement>();
    ASSERT_EQ(drawer.size(), 1u);
    EXPECT_EQ(drawer[0].shiftId, "shift-1");
    EXPECT_EQ(drawer[0].movementType, "OUT");
    // 2 milk refund 2000 plus 150 VAT.
    EXPECT_EQ(drawer[0].amountKobo, 2150);
    EXPECT_EQ(drawer[0].reason, "REFUND - RET-0001");
    EXPECT_TRUE(rows<CustomerTransaction>().empty());
    expectNoDanglingReferences(store.db());
}

TEST_F(ReturnsRepositoryTest, StoreCreditLowersTheBalanceBelowZeroForAKnownCustomerOnly) {
    const Sale sale = sell({{"rice", 2}}, QStringLiteral("cust-1"));
    const OriginalSaleLookup found = lookup(sale.receiptNumber);
    ASSERT_EQ(found.customerId, "cust-1");

    await(repo.processReturn(commandFor(found, {line("rice", 1)}, RefundMethod::storeCredit)));
    const Customer customer = rows<Customer>().front();
    // A balance of 1000 less one rice at 2500 gives -1500. The ledger entry records the 2500
    // credited and the balance after it.
    EXPECT_EQ(customer.outstandingBalanceKobo, -1500);
    EXPECT_EQ(customer.updatedAt, QDateTime::fromSecsSinceEpoch(1748856615));
    const auto entries = rows<CustomerTransaction>();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].customerId, "cust-1");
    EXPECT_EQ(entries[0].transactionType, "REFUND_CREDIT");
    EXPECT_EQ(entries[0].amountKobo, 2500);
    EXPECT_EQ(entries[0].balanceAfterKobo, -1500);
    EXPECT_EQ(entries[0].saleId, sale.id);
    EXPECT_EQ(entries[0].note, "Store credit refund for return RET-0001");
    EXPECT_TRUE(rows<CashDrawerMovement>().empty());

    // A customer no longer on file: refused whole, so nothing points at the missing row.
    ProcessReturnCommand unknown = commandFor(found, {line("rice", 1)}, RefundMethod::storeCredit);
    // An id not on file makes the whole return fail with StateError.
    unknown.customerId = QStringLiteral("gone");
    const QStringList before = everyRow(store.db());
    try {
        await(repo.processReturn(unknown));
        ADD_FAILURE() << "a credit for a missing customer was accepted";
    } catch (const StateError& e) {
        EXPECT_EQ(e.displayText(), "Bad state: Customer gone was not found.");
    }
    // No row is written, not even the return row.
    EXPECT_EQ(everyRow(store.db()), before);
    expectNoDanglingReferences(store.db());
}

TEST_F(ReturnsRepositoryTest, CardReversalWritesNoMoneyMovement) {
    const Sale sale = sell({{"rice", 1}}, QStringLiteral("cust-1"));
    await(repo.processReturn(
        commandFor(lookup(sale.id), {line("rice", 1)}, RefundMethod::cardReversal)));
    EXPECT_EQ(rows<Return>().size(), 1u);
    EXPECT_TRUE(rows<CashDrawerMovement>().empty());
    EXPECT_TRUE(rows<CustomerTransaction>().empty());
    // The seeded balance of 1000 is unchanged.
    EXPECT_EQ(rows<Customer>().front().outstandingBalanceKobo, 1000);
    expectNoDanglingReferences(store.db());
}

TEST_F(ReturnsRepositoryTest, StoresTheLineReasonAsLabelAndSendsItAsCode) {
    const Sale sale = sell({{"milk", 2}, {"bread", 1}});
    ProcessReturnCommand command =
        commandFor(lookup(sale.id),
                   {line("milk", 2, RestockAction::restock, ReturnReason::defective),
                    line("bread", 1, RestockAction::writeOff, ReturnReason::expired)},
                   RefundMethod::cash);
    command.notes = QStringLiteral("Seal broken");
    await(repo.processReturn(command));

    const auto stored = rows<Return>();
    ASSERT_EQ(stored.size(), 1u);
    // The return row stores the first line's reason and the refund method as upper-case codes.
    EXPECT_EQ(stored[0].reason, "DEFECTIVE");
    EXPECT_EQ(stored[0].refundMethod, "CASH");
    // Subtotal is 2000 + 500 and VAT is 150 from the milk, giving a total of 2650.
    EXPECT_EQ(stored[0].subtotalKobo, 2500);
    EXPECT_EQ(stored[0].vatKobo, 150);
    EXPECT_EQ(stored[0].totalRefundKobo, 2650);
    const auto lines = rows<ReturnLine>(QStringLiteral("ORDER BY rowid"));
    ASSERT_EQ(lines.size(), 2u);
    // Line rows hold display labels rather than codes.
    EXPECT_EQ(lines[0].reason, "Defective / Damaged");
    EXPECT_EQ(lines[1].reason, "Expired Stock");
    EXPECT_EQ(lines[1].restockAction, "WRITE_OFF");

    const auto outbox = rows<SyncOutboxData>();
    ASSERT_EQ(outbox.size(), 2u);  // the sale's event, then the return's
    EXPECT_EQ(outbox[1].eventType, "return.created");
    // The event points at the return row's id.
    EXPECT_EQ(outbox[1].aggregateId, stored[0].id);
    EXPECT_EQ(outbox[1].createdAt, QDateTime::fromSecsSinceEpoch(1748856615));
    // The payload is compared byte for byte with a golden JSON file, trimmed of surrounding
    // whitespace.
    EXPECT_EQ(outbox[1].payloadJson.toUtf8(),
              returnsGolden(QStringLiteral("return_created_cash.json")).trimmed());
    expectNoDanglingReferences(store.db());
}

TEST_F(ReturnsRepositoryTest, WatchReturnsEmitsEmptyThenNewestFirstWithEveryLine) {
    StreamRecorder<std::vector<ReturnRecord>> seen(repo.watchReturns());
    // The first emission, before any return, is an empty list.
    EXPECT_TRUE(seen.waitFor(1).empty());

    const Sale sale = sell({{"milk", 3}, {"bread", 3}});
    const OriginalSaleLookup found = lookup(sale.id);
    await(repo.processReturn(commandFor(
        found, {line("milk", 1), line("bread", 2, RestockAction::writeOff)}, RefundMethod::cash)));
    ASSERT_EQ(seen.waitFor(2).size(), 1u);
    const ReturnRecord& first = seen.values[1][0];
    EXPECT_EQ(first.returnNumber, "RET-0001");
    EXPECT_EQ(first.originalReceiptNumber, sale.receiptNumber);
    EXPECT_EQ(first.cashierName, "Ada Obi");
    EXPECT_EQ(first.refundMethod, RefundMethod::cash);
    // 1 milk refunds 1000 plus 75 VAT, and 2 bread refund 1000, giving 2075.
    EXPECT_EQ(first.totalRefundKobo, 2075);
    EXPECT_EQ(first.createdAt, QDateTime::fromSecsSinceEpoch(1748856615));
    EXPECT_EQ(first.lines,
              (std::vector<ReturnLineRecord>{{"Peak Milk 400g", 1, 1000, RestockAction::restock},
                                             {"Agege Bread", 2, 1000, RestockAction::writeOff}}));

    // The same second: the one written last comes first.
    await(repo.processReturn(commandFor(found, {line("bread", 1)})));
    const std::vector<ReturnRecord>& both = seen.waitFor(3);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].returnNumber, "RET-0002");
    EXPECT_EQ(both[1].returnNumber, "RET-0001");
    expectNoDanglingReferences(store.db());
}

TEST_F(ReturnsRepositoryTest, ARefusingGuardStoresNothing) {
    const Sale sale = sell({{"bread", 1}});
    const OriginalSaleLookup found = lookup(sale.id);
    // Replaces the guard with one that throws; co_return makes the lambda a coroutine, so it can
    // be a QCoro::Task.
    repo.accessGuard = []() -> QCoro::Task<> {
        throw StateError(QStringLiteral("Approval denied: Process Returns."));
        co_return;
    };
    const QStringList before = everyRow(store.db());
    EXPECT_THROW(await(repo.processReturn(commandFor(found, {line("bread", 1)}))), StateError);
    // No row changes, so the guard's refusal leaves no partial return.
    EXPECT_EQ(everyRow(store.db()), before);
    expectNoDanglingReferences(store.db());
}

}  // namespace
