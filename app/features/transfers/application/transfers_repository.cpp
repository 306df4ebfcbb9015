/*
 * Stores branches and inter-branch stock transfers, and turns a dispatch or receipt into stock
 * movements plus a sync outbox event. Each public write first awaits enforceAccess and then does
 * all of its work inside one database_.transaction, so the transfer rows, line rows, stock
 * movements, batch depletion and outbox entry are written together. The branch table is seeded on
 * first use and exactly one row is marked as the current store. Reads either watch the transfer
 * and branch tables and re-run their query when those tables change, or build the audit summary
 * from the full list of transfers.
 */
#include "features/transfers/application/transfers_repository.h"

#include "core/database/row_codec.h"
#include "core/database/stock_queries.h"
#include "core/database/sync_outbox_store.h"
#include "core/domain/document_numbers.h"
#include "core/domain/errors.h"
#include "core/domain/iso_time.h"
#include "features/inventory/application/batch_repository.h"

#include <qcoro/qcorofuture.h>
#include <nlohmann/json.hpp>

#include <QSet>

#include <algorithm>
#include <map>

namespace quillo {
namespace {

// This is the status code written to a new transfer row, while the returned record holds
// TransferStatus::inTransit.
const QString kInTransit = QStringLiteral("IN_TRANSIT");
const QString kMovementIn = QStringLiteral("IN");
const QString kMovementOut = QStringLiteral("OUT");
// These reference types, together with the transfer id, tie each stock movement back to the
// transfer step that caused it.
const QString kDispatchReference = QStringLiteral("TRANSFER_DISPATCH");
const QString kReceiveReference = QStringLiteral("TRANSFER_RECEIVE");
const QString kLossReference = QStringLiteral("TRANSFER_TRANSIT_LOSS");
// These are the outbox event types, and each one is appended in the same transaction as the change
// it reports.
const QString kDispatched = QStringLiteral("transfer.dispatched");
const QString kReceived = QStringLiteral("transfer.received");

// The five digits of a transfer number come round again every 100 seconds, so one instant's
// number can only be stepped this many times before every number of the year is taken.
constexpr int kNumberCandidates = 100'000;

// Plain character pointers keep the seed table constexpr, and the strings are converted with
// fromLatin1 only when they are inserted.
struct SeededBranch {
    const char* id;
    const char* code;
    const char* name;
    const char* address;
    const char* phone;
    bool headquarters;
};

// Only the first entry is the headquarters, and seedDefaultBranches also marks it as the current
// store.
constexpr SeededBranch kSeededBranches[] = {
    {"branch_hq", "WH-01", "Central Warehouse (Ikeja HQ)", "14 Oba Akran Avenue, Ikeja, Lagos",
     "+234 1 270 4400", true},
    {"branch_lekki", "BR-LEKKI", "Lekki Phase 1 Retail Store",
     "22 Admiralty Way, Lekki Phase 1, Lagos", "+234 1 271 5520", false},
    {"branch_vi", "BR-VI", "Victoria Island Branch",
     "7 Adeola Odeku Street, Victoria Island, Lagos", "+234 1 272 3310", false},
    {"branch_abj", "BR-ABJ", "Abuja Central Branch", "31 Aminu Kano Crescent, Wuse 2, Abuja",
     "+234 9 290 6120", false},
};

// Only the id, name and code are carried over, and the address, phone and flags stay in the row.
BranchRecord branchOf(const Branche& row) {
    return {row.id, row.name, row.code};
}

// The requested and received quantities are not carried over into the record.
StockTransferLineRecord lineOf(const StockTransferLine& row) {
    return {.id = row.id,
            .productId = row.productId,
            .productName = row.productName,
            .quantityDispatched = row.quantityDispatched,
            .quantityTransitLoss = row.quantityTransitLoss,
            .unitCostKobo = row.unitCostKobo,
            .batchNumber = row.batchNumber};
}

// The status text is parsed with TransferStatus::fromString, and the receipt time and receiver are
// not copied.
StockTransferRecord recordOf(const StockTransfer& row, std::vector<StockTransferLineRecord> lines) {
    return {.id = row.id,
            .transferNumber = row.transferNumber,
            .sourceBranchId = row.sourceBranchId,
            .sourceBranchName = row.sourceBranchName,
            .destinationBranchId = row.destinationBranchId,
            .destinationBranchName = row.destinationBranchName,
            .status = TransferStatus::fromString(row.status),
            .dispatchedAt = row.dispatchedAt,
            .dispatchedBy = row.dispatchedBy,
            .courierOrDriver = row.courierOrDriver,
            .vehicleNumber = row.vehicleNumber,
            .notes = row.notes,
            .createdAt = row.createdAt,
            .lines = std::move(lines)};
}

// Ordering by rowid gives the lines back in the order dispatch inserted them.
std::vector<StockTransferLine> lineRowsOf(Conn& conn, const QString& transferId) {
    return conn.select<StockTransferLine>(
        QStringLiteral("WHERE \"transfer_id\" = ? ORDER BY rowid"), {transferId});
}

std::vector<StockTransferLineRecord> lineRecordsOf(Conn& conn, const QString& transferId) {
    std::vector<StockTransferLineRecord> lines;
    for (const StockTransferLine& row : lineRowsOf(conn, transferId)) lines.push_back(lineOf(row));
    return lines;
}

// The number of a new transfer. Two dispatches 100 seconds apart (or in the same millisecond)
// would share a number and the second would be refused; stepping the numbering instant forward
// finds the next free one. Only the number moves: the rows keep the real time.
QString freeTransferNumber(Conn& conn, const QDateTime& now) {
    QDateTime numberedAt = now;
    QString number = transferNumber(numberedAt);
    // Each candidate costs one count query. If the number made from `now` is already taken, the
    // number made from now + 1 ms is tested next, and so on until a count of zero ends the loop.
    for (int tried = 1; tried < kNumberCandidates; ++tried) {
        if (conn.queryInteger(QStringLiteral("SELECT COUNT(*) FROM stock_transfers "
                                             "WHERE transfer_number = ?"),
                              {number}) == 0)
            break;
        numberedAt = numberedAt.addMSecs(1);
        number = transferNumber(numberedAt);
    }
    return number;
}

// The screens never send these; another caller could otherwise add stock at the sending branch
// with a negative dispatch, or count one line twice and put its units back twice.
const QString kNegativeQuantity = QStringLiteral("Quantities cannot be negative.");

// Zero quantities pass this check, and only values below zero are refused.
void refuseNegativeLines(const CreateTransferCommand& command) {
    for (const CreateTransferLineCommand& line : command.lines) {
        if (line.quantityRequested < 0 || line.quantityDispatched < 0)
            throw ArgumentError(kNegativeQuantity);
    }
}

// The set is local to one command, so two receipts that name the same lineId make the second one
// throw before anything is written.
void refuseUnsoundCounts(const ReceiveTransferCommand& command) {
    QSet<QString> counted;
    for (const LineReceiptResult& receipt : command.receipts) {
        if (receipt.quantityReceived < 0 || receipt.quantityTransitLoss < 0)
            throw ArgumentError(kNegativeQuantity);
        if (counted.contains(receipt.lineId))
            throw ArgumentError(QStringLiteral("A transfer line was counted twice."));
        counted.insert(receipt.lineId);
    }
}

// The ordered_json type keeps the keys in the order they are inserted. The payload dereferences
// dispatchedAt, which dispatch always sets before calling this.
nlohmann::ordered_json dispatchedPayload(const StockTransferRecord& record) {
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    for (const StockTransferLineRecord& line : record.lines) {
        nlohmann::ordered_json item;
        item["product_id"] = line.productId.toStdString();
        item["product_name"] = line.productName.toStdString();
        item["quantity_dispatched"] = line.quantityDispatched;
        item["unit_cost_kobo"] = line.unitCostKobo;
        // The batch number is always null, because dispatch never records a lot on a line.
        item["batch_number"] = nullptr;
        lines.push_back(std::move(item));
    }
    nlohmann::ordered_json payload;
    payload["transfer_id"] = record.id.toStdString();
    payload["transfer_number"] = record.transferNumber.toStdString();
    payload["source_branch_id"] = record.sourceBranchId.toStdString();
    payload["source_branch_name"] = record.sourceBranchName.toStdString();
    payload["destination_branch_id"] = record.destinationBranchId.toStdString();
    payload["destination_branch_name"] = record.destinationBranchName.toStdString();
    payload["dispatched_at"] = isoUtcMillis(*record.dispatchedAt).toStdString();
    // A missing dispatcher becomes an empty string, while the optional courier and vehicle go
    // through codec::jsonValue.
    payload["dispatched_by"] = record.dispatchedBy.value_or(QString()).toStdString();
    payload["courier_or_driver"] = codec::jsonValue(record.courierOrDriver);
    payload["vehicle_number"] = codec::jsonValue(record.vehicleNumber);
    payload["lines"] = std::move(lines);
    return payload;
}

// The receipts are echoed exactly as the command gave them, not re-read from the stored lines, so
// lines the command left out do not appear here.
nlohmann::ordered_json receivedPayload(const StockTransfer& row, TransferStatus status,
                                       const ReceiveTransferCommand& command, bool anyLoss,
                                       const QDateTime& at) {
    nlohmann::ordered_json receipts = nlohmann::ordered_json::array();
    for (const LineReceiptResult& receipt : command.receipts) {
        nlohmann::ordered_json item;
        item["line_id"] = receipt.lineId.toStdString();
        item["quantity_received"] = receipt.quantityReceived;
        item["quantity_transit_loss"] = receipt.quantityTransitLoss;
        item["loss_reason"] = codec::jsonValue(receipt.lossReason);
        receipts.push_back(std::move(item));
    }
    nlohmann::ordered_json payload;
    payload["transfer_id"] = row.id.toStdString();
    payload["transfer_number"] = row.transferNumber.toStdString();
    payload["status"] = status.code().toStdString();
    payload["received_at"] = isoUtcMillis(at).toStdString();
    payload["received_by"] = command.receivedBy.toStdString();
    payload["any_loss"] = anyLoss;
    payload["receipts"] = std::move(receipts);
    return payload;
}

}  // namespace

TransfersRepository::TransfersRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids,
                                         BatchRepository& batches,
                                         std::shared_ptr<const Clock> clock)
    : database_(database), ids_(std::move(ids)), batches_(batches), clock_(std::move(clock)) {}

