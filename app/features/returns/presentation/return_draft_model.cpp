/*
 * Keeps the draft of one return behind the process return dialog. A search coroutine fills found_
 * and one ItemState per sale line, the setters adjust those states and emit changed, and the query
 * methods work out figures, labels and the command from that state on every call. searching_ and
 * submitting_ stop the two coroutines from overlapping, and each holds a QPointer so that a model
 * deleted while awaiting the repository is not touched afterwards. A search that replaces or
 * clears the sale bumps saleRevision_, which marks the item list as replaced rather than edited.
 */
#include "features/returns/presentation/return_draft_model.h"

#include "core/domain/log.h"
#include "core/domain/money.h"
#include "core/domain/notice.h"
#include "features/returns/application/returns_repository.h"

#include <qcoro/qcorofuture.h>
#include <QPointer>

#include <algorithm>

namespace quillo {

namespace {

// Gives nullopt for an absent or whitespace-only text, otherwise the trimmed text; e.g. "  S-12 "
// gives "S-12" and "   " gives nullopt.
std::optional<QString> unlessBlank(const std::optional<QString>& text) {
    if (!text || text->trimmed().isEmpty()) return std::nullopt;
    return text->trimmed();
}

}  // namespace

ReturnDraftModel::ReturnDraftModel(ReturnsRepository& returns, std::optional<QString> shiftId,
                                   std::optional<QString> cashierName, QObject* parent)
    : QObject(parent),
      returns_(returns),
      shiftId_(std::move(shiftId)),
      cashierName_(std::move(cashierName)) {}

// Empty while no sale is found; a found sale without a customer name gives the walk-in text.
QString ReturnDraftModel::customerText() const {
    if (!found_) return {};
    return found_->customerName.value_or(kWalkIn);
}

// Only taken items count, so an unticked row, or a ticked row left at quantity 0, adds nothing;
// the total is the three parts added together in Figures::totalKobo.
ReturnDraftModel::Figures ReturnDraftModel::figures() const {
    Figures figures;
    for (const ItemState& state : items_) {
        if (!state.isTaken()) continue;
        const LineRefund refund = refundForLine(state.item, state.quantity);
        figures.subtotalKobo += refund.lineTotalKobo;
        figures.vatKobo += refund.vatKobo;
        figures.salesTaxKobo += refund.salesTaxKobo;
    }
    return figures;
}

int ReturnDraftModel::takenCount() const {
    return int(std::count_if(items_.begin(), items_.end(),
                             [](const ItemState& state) { return state.isTaken(); }));
}

QString ReturnDraftModel::countText() const {
    return QString::number(takenCount()) + QStringLiteral(" item(s) selected for return");
}

// The total is recomputed from figures() on each call, so the label follows every tick and
// quantity change.
QString ReturnDraftModel::submitLabel() const {
    if (submitting_) return kProcessing;
    return QStringLiteral("Complete Return (") + Money::formatNaira(figures().totalKobo()) +
           QLatin1Char(')');
}

// Searching is not checked here, but search itself refuses to start while submitting_ is set.
bool ReturnDraftModel::canSubmit() const {
    return !submitting_ && found_ && takenCount() > 0;
}

// Cash and card reversal are always enabled; store credit needs a found sale whose customer id is
// present and not empty.
bool ReturnDraftModel::isMethodEnabled(RefundMethod method) const {
    if (method != RefundMethod::storeCredit) return true;
    return found_ && found_->customerId && !found_->customerId->isEmpty();
}

QString ReturnDraftModel::methodTitle(RefundMethod method) const {
    switch (method) {
        case RefundMethod::cash:
            return QStringLiteral("Cash Refund");
        case RefundMethod::storeCredit:
            return QStringLiteral("Customer Store Credit");
        case RefundMethod::cardReversal:
            return QStringLiteral("Electronic / Card Reversal");
    }
    // Reached only for a value outside the three handled cases.
    return {};
}

QString ReturnDraftModel::methodText(RefundMethod method) const {
    switch (method) {
        case RefundMethod::cash:
            return QStringLiteral("Paid out of active cash drawer float");
        case RefundMethod::storeCredit:
            // Uses the same test as isMethodEnabled, so found_ is dereferenced only when a sale
            // with a customer is present.
            if (!isMethodEnabled(method)) return kStoreCreditUnavailable;
            return QStringLiteral("Credited to ") + found_->customerName.value_or(QString()) +
                   QStringLiteral("'s account");
        case RefundMethod::cardReversal:
            return QStringLiteral("Bank transfer or POS card reversal");
    }
    return {};
}

// Only ticked rows change, and the quantity stops at 1 going down; unticking is what drops a row
// from the return.
bool ReturnDraftModel::canDecrease(int index) const {
    return isItem(index) && items_[index].selected && items_[index].quantity > 1;
}

// The upper bound is the units the line still allows; e.g. with remaining() at 2, the quantity can
// go from 1 to 2 and no further.
bool ReturnDraftModel::canIncrease(int index) const {
    return isItem(index) && items_[index].selected &&
           items_[index].quantity < items_[index].remaining();
}

ProcessReturnCommand ReturnDraftModel::command() const {
    ProcessReturnCommand command;
    // Without a found sale the sale fields keep their defaults; canSubmit keeps submit from
    // sending such a command.
    if (found_) {
        command.originalSaleId = found_->saleId;
        command.originalReceiptNumber = found_->receiptNumber;
        command.customerId = found_->customerId;
        command.customerName = found_->customerName;
    }
    command.shiftId = unlessBlank(shiftId_);
    // The cashier name goes out as given, unlike the shift id, which becomes nullopt when blank.
    command.cashierName = cashierName_;
    for (const ItemState& state : items_) {
        if (!state.isTaken()) continue;
        const LineRefund refund = refundForLine(state.item, state.quantity);
        command.lines.push_back({.productId = state.item.productId,
                                 .productName = state.item.productName,
                                 .quantity = state.quantity,
                                 .unitPriceKobo = state.item.unitPriceKobo,
                                 .lineTotalKobo = refund.lineTotalKobo,
                                 .vatKobo = refund.vatKobo,
                                 .salesTaxKobo = refund.salesTaxKobo,
                                 .restockAction = state.restockAction,
                                 .reason = state.reason});
    }
    command.refundMethod = method_;
    // With no taken items the return's reason keeps the command's default.
    if (!command.lines.empty()) command.reason = command.lines.front().reason;
    command.notes = unlessBlank(notes_);
    return command;
}

void ReturnDraftModel::setSelected(int index, bool selected) {
    // Out-of-range indexes and rows with nothing left to return are ignored, so such a row can be
    // neither ticked nor unticked.
    if (!isItem(index) || items_[index].isFullyReturned()) return;
    ItemState& state = items_[index];
    state.selected = selected;
    if (selected && state.quantity == 0) state.quantity = 1;
    emit changed();
}

void ReturnDraftModel::decrease(int index) {
    if (!canDecrease(index)) return;
    --items_[index].quantity;
    emit changed();
}

void ReturnDraftModel::increase(int index) {
    if (!canIncrease(index)) return;
    ++items_[index].quantity;
    emit changed();
}

// Allowed on unticked rows too; the choice is kept and goes into the command if the row is ticked
// later.
void ReturnDraftModel::setReason(int index, ReturnReason reason) {
    if (!isItem(index)) return;
    items_[index].reason = reason;
    emit changed();
}

void ReturnDraftModel::setRestockAction(int index, RestockAction action) {
    if (!isItem(index)) return;
    items_[index].restockAction = action;
    emit changed();
}

void ReturnDraftModel::setRefundMethod(RefundMethod method) {
    // A disabled method or the one already chosen is ignored, so changed fires only on a real
    // switch.
    if (!isMethodEnabled(method) || method == method_) return;
    method_ = method;
    emit changed();
}

void ReturnDraftModel::setNotes(const QString& notes) {
    // Typing needs no redraw of the dialog.
    notes_ = notes;
}

QCoro::Task<> ReturnDraftModel::search(QString text) {
    const QString query = text.trimmed();
    // A blank query, or a search or submit already running, returns with no change and no signal.
    if (query.isEmpty() || searching_ || submitting_) co_return;
    // Checked after the await: if the model is deleted while the lookup runs, the coroutine
    // returns before touching any member.
    QPointer<ReturnDraftModel> self(this);
    searching_ = true;
    // The previous miss or failure text is cleared before the lookup starts.
    error_.reset();
    emit changed();

    std::optional<OriginalSaleLookup> sale;
    std::optional<QString> failure;
    try {
        QFuture<std::optional<OriginalSaleLookup>> lookup = returns_.getSaleForReturn(query);
        sale = co_await lookup;
    } catch (const std::exception& error) {
        // The notice's text becomes the search error shown under the search row.
        failure = failureNotice(error, lcQuillo(), QStringLiteral("sale lookup for a return:"),
                                QStringLiteral("Error retrieving sale: "))
                      .text;
    }
    if (!self) co_return;
    searching_ = false;
    if (failure) {
        // The sale shown before stays, with every choice made on it.
        error_ = failure;
    } else if (!sale) {
        // A miss drops the previous sale and all its item states, and bumps the revision because
        // the list has changed.
        found_.reset();
        items_.clear();
        ++saleRevision_;
        error_ =
            QStringLiteral("No completed sale found matching \"") + query + QStringLiteral("\".");
    } else {
        items_.clear();
        // Each line starts ticked at quantity 1 when units remain, otherwise unticked at 0, with
        // restock and changed-mind as the defaults.
        for (const OriginalSaleLookupItem& item : sale->items) {
            const bool returnable = item.remaining() > 0;
            items_.push_back({.item = item,
                              .selected = returnable,
                              .quantity = returnable ? 1 : 0,
                              .restockAction = RestockAction::restock,
                              .reason = ReturnReason::customerChangedMind});
        }
        found_ = std::move(sale);
        ++saleRevision_;
        // A new sale resets the method to cash, because store credit chosen for the last sale may
        // not be allowed for this one; notes are kept across searches.
        method_ = RefundMethod::cash;
    }
    emit changed();
}

QCoro::Task<> ReturnDraftModel::submit() {
    if (!canSubmit()) co_return;
    QPointer<ReturnDraftModel> self(this);
    // The command is captured before the await, so edits made while the repository works do not
    // change what is stored.
    ProcessReturnCommand draft = command();
    submitting_ = true;
    submitError_.reset();
    emit changed();

    std::optional<ReturnRecord> stored;
    std::optional<QString> failure;
    try {
        QCoro::Task<ReturnRecord> processing = returns_.processReturn(std::move(draft));
        stored = co_await processing;
    } catch (const std::exception& error) {
        failure = failureNotice(error, lcQuillo(), QStringLiteral("return not stored:"),
                                QStringLiteral("Failed to process return: "))
                      .text;
    }
    // As in search, a model deleted during the await is left alone.
    if (!self) co_return;
    if (failure) {
        // Only a failure turns submitting off again, which lets the user retry with the error
        // shown.
        submitting_ = false;
        submitError_ = failure;
        emit changed();
        co_return;
    }
    // Submitting stays on: the dialog closes on this news.
    emit processed(*stored);
}

}  // namespace quillo
