/*
 * Drives three sales of one product through the checkout against a shift opened by the register
 * repository. It then reads the shift row back to check its per-tender totals, the expected drawer
 * cash and a zero-difference close. It also checks that a sale made after closing leaves the row
 * untouched. Both repositories share the test store's database and one fake clock, which the sale
 * helper moves on before each sale.
 */
#include "features/checkout/application/checkout_repository.h"
#include "features/register/application/register_shift_repository.h"
#include "support/sequence_id_generator.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

// The checkout adds each sale's tenders to the open shift, and never to a closed one.
TEST(ShiftSalesTest, SalesAddToTheOpenShiftByTenderAndNotAfterClose) {
    TestStore store;
    std::shared_ptr<FakeClock> clock =
        std::make_shared<FakeClock>(QDateTime(QDate(2026, 5, 4), QTime(9, 0)));
    RegisterShiftRepository shifts(
        store.db(), std::make_unique<SequenceIdGenerator>(QStringLiteral("shift-")), clock);
    CheckoutRepository checkout(store.db(), std::make_unique<SequenceIdGenerator>(), clock);

    // The catalog entry the checkout lines carry; its prices and its stock of 100 match the
    // product row and the opening movement written below.
    CatalogProduct soap;
    soap.id = QStringLiteral("soap");
    soap.name = QStringLiteral("Soap");
    soap.sellingPriceKobo = 50'000;
    soap.costPriceKobo = 30'000;
    soap.stockOnHand = 100;
    // The product exists as a row, and its stock is recorded as an opening IN movement of 100,
    // matching stockOnHand above.
    store.sync([](Conn& c) {
        c.insert(ProductsCompanion::insert({.id = "soap",
                                            .name = "Soap",
                                            .costPriceKobo = 30'000,
                                            .sellingPriceKobo = 50'000,
                                            .createdAt = QDateTime::currentDateTime(),
                                            .updatedAt = QDateTime::currentDateTime()}));
        c.insert(StockMovementsCompanion::insert({.id = "m0",
                                                  .productId = "soap",
                                                  .movementType = "IN",
                                                  .quantityDelta = 100,
                                                  .referenceType = "OPENING_STOCK",
                                                  .referenceId = "soap",
                                                  .occurredAt = QDateTime::currentDateTime()}));
    });

    // Opening float of 1,000,000 kobo; every sale below names this shift's id.
    const RegisterShift shift = await(shifts.openShift("staff-1", "Ada", 1'000'000));
    // Single-tender sales pass no payment lines, and only the split sale lists its tenders. Each
    // call moves the clock one second, so the sales carry distinct times, then waits for the sale
    // to finish.
    auto sell = [&](PaymentMethod method, qint64 quantity, std::vector<PaymentLine> tenders = {}) {
        CheckoutCommand command;
        command.lines = {CheckoutLine{soap, quantity}};
        command.paymentMethod = method;
        command.payments = std::move(tenders);
        command.shiftId = shift.id;
        clock->advanceMs(1000);
        return await(checkout.completeSale(command));
    };
    sell(PaymentMethod::cash, 5);  // 250,000
    sell(PaymentMethod::card, 2);  // 100,000
    // 3 × 50,000 = 150,000, paid as 40,000 cash plus 110,000 transfer.
    sell(PaymentMethod::split, 3,
         {{PaymentMethod::cash, 40'000, {}},  // 150,000
          {PaymentMethod::transfer, 110'000, QStringLiteral("TRF-1")}});

    RegisterShift now =
        store.sync([id = shift.id](Conn& c) { return c.getById<RegisterShift>(id); });
    // Cash is the 250,000 cash sale plus the 40,000 cash part of the split, 290,000 in all, while
    // the card and transfer totals each hold one tender.
    EXPECT_EQ(now.totalCashSalesKobo, 290'000);
    EXPECT_EQ(now.totalCardSalesKobo, 100'000);
    EXPECT_EQ(now.totalTransferSalesKobo, 110'000);
    EXPECT_EQ(now.totalCreditSalesKobo, 0);
    // Only cash reaches the drawer.
    EXPECT_EQ(await(shifts.computeExpectedCash(shift.id)), 1'290'000);

    // Counting exactly the expected 1,290,000 (float 1,000,000 + cash 290,000) closes with a zero
    // difference.
    const RegisterShift closed = await(shifts.closeShift(shift.id, 1'290'000, std::nullopt));
    EXPECT_EQ(closed.cashDifferenceKobo, 0);
    // A further sale naming the closed shift must change none of its row's fields, which the
    // comparison with the close result checks.
    sell(PaymentMethod::cash, 1);
    const RegisterShift after =
        store.sync([id = shift.id](Conn& c) { return c.getById<RegisterShift>(id); });
    EXPECT_EQ(after, closed);
    expectNoDanglingReferences(store.db());
}
