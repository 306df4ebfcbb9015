/*
 * Tests the transfer screens' view models against a seeded store fixture. The screen model splits
 * transfers into outgoing and incoming by the active branch, filters them by search text and
 * status chip, and totals them in a summary. The create model validates and merges draft lines
 * before dispatching, and the receive model checks counts line by line before it calls the
 * repository. The waybill model previews the encoded bytes and reports each print job.
 * TransfersStore helpers seed products, dispatch, receive and take stock; await and pumpUntil
 * drive the async loads, and everyRow snapshots prove that refusals write nothing.
 */
#include "core/hardware/latin1_line_writer.h"
#include "core/models/live_list_model.h"
#include "features/transfers/application/transfer_waybill_encoder.h"
#include "features/transfers/presentation/create_transfer_view_model.h"
#include "features/transfers/presentation/receive_transfer_view_model.h"
#include "features/transfers/presentation/transfer_card_model.h"
#include "features/transfers/presentation/transfers_fixture.h"
#include "features/transfers/presentation/transfers_screen_view_model.h"
#include "features/transfers/presentation/waybill_view_model.h"
#include "support/fake_receipt_printer.h"

#include <gtest/gtest.h>
#include <QAbstractItemModel>

using namespace quillo;
using namespace quillo::test;

namespace {

// Every value a signal carries, in order.
template <typename T, typename Object, typename Signal>
std::shared_ptr<std::vector<T>> record(Object* sender, Signal signal) {
    // The vector is shared between the lambda and the caller, so values recorded later are visible
    // through the returned pointer. The connection uses sender as its context, so it ends when the
    // sender is destroyed.
    auto values = std::make_shared<std::vector<T>>();
    QObject::connect(sender, signal, sender,
                     [values](const T& value) { values->push_back(value); });
    return values;
}

// Branch ids seeded by the fixture; the screen opens on the HQ branch, as the switch and retry
// tests check.
const QString kVmHq = QStringLiteral("branch_hq");
const QString kVmLekki = QStringLiteral("branch_lekki");

// Takes the row count from the given model but reads each row through incomingAt or outgoingAt, so
// the model and the incoming flag must name the same list.
QStringList numbersOf(const QAbstractItemModel* rows, const TransfersScreenViewModel& vm,
                      bool incoming) {
    QStringList numbers;
    for (int row = 0; row < rows->rowCount(); ++row)
        numbers << (incoming ? vm.incomingAt(row) : vm.outgoingAt(row)).transferNumber;
    return numbers;
}

class TransfersScreenViewModelTest : public ::testing::Test, protected TransfersStore {
protected:
    // Built after the TransfersStore base, so the transfers and products repositories it borrows
    // already exist.
    TransfersScreenViewModel vm{{transfers, products}};

