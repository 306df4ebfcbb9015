#include "features/sales/presentation/process_return_entry.h"

#include "core/widgets/messenger.h"

#include <QLoggingCategory>

namespace quillo {

namespace {

Q_LOGGING_CATEGORY(lcReturnEntry, "quillo.sales.returns")

}  // namespace

void ProcessReturnEntry::open(QWidget* context, ReturnsRepository&,
                              std::optional<QString> receiptNumber, std::optional<QString>,
                              std::optional<QString>) {
    qCInfo(lcReturnEntry) << "return asked for" << receiptNumber.value_or(QStringLiteral("-"));
    if (Messenger* messenger = Messenger::of(context)) messenger->showMessage(kReturnsUnavailable);
}

void ProcessReturnEntry::openCreditNote(QWidget* context, const QString& returnNumber) {
    qCInfo(lcReturnEntry) << "credit note asked for" << returnNumber;
    if (Messenger* messenger = Messenger::of(context))
        messenger->showMessage(kCreditNotesUnavailable);
}

}  // namespace quillo