// Does nothing once the branches table holds any row, so calling it on every read is cheap. Every
// seeded row is stamped with the same `at` for both created and updated times.
void TransfersRepository::seedDefaultBranches(Conn& conn, const QDateTime& at) {
    if (conn.queryInteger(QStringLiteral("SELECT COUNT(*) FROM branches")) > 0) return;
    for (const SeededBranch& branch : kSeededBranches) {
        conn.insert(BranchesCompanion::insert(
            {.id = QString::fromLatin1(branch.id),
             .name = QString::fromLatin1(branch.name),
             .code = QString::fromLatin1(branch.code),
             .address = std::optional<QString>(QString::fromLatin1(branch.address)),
             .phone = std::optional<QString>(QString::fromLatin1(branch.phone)),
             .isHeadquarters = branch.headquarters,
             .isCurrentStore = branch.headquarters,
             .createdAt = at,
             .updatedAt = at}));
    }
}

// If no row is marked as the current store, the first row in the table is used instead. Only a
// completely empty table throws.
BranchRecord TransfersRepository::currentBranch(Conn& conn) {
    std::optional<Branche> row =
        conn.selectFirst<Branche>(QStringLiteral("WHERE \"is_current_store\" = 1 LIMIT 1"));
    if (!row) row = conn.selectFirst<Branche>(QStringLiteral("LIMIT 1"));
    if (!row) throw StateError(QStringLiteral("No element"));
    return branchOf(*row);
}

