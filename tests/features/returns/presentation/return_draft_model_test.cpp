/*
 * Tests ReturnDraftModel, the state behind the return dialog, without widgets. Each test seeds a
 * ReturnTestShop and runs search to load a sale. It edits selections, quantities, reasons and
 * methods through the model, then checks derived texts, figures and the command it would submit.
 * search and submit are coroutine tasks awaited to completion, and submit reports a stored return
 * through the processed signal. The last tests compare what the model shows with the rows written,
 * and check that a refused submit writes nothing.
 */
#include "features/returns/presentation/return_draft_model.h"

#include "core/domain/errors.h"
#include "features/returns/presentation/return_test_shop.h"
#include "support/await.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

class ReturnDraftModelTest : public ::testing::Test {
protected:
    ReturnTestShop shop;
    // The shift and cashier are fixed here; one test builds its own model with a blank shift.
    ReturnDraftModel model{shop.returns, QStringLiteral("shift-1"), QStringLiteral("Ada Obi")};

    void search(const QString& text) {
        QCoro::Task<> searching = model.search(text);
        await(std::move(searching));
    }
    // Submits and waits until the model has settled, either way.
    std::optional<ReturnRecord> submit() {
        // Stays empty unless processed fires during this submit, so a refusal yields nullopt.
        std::optional<ReturnRecord> stored;
        QObject::connect(&model, &ReturnDraftModel::processed,
                         [&](const ReturnRecord& record) { stored = record; });
        QCoro::Task<> submitting = model.submit();
        await(std::move(submitting));
        return stored;
    }
    const ReturnDraftModel::ItemState& item(int index) { return model.items().at(index); }
};

}  // namespace

TEST_F(ReturnDraftModelTest, AFullyReturnedSaleOffersNothingToReturn) {
    shop.sell("s1", "R-100", {{"milk", "Peak Milk", 2, 1075}, {"rice", "Rice 5kg", 1, 2500}});
    // Both lines are returned in full beforehand.
    shop.returned("s1", "milk", 2);
    shop.returned("s1", "rice", 1);
    search(QStringLiteral("R-100"));

    ASSERT_EQ(model.items().size(), 2u);
    for (const auto& state : model.items()) {
        EXPECT_TRUE(state.isFullyReturned());
        EXPECT_FALSE(state.selected);
        EXPECT_EQ(state.quantity, 0);
    }
    // Neither a tick nor a step reaches a fully returned line.
    model.setSelected(0, true);
    model.increase(0);
    EXPECT_FALSE(item(0).selected);
    EXPECT_EQ(model.takenCount(), 0);
    EXPECT_EQ(model.countText(), "0 item(s) selected for return");
    EXPECT_FALSE(model.canSubmit());
}

TEST_F(ReturnDraftModelTest, StepsStayBetweenOneAndTheRemainder) {
    shop.sell("s1", "R-100", {{"bread", "Agege Bread", 3, 500}});
    shop.returned("s1", "bread", 1);
    // Three sold and one returned leave two, so steps run from 1 to 2. The padded text is trimmed
    // before the lookup.
    search(QStringLiteral("  R-100 "));

    EXPECT_EQ(model.foundSale()->receiptNumber, "R-100");
    EXPECT_TRUE(item(0).selected);
    EXPECT_EQ(item(0).quantity, 1);
    EXPECT_FALSE(model.canDecrease(0));
    EXPECT_TRUE(model.canIncrease(0));
    model.decrease(0);
    EXPECT_EQ(item(0).quantity, 1);
    model.increase(0);
    EXPECT_EQ(item(0).quantity, 2);
    EXPECT_FALSE(model.canIncrease(0));
    EXPECT_TRUE(model.canDecrease(0));
    model.increase(0);
    EXPECT_EQ(item(0).quantity, 2);
    // At the cap, 2 × ₦5.00 = ₦10.00.
    EXPECT_EQ(model.submitLabel(), "Complete Return (₦10.00)");
}

TEST_F(ReturnDraftModelTest, UntickingEverythingLeavesNothingToRefund) {
    shop.sell("s1", "R-100", {{"bread", "Agege Bread", 3, 500}, {"rice", "Rice 5kg", 1, 2500}});
    search(QStringLiteral("R-100"));
    // Bread rises to two units, and the count is still two lines.
    model.increase(0);
    EXPECT_EQ(model.countText(), "2 item(s) selected for return");

    model.setSelected(0, false);
    model.setSelected(1, false);
    EXPECT_FALSE(model.canSubmit());
    EXPECT_EQ(model.figures().totalKobo(), 0);
    EXPECT_EQ(model.submitLabel(), "Complete Return (₦0.00)");
    EXPECT_EQ(model.countText(), "0 item(s) selected for return");
    // Steps wait for the tick, and the tick brings the kept quantity back.
    EXPECT_FALSE(model.canIncrease(0));
    model.setSelected(0, true);
    // Ticking again restores the two units kept while the line was unticked.
    EXPECT_EQ(item(0).quantity, 2);
    EXPECT_TRUE(model.canSubmit());
}

