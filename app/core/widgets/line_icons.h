#pragma once

#include <QColor>
#include <QIcon>

#include <functional>

class QPainterPath;

namespace quillo {

// The few line icons the kit's own controls draw, in the theme's colours, so that they look the
// same under every platform style.
class LineIcons {
public:
    // A line icon of the kit's look: the shape is drawn on a 24-unit grid with a 2-unit round pen.
    static QIcon drawn(const QColor& colour, const std::function<void(QPainterPath&)>& shape);
    // An arrow pointing left, for the app bar's back button.
    static QIcon back(const QColor& colour);
    // The erase-left key of a keypad.
    static QIcon backspace(const QColor& colour);
    // A cross, for closing a message bar.
    static QIcon close(const QColor& colour);
    // A closed padlock: signing in.
    static QIcon padlock(const QColor& colour);
    // A shield: approvals and administrators.
    static QIcon shield(const QColor& colour);
    // A head and shoulders: a staff member.
    static QIcon person(const QColor& colour);
    // Two opposed arrows: switching to someone else.
    static QIcon swap(const QColor& colour);
    // A circular arrow around a dot: replacing a PIN.
    static QIcon lockReset(const QColor& colour);
    // A printer with a sheet coming out: printing.
    static QIcon printer(const QColor& colour);
    // Bars inside a viewfinder's corners: a scanned barcode.
    static QIcon scanner(const QColor& colour);
    // Two chain links: tying one thing to another.
    static QIcon link(const QColor& colour);
    // An arrow turning back on itself: taking goods back.
    static QIcon undo(const QColor& colour);
    // A shop front with its awning.
    static QIcon storefront(const QColor& colour);
    // A tick: done.
    static QIcon check(const QColor& colour);
    // An arrow head pointing right: a row that opens more.
    static QIcon chevronRight(const QColor& colour);
    // A keyboard: keyboard shortcuts.
    static QIcon keyboard(const QColor& colour);
    // A cross of two strokes: adding something new.
    static QIcon plus(const QColor& colour);
    // An arrow rising out of a tray: bringing a file in.
    static QIcon upload(const QColor& colour);
    // Four shapes in a grid: product categories.
    static QIcon category(const QColor& colour);
    // Three dots one above the other: more actions.
    static QIcon moreVertical(const QColor& colour);
    // A four-pointed star with a small one: something made for you.
    static QIcon sparkle(const QColor& colour);
    // A carton with its lid: stock and products.
    static QIcon inventory(const QColor& colour);
    // A magnifying glass: searching.
    static QIcon search(const QColor& colour);
};

}  // namespace quillo
