/*
 * Records customer returns and reads them back. processReturn waits for the access check and takes
 * the clock's time once, in UTC. It then runs store inside one database transaction. store checks
 * the drafts against the original sale and numbers the return from the count of stored returns. It
 * then writes the return row, its lines, one stock movement per line, an optional drawer pay-out
 * or customer credit, and the outbox event. saleForReturn and returnedUnits give the dialog the
 * quantities still returnable, and allReturns builds the list that watchReturns emits again
 * whenever returns or their lines change.
 */
#include "features/returns/application/returns_repository.h"

#include "core/database/row_codec.h"
#include "core/database/sync_outbox_store.h"
#include "core/domain/document_numbers.h"
#include "core/domain/errors.h"
#include "core/domain/iso_time.h"

#include <qcoro/qcorofuture.h>
#include <nlohmann/json.hpp>

namespace quillo {
namespace {

// Stored codes written into stock movements, drawer movements, customer transactions and the
// outbox. A restock is an IN movement referenced as CUSTOMER_RETURN; a write-off is an ADJUSTMENT
// referenced as RETURN_WRITE_OFF.
const QString kRestockMovement = QStringLiteral("IN");
const QString kWriteOffMovement = QStringLiteral("ADJUSTMENT");
const QString kRestockReference = QStringLiteral("CUSTOMER_RETURN");
const QString kWriteOffReference = QStringLiteral("RETURN_WRITE_OFF");
const QString kDrawerOut = QStringLiteral("OUT");
const QString kRefundCredit = QStringLiteral("REFUND_CREDIT");
const QString kReturnCreated = QStringLiteral("return.created");

// An absent or empty id counts as none, so a blank shift id skips the drawer pay-out and a blank
// customer id skips the store-credit step in store.
bool hasText(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

// Sale lines in the order the checkout wrote them.
std::vector<SaleLine> saleLinesOf(Conn& conn, const QString& saleId) {
    return conn.select<SaleLine>(QStringLiteral("WHERE \"sale_id\" = ? ORDER BY rowid"), {saleId});
}

// For a write-off of 3 units with reason defective the text is "Return <number>: Damaged/write-off
// (3 units - Defective / Damaged)". The restock text carries no quantity, because the movement's
// delta already holds it.
QString movementReason(const QString& number, const ReturnLineDraft& draft) {
    if (draft.restockAction == RestockAction::writeOff) {
        return QStringLiteral("Return ") + number + QStringLiteral(": Damaged/write-off (") +
               QString::number(draft.quantity) + QStringLiteral(" units - ") +
               draft.reason.label() + QLatin1Char(')');
    }
    return QStringLiteral("Return ") + number + QStringLiteral(": Restocked to inventory");
}

// Each draft against the stored figures alone, never against the other drafts of the command.
void checkAgainstSale(Conn& conn, const QString& saleId, const ProcessReturnCommand& command) {
    // A sale id that is given but not found stops the whole return before anything is written.
    if (!conn.findById<Sale>(saleId))
        throw StateError(QStringLiteral("Original sale ") + saleId + QStringLiteral(" not found."));
    const std::vector<SaleLine> lines = saleLinesOf(conn, saleId);
    const std::map<QString, qint64> returned = ReturnsRepository::returnedUnits(conn, saleId);
    for (const ReturnLineDraft& draft : command.lines) {
        // The first sale line with the draft's product is the one taken, so when a product sits on
        // two sale lines only the first line's quantity bounds the draft.
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const SaleLine& l) {
            return l.productId == draft.productId;
        });
        if (line == lines.end()) {
            throw ArgumentError(QStringLiteral("Product ") + draft.productName +
                                QStringLiteral(" was not part of the original sale."));
        }
        const auto already = returned.find(draft.productId);
        // Example: 5 sold and 2 already returned across earlier returns of this sale gives a max
        // of 3. A draft of 4 throws; a draft of 3 passes. A product with no earlier return counts
        // as 0 returned.
        const qint64 max = line->quantity - (already == returned.end() ? 0 : already->second);
        if (draft.quantity > max) {
            throw ArgumentError(QStringLiteral("Cannot return ") + QString::number(draft.quantity) +
                                QStringLiteral(" of ") + draft.productName +
                                QStringLiteral(". Maximum returnable is ") + QString::number(max) +
                                QLatin1Char('.'));
        }
    }
}

// Builds the return.created outbox body as ordered_json, so the keys keep the order they are set
// in. Optional fields go through codec::jsonValue. The totals come from the same command sums
// store writes to the return row, so the event and the row agree.
nlohmann::ordered_json createdPayload(const QString& returnId, const QString& number,
                                      const ProcessReturnCommand& command, const QDateTime& at) {
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    for (const ReturnLineDraft& draft : command.lines) {
        nlohmann::ordered_json line;
        line["product_id"] = draft.productId.toStdString();
        line["product_name"] = draft.productName.toStdString();
        line["quantity"] = draft.quantity;
        line["unit_price_kobo"] = draft.unitPriceKobo;
        line["line_total_kobo"] = draft.lineTotalKobo;
        line["vat_kobo"] = draft.vatKobo;
        line["sales_tax_kobo"] = draft.salesTaxKobo;
        line["restock_action"] = draft.restockAction.code().toStdString();
        line["reason"] = draft.reason.code().toStdString();
        lines.push_back(std::move(line));
    }
    nlohmann::ordered_json payload;
    payload["return_id"] = returnId.toStdString();
    payload["return_number"] = number.toStdString();
    payload["original_sale_id"] = codec::jsonValue(command.originalSaleId);
    payload["original_receipt_number"] = codec::jsonValue(command.originalReceiptNumber);
    payload["customer_id"] = codec::jsonValue(command.customerId);
    payload["customer_name"] = codec::jsonValue(command.customerName);
    payload["shift_id"] = codec::jsonValue(command.shiftId);
    payload["cashier_name"] = codec::jsonValue(command.cashierName);
    payload["subtotal_kobo"] = command.subtotalKobo();
    payload["vat_kobo"] = command.vatKobo();
    payload["sales_tax_kobo"] = command.salesTaxKobo();
    payload["total_refund_kobo"] = command.totalRefundKobo();
    payload["refund_method"] = command.refundMethod.code().toStdString();
    payload["reason"] = command.reason.code().toStdString();
    payload["notes"] = codec::jsonValue(command.notes);
    // The same instant that stamps every row of the return, formatted as UTC text with
    // milliseconds.
    payload["created_at"] = isoUtcMillis(at).toStdString();
    payload["lines"] = std::move(lines);
    return payload;
}

// Rebuilds the screen view from stored rows, turning stored codes back through fromString. An
// unrecognised refund method therefore reads as cash, a reason as other, and a restock action as
// restock.
ReturnRecord recordOf(const Return& row, const std::vector<ReturnLine>& lines) {
    ReturnRecord record{.returnNumber = row.returnNumber,
                        .originalReceiptNumber = row.originalReceiptNumber,
                        .customerName = row.customerName,
                        .cashierName = row.cashierName,
                        .subtotalKobo = row.subtotalKobo,
                        .vatKobo = row.vatKobo,
                        .salesTaxKobo = row.salesTaxKobo,
                        .totalRefundKobo = row.totalRefundKobo,
                        .refundMethod = RefundMethod::fromString(row.refundMethod),
                        .reason = ReturnReason::fromString(row.reason),
                        .notes = row.notes,
                        .createdAt = row.createdAt,
                        .lines = {}};
    record.lines.reserve(lines.size());
    for (const ReturnLine& line : lines) {
        record.lines.push_back({line.productName, line.quantity, line.lineTotalKobo,
                                RestockAction::fromString(line.restockAction)});
    }
    return record;
}

}  // namespace

