/*
 * Checks the sales history view model on its own: its two live list models, sales and returns,
 * read through real repositories from a test store, and its static helpers that turn sales and
 * returns into display texts. started() builds the model and calls start(), after which both lists
 * report Loading until their first query answers, then Ready or Failed each on its own. The
 * figures and text helpers take plain values, so those tests build Sale and ReturnRecord directly
 * without any store.
 */
#include "features/sales/presentation/sales_history_view_model.h"

#include "core/models/live_list_model.h"
#include "features/returns/application/returns_repository.h"
#include "features/sales/application/sales_repository.h"
#include "features/sales/presentation/sales_test_data.h"
#include "support/sequence_id_generator.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

const QDateTime kHistoryMorning(QDate(2026, 3, 7), QTime(9, 5));

class SalesHistoryViewModelTest : public ::testing::Test {
protected:
    TestStore store;
    SalesRepository sales{store.db()};
    ReturnsRepository returns{store.db(), std::make_unique<SequenceIdGenerator>()};

    // Nothing is inserted here, so each test seeds the store before or after starting as it needs.
    std::unique_ptr<SalesHistoryViewModel> started() {
        auto vm = std::make_unique<SalesHistoryViewModel>(sales, returns, std::nullopt,
                                                          std::nullopt, false);
        vm->start();
        return vm;
    }
};

}  // namespace

TEST_F(SalesHistoryViewModelTest, BothTabsGoFromLoadingToEmptyToTheirRows) {
    using State = KeyedListModel::State;
    auto vm = started();
    // Checked right after start(): the first query has not answered yet because answers arrive
    // through the event loop.
    EXPECT_EQ(vm->sales()->state(), State::Loading);
    EXPECT_EQ(vm->returns()->state(), State::Loading);
    pumpUntil([&] {
        return vm->sales()->state() != State::Loading && vm->returns()->state() != State::Loading;
    });
    EXPECT_EQ(vm->sales()->state(), State::Ready);
    EXPECT_EQ(vm->sales()->rowCount(), 0);
    EXPECT_EQ(vm->returns()->rowCount(), 0);

    // Newest first, and each new sale or return shows without a new listening.
    store.sync([](Conn& c) {
        insertSale(c, {.id = "s1",
                       .receiptNumber = "R-1",
                       .totalKobo = 1000,
                       .completedAt = kHistoryMorning});
        insertSale(c, {.id = "s2",
                       .receiptNumber = "R-2",
                       .totalKobo = 2000,
                       .completedAt = kHistoryMorning.addSecs(60)});
    });
    pumpUntil([&] { return vm->sales()->rowCount() == 2; });
    // R-2 completed 60 seconds after R-1, so newest first puts it at row 0.
    EXPECT_EQ(vm->sales()->rowAt(0).receiptNumber, "R-2");
    EXPECT_EQ(vm->figures().heading, "Transaction History (2)");
    EXPECT_EQ(vm->returns()->rowCount(), 0);

    store.sync([](Conn& c) {
        insertReturn(c, "r1", "RET-0001", 500, "CASH", "R-1", std::nullopt, kHistoryMorning);
    });
    pumpUntil([&] { return vm->returns()->rowCount() == 1; });
    EXPECT_EQ(vm->returns()->rowAt(0).returnNumber, "RET-0001");
}

TEST_F(SalesHistoryViewModelTest, AFailedQueryIsAFailureNotAnEmptyList) {
    // Without the returns table the returns query fails, and the list must report Failed with a
    // message naming the table rather than show zero rows.
    store.sync([](Conn& c) { c.execute(QStringLiteral("DROP TABLE returns")); });
    auto vm = started();
    pumpUntil([&] { return vm->returns()->state() == KeyedListModel::State::Failed; });
    EXPECT_TRUE(vm->returns()->failureText().contains("returns"))
        << vm->returns()->failureText().toStdString();
    // Each list fails on its own; the sales query still succeeds.
    EXPECT_EQ(vm->sales()->state(), KeyedListModel::State::Ready) << "the other tab is unharmed";
}

