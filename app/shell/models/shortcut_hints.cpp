/*
 * Turns the shortcut key table into the bar's hints for one moment of the selling screen. The
 * session overload first reduces a checkout session to its shortcut state.
 */
#include "shell/models/shortcut_hints.h"

namespace quillo {

std::vector<ShortcutHint> shortcutHints(const ShortcutState& state,
                                        const NavigationActions& actions) {
    std::vector<ShortcutHint> hints;
    for (const ShortcutKey& key : shortcutKeys()) {
        if (!key.shown(state)) continue;
        // The pointer to member picks this key's own std::function out of the given actions, so
        // one table serves any NavigationActions.
        hints.push_back({key.keyText, key.label, actions.*key.action, key.enabled(state)});
    }
    return hints;
}

std::vector<ShortcutHint> shortcutHints(const CheckoutSession& session,
                                        const NavigationActions& actions) {
    return shortcutHints(ShortcutState::of(session), actions);
}

}  // namespace quillo