QFuture<void> TransfersRepository::ensureDefaultBranches() const {
    // One transaction, so a failed seed leaves no partial branch list behind that would never be
    // completed (the seed only runs on an empty table).
    const QDateTime at = clock_->now().toUTC();
    // The timestamp is taken before the transaction starts and is captured by value into the
    // lambda.
    return database_.transaction([at](Conn& conn) { seedDefaultBranches(conn, at); });
}

// Seeding first means the lookup that follows finds at least one row unless the seed itself
// failed.
QFuture<BranchRecord> TransfersRepository::getCurrentBranch() const {
    const QDateTime at = clock_->now().toUTC();
    return database_.transaction([at](Conn& conn) {
        seedDefaultBranches(conn, at);
        return currentBranch(conn);
    });
}

// The access check is awaited before any write. Clearing every flag and then setting one inside a
// single transaction leaves at most one current store. If branchId matches no row, none stays
// marked and currentBranch falls back to the first row.
QCoro::Task<> TransfersRepository::setCurrentBranch(QString branchId) {
    auto allowed = enforceAccess();
    co_await allowed;
    auto moved = database_.transaction([branchId](Conn& conn) {
        BranchesCompanion off;
        off.isCurrentStore = false;
        conn.update(off, QStringLiteral("\"is_current_store\" <> 0"));
        BranchesCompanion on;
        on.isCurrentStore = true;
        conn.updateById(on, branchId);
    });
    co_await moved;
}