    // start is awaited, and then the loop is pumped until both the transfer list and the branch
    // list have arrived.
    void open() {
        await(vm.start());
        pumpUntil([&] { return vm.hasTransfers() && !vm.branches().empty(); });
    }
    // Waits until the list shows that many transfers in all.
    void waitForTransfers(int count) {
        // vm.transfers() holds both directions, so this counts every transfer, not just one side.
        pumpUntil([&] { return vm.transfers()->rowCount() == count; });
    }
    QStringList outgoing() { return numbersOf(vm.outgoing(), vm, false); }
    QStringList incoming() { return numbersOf(vm.incoming(), vm, true); }
};

// Uses its own unseeded database, so the screen has to create the branches itself; batches and
// clock are shared with the fixture.
TEST_F(TransfersScreenViewModelTest, AnEmptyStoreShowsNoTransfersAndZeroFigures) {
    TestStore fresh;
    TransfersRepository unseeded{fresh.db(), std::make_unique<SequenceIdGenerator>(), batches,
                                 clock};
    TransfersScreenViewModel empty{{unseeded, products}};
    // Before start there is nothing loaded yet, so the model reports loading and no summary at
    // all.
    EXPECT_TRUE(empty.isLoading());
    EXPECT_EQ(empty.summary(), std::nullopt);
    await(empty.start());
    // Four branches is the full seeded set; waiting on the count avoids reading a partly loaded
    // branch list.
    pumpUntil([&] { return empty.hasTransfers() && empty.branches().size() == 4; });
    // Opening seeds the branches; the warehouse is the current store.
    EXPECT_EQ(empty.activeStoreText(), "Active Store: Central Warehouse (Ikeja HQ) (WH-01)");
    EXPECT_EQ(TransfersScreenViewModel::switchLabel(empty.branches().front()), "Switch: WH-01");
    // A default summary means every count and value is zero.
    EXPECT_EQ(empty.summary(), TransferAuditSummary{});
    EXPECT_EQ(empty.outgoing()->rowCount(), 0);
    EXPECT_EQ(empty.incoming()->rowCount(), 0);
}

// In-transit value is quantity times unit cost: 2 × 7500 = 15000 kobo.
TEST_F(TransfersScreenViewModelTest, ATransferIsOutgoingAtItsSourceAndIncomingAtItsDestination) {
    addProduct("rice", "Mama Gold Rice 5kg", 50, 7500);
    open();
    const StockTransferRecord sent = toLekki({line("rice", "Mama Gold Rice 5kg", 2, 7500)});
    waitForTransfers(1);
    EXPECT_EQ(outgoing(), QStringList{sent.transferNumber});
    EXPECT_TRUE(incoming().isEmpty());
    // The false flag is what the outgoing side passes; a transfer seen from its source cannot be
    // received.
    EXPECT_FALSE(TransfersScreenViewModel::canReceive(vm.outgoingAt(0), false));
    EXPECT_EQ(vm.summary(), (TransferAuditSummary{.inTransitCount = 1,
                                                  .inTransitValueKobo = 15000,
                                                  .incomingCount = 0,
                                                  .outgoingCount = 1,
                                                  .transitLossValueKobo = 0}));

    // Switching to the destination branch moves the same transfer from the outgoing list to the
    // incoming list.
    await(vm.switchBranch(kVmLekki));
    EXPECT_EQ(vm.activeStoreText(), "Active Store: Lekki Phase 1 Retail Store (BR-LEKKI)");
    EXPECT_TRUE(outgoing().isEmpty());
    EXPECT_EQ(incoming(), QStringList{sent.transferNumber});
    EXPECT_TRUE(TransfersScreenViewModel::canReceive(vm.incomingAt(0), true));
    EXPECT_EQ(vm.summary()->incomingCount, 1);
    EXPECT_EQ(vm.summary()->outgoingCount, 0);

    // Once received it can no longer be received; its chip names how it ended.
    const StockTransferRecord lossy = toLekki({line("rice", "Mama Gold Rice 5kg", 4, 7500)});
    waitForTransfers(2);
    receive(sent, 2, 0);
    receive(lossy, 3, 1);
    // The incoming list shows the newest transfer first, so row 1 is the first shipment; this
    // waits for its receipt to reach the list.
    pumpUntil([&] { return vm.incomingAt(1).status == TransferStatus::received; });
    EXPECT_EQ(incoming(), (QStringList{lossy.transferNumber, sent.transferNumber}));
    EXPECT_FALSE(TransfersScreenViewModel::canReceive(vm.incomingAt(0), true));
    EXPECT_FALSE(TransfersScreenViewModel::canReceive(vm.incomingAt(1), true));
    EXPECT_EQ(TransferCardModel::of(vm.incomingAt(0)).statusText, "PARTIALLY RECEIVED");
    EXPECT_EQ(TransferCardModel::of(vm.incomingAt(1)).statusText, "RECEIVED");
    // Both shipments are now received, so nothing is left in transit.
    EXPECT_EQ(vm.summary()->transitLossValueKobo, 7500);
    EXPECT_EQ(vm.summary()->inTransitCount, 0);
}

TEST_F(TransfersScreenViewModelTest, SearchFoldsCaseAndMeetsTheStatusChip) {
    addProduct("rice", "Mama Gold Rice 5kg", 50);
    addProduct("milk", "Peak Milk 400g", 50);
    open();
    const StockTransferRecord lekkiRice =
        toLekki({line("rice", "Mama Gold Rice 5kg", 2)}, QStringLiteral("Ögün Şahin"));
    const StockTransferRecord viMilk =
        dispatch(kVmHq, "Central Warehouse (Ikeja HQ)", "branch_vi", "Victoria Island Branch",
                 {line("milk", "Peak Milk 400g", 1), line("rice", "Mama Gold Rice 5kg", 1)});
    const StockTransferRecord lekkiMilk = toLekki({line("milk", "Peak Milk 400g", 3)});
    waitForTransfers(3);
    receive(lekkiMilk, 3, 0);
    // Rows are newest first, so row 0 is the milk shipment received just above.
    pumpUntil([&] { return vm.transfers()->rowAt(0).status == TransferStatus::received; });

    const QStringList all{lekkiMilk.transferNumber, viMilk.transferNumber,
                          lekkiRice.transferNumber};
    // Each case sets the search text and then the chip, and compares the outgoing numbers. A blank
    // search shows everything, and "ikeja" matches all three because each one leaves the HQ
    // branch.
    const struct {
        const char* search;
        const char* chip;
        QStringList shown;
    } cases[] = {
        {"", "all", all},
        {"   ", "all", all},
        {"lekki", "all", {lekkiMilk.transferNumber, lekkiRice.transferNumber}},
        {"LeKKi PHASE", "all", {lekkiMilk.transferNumber, lekkiRice.transferNumber}},
        {"mama gold", "all", {viMilk.transferNumber, lekkiRice.transferNumber}},
        {"ÖGÜN ŞAHİN", "all", {}},  // dotted capital I folds to "i̇", not to "i"
        {"ögün şahin", "all", {lekkiRice.transferNumber}},
        {"ÖGÜN", "all", {lekkiRice.transferNumber}},
        {"victoria", "all", {viMilk.transferNumber}},
        {"ikeja", "all", all},
        {"ikeja", "inTransit", {viMilk.transferNumber, lekkiRice.transferNumber}},
        {"lekki", "inTransit", {lekkiRice.transferNumber}},
        {"lekki", "received", {lekkiMilk.transferNumber}},
        {"lekki", "partiallyReceived", {}},
        {"no such thing", "all", {}},
    };
    // statusChip must report the chip exactly as it was set, including names that are not "all".
    for (const auto& c : cases) {
        vm.setSearchText(QString::fromUtf8(c.search));
        vm.setStatusChip(QString::fromLatin1(c.chip));
        EXPECT_EQ(vm.statusChip(), QString::fromLatin1(c.chip));
        EXPECT_EQ(outgoing(), c.shown) << c.search << " / " << c.chip;
    }
    // The number itself is searched too.
    vm.setStatusChip(TransfersScreenViewModel::kAllChip);
    // The transfer number is matched case-insensitively too: a lowercased number still finds its
    // transfer.
    vm.setSearchText(viMilk.transferNumber.toLower());
    EXPECT_EQ(outgoing(), QStringList{viMilk.transferNumber});
}

TEST_F(TransfersScreenViewModelTest, ARefusedSwitchChangesNothingAndShowsNothing) {
    open();
    // A snapshot of every row, so the comparison below proves the refused switch wrote nothing.
    const QStringList before = everyRow(store.db());
    // After this the fixture refuses transfer operations; the switch must keep HQ active and
    // report no load failure.
    refuseTransfers();
    await(vm.switchBranch(kVmLekki));
    EXPECT_EQ(vm.currentBranch()->id, kVmHq);
    EXPECT_FALSE(vm.loadFailure().has_value());
    EXPECT_EQ(everyRow(store.db()), before);
}

TEST_F(TransfersScreenViewModelTest, AFailedFirstReadOfTheStoreIsShownAsAnErrorAndTriedAgain) {
    // Renaming the table makes the first read at start fail while the database stays open.
    store.sync(
        [](Conn& c) { c.execute(QStringLiteral("ALTER TABLE branches RENAME TO branches_away")); });
    await(vm.start());
    // A failed first read leaves the model loading and holding a message instead of data.
    EXPECT_TRUE(vm.isLoading());
    ASSERT_TRUE(vm.loadFailure().has_value());
    EXPECT_TRUE(vm.loadFailure()->contains("branches")) << vm.loadFailure()->toStdString();
    // The message names the table from the database error but leaves out the exception type.
    EXPECT_FALSE(vm.loadFailure()->contains("Exception")) << "the kind stays in the log";

    // "Try again" once the store can be read.
    store.sync(
        [](Conn& c) { c.execute(QStringLiteral("ALTER TABLE branches_away RENAME TO branches")); });
    // A second start is the retry; once the table is back, the branch list loads and HQ becomes
    // current.
    await(vm.start());
    EXPECT_FALSE(vm.loadFailure().has_value());
    ASSERT_TRUE(vm.currentBranch().has_value());
    EXPECT_EQ(vm.currentBranch()->id, kVmHq);
}

TEST(TransferCardModelTest, ShowsTotalsLossesAndTheDriverOnlyWhenThereIsOne) {
    // The fifth positional line field is the transit loss (3 on the rice line); the sixth is the
    // unit cost in kobo.
    StockTransferRecord transfer{
        .id = "t-1",
        .transferNumber = "IBT-2026-04217",
        .sourceBranchId = "branch_hq",
        .sourceBranchName = "Central Warehouse (Ikeja HQ)",
        .destinationBranchId = "branch_lekki",
        .destinationBranchName = "Lekki Phase 1 Retail Store",
        .status = TransferStatus::partiallyReceived,
        .dispatchedAt = std::nullopt,
        .dispatchedBy = "Store Manager",
        .courierOrDriver = std::nullopt,
        .vehicleNumber = std::nullopt,
        .notes = std::nullopt,
        .createdAt = QDateTime(QDate(2026, 3, 5), QTime(14, 7)),
        .lines = {{"l-1", "rice", "Mama Gold Rice 5kg", 10, 3, 2500, std::nullopt},
                  {"l-2", "milk", "Peak Milk 400g", 4, 0, 1000, std::nullopt}}};
    TransferCardModel card = TransferCardModel::of(transfer);
    EXPECT_EQ(card.statusText, "PARTIALLY RECEIVED");
    // No dispatch time: the creation time, in local time with an English month.
    EXPECT_EQ(card.dateText, "05 Mar 2026 14:07");
    EXPECT_EQ(card.fromText, "From: Central Warehouse (Ikeja HQ)");
    EXPECT_EQ(card.toText, "To: Lekki Phase 1 Retail Store");
    EXPECT_EQ(card.driverText, std::nullopt);
    // Units sum the dispatched quantities: 10 + 4 = 14.
    EXPECT_EQ(card.unitsText, "14 Units Dispatched");
    // Value is 10 × 2500 + 4 × 1000 = 29000 kobo, shown as 290.00.
    EXPECT_EQ(card.valueText, "Value: \u20A6290.00");
    // The loss is 3 units × 2500 = 7500 kobo, shown as 75.00; the milk line lost nothing, so only
    // rice counts.
    EXPECT_EQ(card.lossText, "Loss: 3 units (\u20A675.00)");
    ASSERT_EQ(card.lines.size(), 2u);
    EXPECT_EQ(card.lines[0].text, "\u2022 10x Mama Gold Rice 5kg");
    EXPECT_EQ(card.lines[0].lostText, " (3 lost)");
    // The line value is dispatched times unit cost: 10 × 2500 = 25000 kobo.
    EXPECT_EQ(card.lines[0].valueText, "\u20A6250.00");
    EXPECT_EQ(card.lines[1].lostText, std::nullopt);

    // A driver line appears once a courier is set; a missing vehicle then reads N/A instead of
    // hiding the line.
    transfer.courierOrDriver = "Musa Ibrahim";
    EXPECT_EQ(TransferCardModel::of(transfer).driverText,
              "Driver: Musa Ibrahim  \u00B7  Vehicle: N/A");
    transfer.vehicleNumber = "KJA-123-XY";
    EXPECT_EQ(TransferCardModel::of(transfer).driverText,
              "Driver: Musa Ibrahim  \u00B7  Vehicle: KJA-123-XY");
    // With no loss on any line, the loss text disappears altogether.
    transfer.lines[0].quantityTransitLoss = 0;
    EXPECT_EQ(TransferCardModel::of(transfer).lossText, std::nullopt);
}

class CreateTransferViewModelTest : public ::testing::Test, protected TransfersStore {
protected:
    // The salt product has zero stock so that the test can show out-of-stock products are not
    // offered. countCalls lets guardedCalls show whether the repository was reached.
    CreateTransferViewModelTest() {
        addProduct("rice", "Mama Gold Rice 5kg", 3, 7500);
        addProduct("milk", "Peak Milk 400g", 5, 1200);
        addProduct("salt", "Dangote Salt 500g", 0);
        countCalls();
        await(vm.start());
        pumpUntil([&] { return !vm.destinations().empty() && !vm.offeredProducts().empty(); });
    }

