#pragma once

#include "features/checkout/presentation/navigation_actions.h"
#include "shell/models/shortcut_keys.h"
#include "shell/shortcut_hint.h"

#include <vector>

namespace quillo {

class CheckoutSession;

// The shortcut bar's hints, one per key of the key table that is shown now, in the table's order.
// A hint is present or enabled exactly when its key would act.
std::vector<ShortcutHint> shortcutHints(const ShortcutState& state,
                                        const NavigationActions& actions);
std::vector<ShortcutHint> shortcutHints(const CheckoutSession& session,
                                        const NavigationActions& actions);

}  // namespace quillo