TEST_F(ReturnDraftModelTest, AWalkInSaleCannotTakeStoreCredit) {
    shop.sell("s1", "R-100", {{"bread", "Agege Bread", 1, 500}});
    shop.sell("s2", "R-200", {{"bread", "Agege Bread", 1, 500}}, QStringLiteral("cust-1"));
    search(QStringLiteral("R-100"));

    EXPECT_EQ(model.customerText(), "Walk-in Customer");
    EXPECT_FALSE(model.isMethodEnabled(RefundMethod::storeCredit));
    EXPECT_EQ(model.methodText(RefundMethod::storeCredit), "Unavailable for Walk-in Customer");
    // Store credit is refused for a walk-in sale, so the method stays cash.
    model.setRefundMethod(RefundMethod::storeCredit);
    EXPECT_EQ(model.refundMethod(), RefundMethod::cash);

    // A new search resets the method, and the named customer makes store credit available.
    search(QStringLiteral("R-200"));
    EXPECT_EQ(model.customerText(), "Chidi Okafor");
    EXPECT_EQ(model.methodText(RefundMethod::storeCredit), "Credited to Chidi Okafor's account");
    model.setRefundMethod(RefundMethod::storeCredit);
    EXPECT_EQ(model.refundMethod(), RefundMethod::storeCredit);
}

TEST_F(ReturnDraftModelTest, TheFirstTakenLineGivesTheReturnItsReason) {
    shop.sell("s1", "R-100",
              {{"bread", "Agege Bread", 1, 500},
               {"milk", "Peak Milk", 1, 1075},
               {"rice", "Rice 5kg", 1, 2500}});
    search(QStringLiteral("R-100"));
    model.setSelected(0, false);
    model.setReason(0, ReturnReason::overcharged);
    model.setReason(1, ReturnReason::expired);
    model.setReason(2, ReturnReason::defective);
    model.setRestockAction(2, RestockAction::writeOff);

    const ProcessReturnCommand command = model.command();
    EXPECT_EQ(command.reason, ReturnReason::expired);
    ASSERT_EQ(command.lines.size(), 2u);
    EXPECT_EQ(command.lines[0].productId, "milk");
    EXPECT_EQ(command.lines[1].productId, "rice");
    EXPECT_EQ(command.lines[1].reason, ReturnReason::defective);
    EXPECT_EQ(command.lines[1].restockAction, RestockAction::writeOff);
}

TEST_F(ReturnDraftModelTest, SearchesReplaceClearOrKeepTheSaleAsTheyEnd) {
    shop.sell("s1", "R-100", {{"bread", "Agege Bread", 2, 500}}, QStringLiteral("cust-1"));
    shop.sell("s2", "R-200", {{"rice", "Rice 5kg", 1, 2500}}, QStringLiteral("cust-1"));

    // A blank text does nothing at all.
    search(QStringLiteral("   "));
    EXPECT_FALSE(model.foundSale());
    EXPECT_FALSE(model.errorText());

    search(QStringLiteral("R-100"));
    model.setRefundMethod(RefundMethod::storeCredit);
    model.setNotes(QStringLiteral("Box torn"));
    // Loading another sale resets the method to cash but keeps the notes.
    search(QStringLiteral("R-200"));
    EXPECT_EQ(model.foundSale()->saleId, "s2");
    EXPECT_EQ(model.refundMethod(), RefundMethod::cash);
    EXPECT_EQ(model.notes(), "Box torn");

    // Not found clears the sale and its items, and the error quotes the trimmed text.
    search(QStringLiteral(" R-999 "));
    EXPECT_FALSE(model.foundSale());
    EXPECT_TRUE(model.items().empty());
    EXPECT_EQ(model.errorText(), "No completed sale found matching \"R-999\".");

    // The sale id finds the sale too.
    search(QStringLiteral("s1"));
    EXPECT_FALSE(model.errorText());
    model.increase(0);
    // With the database closed the next lookup fails. The earlier sale and its edited quantity
    // stay, and searching ends.
    await(shop.store.db().close());
    search(QStringLiteral("R-200"));
    ASSERT_TRUE(model.errorText());
    EXPECT_TRUE(model.errorText()->startsWith("Error retrieving sale: "))
        << model.errorText()->toStdString();
    EXPECT_EQ(model.foundSale()->saleId, "s1");
    EXPECT_EQ(item(0).quantity, 2);
    EXPECT_FALSE(model.isSearching());
}

