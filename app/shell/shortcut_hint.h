#pragma once

#include <QString>

#include <functional>

namespace quillo {

// One entry of the selling screen's shortcut bar: the key as printed on its cap, what it does,
// and whether it can be used right now.
struct ShortcutHint {
    QString keyText;
    QString label;
    std::function<void()> action;
    bool enabled = true;
};

}  // namespace quillo
