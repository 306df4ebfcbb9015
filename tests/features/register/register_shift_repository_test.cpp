/*
 * Tests RegisterShiftRepository on a fresh TestStore with a fake clock and sequential "shift-"
 * ids. A shift's expected cash is its float plus cash sales plus IN movements minus OUT movements.
 * Closing records the counted amount and its difference from that expected cash. Each test opens a
 * shift through the repository. Some then write totals or movements straight to the store, to
 * check how the repository reads rows it did not write. The tests also cover refusals, the access
 * guard that runs before each write, and the stream of the active shift.
 */
#include "features/register/application/register_shift_repository.h"
#include "support/fail_on_error.h"
#include "support/sequence_id_generator.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

class RegisterShiftRepositoryTest : public ::testing::Test {
protected:
    TestStore store;
    std::shared_ptr<FakeClock> clock =
        std::make_shared<FakeClock>(QDateTime(QDate(2026, 5, 4), QTime(8, 0)));
    RegisterShiftRepository repo{
        store.db(), std::make_unique<SequenceIdGenerator>(QStringLiteral("shift-")), clock};

    // Opens a shift for staff-1 with a float of 1,000,000 kobo unless told otherwise, and returns
    // the stored shift.
    RegisterShift open(qint64 floatKobo = 1'000'000) {
        return await(
            repo.openShift(QStringLiteral("staff-1"), QStringLiteral("Ada Obi"), floatKobo));
    }
    // Writes the sales totals straight onto the shift row, as a sale would, without going through
    // the repository.
    void addCashSales(const QString& shiftId, qint64 cash, qint64 card = 0) {
        store.sync([=](Conn& c) {
            RegisterShiftsCompanion totals;
            totals.totalCashSalesKobo = cash;
            totals.totalCardSalesKobo = card;
            c.updateById(totals, shiftId);
        });
    }
    // Counts rows directly in the named table, so a test can check that a refused write left
    // nothing behind.
    qint64 countOf(const QString& table) {
        return store.sync([table](Conn& c) {
            return c.queryInteger(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table));
        });
    }
};

}  // namespace

