/*
 * Drives the transfers repository against a test store with a fake clock. Tests seed and switch
 * branches, dispatch and receive transfers, then read back stored rows, stock on hand and outbox
 * events. In the fixture, stock enters through opening movements written by addProduct, and
 * dispatch and receipt add further movements whose reference id is the transfer id. Refusal tests
 * snapshot every row before and after to show that a refused call writes nothing. Most tests end
 * by checking that the store has no dangling references.
 */
#include "features/transfers/application/transfers_repository.h"

#include "core/database/stock_queries.h"
#include "core/domain/errors.h"
#include "features/inventory/application/batch_repository.h"
#include "support/golden.h"
#include "support/sequence_id_generator.h"
#include "support/stream_recorder.h"
#include "support/test_store.h"

#include <gtest/gtest.h>
#include <QTimeZone>

using namespace quillo;
using namespace quillo::test;

namespace {

// 10:00:56.789 UTC on 13 December 2025: its milliseconds modulo 100000 are 56789.
const QDateTime kDispatchTime = QDateTime::fromMSecsSinceEpoch(1765620056789, QTimeZone::utc());
// About 22 hours after the dispatch. Its 250 ms tail is dropped on storage, which receipt rows are
// compared against through stored().
const QDateTime kReceiveTime = QDateTime::fromMSecsSinceEpoch(1765700100250, QTimeZone::utc());
// The store keeps whole seconds.
QDateTime stored(const QDateTime& t) {
    // toSecsSinceEpoch truncates, so kDispatchTime's .789 is cut off rather than rounded.
    return QDateTime::fromSecsSinceEpoch(t.toSecsSinceEpoch(), QTimeZone::utc());
}

const QDateTime kSeeded = QDateTime::fromSecsSinceEpoch(1765000000, QTimeZone::utc());

// The unreachable co_return makes this a coroutine, so the StateError travels inside the returned
// task and is raised where the guard is awaited.
QCoro::Task<> refuseTransfers() {
    throw StateError(QStringLiteral(
        "Access denied: Transfers. Ask an administrator to update your permissions."));
    co_return;
}

class TransfersRepositoryTest : public ::testing::Test {
protected:
    // Every test starts at the dispatch instant with 20 units each of milk and bread, and with the
    // default branches already in place.
    TransfersRepositoryTest() {
        clock->set(kDispatchTime);
        addProduct("milk", "Peak Milk 400g", 20);
        addProduct("bread", "Agege Bread", 20);
        await(repo.ensureDefaultBranches());
    }

    // Stock is given as an opening IN movement of that size; no batch is created here.
    void addProduct(const QString& id, const QString& name, qint64 stock) {
        store.sync([=](Conn& c) {
            c.insert(ProductsCompanion::insert({.id = id,
                                                .name = name,
                                                .costPriceKobo = 5000,
                                                .sellingPriceKobo = 7000,
                                                .createdAt = kSeeded,
                                                .updatedAt = kSeeded}));
            c.insert(StockMovementsCompanion::insert({.id = "opening-" + id,
                                                      .productId = id,
                                                      .movementType = "IN",
                                                      .quantityDelta = stock,
                                                      .referenceType = "OPENING_STOCK",
                                                      .referenceId = id,
                                                      .occurredAt = kSeeded}));
        });
    }

    qint64 onHand(const QString& productId) {
        return store.sync([productId](Conn& c) { return StockQueries::stockOnHand(c, productId); });
    }

    static CreateTransferLineCommand line(const QString& productId, const QString& name,
                                          qint64 quantity, qint64 unitCost = 5000) {
        // The quantity fills both of the command's quantity positions, and the unit cost defaults
        // to 5000 kobo, the seeded cost price.
        return {productId, name, quantity, quantity, unitCost};
    }

