#pragma once

#include "features/checkout/presentation/navigation_actions.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quillo {

class CheckoutSession;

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

// One shortcut of the selling screen: the key handler runs it, the shortcut bar shows it and the
// store hub prints its key on the cap of the entry that opens the same thing. A key acts exactly
// when its hint is shown and enabled.
struct ShortcutKey {
    // As printed on a key cap.
    QString keyText;
    // The shortcut bar's label.
    QString label;
    int key;
    // Control (Command on a Mac) must be held; other keys act with any modifiers.
    bool command = false;
    // A second key that acts with Control or Command held (the hub's Ctrl+M beside F1).
    std::optional<int> commandAlias = std::nullopt;
    bool (*shown)(const ShortcutState&) = nullptr;
    bool (*enabled)(const ShortcutState&) = nullptr;
    std::function<void()> NavigationActions::*action = nullptr;
};

// In the order the shortcut bar shows them.
const std::vector<ShortcutKey>& shortcutKeys();
// The key cap of the shortcut that runs the action; empty when no key does.
QString keyCapOf(std::function<void()> NavigationActions::*action);

}  // namespace quillo
