#pragma once

#include "core/database/rows.h"
#include "core/domain/message_kind.h"
#include "features/checkout/domain/held_order_with_lines.h"
#include "features/checkout/domain/payment_line.h"

#include <QFuture>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace quillo {

// What the cart panel's rules ask of the window: its message bar and its dialogs. The panel
// widget binds them to the real dialogs; tests bind them to answers they choose.
class CartPanelPorts {
public:
    virtual ~CartPanelPorts() = default;

    // Whether the selling screen is still on the window's page stack.
    virtual bool isShown() const = 0;
    virtual void showMessage(const QString& text, MessageKind kind,
                             std::chrono::milliseconds duration = std::chrono::seconds(4)) = 0;
    // The customer picker; none when closed or when walk-in was chosen.
    virtual QFuture<std::optional<Customer>> pickCustomer(std::optional<Customer> current) = 0;
    // The split-tender dialog for the amount due; none when cancelled.
    virtual QFuture<std::optional<std::vector<PaymentLine>>> allocateSplit(
        std::optional<Customer> customer, qint64 amountDueKobo) = 0;
    // The parking prompt with its proposed label; the label typed, or none for no.
    virtual QFuture<std::optional<QString>> askHoldLabel(QString defaultLabel) = 0;
    // The list of parked carts; the resumed one, or none.
    virtual QFuture<std::optional<HeldOrderWithLines>> pickHeldOrder() = 0;
};

}  // namespace quillo