    // Every transfer in these tests runs from HQ to Lekki with a driver and notes but no vehicle,
    // which is what the golden payloads and movement reasons expect.
    static CreateTransferCommand toLekki(std::vector<CreateTransferLineCommand> lines) {
        return {.sourceBranchId = QStringLiteral("branch_hq"),
                .sourceBranchName = QStringLiteral("Central Warehouse (Ikeja HQ)"),
                .destinationBranchId = QStringLiteral("branch_lekki"),
                .destinationBranchName = QStringLiteral("Lekki Phase 1 Retail Store"),
                .lines = std::move(lines),
                .courierOrDriver = QStringLiteral("Musa Bello"),
                .vehicleNumber = std::nullopt,
                .notes = QStringLiteral("Weekend restock"),
                .dispatchedBy = QStringLiteral("Ada Obi")};
    }

    StockTransferRecord dispatch(std::vector<CreateTransferLineCommand> lines) {
        return await(repo.createAndDispatchTransfer(toLekki(std::move(lines))));
    }

    static ReceiveTransferCommand receipt(const StockTransferRecord& transfer,
                                          std::vector<LineReceiptResult> counts,
                                          std::optional<QString> notes = std::nullopt) {
        return {transfer.id, QStringLiteral("Bola Ade"), std::move(counts), std::move(notes)};
    }

    // The tail is SQL placed after the select, such as a WHERE or ORDER BY clause, with its ?
    // bound from params in order.
    template <typename R>
    std::vector<R> rows(const QString& tail = {}, const SqlParams& params = {}) {
        return store.sync([tail, params](Conn& c) { return c.select<R>(tail, params); });
    }

    std::vector<StockMovement> movementsOf(const QString& transferId) {
        // Rowid order is insertion order, so index 0 is the dispatch movement and any receipt
        // movements follow it.
        return rows<StockMovement>(QStringLiteral("WHERE \"reference_id\" = ? ORDER BY rowid"),
                                   {transferId});
    }

    StockTransfer storedTransfer(const QString& id) {
        return store.sync([id](Conn& c) { return c.getById<StockTransfer>(id); });
    }

    void expectRefusal(const ReceiveTransferCommand& command, const QString& message) {
        try {
            await(repo.receiveTransfer(command));
            ADD_FAILURE() << "accepted: " << message.toStdString();
        } catch (const QuilloError& e) {
            EXPECT_EQ(e.displayText(), message);
        }
    }

