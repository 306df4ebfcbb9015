/*
 * Builds the shortcut bar's chips from a snapshot of the checkout session. ShortcutState::of reads
 * the sign-in, three permissions, whether the cart is empty and whether a sale is processing;
 * shortcutHints turns that state and the shell's callbacks into an ordered list. Permissions and
 * sign-in decide whether a chip appears at all, while the cart and processing state only enable or
 * disable a chip that is already shown.
 */
#include "features/checkout/presentation/shortcut_hints.h"

#include "features/checkout/presentation/checkout_session.h"

namespace quillo {

ShortcutState ShortcutState::of(const CheckoutSession& session) {
    return ShortcutState{
        .signedIn = session.currentStaff().has_value(),
        .customers = session.hasPermission(StaffPermission::customers),
        .sales = session.hasPermission(StaffPermission::sales),
        .returns = session.hasPermission(StaffPermission::returns),
        .cartEmpty = session.cart().empty(),
        .processing = session.isProcessing(),
    };
}

std::vector<ShortcutHint> shortcutHints(const ShortcutState& state,
                                        const ShortcutActions& actions) {
    std::vector<ShortcutHint> hints;
    // F1 is always present and always enabled, whatever the state.
    hints.push_back({QStringLiteral("F1"), QStringLiteral("Menu"), actions.toggleStoreHub, true});
    if (state.customers)
        hints.push_back(
            {QStringLiteral("F2"), QStringLiteral("Customers"), actions.openCustomers, true});
    if (state.sales)
        hints.push_back({QStringLiteral("F3"), QStringLiteral("Sales History"),
                         actions.openSalesHistory, true});
    if (state.returns)
        hints.push_back(
            {QStringLiteral("F4"), QStringLiteral("Returns"), actions.openReturns, true});
    // F9 and F12 are always listed; an empty cart disables both, and F12 is also disabled while a
    // sale is processing.
    hints.push_back({QStringLiteral("F9"), QStringLiteral("Hold Sale"), actions.holdCurrentCart,
                     !state.cartEmpty});
    hints.push_back({QStringLiteral("F12"), QStringLiteral("Pay"), actions.completeSale,
                     !state.cartEmpty && !state.processing});
    // Reprint appears only for a signed-in staff member and is disabled while a sale is
    // processing.
    if (state.signedIn)
        hints.push_back({QStringLiteral("Ctrl+P"), QStringLiteral("Reprint Last"),
                         actions.reprintLastReceipt, !state.processing});
    return hints;
}

// Convenience overload that takes the session's snapshot first, so both overloads give the same
// hints for the same state.
std::vector<ShortcutHint> shortcutHints(const CheckoutSession& session,
                                        const ShortcutActions& actions) {
    return shortcutHints(ShortcutState::of(session), actions);
}

}  // namespace quillo
