/*
 * Holds the selling screen's one table of shortcut keys, with small predicates that decide from a
 * ShortcutState snapshot whether each key is shown and whether it is enabled. ShortcutState::of
 * takes that snapshot from a checkout session. The table is built on first use and returned by
 * reference, so the bar and any other reader see the same keys in the same order. keyCapOf
 * searches the same table by action to find the printed key cap.
 */
#include "shell/models/shortcut_keys.h"

#include "features/checkout/presentation/models/checkout_session.h"

namespace quillo {

namespace {

using A = NavigationActions;

// Serves as both the shown and the enabled test for keys that never depend on state.
bool always(const ShortcutState&) {
    return true;
}
bool signedIn(const ShortcutState& s) {
    return s.signedIn;
}
bool customers(const ShortcutState& s) {
    return s.customers;
}
bool sales(const ShortcutState& s) {
    return s.sales;
}
bool returns(const ShortcutState& s) {
    return s.returns;
}
// Hold Sale's enabled test: an empty cart leaves nothing to hold.
bool cartHasLines(const ShortcutState& s) {
    return !s.cartEmpty;
}
bool idle(const ShortcutState& s) {
    return !s.processing;
}
// Pay's enabled test: it needs cart lines and no sale already processing, so Pay is disabled while
// a payment is under way.
bool cartHasLinesAndIdle(const ShortcutState& s) {
    return !s.cartEmpty && !s.processing;
}

}  // namespace

ShortcutState ShortcutState::of(const CheckoutSession& session) {
    // Signed in means the session has a current staff member; each permission flag is one
    // hasPermission call.
    return ShortcutState{
        .signedIn = session.currentStaff().has_value(),
        .customers = session.hasPermission(StaffPermission::customers),
        .sales = session.hasPermission(StaffPermission::sales),
        .returns = session.hasPermission(StaffPermission::returns),
        .cartEmpty = session.cart().empty(),
        .processing = session.isProcessing(),
    };
}

// clang-format off
const std::vector<ShortcutKey>& shortcutKeys() {
    // A function-local static is built once, on the first call, and the reference stays valid for
    // the rest of the program. F1 alone has a command alias (Control or Command with M), and
    // Ctrl+P alone needs the command modifier.
    static const std::vector<ShortcutKey> keys{
        {QStringLiteral("F1"), QStringLiteral("Menu"), Qt::Key_F1, false, Qt::Key_M, &always, &always, &A::toggleStoreHub},
        {QStringLiteral("F2"), QStringLiteral("Customers"), Qt::Key_F2, false, std::nullopt, &customers, &always, &A::openCustomers},
        {QStringLiteral("F3"), QStringLiteral("Sales History"), Qt::Key_F3, false, std::nullopt, &sales, &always, &A::openSalesHistory},
        {QStringLiteral("F4"), QStringLiteral("Returns"), Qt::Key_F4, false, std::nullopt, &returns, &always, &A::openReturns},
        {QStringLiteral("F9"), QStringLiteral("Hold Sale"), Qt::Key_F9, false, std::nullopt, &always, &cartHasLines, &A::holdCurrentCart},
        {QStringLiteral("F12"), QStringLiteral("Pay"), Qt::Key_F12, false, std::nullopt, &always, &cartHasLinesAndIdle, &A::completeSale},
        {QStringLiteral("Ctrl+P"), QStringLiteral("Reprint Last"), Qt::Key_P, true, std::nullopt, &signedIn, &idle, &A::reprintLastReceipt},
    };
    return keys;
}
// clang-format on

QString keyCapOf(std::function<void()> NavigationActions::*action) {
    // A linear search in table order, where the first key with this action wins; an action that no
    // key runs gives an empty string.
    for (const ShortcutKey& key : shortcutKeys())
        if (key.action == action) return key.keyText;
    return QString();
}

}  // namespace quillo