    // Members are built in declaration order, so the store exists before both repositories. The
    // clock is shared, so setting it moves both repositories' time.
    TestStore store;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    BatchRepository batches{store.db(), std::make_unique<SequenceIdGenerator>("batch-"), clock};
    // With this prefix, the first dispatched line gets "tr-0002", as
    // DispatchWritesTheTransferItsLinesMovementsAndOneEvent expects.
    TransfersRepository repo{store.db(), std::make_unique<SequenceIdGenerator>("tr-"), batches,
                             clock};
};

TEST_F(TransfersRepositoryTest, SeedsFourBranchesOnceAndMovesTheCurrentStoreFlag) {
    TestStore fresh;
    // A second repository on an empty store shows that a first getCurrentBranch seeds the branches
    // by itself and returns HQ.
    TransfersRepository other{fresh.db(), std::make_unique<SequenceIdGenerator>(), batches, clock};
    EXPECT_EQ(await(other.getCurrentBranch()),
              (BranchRecord{"branch_hq", "Central Warehouse (Ikeja HQ)", "WH-01"}));
    const QStringList seeded = everyRow(fresh.db());
    // With time moved on, a second read and an explicit seed must leave every row unchanged,
    // timestamps included.
    clock->advanceMs(60'000);
    await(other.getCurrentBranch());
    await(other.ensureDefaultBranches());
    EXPECT_EQ(everyRow(fresh.db()), seeded);
    EXPECT_EQ(seeded.size(), 4);

    await(repo.setCurrentBranch(QStringLiteral("branch_vi")));
    // Exactly one branch may carry the flag after a switch.
    const auto current = rows<Branche>(QStringLiteral("WHERE \"is_current_store\" = 1"));
    ASSERT_EQ(current.size(), 1u);
    EXPECT_EQ(current.front().id, "branch_vi");
    EXPECT_EQ(await(repo.getCurrentBranch()).name, "Victoria Island Branch");

    // An id that names no branch leaves none marked: the first branch stands in.
    await(repo.setCurrentBranch(QStringLiteral("branch_nowhere")));
    EXPECT_TRUE(rows<Branche>(QStringLiteral("WHERE \"is_current_store\" = 1")).empty());
    // Falls back to HQ, the first branch, when none is flagged.
    EXPECT_EQ(await(repo.getCurrentBranch()).id, "branch_hq");
    expectNoDanglingReferences(store.db());
}

TEST_F(TransfersRepositoryTest, ListsActiveBranchesHeadquartersFirst) {
    // Closing Victoria Island must drop it from the list, leaving three of the four seeded
    // branches.
    store.sync([](Conn& c) {
        BranchesCompanion closed;
        closed.isActive = false;
        c.updateById(closed, QStringLiteral("branch_vi"));
    });
    StreamRecorder<std::vector<BranchRecord>> branches(repo.watchBranches());
    // The first emission already reflects the closed branch.
    const std::vector<BranchRecord>& listed = branches.waitFor(1);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed.front().name, "Central Warehouse (Ikeja HQ)");
    for (const BranchRecord& b : listed) EXPECT_NE(b.id, "branch_vi");
}

TEST_F(TransfersRepositoryTest, DispatchWritesTheTransferItsLinesMovementsAndOneEvent) {
    const StockTransferRecord record =
        dispatch({line("milk", "Peak Milk 400g", 3, 45000), line("bread", "Agege Bread", 2)});
    // The year plus the dispatch millisecond modulo 100000 gives 56789.
    EXPECT_EQ(record.transferNumber, "IBT-2025-56789");
    EXPECT_EQ(record.status, TransferStatus::inTransit);
    EXPECT_EQ(record.dispatchedAt, kDispatchTime);
    EXPECT_EQ(record.createdAt, kDispatchTime);
    EXPECT_EQ(record.totalDispatchedUnits(), 5);
    // 3 x 45000 + 2 x 5000 = 145000 kobo across 5 units.
    EXPECT_EQ(record.totalValuationKobo(), 145000);
    EXPECT_EQ(record.lines[0], (StockTransferLineRecord{"tr-0002", "milk", "Peak Milk 400g", 3, 0,
                                                        45000, std::nullopt}));

    const StockTransfer row = storedTransfer(record.id);
    EXPECT_EQ(row.status, "IN_TRANSIT");
    EXPECT_EQ(row.notes, "Weekend restock");
    EXPECT_EQ(row.dispatchedBy, "Ada Obi");
    EXPECT_FALSE(row.receivedAt.has_value());
    // Lines start with nothing received, no loss and no batch link.
    const auto lines = rows<StockTransferLine>(QStringLiteral("ORDER BY rowid"));
    ASSERT_EQ(lines.size(), 2u);
    for (const StockTransferLine& l : lines) {
        EXPECT_EQ(l.quantityReceived, 0);
        EXPECT_EQ(l.quantityTransitLoss, 0);
        EXPECT_FALSE(l.batchId.has_value());
        EXPECT_FALSE(l.batchNumber.has_value());
    }
    const auto moves = movementsOf(record.id);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].movementType, "OUT");
    EXPECT_EQ(moves[0].quantityDelta, -3);
    EXPECT_EQ(moves[0].referenceType, "TRANSFER_DISPATCH");
    EXPECT_EQ(moves[0].reason, "Transfer IBT-2025-56789 to Lekki Phase 1 Retail Store");
    EXPECT_EQ(moves[1].quantityDelta, -2);
    // The opening 20 minus the 3 dispatched leaves 17.
    EXPECT_EQ(onHand("milk"), 17);

    // One dispatch writes a single outbox event, not one per line.
    const auto events = rows<SyncOutboxData>();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].eventType, "transfer.dispatched");
    EXPECT_EQ(events[0].aggregateId, record.id);
    EXPECT_EQ(events[0].payloadJson,
              readGoldenText(QStringLiteral("transfers/transfer_dispatched.json")).trimmed());
    expectNoDanglingReferences(store.db());
}

