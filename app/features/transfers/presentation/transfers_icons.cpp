/*
 * Draws the transfer screens' line icons as painter paths. Each function hands LineIcons::drawn a
 * lambda that adds strokes to a QPainterPath, and drawn applies the colour and returns the icon.
 * outbox and inbox share the tray outline and differ only in which way the arrow points.
 * Coordinates stay within about 2 to 21 on both axes.
 */
#include "features/transfers/presentation/transfers_icons.h"

#include "core/widgets/line_icons.h"

#include <QPainterPath>

namespace quillo {

namespace {

// Draws an open tray whose rim dips into a notch between x 8 and 16, down to y 16. It begins with
// moveTo, so callers can add more strokes after it without joining lines.
void tray(QPainterPath& p) {
    p.moveTo(3, 13);
    p.lineTo(3, 19);
    p.quadTo(3, 21, 5, 21);
    p.lineTo(19, 21);
    p.quadTo(21, 21, 21, 19);
    p.lineTo(21, 13);
    // A second subpath from the same corner draws the rim with its notch; the first drew the walls
    // and the rounded bottom.
    p.moveTo(3, 13);
    p.lineTo(8, 13);
    p.lineTo(9.5, 16);
    p.lineTo(14.5, 16);
    p.lineTo(16, 13);
    p.lineTo(21, 13);
}

}  // namespace

QIcon TransfersIcons::truck(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        // The cargo body is 12 wide and 11 tall, and the cab outline starts from its right edge at
        // x 14.
        p.addRect(QRectF(2, 5, 12, 11));
        p.moveTo(14, 9);
        p.lineTo(18, 9);
        p.lineTo(21, 12.5);
        p.lineTo(21, 16);
        p.lineTo(14, 16);
        // Each addEllipse starts its own closed subpath, so the wheels are not joined to the cab
        // line.
        p.addEllipse(QPointF(6.5, 18), 2, 2);
        p.addEllipse(QPointF(17, 18), 2, 2);
    });
}

QIcon TransfersIcons::outbox(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        tray(p);
        // The shaft rises from just above the notch to y 3, and the head is a V with its tip at
        // the top.
        p.moveTo(12, 11);
        p.lineTo(12, 3);
        p.moveTo(8.5, 6.5);
        p.lineTo(12, 3);
        p.lineTo(15.5, 6.5);
    });
}

QIcon TransfersIcons::inbox(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        tray(p);
        // The shaft falls from y 3 to y 11, and the V's tip at y 11 points down into the tray.
        p.moveTo(12, 3);
        p.lineTo(12, 11);
        p.moveTo(8.5, 7.5);
        p.lineTo(12, 11);
        p.lineTo(15.5, 7.5);
    });
}

QIcon TransfersIcons::inventory(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        // Draws a hexagonal box outline, then the lid edges meeting at (12, 11), then the front
        // edge from there down to the bottom point.
        p.moveTo(12, 3);
        p.lineTo(20, 7);
        p.lineTo(20, 17);
        p.lineTo(12, 21);
        p.lineTo(4, 17);
        p.lineTo(4, 7);
        p.closeSubpath();
        p.moveTo(4, 7);
        p.lineTo(12, 11);
        p.lineTo(20, 7);
        p.moveTo(12, 11);
        p.lineTo(12, 21);
    });
}

QIcon TransfersIcons::arrowUp(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        p.moveTo(12, 20);
        p.lineTo(12, 4);
        p.moveTo(6, 10);
        p.lineTo(12, 4);
        p.lineTo(18, 10);
    });
}

// Mirrors arrowUp: the same shaft, with the head at the lower end.
QIcon TransfersIcons::arrowDown(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        p.moveTo(12, 4);
        p.lineTo(12, 20);
        p.moveTo(6, 14);
        p.lineTo(12, 20);
        p.lineTo(18, 14);
    });
}

QIcon TransfersIcons::plus(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        p.moveTo(12, 5);
        p.lineTo(12, 19);
        p.moveTo(5, 12);
        p.lineTo(19, 12);
    });
}

QIcon TransfersIcons::bin(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        // Draws the lid line with a handle above it, a body that narrows from 6–18 at the top to
        // 7–17 at the bottom, and two inner slats.
        p.moveTo(4, 7);
        p.lineTo(20, 7);
        p.moveTo(9, 7);
        p.lineTo(9, 4);
        p.lineTo(15, 4);
        p.lineTo(15, 7);
        p.moveTo(6, 7);
        p.lineTo(7, 20);
        p.lineTo(17, 20);
        p.lineTo(18, 7);
        p.moveTo(10, 11);
        p.lineTo(10, 16);
        p.moveTo(14, 11);
        p.lineTo(14, 16);
    });
}

QIcon TransfersIcons::search(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        // The lens has radius 6, centred at 10.5, so its edge on the diagonal lies near 14.74; the
        // handle starts at (15, 15), just outside it.
        p.addEllipse(QPointF(10.5, 10.5), 6, 6);
        p.moveTo(15, 15);
        p.lineTo(20, 20);
    });
}

}  // namespace quillo