// Only active branches are listed, with the headquarters first, and the list is re-read whenever
// the branches table changes.
Stream<std::vector<BranchRecord>> TransfersRepository::watchBranches() const {
    return database_.watch<std::vector<BranchRecord>>(reads<Branche>(), [](Conn& conn) {
        std::vector<BranchRecord> branches;
        for (const Branche& row : conn.select<Branche>(
                 QStringLiteral("WHERE \"is_active\" = 1 ORDER BY \"is_headquarters\" DESC"))) {
            branches.push_back(branchOf(row));
        }
        return branches;
    });
}

// Two queries in total, no matter how many transfers exist, instead of one line query per
// transfer.
std::vector<StockTransferRecord> TransfersRepository::allTransfers(Conn& conn) {
    // All lines in one read, grouped by transfer in the order they were written.
    std::map<QString, std::vector<StockTransferLineRecord>> linesByTransfer;
    for (const StockTransferLine& row :
         conn.select<StockTransferLine>(QStringLiteral("ORDER BY rowid"))) {
        linesByTransfer[row.transferId].push_back(lineOf(row));
    }
    // Transfers of the same second: the one written last first.
    std::vector<StockTransferRecord> transfers;
    for (const StockTransfer& row :
         conn.select<StockTransfer>(QStringLiteral("ORDER BY \"created_at\" DESC, rowid DESC"))) {
        // A transfer with no lines gets an empty vector. Each transfer id is looked up only once,
        // so the lines can be moved out of the map.
        auto lines = linesByTransfer.find(row.id);
        transfers.push_back(recordOf(row, lines == linesByTransfer.end()
                                              ? std::vector<StockTransferLineRecord>{}
                                              : std::move(lines->second)));
    }
    return transfers;
}

Stream<std::vector<StockTransferRecord>> TransfersRepository::watchTransfers() const {
    // Lines change only with their transfer, so watching the transfers is enough.
    return database_.watch<std::vector<StockTransferRecord>>(
        reads<StockTransfer, StockTransferLine>(), [](Conn& conn) { return allTransfers(conn); });
}