TEST(SalesHistoryFiguresTest, SumCountAndTruncatedAverage) {
    struct Case {
        const char* name;
        std::vector<qint64> totals;
        const char* revenue;
        const char* transactions;
        const char* average;
        const char* heading;
    };
    // Revenue is the plain sum; the average is sum divided by count with the remainder dropped.
    // For 1000, 2001, 2000 the sum is 5001 kobo, ₦50.01, and 5001 / 3 = 1667 kobo, ₦16.67. For 1,
    // 1, 0 the average of two thirds of a kobo drops to ₦0.00.
    const Case cases[] = {
        {"the half kobo is dropped",
         {1000, 2001},
         "₦30.01",
         "2 Orders",
         "₦15.00",
         "Transaction History (2)"},
        {"three sales",
         {1000, 2001, 2000},
         "₦50.01",
         "3 Orders",
         "₦16.67",
         "Transaction History (3)"},
        {"two thirds dropped", {1, 1, 0}, "₦0.02", "3 Orders", "₦0.00", "Transaction History (3)"},
        {"one sale",
         {123456789},
         "₦1,234,567.89",
         "1 Orders",
         "₦1,234,567.89",
         "Transaction History (1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Sale> sales;
        // Only totals matter to figuresOf here; every other field keeps its default.
        for (qint64 total : c.totals) sales.push_back(Sale{.totalKobo = total});
        const auto figures = SalesHistoryViewModel::figuresOf(sales);
        EXPECT_EQ(figures.totalRevenue, c.revenue);
        EXPECT_EQ(figures.transactions, c.transactions);
        EXPECT_EQ(figures.averageBasket, c.average);
        EXPECT_EQ(figures.heading, c.heading);
    }
    // Counts carry thousands separators.
    const auto many =
        SalesHistoryViewModel::figuresOf(std::vector<Sale>(1234, Sale{.totalKobo = 3}));
    EXPECT_EQ(many.transactions, "1,234 Orders");
    EXPECT_EQ(many.heading, "Transaction History (1,234)");
    EXPECT_EQ(many.averageBasket, "₦0.03");
}

TEST(SalesHistoryTextsTest, SaleCardAndReturnRowTexts) {
    // Local wall-clock times, so both test zones read the same.
    const QDateTime at(QDate(2026, 3, 7), QTime(21, 4, 59));
    Sale sale{.receiptNumber = "R-1",
              .customerName = QStringLiteral("  "),
              .paymentMethod = "transfer",
              .completedAt = at};
    EXPECT_EQ(SalesHistoryViewModel::paymentTag(sale), "TRANSFER");
    EXPECT_EQ(SalesHistoryViewModel::customerTag(sale), std::nullopt);
    // The seconds of 21:04:59 are cut, not rounded up to 21:05.
    EXPECT_EQ(SalesHistoryViewModel::completedText(sale), "07/03/2026 21:04");
    sale.customerName = QStringLiteral("Ada Obi");
    EXPECT_EQ(SalesHistoryViewModel::customerTag(sale), QStringLiteral("Ada Obi"));

    ReturnRecord walkIn;
    walkIn.returnNumber = QStringLiteral("RET-0001");
    walkIn.createdAt = at;
    // With no original receipt and no customer, both parts read Walk-in.
    EXPECT_EQ(SalesHistoryViewModel::returnDetail(walkIn),
              "Ref: Walk-in · Customer: Walk-in · 07/03/2026 21:04");
    ReturnRecord known = walkIn;
    known.originalReceiptNumber = QStringLiteral("R-1773479107000");
    known.customerName = QStringLiteral("Chinedu Eze");
    EXPECT_EQ(SalesHistoryViewModel::returnDetail(known),
              "Ref: R-1773479107000 · Customer: Chinedu Eze · 07/03/2026 21:04");
}
