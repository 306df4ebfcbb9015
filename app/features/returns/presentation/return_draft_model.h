#pragma once

#include "features/returns/domain/line_refund.h"
#include "features/returns/domain/original_sale_lookup.h"
#include "features/returns/domain/process_return_command.h"
#include "features/returns/domain/return_record.h"

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace quillo {

class ReturnsRepository;

// The rules of the process return dialog: finds the sale, holds what is ticked for return with
// its quantity, reason and disposition, the refund method and notes, and stores the return. Every
// amount it shows comes from refundForLine, the rule the stored lines are priced by, so the
// figures on screen are the figures stored.
class ReturnDraftModel : public QObject {
    Q_OBJECT
public:
    struct ItemState {
        OriginalSaleLookupItem item;
        bool selected = false;
        qint64 quantity = 0;
        RestockAction restockAction = RestockAction::restock;
        ReturnReason reason = ReturnReason::customerChangedMind;

        qint64 remaining() const { return item.remaining(); }
        bool isFullyReturned() const { return remaining() <= 0; }
        // Taken into the return: ticked with at least one unit.
        bool isTaken() const { return selected && quantity >= 1; }
    };

    struct Figures {
        qint64 subtotalKobo = 0;
        qint64 vatKobo = 0;
        qint64 salesTaxKobo = 0;
        qint64 totalKobo() const { return subtotalKobo + vatKobo + salesTaxKobo; }
        // The VAT row shows when there is VAT, or when there is no sales tax to show instead.
        bool showsVat() const { return vatKobo > 0 || salesTaxKobo == 0; }
        bool showsSalesTax() const { return salesTaxKobo > 0; }
    };

    static inline const QString kWalkIn = QStringLiteral("Walk-in Customer");
    static inline const QString kStoreCreditUnavailable =
        QStringLiteral("Unavailable for Walk-in Customer");
    static inline const QString kProcessing = QStringLiteral("Processing...");

    ReturnDraftModel(ReturnsRepository& returns, std::optional<QString> shiftId,
                     std::optional<QString> cashierName, QObject* parent = nullptr);

    const std::optional<OriginalSaleLookup>& foundSale() const { return found_; }
    // Grows each time a search replaces or clears the found sale and its item states.
    int saleRevision() const { return saleRevision_; }
    const std::vector<ItemState>& items() const { return items_; }
    RefundMethod refundMethod() const { return method_; }
    const QString& notes() const { return notes_; }
    bool isSearching() const { return searching_; }
    bool isSubmitting() const { return submitting_; }
    // The search's miss or failure, shown under the search row.
    const std::optional<QString>& errorText() const { return error_; }
    // Why the last submit was refused; every choice is kept.
    const std::optional<QString>& submitError() const { return submitError_; }

    // "Customer: " line of the sale box, the walk-in text when the sale has no customer.
    QString customerText() const;
    Figures figures() const;
    // Taken items, for the footer's "n item(s) selected for return".
    int takenCount() const;
    QString countText() const;
    QString submitLabel() const;
    bool canSubmit() const;

    // Store credit goes to the sale's customer, so a walk-in sale cannot have it.
    bool isMethodEnabled(RefundMethod method) const;
    QString methodTitle(RefundMethod method) const;
    QString methodText(RefundMethod method) const;

    bool canDecrease(int index) const;
    bool canIncrease(int index) const;

    // The command a submit would send now: taken items in the sale's order, the first one's
    // reason as the return's, trimmed notes (none when blank), the shift only when not blank.
    ProcessReturnCommand command() const;

    // Ticking raises a quantity of 0 to 1; unticking keeps the quantity.
    void setSelected(int index, bool selected);
    void decrease(int index);
    void increase(int index);
    void setReason(int index, ReturnReason reason);
    void setRestockAction(int index, RestockAction action);
    void setRefundMethod(RefundMethod method);
    void setNotes(const QString& notes);

    // Looks the trimmed text up as a receipt number or sale id; a blank text does nothing.
    QCoro::Task<> search(QString text);
    // Stores the return; `processed` carries the stored record on success.
    QCoro::Task<> submit();

signals:
    void changed();
    void processed(const ReturnRecord& record);

private:
    bool isItem(int index) const { return index >= 0 && index < int(items_.size()); }

    ReturnsRepository& returns_;
    std::optional<QString> shiftId_;
    std::optional<QString> cashierName_;

    std::optional<OriginalSaleLookup> found_;
    std::vector<ItemState> items_;
    int saleRevision_ = 0;
    RefundMethod method_ = RefundMethod::cash;
    QString notes_;
    bool searching_ = false;
    bool submitting_ = false;
    std::optional<QString> error_;
    std::optional<QString> submitError_;
};

}  // namespace quillo
