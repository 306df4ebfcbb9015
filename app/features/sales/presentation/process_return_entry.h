#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace quillo {

class ReturnsRepository;

// Where the sales screens start a return and open a return's credit note. The return dialog and
// the credit note dialog are not part of the till yet: until they are, both say so in a bar.
class ProcessReturnEntry {
public:
    static inline const QString kReturnsUnavailable =
        QStringLiteral("Returns are not available yet.");
    static inline const QString kCreditNotesUnavailable =
        QStringLiteral("Credit notes are not available yet.");

    // `receiptNumber` is looked up at once by the dialog; none starts it empty.
    static void open(QWidget* context, ReturnsRepository& returns,
                     std::optional<QString> receiptNumber, std::optional<QString> shiftId,
                     std::optional<QString> cashierName);
    static void openCreditNote(QWidget* context, const QString& returnNumber);
};

}  // namespace quillo