// With no sales or movements, expected cash is just the 50,000 float. Counting exactly that gives
// a difference of 0, and notes that were never given stay absent.
TEST_F(RegisterShiftRepositoryTest, ShiftWithoutActivityExpectsItsFloat) {
    const RegisterShift shift = open(50'000);
    EXPECT_EQ(shift.status, "OPEN");
    EXPECT_EQ(shift.totalCashSalesKobo, 0);
    EXPECT_FALSE(shift.closedAt.has_value());
    const RegisterShift closed = await(repo.closeShift(shift.id, 50'000, std::nullopt));
    EXPECT_EQ(closed.expectedCashKobo, 50'000);
    EXPECT_EQ(closed.cashDifferenceKobo, 0);
    EXPECT_EQ(closed.status, "CLOSED");
    EXPECT_FALSE(closed.closingNotes.has_value());
    expectNoDanglingReferences(store.db());
}

// Expected cash is 1,000,000 + 250,000 + 50,000 - 30,000 = 1,270,000. The movement type is stored
// upper-cased and the reason is trimmed. Counting 1,260,000 gives a difference of -10,000, so a
// shortfall is negative. A second close is refused and leaves the closed row unchanged.
TEST_F(RegisterShiftRepositoryTest, ReconcilesFloatSalesPayInsAndRefunds) {
    const RegisterShift shift = open();
    addCashSales(shift.id, 250'000, 999'999);  // card sales never enter the drawer
    await(repo.recordCashMovement(shift.id, QStringLiteral("in"), 50'000,
                                  QStringLiteral("  Change top-up ")));
    await(repo.recordCashMovement(shift.id, QStringLiteral("OUT"), 30'000,
                                  QStringLiteral("REFUND - RET-0001")));
    EXPECT_EQ(await(repo.computeExpectedCash(shift.id)), 1'270'000);
    EXPECT_EQ(await(repo.generateShiftSummary(shift.id)), (ShiftSummary{50'000, 30'000}));

    const auto movements = store.sync(
        [](Conn& c) { return c.select<CashDrawerMovement>(QStringLiteral("ORDER BY rowid")); });
    ASSERT_EQ(movements.size(), 2u);
    EXPECT_EQ(movements[0].movementType, "IN");
    EXPECT_EQ(movements[0].reason, "Change top-up");

    clock->advanceMs(8 * 3600 * 1000);
    const RegisterShift closed =
        await(repo.closeShift(shift.id, 1'260'000, QStringLiteral("Short by a note")));
    EXPECT_EQ(closed.expectedCashKobo, 1'270'000);
    EXPECT_EQ(closed.cashDifferenceKobo, -10'000);
    EXPECT_EQ(closed.closingCountedCashKobo, 1'260'000);
    EXPECT_EQ(closed.closedAt, clock->now());

    try {
        await(repo.closeShift(shift.id, 0, std::nullopt));
        FAIL() << "a closed shift was closed again";
    } catch (const StateError& e) {
        EXPECT_EQ(e.displayText(), "Bad state: Shift is already closed.");
    }
    const RegisterShift after =
        store.sync([id = shift.id](Conn& c) { return c.getById<RegisterShift>(id); });
    EXPECT_EQ(after, closed);
    expectNoDanglingReferences(store.db());
}

// The refusal names the cashier of the shift already open, not the one asking. No second row is
// written.
TEST_F(RegisterShiftRepositoryTest, RefusesASecondOpenShiftNamingItsCashier) {
    open();
    try {
        await(repo.openShift(QStringLiteral("staff-2"), QStringLiteral("Bola"), 0));
        FAIL() << "two shifts were opened";
    } catch (const StateError& e) {
        EXPECT_EQ(e.message(), "A register shift is already open for Ada Obi.");
    }
    EXPECT_EQ(countOf(QStringLiteral("register_shifts")), 1);
    EXPECT_TRUE(await(repo.getActiveShift()).has_value());
}

// A zero amount is refused before any row is stored. Closing, computing and summarising an unknown
// shift are all refused with a StateError.
TEST_F(RegisterShiftRepositoryTest, RefusesNonPositiveAmountsAndUnknownShifts) {
    const RegisterShift shift = open();
    try {
        await(repo.recordCashMovement(shift.id, QStringLiteral("IN"), 0, QStringLiteral("x")));
        FAIL() << "a zero movement was stored";
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.displayText(), "Invalid argument (amountKobo): Must be positive.: 0");
    }
    EXPECT_EQ(countOf(QStringLiteral("cash_drawer_movements")), 0);
    EXPECT_THROW(await(repo.closeShift(QStringLiteral("nope"), 0, std::nullopt)), StateError);
    EXPECT_THROW(await(repo.computeExpectedCash(QStringLiteral("nope"))), StateError);
    EXPECT_THROW(await(repo.generateShiftSummary(QStringLiteral("nope"))), StateError);
}

TEST_F(RegisterShiftRepositoryTest, RefusingGuardStopsEveryWriteBeforeItTouchesTheStore) {
    const RegisterShift shift = open();
    // The co_return makes the lambda a coroutine, so the guard fails when awaited rather than when
    // called.
    repo.accessGuard = []() -> QCoro::Task<> {
        throw StateError(QStringLiteral(
            "Access denied: Register shifts. Ask an administrator to update your permissions."));
        co_return;
    };
    EXPECT_THROW(await(repo.openShift(QStringLiteral("s"), QStringLiteral("n"), 0)), StateError);
    EXPECT_THROW(
        await(repo.recordCashMovement(shift.id, QStringLiteral("IN"), 5, QStringLiteral("x"))),
        StateError);
    EXPECT_THROW(await(repo.closeShift(shift.id, 0, std::nullopt)), StateError);
    EXPECT_EQ(countOf(QStringLiteral("cash_drawer_movements")), 0);
    EXPECT_EQ(await(repo.getActiveShift())->status, "OPEN");

    // The refusal comes first: not the open shift, the amount check or the missing shift.
    const auto expectRefusal = [](auto task) {
        try {
            await(std::move(task));
            ADD_FAILURE() << "the guard let a write through";
        } catch (const StateError& e) {
            EXPECT_TRUE(e.message().startsWith("Access denied: ")) << e.message().toStdString();
        } catch (const ArgumentError& e) {
            ADD_FAILURE() << "checked before the guard: " << e.message().toStdString();
        }
    };
    expectRefusal(repo.openShift(QStringLiteral("s"), QStringLiteral("n"), 0));
    expectRefusal(repo.recordCashMovement(shift.id, QStringLiteral("IN"), 0, QStringLiteral("x")));
    expectRefusal(repo.closeShift(QStringLiteral("nope"), 0, std::nullopt));
}

// Amounts double for each type: IN 1,000, in 2,000, " IN" 4,000, OUT 8,000, out 16,000, PAYOUT
// 32,000. Since only exact "IN" and "OUT" count, the result is 100,000 + 1,000 - 8,000 = 93,000.
// Counting 93,000 at close therefore gives a difference of 0.
TEST_F(RegisterShiftRepositoryTest, OnlyExactInAndOutMovementsCount) {
    const RegisterShift shift = open(100'000);
    // Written by hand, as another writer might have: only "IN" (1,000) and "OUT" (8,000) count.
    store.sync([id = shift.id](Conn& c) {
        qint64 amount = 1'000;
        for (const char* type : {"IN", "in", " IN", "OUT", "out", "PAYOUT"}) {
            c.insert(
                CashDrawerMovementsCompanion::insert({.id = QStringLiteral("m-%1").arg(amount),
                                                      .shiftId = id,
                                                      .movementType = type,
                                                      .amountKobo = amount,
                                                      .reason = QStringLiteral("by hand"),
                                                      .occurredAt = QDateTime::currentDateTime()}));
            amount *= 2;
        }
    });
    EXPECT_EQ(await(repo.computeExpectedCash(shift.id)), 100'000 + 1'000 - 8'000);
    EXPECT_EQ(await(repo.generateShiftSummary(shift.id)), (ShiftSummary{1'000, 8'000}));
    EXPECT_EQ(await(repo.closeShift(shift.id, 93'000, std::nullopt)).cashDifferenceKobo, 0);
    expectNoDanglingReferences(store.db());
}

// Waiting for each emission before the next write keeps the emissions to exactly three: none
// before opening, the open shift, then none after it closes.
TEST_F(RegisterShiftRepositoryTest, WatchEmitsTheOpenShiftThenNothingAfterClose) {
    QObject context;
    std::vector<std::optional<RegisterShift>> seen;
    auto sub = repo.watchActiveShift().listen(
        &context, [&](const auto& s) { seen.push_back(s); }, failOnError());
    pumpUntil([&] { return seen.size() == 1; });
    const RegisterShift shift = open();
    pumpUntil([&] { return seen.size() == 2; });
    await(repo.closeShift(shift.id, 0, std::nullopt));
    pumpUntil([&] { return seen.size() == 3; });
    EXPECT_FALSE(seen[0].has_value());
    EXPECT_EQ(seen[1]->id, shift.id);
    EXPECT_FALSE(seen[2].has_value());
}