    // A product that is not offered records a failure and returns an empty one, so the test goes
    // on and reports the rest.
    CatalogProduct product(const QString& id) {
        for (const CatalogProduct& p : vm.offeredProducts())
            if (p.id == id) return p;
        ADD_FAILURE() << "not offered: " << id.toStdString();
        return {};
    }
    std::vector<std::pair<QString, qint64>> lines() const {
        std::vector<std::pair<QString, qint64>> shown;
        for (const TransferLineDraft& l : vm.lines()) shown.emplace_back(l.product.id, l.quantity);
        return shown;
    }
    // Padded and blank texts check that the command trims them and turns a blank vehicle and empty
    // notes into no value.
    TransferDispatchForm toLekkiForm() {
        return {.destination = vm.destinations().front(),
                .driver = QStringLiteral("  Musa Ibrahim "),
                .vehicle = QStringLiteral("   "),
                .dispatchedBy = QStringLiteral(" Ada Obi "),
                .notes = {}};
    }

    CreateTransferViewModel vm{{transfers, products}};
};

// The origin is left out of the destinations, and the zero-stock product is left out of the
// offered list.
TEST_F(CreateTransferViewModelTest, OffersStockedProductsAndOtherBranchesOnly) {
    EXPECT_EQ(vm.origin()->id, kVmHq);
    QStringList offered;
    for (const CatalogProduct& p : vm.offeredProducts())
        offered << CreateTransferViewModel::productLabel(p);
    EXPECT_EQ(offered, (QStringList{"Mama Gold Rice 5kg (Stock: 3)", "Peak Milk 400g (Stock: 5)"}));
    QStringList destinations;
    for (const BranchRecord& b : vm.destinations())
        destinations << CreateTransferViewModel::destinationLabel(b);
    EXPECT_EQ(destinations,
              (QStringList{"Lekki Phase 1 Retail Store (BR-LEKKI)",
                           "Victoria Island Branch (BR-VI)", "Abuja Central Branch (BR-ABJ)"}));
}

// Adding merges into the existing line: 2 + 2 = 4 exceeds stock 3, so it is refused and the line
// stays at 2. Then 2 + 1 = 3 fits, and the error clears.
TEST_F(CreateTransferViewModelTest, AddingMergesByProductAndKeepsALineWithinItsStock) {
    const CatalogProduct rice = product("rice");
    EXPECT_TRUE(vm.addLine(rice, "2"));
    EXPECT_FALSE(vm.addLine(rice, "2"));
    EXPECT_EQ(vm.error(), "Total quantity (4) exceeds available stock (3).");
    EXPECT_EQ(lines(), (std::vector<std::pair<QString, qint64>>{{"rice", 2}}));
    EXPECT_TRUE(vm.addLine(rice, "1"));
    EXPECT_EQ(vm.error(), std::nullopt);
    EXPECT_EQ(lines(), (std::vector<std::pair<QString, qint64>>{{"rice", 3}}));

    const CatalogProduct milk = product("milk");
    // Text that is not a positive whole number gets the same message; only a valid count above
    // stock gets the stock message.
    const std::pair<const char*, const char*> refusals[] = {
        {"abc", "Quantity must be greater than zero."},
        {"", "Quantity must be greater than zero."},
        {"-1", "Quantity must be greater than zero."},
        {"0", "Quantity must be greater than zero."},
        {"2.5", "Quantity must be greater than zero."},
        {"6", "Cannot transfer 6 units. Only 5 available."},
    };
    for (const auto& [typed, message] : refusals) {
        EXPECT_FALSE(vm.addLine(milk, QString::fromLatin1(typed))) << typed;
        EXPECT_EQ(vm.error(), QString::fromLatin1(message)) << typed;
    }
    // Surrounding spaces are trimmed, and 4 + 1 = 5 reaches the stock exactly, which is still
    // allowed.
    EXPECT_TRUE(vm.addLine(milk, " 4 "));
    EXPECT_TRUE(vm.addLine(milk, "1"));
    EXPECT_EQ(lines(), (std::vector<std::pair<QString, qint64>>{{"rice", 3}, {"milk", 5}}));
    // 3 × 7500 + 5 × 1200 = 22500 + 6000 = 28500 kobo.
    EXPECT_EQ(vm.totalKobo(), 3 * 7500 + 5 * 1200);
    // Removing by index shifts the milk line up to index 0.
    vm.removeLine(0);
    EXPECT_EQ(lines(), (std::vector<std::pair<QString, qint64>>{{"milk", 5}}));
}

TEST_F(CreateTransferViewModelTest, RefusesBeforeSendingWithoutLinesDestinationOrDispatcher) {
    const QStringList before = everyRow(store.db());
    TransferDispatchForm form = toLekkiForm();
    // With no lines, the form is refused before the fields are checked at all.
    await(vm.dispatch(form));
    EXPECT_EQ(vm.error(), "Please add at least one product line to transfer.");

    vm.addLine(product("rice"), "1");
    form.dispatchedBy = QStringLiteral("   ");
    form.destination.reset();
    // Both missing fields are reported together, and guardedCalls shows the repository was never
    // called.
    await(vm.dispatch(form));
    EXPECT_EQ(vm.fieldErrors().dispatchedBy, "Dispatcher name required");
    EXPECT_EQ(vm.fieldErrors().destination, "Destination branch is required");
    EXPECT_EQ(guardedCalls, 0);
    EXPECT_EQ(everyRow(store.db()), before);
}

TEST_F(CreateTransferViewModelTest, AStockFallMeanwhileShowsTheRepositorysRefusal) {
    // Adding 3 passes the local stock check; taking 2 afterwards leaves 1, so only the repository
    // can catch the shortfall.
    vm.addLine(product("rice"), "3");
    takeStock("rice", 2);
    const QStringList before = everyRow(store.db());
    auto sent = record<StockTransferRecord>(&vm, &CreateTransferViewModel::dispatched);
    await(vm.dispatch(toLekkiForm()));
    // The repository's message is shown as it is. The draft lines are kept for editing, no
    // dispatched signal fires, and submitting is cleared.
    EXPECT_EQ(vm.error(),
              "Cannot transfer 3 units of \"Mama Gold Rice 5kg\". Only 1 available on "
              "hand.");
    EXPECT_FALSE(vm.isSubmitting());
    EXPECT_TRUE(sent->empty());
    EXPECT_EQ(lines(), (std::vector<std::pair<QString, qint64>>{{"rice", 3}}));
    EXPECT_EQ(everyRow(store.db()), before);
}

TEST_F(CreateTransferViewModelTest, DispatchesOneLinePerProductWithTrimmedTexts) {
    vm.addLine(product("rice"), "2");
    vm.addLine(product("milk"), "3");
    // The second rice add merges into the first line, so the command carries 3 rice and 3 milk
    // with no product repeated.
    vm.addLine(product("rice"), "1");
    const std::optional<CreateTransferCommand> command = vm.command(toLekkiForm());
    ASSERT_TRUE(command);
    EXPECT_EQ(command->courierOrDriver, "Musa Ibrahim");
    // A vehicle of only spaces becomes no value at all.
    EXPECT_EQ(command->vehicleNumber, std::nullopt);
    EXPECT_EQ(command->notes, std::nullopt);
    EXPECT_EQ(command->dispatchedBy, "Ada Obi");
    QSet<QString> seen;
    for (const CreateTransferLineCommand& l : command->lines) {
        EXPECT_FALSE(seen.contains(l.productId));
        seen.insert(l.productId);
        EXPECT_GE(l.quantityDispatched, 1);
        EXPECT_EQ(l.quantityRequested, l.quantityDispatched);
    }

    auto sent = record<StockTransferRecord>(&vm, &CreateTransferViewModel::dispatched);
    await(vm.dispatch(toLekkiForm()));
    ASSERT_EQ(sent->size(), 1u);
    const StockTransferRecord& stored = sent->front();
    EXPECT_EQ(stored.destinationBranchId, kVmLekki);
    ASSERT_EQ(stored.lines.size(), 2u);
    EXPECT_EQ(stored.lines[0].productName, "Mama Gold Rice 5kg");
    EXPECT_EQ(stored.lines[0].quantityDispatched, 3);
    EXPECT_EQ(stored.lines[0].unitCostKobo, 7500);
    // Dispatch takes the stock out at the source: rice 3 − 3 = 0, milk 5 − 3 = 2.
    EXPECT_EQ(onHand("rice"), 0);
    EXPECT_EQ(onHand("milk"), 2);
    expectNoDanglingReferences(store.db());
}

class ReceiveTransferViewModelTest : public ::testing::Test, protected TransfersStore {
protected:
    // Members initialise before the constructor body, so counting starts only after shipment() has
    // dispatched the fixture transfer.
    ReceiveTransferViewModelTest() { countCalls(); }

