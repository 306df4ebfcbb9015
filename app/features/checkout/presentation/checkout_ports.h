#pragma once

#include "core/database/rows.h"
#include "core/domain/catalogue_rows.h"
#include "core/domain/message_kind.h"
#include "features/auth/domain/staff_permission.h"
#include "features/checkout/domain/payment_line.h"

#include <QFuture>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace quillo {

class PosHardware;

// What the selling screen's session asks of the window around it: dialogs, pages, message bars,
// the printer scope and the click. The home screen binds them to the real widgets; session tests
// bind them to fakes, so the rules run without a window.
class CheckoutPorts {
public:
    // The receipt page of one stored sale.
    struct ReceiptRequest {
        QString saleId;
        std::optional<QString> shiftId;
        std::optional<QString> cashierName;
        bool allowReturns = false;
    };

    virtual ~CheckoutPorts() = default;

    // Whether the selling screen is still on the window's page stack.
    virtual bool isShown() const = 0;
    virtual void showMessage(const QString& text, MessageKind kind,
                             std::chrono::milliseconds duration = std::chrono::seconds(4)) = 0;
    // A green bar with a tick before the text.
    virtual void showTicked(const QString& text, std::chrono::milliseconds duration) = 0;
    // A bar with one action (a failure's "Try again") that stays until it is pressed, dismissed
    // or replaced.
    virtual void showAction(const QString& text, const QString& actionLabel,
                            std::function<void()> onAction, MessageKind kind) = 0;
    virtual void hideMessage() = 0;

    // The PIN sign-in dialog (no cancel); over a locked till it hides what lies behind it.
    virtual QFuture<std::optional<StaffUser>> signIn(QString prompt, QString title,
                                                     bool hidesScreen) = 0;
    // A supervisor's PIN approval on behalf of the requester.
    virtual QFuture<bool> approve(StaffPermission permission, QString requesterId) = 0;
    // The open-shift dialog; none when no shift was opened.
    virtual QFuture<std::optional<RegisterShift>> openShift(StaffUser staff) = 0;
    // The split-tender dialog for the amount due; none when cancelled.
    virtual QFuture<std::optional<std::vector<PaymentLine>>> allocateSplit(
        std::optional<Customer> customer, qint64 amountDueKobo) = 0;
    // Offers to link a code that matched nothing to one of the catalogue's products; none when
    // dismissed.
    virtual QFuture<std::optional<CatalogProduct>> linkUnknownCode(QString code,
                                                                   CatalogueRows catalogue) = 0;
    // Finishes when the receipt page has closed.
    virtual QFuture<void> openReceipt(ReceiptRequest request) = 0;
    // Dismisses every dialog and closes every page above the selling screen.
    virtual void closeAboveHome() = 0;

    // The process's printer and drawer, when a hardware scope lies above the screen.
    virtual PosHardware* hardware() const = 0;
    // The short sound of a product going into the cart.
    virtual void click() = 0;
    // The sound of a scanned code that matches nothing.
    virtual void alert() = 0;
};

}  // namespace quillo