// The caller's command is copied into the transaction lambda, so it outlives the coroutine frame
// while the database work is running.
QCoro::Task<StockTransferRecord> TransfersRepository::createAndDispatchTransfer(
    CreateTransferCommand command) {
    auto allowed = enforceAccess();
    co_await allowed;
    auto stored =
        database_.transaction([this, command](Conn& conn) { return dispatch(conn, command); });
    co_return co_await stored;
}

// Stock is checked line by line after the earlier lines have already been written. For example,
// with 10 on hand, a first line of 6 writes a delta of -6. A second line of 5 for the same product
// then sees 4 on hand and throws a StateError.
StockTransferRecord TransfersRepository::dispatch(Conn& conn,
                                                  const CreateTransferCommand& command) {
    refuseNegativeLines(command);
    const QDateTime now = clock_->now().toUTC();
    // The record starts with no lines, and each line is appended as soon as it is inserted, so the
    // returned record matches the rows that were written.
    StockTransferRecord record{.id = ids_->next(),
                               .transferNumber = freeTransferNumber(conn, now),
                               .sourceBranchId = command.sourceBranchId,
                               .sourceBranchName = command.sourceBranchName,
                               .destinationBranchId = command.destinationBranchId,
                               .destinationBranchName = command.destinationBranchName,
                               .status = TransferStatus::inTransit,
                               .dispatchedAt = now,
                               .dispatchedBy = command.dispatchedBy,
                               .courierOrDriver = command.courierOrDriver,
                               .vehicleNumber = command.vehicleNumber,
                               .notes = command.notes,
                               .createdAt = now,
                               .lines = {}};

    conn.insert(StockTransfersCompanion::insert(
        {.id = record.id,
         .transferNumber = record.transferNumber,
         .sourceBranchId = command.sourceBranchId,
         .sourceBranchName = command.sourceBranchName,
         .destinationBranchId = command.destinationBranchId,
         .destinationBranchName = command.destinationBranchName,
         .status = kInTransit,
         .dispatchedAt = std::optional<QDateTime>(now),
         .dispatchedBy = std::optional<QString>(command.dispatchedBy),
         .courierOrDriver = command.courierOrDriver,
         .vehicleNumber = command.vehicleNumber,
         .notes = command.notes,
         .createdAt = now,
         .updatedAt = now}));

    // All OUT movements of this transfer share this one reason text.
    const QString reason = QStringLiteral("Transfer ") + record.transferNumber +
                           QStringLiteral(" to ") + command.destinationBranchName;
    for (const CreateTransferLineCommand& line : command.lines) {
        const QString lineId = ids_->next();
        // Includes the movements of earlier lines of this transfer, so two lines of one product
        // cannot together take more than there is.
        const qint64 onHand = StockQueries::stockOnHand(conn, line.productId);
        // A zero-quantity line passes whenever stock on hand is not negative, and it still writes
        // a movement and a line row.
        if (onHand < line.quantityDispatched) {
            throw StateError(
                QStringLiteral("Cannot transfer ") + QString::number(line.quantityDispatched) +
                QStringLiteral(" units of \"") + line.productName + QStringLiteral("\". Only ") +
                QString::number(onHand) + QStringLiteral(" available on hand."));
        }
        // The stock leaves the sending side here as a negative delta of the full dispatched
        // quantity.
        conn.insert(StockMovementsCompanion::insert({.id = ids_->next(),
                                                     .productId = line.productId,
                                                     .movementType = kMovementOut,
                                                     .quantityDelta = -line.quantityDispatched,
                                                     .referenceType = kDispatchReference,
                                                     .referenceId = record.id,
                                                     .reason = std::optional<QString>(reason),
                                                     .occurredAt = now}));
        // The lots drawn are not kept on the line: a line has room for one batch while the
        // draw-down may take from several.
        batches_.depleteBatchStock(conn, line.productId, line.quantityDispatched);
        conn.insert(
            StockTransferLinesCompanion::insert({.id = lineId,
                                                 .transferId = record.id,
                                                 .productId = line.productId,
                                                 .productName = line.productName,
                                                 .quantityRequested = line.quantityRequested,
                                                 .quantityDispatched = line.quantityDispatched,
                                                 .quantityReceived = 0,
                                                 .quantityTransitLoss = 0,
                                                 .unitCostKobo = line.unitCostKobo}));
        // A new line starts with zero transit loss and no batch number, which matches what was
        // just inserted.
        record.lines.push_back({.id = lineId,
                                .productId = line.productId,
                                .productName = line.productName,
                                .quantityDispatched = line.quantityDispatched,
                                .quantityTransitLoss = 0,
                                .unitCostKobo = line.unitCostKobo,
                                .batchNumber = std::nullopt});
    }

    // The outbox entry is appended after the loop, so its payload lists every dispatched line.
    SyncOutboxStore::append(conn, ids_->next(), kDispatched, record.id, dispatchedPayload(record),
                            now);
    return record;
}