TEST_F(ReturnDraftModelTest, WhatIsShownIsWhatIsStored) {
    // Prices hold 7.5 % VAT: 2 × ₦10.75 carries ₦1.50 of VAT inside its ₦21.50.
    shop.sell(
        "s1", "R-100",
        {{"milk", "Peak Milk 400g", 2, 1075, 150}, {"soap", "Dettol Soap", 3, 400, 0, 60, 1260}});
    // A whitespace-only shift is stored as no shift, as the row check below shows.
    ReturnDraftModel blankShift(shop.returns, QStringLiteral("  "), QStringLiteral("Ada Obi"));
    QCoro::Task<> searching = blankShift.search(QStringLiteral("R-100"));
    await(std::move(searching));
    // Each line goes from one unit to two: both milk units and two of the three soaps.
    blankShift.increase(0);
    blankShift.increase(1);
    blankShift.setNotes(QStringLiteral("  Seal broken \n"));

    // Milk's VAT is inside its price: 2150 = 2000 net + 150. Soap's 60 of sales tax for three
    // units gives 40 for two, so 800 + 40 = 840. In all, 2800 + 150 + 40 = 2990.
    const ReturnDraftModel::Figures shown = blankShift.figures();
    EXPECT_EQ(shown.subtotalKobo, 2000 + 800);
    EXPECT_EQ(shown.vatKobo, 150);
    EXPECT_EQ(shown.salesTaxKobo, 40);
    EXPECT_EQ(shown.totalKobo(), 2990);
    EXPECT_TRUE(shown.showsVat());
    EXPECT_TRUE(shown.showsSalesTax());

    std::optional<ReturnRecord> stored;
    QObject::connect(&blankShift, &ReturnDraftModel::processed,
                     [&](const ReturnRecord& record) { stored = record; });
    QCoro::Task<> submitting = blankShift.submit();
    await(std::move(submitting));
    ASSERT_TRUE(stored);
    // After a stored return the model stays submitting, unlike after the refusal tested below.
    EXPECT_TRUE(blankShift.isSubmitting());

    const Return row = shop.store.sync([](Conn& c) { return c.select<Return>().front(); });
    EXPECT_EQ(row.subtotalKobo, shown.subtotalKobo);
    EXPECT_EQ(row.vatKobo, shown.vatKobo);
    EXPECT_EQ(row.salesTaxKobo, shown.salesTaxKobo);
    EXPECT_EQ(row.totalRefundKobo, shown.totalKobo());
    EXPECT_EQ(row.shiftId, std::nullopt);
    EXPECT_EQ(row.cashierName, "Ada Obi");
    // The notes are trimmed before storing.
    EXPECT_EQ(row.notes, "Seal broken");
    EXPECT_EQ(row.originalReceiptNumber, "R-100");
    const auto lines = shop.store.sync(
        [](Conn& c) { return c.select<ReturnLine>(QStringLiteral("ORDER BY rowid")); });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].lineTotalKobo + lines[0].vatKobo, 2150);
    EXPECT_EQ(lines[1].lineTotalKobo + lines[1].salesTaxKobo, 840);
    EXPECT_EQ(stored->totalRefundKobo, 2990);
    // A cash return without a shift moves no drawer money.
    EXPECT_EQ(shop.store.sync([](Conn& c) { return c.select<CashDrawerMovement>().size(); }), 0u);
    expectNoDanglingReferences(shop.store.db());
}

TEST_F(ReturnDraftModelTest, ARefusedReturnKeepsEveryChoiceAndStoresNothing) {
    shop.sell("s1", "R-100", {{"bread", "Agege Bread", 3, 500}, {"rice", "Rice 5kg", 1, 2500}},
              QStringLiteral("cust-1"));
    search(QStringLiteral("R-100"));
    model.increase(0);
    model.setReason(0, ReturnReason::wrongItem);
    model.setRestockAction(1, RestockAction::writeOff);
    model.setRefundMethod(RefundMethod::storeCredit);
    model.setNotes(QStringLiteral("Manager on leave"));
    // The choices are captured to show that a refusal leaves them intact.
    const ProcessReturnCommand chosen = model.command();
    const QStringList before = everyRow(shop.store.db());

    shop.returns.accessGuard = []() -> QCoro::Task<> {
        throw StateError(QStringLiteral("Approval denied: Process Returns."));
        co_return;
    };
    // Captures the log to check that the refusal's kind is recorded there.
    LogCapture log;
    EXPECT_FALSE(submit());
    // Staff read the refusal; its kind goes to the log.
    EXPECT_EQ(model.submitError(), "Failed to process return: Approval denied: Process Returns.");
    EXPECT_TRUE(log.holds("Bad state: Approval denied: Process Returns."))
        << log.lines().join('\n').toStdString();
    EXPECT_FALSE(model.isSubmitting());
    EXPECT_TRUE(model.canSubmit());
    EXPECT_EQ(model.command(), chosen);
    EXPECT_EQ(everyRow(shop.store.db()), before);

    // Store credit for a customer whose row was removed by hand is refused the same way.
    shop.returns.accessGuard = nullptr;
    // The sale still names cust-1, so store credit now fails on the missing customer, again
    // writing nothing.
    shop.store.sync([](Conn& c) { c.execute(QStringLiteral("DELETE FROM customers")); });
    const QStringList withoutCustomer = everyRow(shop.store.db());
    EXPECT_FALSE(submit());
    EXPECT_EQ(model.submitError(), "Failed to process return: Customer cust-1 was not found.");
    EXPECT_EQ(model.command(), chosen);
    EXPECT_EQ(everyRow(shop.store.db()), withoutCustomer);
    expectNoDanglingReferences(shop.store.db());
}