ReturnsRepository::ReturnsRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids,
                                     std::shared_ptr<const Clock> clock)
    : database_(database), ids_(std::move(ids)), clock_(std::move(clock)) {}

// Sums the quantities of every return line whose return points at this sale, one entry per
// product. A product never returned has no entry, and callers read a missing key as 0. Returns
// stored without an original sale id never count here.
std::map<QString, qint64> ReturnsRepository::returnedUnits(Conn& conn, const QString& saleId) {
    const QueryResult rows =
        conn.query(QStringLiteral("SELECT rl.product_id, SUM(rl.quantity) FROM return_lines rl "
                                  "JOIN returns r ON r.id = rl.return_id "
                                  "WHERE r.original_sale_id = ? GROUP BY rl.product_id"),
                   {saleId});
    std::map<QString, qint64> units;
    // Column 0 is the product id and column 1 its summed quantity; each product appears once
    // because of the GROUP BY.
    for (const auto& row : rows.rows()) units[sqlToText(row[0])] = sqlToInteger(row[1]);
    return units;
}

std::optional<OriginalSaleLookup> ReturnsRepository::saleForReturn(Conn& conn,
                                                                   const QString& query) {
    // Surrounding spaces from a typed or scanned receipt number are dropped before matching either
    // column.
    const QString key = query.trimmed();
    if (key.isEmpty()) return std::nullopt;
    // Two matches would mean a receipt number equal to another sale's id: refuse, don't guess.
    const std::vector<Sale> found = conn.select<Sale>(
        QStringLiteral("WHERE \"receipt_number\" = ? OR \"id\" = ? LIMIT 2"), {key, key});
    if (found.empty()) return std::nullopt;
    if (found.size() > 1) throw StateError(QStringLiteral("Too many elements"));
    const Sale& sale = found.front();

    // Returned units are per product across the whole sale, so each item shows the sale-wide count
    // for its product.
    const std::map<QString, qint64> returned = returnedUnits(conn, sale.id);
    OriginalSaleLookup lookup{.saleId = sale.id,
                              .receiptNumber = sale.receiptNumber,
                              .customerId = sale.customerId,
                              .customerName = sale.customerName,
                              .totalKobo = sale.totalKobo,
                              .paymentMethod = sale.paymentMethod,
                              .items = {}};
    for (const SaleLine& line : saleLinesOf(conn, sale.id)) {
        const auto already = returned.find(line.productId);
        lookup.items.push_back({.productId = line.productId,
                                .productName = line.productName,
                                .quantitySold = line.quantity,
                                .quantityReturned = already == returned.end() ? 0 : already->second,
                                .unitPriceKobo = line.unitPriceKobo,
                                .vatKobo = line.vatKobo,
                                .salesTaxKobo = line.salesTaxKobo,
                                .lineTotalKobo = line.lineTotalKobo});
    }
    return lookup;
}

