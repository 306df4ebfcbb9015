/*
 * Draws the settings screen's line icons, mostly as one QPainterPath filled in a lambda and handed
 * with a colour to LineIcons::drawn, within coordinates of about 2 to 22. The helpers in the
 * unnamed namespace draw the store logo pictures that logo picks by stored value, and the public
 * members draw tab, header and button icons. A new moveTo starts an unjoined stroke, so one path
 * holds several separate lines; closeSubpath joins a shape's last point back to its first.
 */
#include "features/settings/presentation/settings_icons.h"

#include "core/widgets/line_icons.h"

#include <QPainterPath>

namespace quillo {

namespace {

// An open trolley from the handle at (2, 4) down to a base at y 15 and back up to a rim at y 7,
// left open at (6, 7), with wheels of radius 1.5 at y 19.
QIcon cart(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        p.moveTo(2, 4);
        p.lineTo(5, 4);
        p.lineTo(7.5, 15);
        p.lineTo(18, 15);
        p.lineTo(20.5, 7);
        p.lineTo(6, 7);
        p.addEllipse(QPointF(9, 19), 1.5, 1.5);
        p.addEllipse(QPointF(17, 19), 1.5, 1.5);
    });
}

QIcon basket(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        p.moveTo(3, 10);
        p.lineTo(21, 10);
        p.lineTo(18.5, 20);
        p.lineTo(5.5, 20);
        p.closeSubpath();
        p.moveTo(7, 10);
        p.lineTo(11, 3);
        p.moveTo(17, 10);
        p.lineTo(13, 3);
        p.moveTo(12, 13);
        p.lineTo(12, 17);
    });
}

QIcon pharmacy(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        p.addRoundedRect(QRectF(3, 3, 18, 18), 3, 3);
        p.moveTo(12, 7);
        p.lineTo(12, 17);
        p.moveTo(7, 12);
        p.lineTo(17, 12);
    });
}

// With both control points at y 8, the cubic's top at t = 0.5 is 0.125·17 + 0.75·8 + 0.125·17 =
// 10.25, so the score marks starting at y 10.5 begin just inside the dome; closeSubpath draws the
// flat base.
QIcon bakery(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        p.moveTo(3, 17);
        p.cubicTo(3, 8, 21, 8, 21, 17);
        p.closeSubpath();
        p.moveTo(9, 10.5);
        p.lineTo(10, 15);
        p.moveTo(15, 10.5);
        p.lineTo(14, 15);
    });
}

// The hook ends at the neck (12, 10), and the triangle of the shoulders returns to that same
// point, so it needs no closeSubpath.
QIcon hanger(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        p.moveTo(10, 6);
        p.cubicTo(10, 3, 14, 3, 14, 6);
        p.cubicTo(14, 8, 12, 8, 12, 10);
        p.lineTo(2, 17);
        p.lineTo(22, 17);
        p.lineTo(12, 10);
    });
}

QIcon devices(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        p.addRoundedRect(QRectF(2, 5, 14, 10), 1.5, 1.5);
        p.moveTo(5, 19);
        p.lineTo(13, 19);
        p.addRoundedRect(QRectF(18, 8, 4, 11), 1, 1);
    });
}

}  // namespace

// Compares exactly and case-sensitively against each known value in turn, so "Shopping_Cart" or an
// empty value gets the storefront.
QIcon SettingsIcons::logo(const QString& value, const QColor& colour) {
    if (value == QLatin1String("shopping_cart")) return cart(colour);
    if (value == QLatin1String("shopping_basket")) return basket(colour);
    if (value == QLatin1String("local_pharmacy")) return pharmacy(colour);
    if (value == QLatin1String("bakery_dining")) return bakery(colour);
    if (value == QLatin1String("checkroom")) return hanger(colour);
    if (value == QLatin1String("devices_other")) return devices(colour);
    return LineIcons::storefront(colour);
}

QIcon SettingsIcons::percent(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        p.moveTo(19, 5);
        p.lineTo(5, 19);
        p.addEllipse(QPointF(7, 7), 2.5, 2.5);
        p.addEllipse(QPointF(17, 17), 2.5, 2.5);
    });
}

QIcon SettingsIcons::receipt(const QColor& colour) {
    return LineIcons::receipt(colour);
}

QIcon SettingsIcons::checklist(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        p.moveTo(3, 6);
        p.lineTo(5, 8);
        p.lineTo(8, 4);
        p.moveTo(3, 15);
        p.lineTo(5, 17);
        p.lineTo(8, 13);
        p.moveTo(11, 6);
        p.lineTo(21, 6);
        p.moveTo(11, 15);
        p.lineTo(21, 15);
    });
}