    // Stocks 30 of each product and sends 10 rice and 4 milk from HQ to the Lekki branch.
    StockTransferRecord shipment() {
        addProduct("rice", "Mama Gold Rice 5kg", 30);
        addProduct("milk", "Peak Milk 400g", 30);
        return toLekki({line("rice", "Mama Gold Rice 5kg", 10), line("milk", "Peak Milk 400g", 4)});
    }

    // Each draft holds the received count, the loss count and the loss reason as typed; by default
    // the milk line is received in full.
    std::vector<LineCountDraft> counts(LineCountDraft rice, LineCountDraft milk = {"4", "0", ""}) {
        return {std::move(rice), std::move(milk)};
    }
    // Reads the stored row straight from the database, bypassing the view model's copy.
    StockTransfer stored() {
        return store.sync([id = sent.id](Conn& c) { return c.getById<StockTransfer>(id); });
    }

    // Declared before vm, because members initialise in declaration order and vm is built from
    // this record.
    StockTransferRecord sent = shipment();
    ReceiveTransferViewModel vm{sent, transfers};
};

TEST_F(ReceiveTransferViewModelTest, TheDefaultsReceiveEverythingInFull) {
    EXPECT_EQ(vm.subtitle(),
              "Transfer: " + sent.transferNumber + "  \u00B7  From: Central Warehouse (Ikeja HQ)");
    // A transfer with no driver or vehicle gets a fallback driver text.
    EXPECT_EQ(vm.driverText(), "Driver: Internal Fleet (No Plate)");
    EXPECT_EQ(vm.manifestText(), "Total Manifest: 14 units");
    // The defaults receive each dispatched quantity in full, with no loss and a blank reason.
    EXPECT_EQ(vm.defaultCounts(), (std::vector<LineCountDraft>{{"10", "0", ""}, {"4", "0", ""}}));

    auto received = record<StockTransferRecord>(&vm, &ReceiveTransferViewModel::received);
    // kDefaultReceiver is stored as the receiver's name.
    await(vm.accept(ReceiveTransferViewModel::kDefaultReceiver, {}, vm.defaultCounts()));
    ASSERT_EQ(received->size(), 1u);
    EXPECT_EQ(received->front().status, TransferStatus::received);
    EXPECT_EQ(stored().status, "RECEIVED");
    EXPECT_EQ(stored().receivedBy, "Store Supervisor");
    // 30 − 10 sent + 10 received back = 30, and the same holds for milk with 4.
    EXPECT_EQ(onHand("rice"), 30);
    EXPECT_EQ(onHand("milk"), 30);
    expectNoDanglingReferences(store.db());
}

TEST_F(ReceiveTransferViewModelTest, RefusesALineInOrderWithoutCallingTheRepository) {
    const QStringList before = everyRow(store.db());
    const struct {
        std::vector<LineCountDraft> counts;
        const char* message;
    } refusals[] = {
        {counts({"9", "2", ""}),
         "Line \"Mama Gold Rice 5kg\": Received (9) + Loss (2) cannot exceed dispatched (10)."},
        {counts({"-1", "0", ""}), "Quantities cannot be negative."},
        {counts({"1", "-3", ""}), "Quantities cannot be negative."},
        // The first line that fails is the one named; the later one is not looked at.
        {counts({"11", "0", ""}, {"-1", "0", ""}),
         "Line \"Mama Gold Rice 5kg\": Received (11) + Loss (0) cannot exceed dispatched (10)."},
        {counts({"10", "0", ""}, {"3", "2", ""}),
         "Line \"Peak Milk 400g\": Received (3) + Loss (2) cannot exceed dispatched (4)."},
    };
    for (const auto& refusal : refusals) {
        await(vm.accept(QStringLiteral("Bola"), {}, refusal.counts));
        EXPECT_EQ(vm.error(), QString::fromUtf8(refusal.message));
    }
    // A blank receiver is reported in its own field, apart from the line error.
    await(vm.accept(QStringLiteral("   "), {}, vm.defaultCounts()));
    EXPECT_EQ(vm.receiverError(), "Receiver name is required");
    // None of the refusals reached the repository, and the store is unchanged.
    EXPECT_EQ(guardedCalls, 0);
    EXPECT_EQ(everyRow(store.db()), before);
}

TEST_F(ReceiveTransferViewModelTest, BuildsOneCountPerLineReadingBlanksAsZero) {
    const std::optional<ReceiveTransferCommand> command =
        vm.command(QStringLiteral(" Bola "), QStringLiteral("  "),
                   counts({"", "abc", " x "}, {" 4 ", "", ""}));
    ASSERT_TRUE(command);
    EXPECT_EQ(command->receivedBy, "Bola");
    EXPECT_EQ(command->notes, std::nullopt);
    ASSERT_EQ(command->receipts.size(), 2u);
    EXPECT_EQ(command->receipts[0].lineId, sent.lines[0].id);
    EXPECT_EQ(command->receipts[0].quantityReceived, 0);
    EXPECT_EQ(command->receipts[0].quantityTransitLoss, 0);
    EXPECT_EQ(command->receipts[0].lossReason, "x");
    EXPECT_EQ(command->receipts[1].lineId, sent.lines[1].id);
    EXPECT_EQ(command->receipts[1].quantityReceived, 4);
}

TEST_F(ReceiveTransferViewModelTest, ALossWithItsReasonReachesTheStockLedger) {
    await(vm.accept(QStringLiteral("Bola"), QStringLiteral("One sack torn"),
                    counts({"7", "3", " Crushed "}, {"4", "0", ""})));
    EXPECT_EQ(vm.error(), std::nullopt);
    EXPECT_EQ(stored().status, "PARTIALLY_RECEIVED");
    EXPECT_EQ(stored().notes, "One sack torn");
    const auto losses = store.sync([](Conn& c) {
        return c.select<StockMovement>(
            QStringLiteral("WHERE \"reference_type\" = 'TRANSFER_TRANSIT_LOSS'"));
    });
    ASSERT_EQ(losses.size(), 1u);
    // The ledger reason ends with the trimmed loss reason after the text the repository puts in
    // front of it.
    EXPECT_TRUE(losses.front().reason->endsWith(". Crushed"));
    // 30 on hand, 10 sent, 7 back: the 3 lost are gone.
    EXPECT_EQ(onHand("rice"), 27);
    expectNoDanglingReferences(store.db());
}

TEST_F(ReceiveTransferViewModelTest, HalfAShipmentWithNothingDamagedIsReceived) {
    // The blank milk counts are read as zero. With no loss the transfer is fully received even
    // though it is short: rice is 30 − 10 + 5 = 25.
    await(vm.accept(QStringLiteral("Bola"), {}, counts({"5", "0", ""}, {"", "", ""})));
    EXPECT_EQ(stored().status, "RECEIVED");
    EXPECT_EQ(onHand("rice"), 25);
}

// A refusal quotes the counts it was given; once a line is edited they are no longer on screen.
TEST_F(ReceiveTransferViewModelTest, EditingALineTakesAwayTheRefusalOfItsCounts) {
    await(vm.accept(QStringLiteral("Bola"), {}, counts({"9", "2", ""})));
    ASSERT_TRUE(vm.error().has_value());
    int redraws = 0;
    // Counts the changed signal so the test can check that clearing the error redraws only once.
    QObject::connect(&vm, &ReceiveTransferViewModel::changed, [&] { ++redraws; });
    vm.lineEdited();
    EXPECT_FALSE(vm.error().has_value());
    EXPECT_EQ(redraws, 1);
    vm.lineEdited();
    EXPECT_EQ(redraws, 1) << "nothing left to take away";
}

TEST_F(ReceiveTransferViewModelTest, ARepositoryRefusalIsShownWithItsKind) {
    // Receiving through the repository first makes the view model's own attempt a duplicate, which
    // the repository refuses.
    await(transfers.receiveTransfer(*vm.command(QStringLiteral("Bola"), {}, vm.defaultCounts())));
    await(vm.accept(QStringLiteral("Bola"), {}, vm.defaultCounts()));
    EXPECT_EQ(vm.error(), "Transfer " + sent.transferNumber + " has already been received.");
    // A refusal still ends the submission.
    EXPECT_FALSE(vm.isSubmitting());
}

TEST(WaybillViewModelTest, PreviewsTheEncodedBytesAndQueuesOnePrintPerPress) {
    const StockTransferRecord transfer{
        .id = "t-1",
        .transferNumber = "IBT-2026-04217",
        .sourceBranchId = "branch_hq",
        .sourceBranchName = "Central Warehouse (Ikeja HQ)",
        .destinationBranchId = "branch_lekki",
        .destinationBranchName = "Lekki Phase 1 Retail Store",
        .status = TransferStatus::inTransit,
        .dispatchedAt = QDateTime(QDate(2026, 3, 5), QTime(14, 7)),
        .dispatchedBy = "Store Manager",
        .courierOrDriver = "Musa Ibrahim",
        .vehicleNumber = std::nullopt,
        .notes = "Weekend restock",
        .createdAt = QDateTime(QDate(2026, 3, 5), QTime(14, 7)),
        .lines = {{"l-1", "rice", "Mama Gold Rice 5kg", 3, 0, 45000, std::nullopt}}};
    WaybillViewModel vm(transfer);
    const QByteArray bytes = TransferWaybillEncoder().encode(transfer);
    // The preview comes from the same encoder output that is sent to the printer.
    EXPECT_EQ(vm.bytes(), bytes);
    // The paper's lines, without the printer's command letters.
    const QStringList lines = vm.previewText().split(QLatin1Char('\n'));
    // Its heading centred, as the paper prints it.
    EXPECT_EQ(lines.mid(0, 4), (QStringList{QString(12, u' ') + "QUILLO ENTERPRISE",
                                            QString(10, u' ') + "STOCK TRANSFER WAYBILL",
                                            QString(8, u' ') + "INTER-BRANCH DISPATCH NOTE",
                                            QString(8, u' ') + "Waybill #: IBT-2026-04217"}));
    EXPECT_TRUE(lines.contains("ORIGIN:      Central Warehouse (Ikeja HQ)"));
    EXPECT_TRUE(
        lines.contains("TOTAL SHIPMENT VALUE:" + QString(9, QLatin1Char(' ')) + "NGN 1,350.00"));
    EXPECT_TRUE(vm.previewText().endsWith("Please accompany shipment with this manifest.\n\n\n\n"));
    EXPECT_EQ(vm.numberText(), "Waybill #: IBT-2026-04217");

    FakeReceiptPrinter printer;
    // The printer lives on the stack, so the no-op deleter stops the shared pointer from deleting
    // it.
    auto shared = std::shared_ptr<ReceiptPrinter>(&printer, [](ReceiptPrinter*) {});
    auto notices = record<Notice>(&vm, &WaybillViewModel::notify);
    // Each press queues its own job; the two jobs carry identical bytes.
    await(vm.print(shared));
    await(vm.print(shared));
    ASSERT_EQ(printer.received().size(), 2);
    EXPECT_EQ(printer.received()[1], bytes);
    EXPECT_EQ(notices->back(),
              (Notice{"Waybill sent to printer successfully.", MessageKind::Success}));

    // Held jobs stay pending, so the third print is failed by failOldest before it can complete.
    printer.holdJobs();
    // Not awaited yet, so the job is still pending when the failure is injected.
    auto printing = vm.print(shared);
    printer.failOldest(QStringLiteral("The printer is out of paper."));
    await(std::move(printing));
    // The printer's message is shown after a prefix, as an error notice.
    EXPECT_EQ(notices->back(),
              (Notice{"Printer error: The printer is out of paper.", MessageKind::Error}));
}

}  // namespace