TEST_F(TransfersRepositoryTest, DispatchTakesTheLastUnitsButNeverMoreAndDrawsBatchesDown) {
    // Rice has no batch, while milk gets one 20-unit lot, so the final dispatch covers a product
    // with a batch and one without.
    addProduct("rice", "Mama Gold Rice 5kg", 5);
    store.sync([](Conn& c) {
        c.insert(ProductBatchesCompanion::insert({.id = "lot-milk",
                                                  .productId = "milk",
                                                  .batchNumber = "LOT-1",
                                                  .quantityReceived = 20,
                                                  .quantityRemaining = 20,
                                                  .costPriceKobo = 5000,
                                                  .expiryDate = kSeeded.addDays(90),
                                                  .receivedAt = kSeeded,
                                                  .createdAt = kSeeded}));
    });

    // Every refusal below must leave the whole store as it was, including milk already taken by an
    // earlier line in the same call.
    const QStringList before = everyRow(store.db());
    const std::pair<std::vector<CreateTransferLineCommand>, QString> refusals[] = {
        {{line("milk", "Peak Milk 400g", 4), line("rice", "Mama Gold Rice 5kg", 6)},
         "Bad state: Cannot transfer 6 units of \"Mama Gold Rice 5kg\". Only 5 available on "
         "hand."},
        // The second line sees the stock the first one has already taken.
        {{line("rice", "Mama Gold Rice 5kg", 3), line("rice", "Mama Gold Rice 5kg", 3)},
         "Bad state: Cannot transfer 3 units of \"Mama Gold Rice 5kg\". Only 2 available on "
         "hand."},
        // A negative dispatch would add stock at the sending branch.
        {{line("milk", "Peak Milk 400g", 2), line("rice", "Mama Gold Rice 5kg", -3)},
         "Invalid argument(s): Quantities cannot be negative."},
    };
    for (const auto& [lines, message] : refusals) {
        try {
            dispatch(lines);
            ADD_FAILURE() << "accepted: " << message.toStdString();
        } catch (const QuilloError& e) {
            EXPECT_EQ(e.displayText(), message);
        }
    }
    EXPECT_EQ(everyRow(store.db()), before);

    // Taking exactly all 5 rice is allowed and leaves 0. The 4 milk come off the only lot, leaving
    // 20 - 4 = 16.
    dispatch({line("rice", "Mama Gold Rice 5kg", 5), line("milk", "Peak Milk 400g", 4)});
    EXPECT_EQ(onHand("rice"), 0);
    EXPECT_EQ(rows<ProductBatche>().front().quantityRemaining, 16);
    expectNoDanglingReferences(store.db());
}

TEST_F(TransfersRepositoryTest, NumbersTheTransferFromTheDispatchInstant) {
    // 1765620000042 modulo 100000 is 42, padded to five digits as 00042.
    clock->set(QDateTime::fromMSecsSinceEpoch(1765620000042, QTimeZone::utc()));
    EXPECT_EQ(dispatch({line("milk", "Peak Milk 400g", 1)}).transferNumber, "IBT-2025-00042");

    // A clock that stands still, or comes round to the same five digits, steps the number on.
    clock->set(kDispatchTime);
    const StockTransferRecord first = dispatch({line("milk", "Peak Milk 400g", 1)});
    const StockTransferRecord second = dispatch({line("bread", "Agege Bread", 1)});
    // 100 seconds is exactly 100000 ms, so this instant gives 56789 again. With 56789 and 56790
    // taken, it becomes 56791.
    clock->set(kDispatchTime.addSecs(100));
    const StockTransferRecord third = dispatch({line("bread", "Agege Bread", 1)});
    EXPECT_EQ(first.transferNumber, "IBT-2025-56789");
    EXPECT_EQ(second.transferNumber, "IBT-2025-56790");
    EXPECT_EQ(third.transferNumber, "IBT-2025-56791");
    // The rows keep the real instant; only the number moved.
    EXPECT_EQ(storedTransfer(second.id).createdAt, stored(kDispatchTime));
    EXPECT_EQ(storedTransfer(second.id).dispatchedAt, stored(kDispatchTime));
    EXPECT_EQ(movementsOf(second.id).front().occurredAt, stored(kDispatchTime));
    // The 00042 transfer plus the three numbered here.
    EXPECT_EQ(rows<StockTransfer>().size(), 4u);
    expectNoDanglingReferences(store.db());
}

