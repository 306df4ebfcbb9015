#pragma once

#include <QColor>
#include <QIcon>

namespace quillo {

// The few line icons the kit's own controls draw, in the theme's colours, so that they look the
// same under every platform style.
class LineIcons {
public:
    // An arrow pointing left, for the app bar's back button.
    static QIcon back(const QColor& colour);
    // The erase-left key of a keypad.
    static QIcon backspace(const QColor& colour);
    // A cross, for closing a message bar.
    static QIcon close(const QColor& colour);
};

}  // namespace quillo
