#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace quillo {

class ReturnsRepository;
struct ReturnRecord;

// Where the selling screen, the sales history and the receipt start a return and open a stored
// return's credit note, so that every way in opens the same dialogs.
class ProcessReturnEntry {
public:
    // `receiptNumber` is looked up at once by the dialog; none starts it empty.
    static void open(QWidget* context, ReturnsRepository& returns,
                     std::optional<QString> receiptNumber, std::optional<QString> shiftId,
                     std::optional<QString> cashierName);
    static void openCreditNote(QWidget* context, const ReturnRecord& record);
};

}  // namespace quillo