TEST_F(TransfersRepositoryTest, ReceiptPutsTheArrivedUnitsBackAndRecordsLosses) {
    const struct {
        qint64 received, lost;
        std::optional<QString> reason;
        TransferStatus status;
        std::vector<std::pair<QString, qint64>> movements;  // type and delta
        qint64 stockChange;                                 // since before the dispatch
    } cases[] = {
        {10, 0, std::nullopt, TransferStatus::received, {{"IN", 10}}, 0},
        {7,
         3,
         QStringLiteral("Crushed"),
         TransferStatus::partiallyReceived,
         {{"IN", 7}, {"OUT", 0}},
         -3},
        {6, 0, std::nullopt, TransferStatus::received, {{"IN", 6}}, -4},
        {0, 0, std::nullopt, TransferStatus::received, {}, -10},
    };
    // Each case dispatches 10 more milk from what the earlier cases left. Stock runs 20, 20, 17,
    // 13, so every dispatch stays within the milk on hand, and the cases must keep this order.
    for (const auto& c : cases) {
        // Labels each case by received x 100 + lost; for example, 7 received and 3 lost gives 703.
        SCOPED_TRACE(c.received * 100 + c.lost);
        const qint64 before = onHand("milk");
        // Reset for every case, so dispatch and receipt times are the same in each.
        clock->set(kDispatchTime);
        const StockTransferRecord sent = dispatch({line("milk", "Peak Milk 400g", 10)});
        clock->set(kReceiveTime);
        const StockTransferRecord got = await(repo.receiveTransfer(
            receipt(sent, {{sent.lines[0].id, c.received, c.lost, c.reason}})));
        EXPECT_EQ(got.status, c.status);
        EXPECT_EQ(got.lines[0].quantityTransitLoss, c.lost);
        EXPECT_EQ(onHand("milk") - before, c.stockChange);

        const auto moves = movementsOf(sent.id);
        // The dispatch OUT is first, and the receipt movements are compared from index 1.
        ASSERT_EQ(moves.size(), c.movements.size() + 1);
        for (std::size_t i = 0; i < c.movements.size(); ++i) {
            EXPECT_EQ(moves[i + 1].movementType, c.movements[i].first);
            EXPECT_EQ(moves[i + 1].quantityDelta, c.movements[i].second);
            EXPECT_EQ(moves[i + 1].occurredAt, stored(kReceiveTime));
        }
        if (!c.movements.empty()) {
            EXPECT_EQ(moves[1].reason,
                      "Received IBT " + sent.transferNumber + " from Central Warehouse (Ikeja HQ)");
        }
        if (c.lost > 0) {
            EXPECT_EQ(moves[2].referenceType, "TRANSFER_TRANSIT_LOSS");
            EXPECT_EQ(moves[2].reason,
                      "Transit Loss: 3 units of \"Peak Milk 400g\" "
                      "lost/damaged during IBT " +
                          sent.transferNumber + ". Crushed");
        }
        // In these cases only a loss gives partially received. Six arrived with four unaccounted
        // and no loss still counts as received.
        const StockTransfer row = storedTransfer(sent.id);
        EXPECT_EQ(row.status, c.status.code());
        EXPECT_EQ(row.receivedBy, "Bola Ade");
        EXPECT_EQ(row.receivedAt, stored(kReceiveTime));
        const auto line = store.sync(
            [id = sent.lines[0].id](Conn& conn) { return conn.getById<StockTransferLine>(id); });
        EXPECT_EQ(line.quantityReceived, c.received);
    }
    expectNoDanglingReferences(store.db());
}