// Trims here too so a blank query costs no database job. The lambda captures the trimmed key by
// value, because run hands back a future and the query may run after this call returns.
QFuture<std::optional<OriginalSaleLookup>> ReturnsRepository::getSaleForReturn(
    const QString& query) const {
    const QString key = query.trimmed();
    if (key.isEmpty()) return QtFuture::makeReadyFuture(std::optional<OriginalSaleLookup>());
    return database_.run([key](Conn& conn) { return saleForReturn(conn, key); });
}

// The command is taken by value and copied into the transaction lambda, so it stays alive across
// both awaits whatever the caller does with its own copy.
QCoro::Task<ReturnRecord> ReturnsRepository::processReturn(ProcessReturnCommand command) {
    QCoro::Task<> access = enforceAccess();
    // A failing access check ends the task here, before the clock is read or the database touched.
    co_await access;
    // One instant, read once and made UTC, stamps the return, its lines, every movement, the
    // customer change and the payload, so they all agree.
    const QDateTime at = clock_->now().toUTC();
    auto stored =
        database_.transaction([this, command, at](Conn& conn) { return store(conn, command, at); });
    co_return co_await stored;
}

ReturnRecord ReturnsRepository::store(Conn& conn, const ProcessReturnCommand& command,
                                      const QDateTime& at) {
    // A return with no original sale skips every quantity check, and its lines are never counted
    // by returnedUnits.
    if (command.originalSaleId) checkAgainstSale(conn, *command.originalSaleId, command);

    // The number is derived from how many returns are already stored, counted inside the same
    // transaction as the insert.
    const QString number =
        returnNumber(conn.queryInteger(QStringLiteral("SELECT COUNT(*) FROM returns")));
    const QString returnId = ids_->next();
    // Computed once and reused for the return row, the drawer pay-out and the customer balance, so
    // all three carry the same figure.
    const qint64 totalRefund = command.totalRefundKobo();

    conn.insert(ReturnsCompanion::insert({.id = returnId,
                                          .returnNumber = number,
                                          .originalSaleId = command.originalSaleId,
                                          .originalReceiptNumber = command.originalReceiptNumber,
                                          .customerId = command.customerId,
                                          .customerName = command.customerName,
                                          .shiftId = command.shiftId,
                                          .cashierName = command.cashierName,
                                          .subtotalKobo = command.subtotalKobo(),
                                          .vatKobo = command.vatKobo(),
                                          .totalRefundKobo = totalRefund,
                                          .refundMethod = command.refundMethod.code(),
                                          .reason = command.reason.code(),
                                          .notes = command.notes,
                                          .createdAt = at,
                                          .salesTaxKobo = command.salesTaxKobo()}));

    ReturnRecord record{.returnNumber = number,
                        .originalReceiptNumber = command.originalReceiptNumber,
                        .customerName = command.customerName,
                        .cashierName = command.cashierName,
                        .subtotalKobo = command.subtotalKobo(),
                        .vatKobo = command.vatKobo(),
                        .salesTaxKobo = command.salesTaxKobo(),
                        .totalRefundKobo = totalRefund,
                        .refundMethod = command.refundMethod,
                        .reason = command.reason,
                        .notes = command.notes,
                        .createdAt = at,
                        .lines = {}};

    for (const ReturnLineDraft& draft : command.lines) {
        const bool restock = draft.restockAction == RestockAction::restock;
        conn.insert(
            ReturnLinesCompanion::insert({.id = ids_->next(),
                                          .returnId = returnId,
                                          .productId = draft.productId,
                                          .productName = draft.productName,
                                          .quantity = draft.quantity,
                                          .unitPriceKobo = draft.unitPriceKobo,
                                          .lineTotalKobo = draft.lineTotalKobo,
                                          .vatKobo = draft.vatKobo,
                                          .restockAction = draft.restockAction.code(),
                                          .reason = std::optional<QString>(draft.reason.label()),
                                          .salesTaxKobo = draft.salesTaxKobo}));
        // A write-off is recorded with 0 units, so stock on hand stays as it was.
        conn.insert(StockMovementsCompanion::insert(
            {.id = ids_->next(),
             .productId = draft.productId,
             .movementType = restock ? kRestockMovement : kWriteOffMovement,
             .quantityDelta = restock ? draft.quantity : 0,
             .referenceType = restock ? kRestockReference : kWriteOffReference,
             .referenceId = number,
             .reason = std::optional<QString>(movementReason(number, draft)),
             .occurredAt = at}));
        // The record mirrors what was just written, so the caller gets it without reading the rows
        // back.
        record.lines.push_back(
            {draft.productName, draft.quantity, draft.lineTotalKobo, draft.restockAction});
    }

    // The reason's prefix is how the shift report tells refunds from other pay-outs.
    if (command.refundMethod == RefundMethod::cash && hasText(command.shiftId)) {
        // Only a cash refund with a shift id takes money out of the drawer. Card reversals and
        // store credit leave the drawer alone, and a cash refund without a shift writes no drawer
        // row.
        conn.insert(
            CashDrawerMovementsCompanion::insert({.id = ids_->next(),
                                                  .shiftId = *command.shiftId,
                                                  .movementType = kDrawerOut,
                                                  .amountKobo = totalRefund,
                                                  .reason = QStringLiteral("REFUND - ") + number,
                                                  .occurredAt = at}));
    }

    // A credit for a customer no longer on file would be promised on the voucher and received by
    // nobody, and leave the return pointing at a missing row: refuse it, so staff choose cash.
    if (command.refundMethod == RefundMethod::storeCredit && hasText(command.customerId)) {
        // Reached only for store credit with a non-empty customer id. A store-credit return
        // without one is stored with no balance change and no customer transaction.
        const std::optional<Customer> customer = conn.findById<Customer>(*command.customerId);
        if (!customer) {
            throw StateError(QStringLiteral("Customer ") + *command.customerId +
                             QStringLiteral(" was not found."));
        }
        // Store credit lowers what the customer owes. For example, owing 5000 kobo with a 2000
        // kobo refund leaves 3000, and a refund larger than the debt takes the balance below zero.
        const qint64 balance = customer->outstandingBalanceKobo - totalRefund;
        CustomersCompanion change;
        change.outstandingBalanceKobo = balance;
        change.updatedAt = at;
        conn.updateById(change, customer->id);
        // The transaction keeps the balance after the change, so the customer's history can be
        // read without recomputing from earlier rows.
        conn.insert(CustomerTransactionsCompanion::insert(
            {.id = ids_->next(),
             .customerId = customer->id,
             .transactionType = kRefundCredit,
             .amountKobo = totalRefund,
             .balanceAfterKobo = balance,
             .saleId = command.originalSaleId,
             .note =
                 std::optional<QString>(QStringLiteral("Store credit refund for return ") + number),
             .occurredAt = at}));
    }

    // The outbox event is written in the same transaction, so a return that rolls back leaves no
    // event to sync.
    SyncOutboxStore::append(conn, ids_->next(), kReturnCreated, returnId,
                            createdPayload(returnId, number, command, at), at);
    return record;
}

// Reads every return, then for each one its lines in the order they were written; the whole list
// is rebuilt on each call.
std::vector<ReturnRecord> ReturnsRepository::allReturns(Conn& conn) {
    // Returns of the same second: the one written last first.
    const std::vector<Return> rows =
        conn.select<Return>(QStringLiteral("ORDER BY \"created_at\" DESC, rowid DESC"));
    std::vector<ReturnRecord> records;
    records.reserve(rows.size());
    for (const Return& row : rows) {
        records.push_back(
            recordOf(row, conn.select<ReturnLine>(
                              QStringLiteral("WHERE \"return_id\" = ? ORDER BY rowid"), {row.id})));
    }
    return records;
}

// Each emission is a complete fresh list from allReturns, not a change set.
Stream<std::vector<ReturnRecord>> ReturnsRepository::watchReturns() const {
    // Lines are written in the same transaction as their return, so watching `returns` suffices.
    return database_.watch<std::vector<ReturnRecord>>(reads<Return, ReturnLine>(),
                                                      [](Conn& conn) { return allReturns(conn); });
}

}  // namespace quillo