QIcon SettingsIcons::monitor(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        p.addRoundedRect(QRectF(3, 4, 18, 12), 1.5, 1.5);
        p.moveTo(12, 16);
        p.lineTo(12, 20);
        p.moveTo(8, 20);
        p.lineTo(16, 20);
    });
}

QIcon SettingsIcons::speaker(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        p.moveTo(4, 9);
        p.lineTo(8, 9);
        p.lineTo(13, 5);
        p.lineTo(13, 19);
        p.lineTo(8, 15);
        p.lineTo(4, 15);
        p.closeSubpath();
        p.moveTo(16.5, 9);
        p.cubicTo(18, 10.5, 18, 13.5, 16.5, 15);
        p.moveTo(19, 6.5);
        p.cubicTo(22, 9.5, 22, 14.5, 19, 17.5);
    });
}

// Qt measures arc angles counter-clockwise from three o'clock, so starting at 120° and sweeping
// 300° leaves a gap at the top from 60° to 120°; the arc starts near (8, 5.1), beside the
// arrowhead's corner at (8, 5.5).
QIcon SettingsIcons::restart(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        p.arcMoveTo(QRectF(4, 4, 16, 16), 120);
        p.arcTo(QRectF(4, 4, 16, 16), 120, 300);
        p.moveTo(4.5, 3.5);
        p.lineTo(8, 5.5);
        p.lineTo(6, 9);
    });
}

QIcon SettingsIcons::folder(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        p.moveTo(3, 6);
        p.lineTo(9, 6);
        p.lineTo(11, 8.5);
        p.lineTo(21, 8.5);
        p.lineTo(21, 19);
        p.lineTo(3, 19);
        p.closeSubpath();
    });
}

QIcon SettingsIcons::search(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        p.addEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
        p.moveTo(15.5, 15.5);
        p.lineTo(21, 21);
    });
}

// Each quadratic reaches halfway to its control point, so the lids peak at y 7 and dip to y 17
// around an iris of radius 3.
QIcon SettingsIcons::eye(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        p.moveTo(2, 12);
        p.quadTo(12, 2, 22, 12);
        p.quadTo(12, 22, 2, 12);
        p.addEllipse(QPointF(12, 12), 3, 3);
    });
}

// Each arcTo starts at 180°, the left end of its rectangle's middle line, (5, 18.5) and (5, 12),
// which is already the current point, so no joining line appears; the rim ends at (19, 18.5) for
// the right side.
QIcon SettingsIcons::database(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        p.addEllipse(QRectF(5, 3, 14, 5));
        p.moveTo(5, 5.5);
        p.lineTo(5, 18.5);
        p.arcTo(QRectF(5, 16, 14, 5), 180, 180);
        p.lineTo(19, 5.5);
        p.moveTo(5, 12);
        p.arcTo(QRectF(5, 9.5, 14, 5), 180, 180);
    });
}

QIcon SettingsIcons::backup(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        p.moveTo(12, 3);
        p.lineTo(12, 14);
        p.moveTo(7.5, 9.5);
        p.lineTo(12, 14);
        p.lineTo(16.5, 9.5);
        p.moveTo(4, 14);
        p.lineTo(4, 20);
        p.lineTo(20, 20);
        p.lineTo(20, 14);
    });
}

// A negative sweep runs clockwise, so the arc from 160° round to 200° leaves a 40° gap on the
// left, where the arrowhead sits.
QIcon SettingsIcons::restore(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        p.arcMoveTo(QRectF(3.5, 3.5, 17, 17), 160);
        p.arcTo(QRectF(3.5, 3.5, 17, 17), 160, -320);
        p.moveTo(2, 8);
        p.lineTo(3.8, 11.2);
        p.lineTo(7, 9.5);
        p.moveTo(12, 7.5);
        p.lineTo(12, 12);
        p.lineTo(15, 14);
    });
}

QIcon SettingsIcons::save(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        p.moveTo(4, 4);
        p.lineTo(17, 4);
        p.lineTo(20, 7);
        p.lineTo(20, 20);
        p.lineTo(4, 20);
        p.closeSubpath();
        p.moveTo(8, 4);
        p.lineTo(8, 9);
        p.lineTo(15, 9);
        p.lineTo(15, 4);
        p.addRect(QRectF(8, 13, 8, 7));
    });
}

QIcon SettingsIcons::clock(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        p.addEllipse(QPointF(12, 12), 9, 9);
        p.moveTo(12, 7);
        p.lineTo(12, 12);
        p.lineTo(15.5, 14);
    });
}

// The second coin's arc runs clockwise from 150° round to 210°, leaving open its left side, which
// faces the first coin at (9, 9).
QIcon SettingsIcons::coins(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        p.addEllipse(QPointF(9, 9), 6, 6);
        p.moveTo(14.5, 10.5);
        p.arcTo(QRectF(9, 9, 12, 12), 150, -300);
    });
}

}  // namespace quillo