TEST_F(TransfersRepositoryTest, ReceiptWritesTheReceivedEventAndKeepsOrReplacesNotes) {
    const StockTransferRecord sent =
        dispatch({line("milk", "Peak Milk 400g", 3, 45000), line("bread", "Agege Bread", 2)});
    clock->set(kReceiveTime);
    const StockTransferRecord got = await(
        repo.receiveTransfer(receipt(sent, {{sent.lines[0].id, 2, 1, QStringLiteral("Crushed")},
                                            {sent.lines[1].id, 2, 0, std::nullopt}})));
    EXPECT_EQ(got.notes, "Weekend restock");
    EXPECT_EQ(storedTransfer(sent.id).notes, "Weekend restock");
    // One lost milk unit at 45000 kobo. The bread line reports no loss.
    EXPECT_EQ(got.totalLossKobo(), 45000);
    const auto events = rows<SyncOutboxData>(QStringLiteral("WHERE \"event_type\" = ?"),
                                             {QStringLiteral("transfer.received")});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].aggregateId, sent.id);
    EXPECT_EQ(events[0].payloadJson,
              readGoldenText(QStringLiteral("transfers/transfer_received.json")).trimmed());

    // A receipt that carries notes replaces the transfer's notes; without notes, the first receipt
    // kept them.
    const StockTransferRecord other = dispatch({line("bread", "Agege Bread", 1)});
    const StockTransferRecord replaced = await(repo.receiveTransfer(
        receipt(other, {{other.lines[0].id, 1, 0, std::nullopt}}, QStringLiteral("Arrived late"))));
    EXPECT_EQ(replaced.notes, "Arrived late");
    EXPECT_EQ(storedTransfer(other.id).notes, "Arrived late");
    expectNoDanglingReferences(store.db());
}

TEST_F(TransfersRepositoryTest, RefusedReceiptsChangeNothing) {
    // Four transfers cover the states a receipt must refuse: in transit with a bad count,
    // partially received, fully received and cancelled. Milk falls to 10 and bread to 11.
    const StockTransferRecord sent = dispatch({line("milk", "Peak Milk 400g", 10)});
    const StockTransferRecord partial = dispatch({line("bread", "Agege Bread", 4)});
    const StockTransferRecord full = dispatch({line("bread", "Agege Bread", 4)});
    const StockTransferRecord cancelled = dispatch({line("bread", "Agege Bread", 1)});
    await(repo.receiveTransfer(receipt(partial, {{partial.lines[0].id, 3, 1, std::nullopt}})));
    await(repo.receiveTransfer(receipt(full, {{full.lines[0].id, 4, 0, std::nullopt}})));
    // The status is written straight to the row as lowercase text, without going through the
    // repository.
    store.sync([id = cancelled.id](Conn& c) {
        StockTransfersCompanion change;
        change.status = QStringLiteral("cancelled");
        c.updateById(change, id);
    });

    // The snapshot is taken after setup, so each refusal, including the guard-based ones below, is
    // measured against the same rows.
    const QStringList before = everyRow(store.db());
    const std::pair<ReceiveTransferCommand, QString> refusals[] = {
        {receipt(sent, {{sent.lines[0].id, 8, 3, std::nullopt}}),
         "Invalid argument(s): Received (8) + Loss (3) cannot exceed dispatched (10)."},
        // The first count is written before the second is refused: both roll back.
        {receipt(sent, {{sent.lines[0].id, 5, 0, std::nullopt}, {"tr-9999", 1, 0, std::nullopt}}),
         "Invalid argument(s): Line tr-9999 not found in transfer."},
        {ReceiveTransferCommand{"no-such-transfer", "Bola Ade", {}, std::nullopt},
         "Bad state: Stock transfer no-such-transfer not found."},
        {receipt(full, {{full.lines[0].id, 4, 0, std::nullopt}}),
         "Bad state: Transfer " + full.transferNumber + " has already been received."},
        // A second count would add the units put back by the first one again.
        {receipt(partial, {{partial.lines[0].id, 1, 0, std::nullopt}}),
         "Bad state: Transfer " + partial.transferNumber + " has already been received."},
        {receipt(cancelled, {{cancelled.lines[0].id, 1, 0, std::nullopt}}),
         "Bad state: Cannot receive cancelled transfer " + cancelled.transferNumber + "."},
        {receipt(sent, {{sent.lines[0].id, -1, 0, std::nullopt}}),
         "Invalid argument(s): Quantities cannot be negative."},
        {receipt(sent, {{sent.lines[0].id, 12, -2, std::nullopt}}),
         "Invalid argument(s): Quantities cannot be negative."},
        // Counted twice, the line's units would go back into stock twice.
        {receipt(sent,
                 {{sent.lines[0].id, 5, 0, std::nullopt}, {sent.lines[0].id, 5, 0, std::nullopt}}),
         "Invalid argument(s): A transfer line was counted twice."},
    };
    for (const auto& [command, message] : refusals) expectRefusal(command, message);
    EXPECT_EQ(everyRow(store.db()), before);

    // From here on every repository call is denied. Receipt, dispatch and branch switching all
    // raise StateError without writing.
    repo.accessGuard = [] { return refuseTransfers(); };
    expectRefusal(receipt(sent, {{sent.lines[0].id, 10, 0, std::nullopt}}),
                  "Bad state: Access denied: Transfers. Ask an administrator to update your "
                  "permissions.");
    EXPECT_THROW(dispatch({line("milk", "Peak Milk 400g", 1)}), StateError);
    EXPECT_THROW(await(repo.setCurrentBranch(QStringLiteral("branch_vi"))), StateError);
    EXPECT_EQ(everyRow(store.db()), before);
    expectNoDanglingReferences(store.db());
}

