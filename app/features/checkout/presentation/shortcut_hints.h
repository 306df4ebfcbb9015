#pragma once

#include "features/checkout/presentation/shortcut_hint.h"

#include <functional>
#include <vector>

namespace quillo {

class CheckoutSession;

// What the selling screen's shortcut keys do; the bar's chips run the same actions.
struct ShortcutActions {
    std::function<void()> toggleStoreHub;
    std::function<void()> openCustomers;
    std::function<void()> openSalesHistory;
    std::function<void()> openReturns;
    std::function<void()> holdCurrentCart;
    std::function<void()> completeSale;
    std::function<void()> reprintLastReceipt;
};

// The part of the selling screen's state that decides which shortcuts show and which work.
struct ShortcutState {
    bool signedIn = false;
    bool customers = false;
    bool sales = false;
    bool returns = false;
    bool cartEmpty = true;
    bool processing = false;

    static ShortcutState of(const CheckoutSession& session);
};

// The shortcut bar's hints, in the order the bar shows them. They follow the key handler's own
// conditions, so a hint is present or enabled exactly when its key would act.
std::vector<ShortcutHint> shortcutHints(const ShortcutState& state, const ShortcutActions& actions);
std::vector<ShortcutHint> shortcutHints(const CheckoutSession& session,
                                        const ShortcutActions& actions);

}  // namespace quillo
