/*
 * Gives the sales feature two ways into returns: one opens the process return dialog with the
 * receipt, shift and cashier passed through, the other shows the credit note of a stored return.
 */
#include "features/sales/presentation/process_return_entry.h"

#include "features/returns/presentation/credit_note_dialog.h"
#include "features/returns/presentation/process_return_dialog.h"

namespace quillo {

void ProcessReturnEntry::open(QWidget* context, ReturnsRepository& returns,
                              std::optional<QString> receiptNumber, std::optional<QString> shiftId,
                              std::optional<QString> cashierName) {
    ProcessReturnDialog::show(context, returns, std::move(receiptNumber), std::move(shiftId),
                              std::move(cashierName));
}

void ProcessReturnEntry::openCreditNote(QWidget* context, const ReturnRecord& record) {
    CreditNoteDialog::show(context, record);
}

}  // namespace quillo