TEST_F(TransfersRepositoryTest, ListsTransfersNewestFirstAndSumsTheAuditFigures) {
    // The stream emits once at the start and again after each write, which the waitFor counts
    // below track.
    StreamRecorder<std::vector<StockTransferRecord>> transfers(repo.watchTransfers());
    EXPECT_TRUE(transfers.waitFor(1).empty());

    const StockTransferRecord first = dispatch({line("milk", "Peak Milk 400g", 2, 7500)});
    EXPECT_EQ(transfers.waitFor(2).size(), 1u);
    clock->set(kDispatchTime.addSecs(60));
    const StockTransferRecord second = dispatch({line("bread", "Agege Bread", 3, 5000)});
    EXPECT_EQ(transfers.waitFor(3).front().id, second.id);
    // The third emission lists newest first, so its last entry is the first transfer, with its
    // lines intact.
    EXPECT_EQ(transfers.values[2].back().lines, first.lines);

    // Both transfers are in transit to Lekki: 2 x 7500 + 3 x 5000 = 30000 kobo, and nothing is
    // lost yet.
    EXPECT_EQ(await(repo.getTransferAuditSummary(QStringLiteral("branch_lekki"))),
              (TransferAuditSummary{2, 30000, 2, 0, 0}));

    await(
        repo.receiveTransfer(receipt(second, {{second.lines[0].id, 2, 1, QStringLiteral("Wet")}})));
    EXPECT_EQ(transfers.waitFor(4).front().status, TransferStatus::partiallyReceived);
    // Only the transfer still in transit is counted; the loss counts whatever the status.
    EXPECT_EQ(await(repo.getTransferAuditSummary(QStringLiteral("branch_lekki"))),
              (TransferAuditSummary{1, 15000, 1, 0, 5000}));
    // HQ, the source, shows the remaining transfer in the fourth figure, where Lekki, the
    // destination, shows it in the third. The one lost bread unit counts 5000 kobo for both
    // branches.
    EXPECT_EQ(await(repo.getTransferAuditSummary(QStringLiteral("branch_hq"))),
              (TransferAuditSummary{1, 15000, 0, 1, 5000}));
    // Without a branch, the third and fourth figures are both zero.
    EXPECT_EQ(await(repo.getTransferAuditSummary()), (TransferAuditSummary{1, 15000, 0, 0, 5000}));

    // Stored texts are read with their aliases.
    store.sync([id = first.id](Conn& c) {
        // "Dispatched" is written as raw text to show it is read back as in transit.
        StockTransfersCompanion change;
        change.status = QStringLiteral("Dispatched");
        c.updateById(change, id);
    });
    EXPECT_EQ(transfers.waitFor(5).back().status, TransferStatus::inTransit);
    expectNoDanglingReferences(store.db());
}

}  // namespace