QCoro::Task<StockTransferRecord> TransfersRepository::receiveTransfer(
    ReceiveTransferCommand command) {
    auto allowed = enforceAccess();
    co_await allowed;
    auto stored =
        database_.transaction([this, command](Conn& conn) { return receive(conn, command); });
    co_return co_await stored;
}

// Validates the whole command before any write, then for each receipt updates its line and writes
// IN and loss movements. After that it sets the transfer status and appends the outbox event.
StockTransferRecord TransfersRepository::receive(Conn& conn,
                                                 const ReceiveTransferCommand& command) {
    refuseUnsoundCounts(command);
    const QDateTime now = clock_->now().toUTC();
    const std::optional<StockTransfer> row = conn.findById<StockTransfer>(command.transferId);
    if (!row) {
        throw StateError(QStringLiteral("Stock transfer ") + command.transferId +
                         QStringLiteral(" not found."));
    }
    // The status is parsed from the stored row, not taken from the command, so a transfer can only
    // be counted from a state other than received, partially received or cancelled.
    const TransferStatus stored = TransferStatus::fromString(row->status);
    // A partial receipt has already put its units back: counting again would add them twice.
    if (stored == TransferStatus::received || stored == TransferStatus::partiallyReceived) {
        throw StateError(QStringLiteral("Transfer ") + row->transferNumber +
                         QStringLiteral(" has already been received."));
    }
    if (stored == TransferStatus::cancelled) {
        throw StateError(QStringLiteral("Cannot receive cancelled transfer ") +
                         row->transferNumber + QLatin1Char('.'));
    }

    const std::vector<StockTransferLine> lines = lineRowsOf(conn, row->id);
    bool anyLoss = false;
    // Lines that the command does not mention keep the zero received and zero loss counts they
    // were inserted with.
    for (const LineReceiptResult& receipt : command.receipts) {
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const StockTransferLine& l) {
            return l.id == receipt.lineId;
        });
        if (line == lines.end()) {
            throw ArgumentError(QStringLiteral("Line ") + receipt.lineId +
                                QStringLiteral(" not found in transfer."));
        }
        // For example, with 10 dispatched, receiving 8 with a loss of 3 adds up to 11 and is
        // refused, while 8 with a loss of 2 is accepted.
        if (receipt.quantityReceived + receipt.quantityTransitLoss > line->quantityDispatched) {
            throw ArgumentError(
                QStringLiteral("Received (") + QString::number(receipt.quantityReceived) +
                QStringLiteral(") + Loss (") + QString::number(receipt.quantityTransitLoss) +
                QStringLiteral(") cannot exceed dispatched (") +
                QString::number(line->quantityDispatched) + QStringLiteral(")."));
        }
        if (receipt.quantityTransitLoss > 0) anyLoss = true;

        // Only the two counted fields are set, so the other columns of the line stay as they were.
        StockTransferLinesCompanion counted;
        counted.quantityReceived = receipt.quantityReceived;
        counted.quantityTransitLoss = receipt.quantityTransitLoss;
        conn.updateById(counted, line->id);

        // Only the units actually received go back into stock, through a positive IN movement.
        if (receipt.quantityReceived > 0) {
            conn.insert(StockMovementsCompanion::insert(
                {.id = ids_->next(),
                 .productId = line->productId,
                 .movementType = kMovementIn,
                 .quantityDelta = receipt.quantityReceived,
                 .referenceType = kReceiveReference,
                 .referenceId = row->id,
                 .reason =
                     std::optional<QString>(QStringLiteral("Received IBT ") + row->transferNumber +
                                            QStringLiteral(" from ") + row->sourceBranchName),
                 .occurredAt = now}));
        }
        // The loss reason is added after ". ", and a missing reason leaves the text ending with
        // that separator.
        if (receipt.quantityTransitLoss > 0) {
            // The lost units left stock with the dispatch; this row only records the loss.
            conn.insert(StockMovementsCompanion::insert(
                {.id = ids_->next(),
                 .productId = line->productId,
                 .movementType = kMovementOut,
                 .quantityDelta = 0,
                 .referenceType = kLossReference,
                 .referenceId = row->id,
                 .reason = std::optional<QString>(
                     QStringLiteral("Transit Loss: ") +
                     QString::number(receipt.quantityTransitLoss) + QStringLiteral(" units of \"") +
                     line->productName + QStringLiteral("\" lost/damaged during IBT ") +
                     row->transferNumber + QStringLiteral(". ") +
                     receipt.lossReason.value_or(QString())),
                 .occurredAt = now}));
        }
    }

    // Only a transit loss makes the receipt partial. For example, with 10 dispatched, receiving 7
    // with a loss of 0 still gives the status received.
    const TransferStatus status =
        anyLoss ? TransferStatus::partiallyReceived : TransferStatus::received;
    // The stored notes are kept unless the command brings its own notes.
    const std::optional<QString> notes = command.notes ? command.notes : row->notes;
    StockTransfersCompanion change;
    change.status = status.code();
    change.receivedAt = std::optional<QDateTime>(now);
    change.receivedBy = std::optional<QString>(command.receivedBy);
    change.notes = notes;
    change.updatedAt = now;
    conn.updateById(change, row->id);

    SyncOutboxStore::append(conn, ids_->next(), kReceived, row->id,
                            receivedPayload(*row, status, command, anyLoss, now), now);

    // The lines are re-read so the record shows the counts written above. The row was read before
    // the update, so status and notes are overwritten with the new values.
    StockTransferRecord record = recordOf(*row, lineRecordsOf(conn, row->id));
    record.status = status;
    record.notes = notes;
    return record;
}

// Transit loss value is summed over every transfer, while the counts and value cover only
// transfers still in transit. A transfer whose source and destination are both branchId adds to
// both incoming and outgoing.
TransferAuditSummary TransfersRepository::auditSummary(
    const std::vector<StockTransferRecord>& transfers, const std::optional<QString>& branchId) {
    TransferAuditSummary summary;
    for (const StockTransferRecord& transfer : transfers) {
        summary.transitLossValueKobo += transfer.totalLossKobo();
        if (transfer.status != TransferStatus::inTransit) continue;
        ++summary.inTransitCount;
        summary.inTransitValueKobo += transfer.totalValuationKobo();
        if (!branchId) continue;
        if (transfer.destinationBranchId == *branchId) ++summary.incomingCount;
        if (transfer.sourceBranchId == *branchId) ++summary.outgoingCount;
    }
    return summary;
}

// This is a read through database_.run with no seeding, so an empty database gives a summary of
// zeros.
QFuture<TransferAuditSummary> TransfersRepository::getTransferAuditSummary(
    std::optional<QString> branchId) const {
    return database_.run(
        [branchId](Conn& conn) { return auditSummary(allTransfers(conn), branchId); });
}

}  // namespace quillo
