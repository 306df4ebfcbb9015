/*
 * Builds every icon as a QPainterPath sketched on a 24-unit grid, then paints it in one colour
 * into a transparent 48x48 pixmap with a 2-unit round pen through paintedIcon. Each public method
 * passes drawn either a lambda or a shared helper (tray, personShape, cloudShape, circlingArrows,
 * magnifier, eyeShape, ringedBar); drawn always paints unfilled, and only personFilled asks
 * paintedIcon for a brush fill. Shapes are built by adding subpaths: every moveTo, addRect or
 * addEllipse starts a new stroke, so a helper's shape can be followed by more strokes, as in the
 * struck-through and ticked variants. No state is kept between calls; each call paints a fresh
 * pixmap, and storeLogo maps a saved name onto one of these methods.
 */
#include "core/widgets/line_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace quillo {

namespace {

// The tray of the in and out boxes, with the notch where things pass.
void tray(QPainterPath& p) {
    // The first subpath is the tray's open-topped sides and floor; each quadTo bends a 2-unit
    // corner through the corner point itself, (3,21) and (21,21), as its control point.
    p.moveTo(3, 13);
    p.lineTo(3, 19);
    p.quadTo(3, 21, 5, 21);
    p.lineTo(19, 21);
    p.quadTo(21, 21, 21, 19);
    p.lineTo(21, 13);
    // The second subpath is the rim across y=13, dipping to y=16 between x=9.5 and 14.5 for the
    // notch. Neither subpath is closed, so no line is drawn back to its start.
    p.moveTo(3, 13);
    p.lineTo(8, 13);
    p.lineTo(9.5, 16);
    p.lineTo(14.5, 16);
    p.lineTo(16, 13);
    p.lineTo(21, 13);
}

}  // namespace

namespace {

// Drawn on a 24-unit grid at twice the size, so the icon stays sharp on dense screens.
QIcon paintedIcon(const QColor& colour, const std::function<void(QPainterPath&)>& shape,
                  bool filled) {
    // The pixmap is 48x48 device pixels; setDevicePixelRatio(kScale) further down makes it report
    // a 24x24 logical size. The scale on the painter and the ratio must use the same value, or the
    // icon lands at the wrong size.
    constexpr int kScale = 2;
    QPixmap pixmap(24 * kScale, 24 * kScale);
    // A new QPixmap's contents are undefined, so it is cleared first; only the strokes end up
    // opaque.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The scale is applied before drawing, so shape coordinates stay on the 24-unit grid: the
    // point (12,12) lands on device pixel (24,24).
    painter.scale(kScale, kScale);
    // The width of 2.0 is in grid units, so 4 device pixels. Round caps let the near-zero-length
    // strokes in keyboard, warning, alert and info show as dots, and round joins soften the
    // corners of every polyline.
    QPen pen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    // With no fill requested, QPainter's default brush is left in place, and that default is no
    // brush, so closed subpaths stay outlines. When filled, the pen still strokes the edge, so the
    // filled shape reaches 1 unit beyond its path.
    if (filled) painter.setBrush(colour);
    QPainterPath path;
    // The shape only adds subpaths to this empty path; the helper decides where each stroke
    // starts.
    shape(path);
    painter.drawPath(path);
    // The painter is ended before the pixmap's ratio is set and it is wrapped in a QIcon, so
    // painting is finished before the pixmap is used elsewhere.
    painter.end();
    pixmap.setDevicePixelRatio(kScale);
    QIcon icon(pixmap);
    return icon;
}

}  // namespace

// This is the single unfilled entry point. All the named icons except personFilled go through it,
// and callers may pass their own shape as long as it stays inside the 24-unit grid.
QIcon LineIcons::drawn(const QColor& colour, const std::function<void(QPainterPath&)>& shape) {
    return paintedIcon(colour, shape, false);
}

// The shaft runs from x=19 to the tip at (5,12). The head is a separate polyline through that same
// tip, so it meets the shaft under a round join there.
QIcon LineIcons::back(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        p.moveTo(19, 12);
        p.lineTo(5, 12);
        p.moveTo(11, 6);
        p.lineTo(5, 12);
        p.lineTo(11, 18);
    });
}

// closeSubpath joins (21,19) back to (21,5), drawing the key's right edge. The cross is two
// diagonals centred on (14,12).
QIcon LineIcons::backspace(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        p.moveTo(21, 5);
        p.lineTo(8, 5);
        p.lineTo(2, 12);
        p.lineTo(8, 19);
        p.lineTo(21, 19);
        p.closeSubpath();
        p.moveTo(11, 9);
        p.lineTo(17, 15);
        p.moveTo(17, 9);
        p.lineTo(11, 15);
    });
}

// Two separate diagonals, each its own subpath, crossing at (12,12).
QIcon LineIcons::close(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        p.moveTo(6, 6);
        p.lineTo(18, 18);
        p.moveTo(18, 6);
        p.lineTo(6, 18);
    });
}

// The body is 14x10 from y=11 to 21. The shackle climbs from (8,11) to (8,7), which is exactly the
// 180° point of the 8x8 arc box, so arcTo adds no joining segment. The -180° sweep runs clockwise
// on screen over the top to (16,7).
QIcon LineIcons::padlock(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        p.addRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
        p.moveTo(8, 11);
        p.lineTo(8, 7);
        // A negative sweep runs clockwise on screen; starting from the left point, that carries
        // the arc up over the top.
        p.arcTo(QRectF(8, 3, 8, 8), 180, -180);
        p.lineTo(16, 11);
        // A short vertical stroke on the body marks the keyhole.
        p.moveTo(12, 15);
        p.lineTo(12, 17);
    });
}

// The outline runs from the top point (12,2) out to the shoulders at y=5, down the sides, then
// along two cubics that meet at the lower point (12,22); closeSubpath returns it to the top. The
// tick is a separate open polyline inside.
QIcon LineIcons::shield(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        p.moveTo(12, 2);
        p.lineTo(20, 5);
        p.lineTo(20, 11);
        p.cubicTo(20, 16, 16.5, 19.5, 12, 22);
        p.cubicTo(7.5, 19.5, 4, 16, 4, 11);
        p.lineTo(4, 5);
        p.closeSubpath();
        p.moveTo(8.5, 12);
        p.lineTo(11, 14.5);
        p.lineTo(15.5, 9.5);
    });
}

namespace {

// The head is an 8x8 circle centred on (12,7). The shoulders are two cubics from (4,21) over
// (12,14) to (20,21), left open at the foot so callers can either close them or draw them as a
// line.
void personShape(QPainterPath& p) {
    p.addEllipse(QRectF(8, 3, 8, 8));
    p.moveTo(4, 21);
    p.cubicTo(4, 16, 7.5, 14, 12, 14);
    p.cubicTo(16.5, 14, 20, 16, 20, 21);
}

}  // namespace

QIcon LineIcons::person(const QColor& colour) {
    return drawn(colour, personShape);
}

QIcon LineIcons::personFilled(const QColor& colour) {
    return paintedIcon(
        colour,
        [](QPainterPath& p) {
            // closeSubpath acts on the current subpath, which is the shoulders, joining (20,21)
            // back to (4,21) so the brush has a closed body to fill. The head ellipse is already
            // closed.
            personShape(p);
            p.closeSubpath();
        },
        true);
}

QIcon LineIcons::personOff(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The slash runs corner to corner across the whole grid, over the figure.
        personShape(p);
        p.moveTo(2, 2);
        p.lineTo(22, 22);
    });
}

// The upper arrow points right at y=8 with its head at x=18; the lower arrow points left at y=16
// with its head at x=6.
QIcon LineIcons::swap(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        p.moveTo(4, 8);
        p.lineTo(18, 8);
        p.moveTo(15, 5);
        p.lineTo(18, 8);
        p.lineTo(15, 11);
        p.moveTo(20, 16);
        p.lineTo(6, 16);
        p.moveTo(9, 13);
        p.lineTo(6, 16);
        p.lineTo(9, 19);
    });
}

QIcon LineIcons::lockReset(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // arcMoveTo places the pen at 120° on the 16-unit ring centred on (12,12) without drawing.
        // Sweeping 300° counterclockwise ends at 420°, which is 60°, so the ring is open across
        // its top between 60° and 120°.
        p.arcMoveTo(QRectF(4, 4, 16, 16), 120);
        p.arcTo(QRectF(4, 4, 16, 16), 120, 300);
        // A hooked stroke near the arc's start at about (8,5.1) forms the arrowhead.
        p.moveTo(4, 5);
        p.lineTo(6, 9);
        p.lineTo(10, 7.5);
        // A small padlock in the centre: a 5x4 body and a shackle arc on a 3x3 box, drawn the same
        // way as in padlock.
        p.addRoundedRect(QRectF(9.5, 11.5, 5, 4), 1, 1);
        p.moveTo(10.5, 11.5);
        p.lineTo(10.5, 10.5);
        p.arcTo(QRectF(10.5, 9, 3, 3), 180, -180);
        p.lineTo(13.5, 11.5);
    });
}

QIcon LineIcons::printer(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The paper's top edge sticks up above the body. The body's sides stop at y=17, leaving
        // room for the output sheet, and addRect draws that sheet as its own closed subpath.
        p.moveTo(7, 9);
        p.lineTo(7, 3);
        p.lineTo(17, 3);
        p.lineTo(17, 9);
        p.moveTo(7, 17);
        p.lineTo(4, 17);
        p.lineTo(4, 9);
        p.lineTo(20, 9);
        p.lineTo(20, 17);
        p.lineTo(17, 17);
        p.addRect(QRectF(7, 14, 10, 7));
    });
}

QIcon LineIcons::scanner(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // Four L-shaped corner brackets, each its own subpath, frame the bars.
        p.moveTo(3, 8);
        p.lineTo(3, 3);
        p.lineTo(8, 3);
        p.moveTo(16, 3);
        p.lineTo(21, 3);
        p.lineTo(21, 8);
        p.moveTo(21, 16);
        p.lineTo(21, 21);
        p.lineTo(16, 21);
        p.moveTo(8, 21);
        p.lineTo(3, 21);
        p.lineTo(3, 16);
        // This loop draws three vertical bars at x=8, 12 and 16, spanning y=8 to 16.
        for (const qreal x : {8.0, 12.0, 16.0}) {
            p.moveTo(x, 8);
            p.lineTo(x, 16);
        }
    });
}

QIcon LineIcons::link(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        p.moveTo(10, 7);
        p.lineTo(7, 7);
        // On the 10x10 box from (2,7) to (12,17), the 90° point is the top (7,7), where the pen
        // already is. Sweeping +180° runs counterclockwise through the left point (2,12) to the
        // bottom (7,17).
        p.arcTo(QRectF(2, 7, 10, 10), 90, 180);
        p.lineTo(10, 17);
        p.moveTo(14, 7);
        p.lineTo(17, 7);
        // This is the mirror of the left link: -180° from the top of the box from (12,7) to
        // (22,17) runs clockwise through the right side.
        p.arcTo(QRectF(12, 7, 10, 10), 90, -180);
        p.lineTo(14, 17);
        p.moveTo(8, 12);
        p.lineTo(16, 12);
    });
}

QIcon LineIcons::undo(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The arrowhead is an open V with its tip at (4,9). The shaft then restarts at that tip
        // and runs right to (14,9), bends down through two cubics to (14,21), and ends pointing
        // back left at (11,21).
        p.moveTo(9, 14);
        p.lineTo(4, 9);
        p.lineTo(9, 4);
        p.moveTo(4, 9);
        p.lineTo(14, 9);
        p.cubicTo(17.5, 9, 20, 11.5, 20, 15);
        p.cubicTo(20, 18.5, 17.5, 21, 14, 21);
        p.lineTo(11, 21);
    });
}

QIcon LineIcons::storefront(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The awning is a closed trapezoid. The walls below it start at y=12, leaving a gap under
        // the awning, and are open at the top.
        p.moveTo(3, 9);
        p.lineTo(5, 3);
        p.lineTo(19, 3);
        p.lineTo(21, 9);
        p.closeSubpath();
        p.moveTo(5, 12);
        p.lineTo(5, 21);
        p.lineTo(19, 21);
        p.lineTo(19, 12);
        // The door is an open rectangle standing on the floor line.
        p.moveTo(10, 21);
        p.lineTo(10, 15);
        p.lineTo(14, 15);
        p.lineTo(14, 21);
    });
}

QIcon LineIcons::check(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // A single open polyline; the round join softens the corner at (9.5,18).
        p.moveTo(4, 12.5);
        p.lineTo(9.5, 18);
        p.lineTo(20, 6.5);
    });
}

QIcon LineIcons::chevronRight(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The tip sits at (16,12); chevronLeft mirrors it about x=12, for example 9 becomes 15 and
        // 16 becomes 8.
        p.moveTo(9, 5);
        p.lineTo(16, 12);
        p.lineTo(9, 19);
    });
}

QIcon LineIcons::chevronLeft(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        p.moveTo(15, 5);
        p.lineTo(8, 12);
        p.lineTo(15, 19);
    });
}

QIcon LineIcons::keyboard(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The case is 20x12 with 2-unit corner radii.
        p.addRoundedRect(QRectF(2, 6, 20, 12), 2, 2);
        // Keys as dots: a very short stroke draws as a dot under the round cap.
        for (const QPointF key : {QPointF(6, 10), QPointF(10, 10), QPointF(14, 10), QPointF(18, 10),
                                  QPointF(6, 14), QPointF(18, 14)}) {
            p.moveTo(key);
            // The 0.01-unit stroke has no visible length, so the round cap draws a dot 2 units
            // across.
            p.lineTo(key + QPointF(0.01, 0));
        }
        // The space bar on the lower row, between the dots at x=6 and x=18.
        p.moveTo(9, 14);
        p.lineTo(15, 14);
    });
}

QIcon LineIcons::chevronDown(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The tip sits at (12,15), with the arms rising to y=9.
        p.moveTo(6, 9);
        p.lineTo(12, 15);
        p.lineTo(18, 9);
    });
}

QIcon LineIcons::padlockOpen(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        p.addRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
        p.moveTo(8, 11);
        p.lineTo(8, 7);
        p.arcTo(QRectF(8, 3, 8, 8), 180, -180);
        p.lineTo(16, 5.5);
        p.moveTo(12, 15);
        p.lineTo(12, 17);
    });
}

QIcon LineIcons::box(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The carton's hexagonal outline is closed. The inner edges meet at the front corner
        // (12,11), and the last stroke is the strip across the lid from (8,5) to (16,9).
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
        p.moveTo(8, 5);
        p.lineTo(16, 9);
    });
}

QIcon LineIcons::pencil(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The closed body runs from the point (4,20) up the barrel and back. The stroke from
        // (13,7) to (17,11) crosses the barrel at right angles.
        p.moveTo(4, 20);
        p.lineTo(5, 15);
        p.lineTo(16, 4);
        p.lineTo(20, 8);
        p.lineTo(9, 19);
        p.closeSubpath();
        p.moveTo(13, 7);
        p.lineTo(17, 11);
    });
}

QIcon LineIcons::trash(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The lid line and the handle come first. The bin's body is an open trapezoid hanging from
        // y=7, and two slats are drawn inside it.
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

QIcon LineIcons::clock(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The hands start from the centre (12,12): one up to (12,7), one down and right to
        // (15.5,14).
        p.addEllipse(QRectF(3, 3, 18, 18));
        p.moveTo(12, 7);
        p.lineTo(12, 12);
        p.lineTo(15.5, 14);
    });
}

QIcon LineIcons::warning(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // A closed triangle holds the exclamation mark. Its dot at y=17 uses the same near-zero
        // stroke as the keyboard keys.
        p.moveTo(12, 3);
        p.lineTo(22, 20);
        p.lineTo(2, 20);
        p.closeSubpath();
        p.moveTo(12, 9);
        p.lineTo(12, 14);
        p.moveTo(12, 17);
        p.lineTo(12.01, 17);
    });
}

QIcon LineIcons::phone(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The handset is one open outline whose last cubic returns exactly to its start (5,3).
        // With no closeSubpath, that point is drawn with two round caps rather than a join.
        p.moveTo(5, 3);
        p.lineTo(9, 3);
        p.lineTo(10.5, 8);
        p.lineTo(8, 9.5);
        p.cubicTo(9.2, 12, 12, 14.8, 14.5, 16);
        p.lineTo(16, 13.5);
        p.lineTo(21, 15);
        p.lineTo(21, 19);
        p.cubicTo(21, 20, 20, 21, 19, 21);
        p.cubicTo(10.5, 20.5, 3.5, 13.5, 3, 5);
        p.cubicTo(3, 4, 4, 3, 5, 3);
    });
}

QIcon LineIcons::mail(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The flap's V is inset by 0.5 from the corners so that it starts inside the rounded
        // corners of the envelope and dips to (12,13).
        p.addRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
        p.moveTo(3.5, 6);
        p.lineTo(12, 13);
        p.lineTo(20.5, 6);
    });
}

QIcon LineIcons::tag(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The tag's five-sided outline is closed. The hole is a 3-unit circle centred on (8,8).
        p.moveTo(3, 3);
        p.lineTo(11, 3);
        p.lineTo(21, 13);
        p.lineTo(13, 21);
        p.lineTo(3, 11);
        p.closeSubpath();
        p.addEllipse(QRectF(6.5, 6.5, 3, 3));
    });
}

QIcon LineIcons::receipt(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The slip runs across the top, down the right side, then zigzags back along the foot to
        // (5,21). closeSubpath draws the left side up to (5,3).
        p.moveTo(5, 3);
        p.lineTo(19, 3);
        p.lineTo(19, 21);
        p.lineTo(16.5, 19.5);
        p.lineTo(14, 21);
        p.lineTo(12, 19.5);
        p.lineTo(10, 21);
        p.lineTo(7.5, 19.5);
        p.lineTo(5, 21);
        p.closeSubpath();
        // This loop draws three lines of print at y=8, 12 and 16.
        for (const qreal y : {8.0, 12.0, 16.0}) {
            p.moveTo(9, y);
            p.lineTo(15, y);
        }
    });
}

QIcon LineIcons::upload(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The tray is open at the top. The arrow's shaft and its head meet at the tip (12,4).
        p.moveTo(4, 15);
        p.lineTo(4, 20);
        p.lineTo(20, 20);
        p.lineTo(20, 15);
        p.moveTo(12, 16);
        p.lineTo(12, 4);
        p.moveTo(7, 9);
        p.lineTo(12, 4);
        p.lineTo(17, 9);
    });
}

QIcon LineIcons::percent(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The slash goes from (19,5) to (5,19), between two 5-unit circles centred on (7,7) and
        // (17,17).
        p.moveTo(19, 5);
        p.lineTo(5, 19);
        p.addEllipse(QRectF(4.5, 4.5, 5, 5));
        p.addEllipse(QRectF(14.5, 14.5, 5, 5));
    });
}

QIcon LineIcons::layers(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The top sheet is a closed diamond; the two layers below are open chevrons, each 4 units
        // lower.
        p.moveTo(12, 3);
        p.lineTo(21, 8);
        p.lineTo(12, 13);
        p.lineTo(3, 8);
        p.closeSubpath();
        p.moveTo(3, 12);
        p.lineTo(12, 17);
        p.lineTo(21, 12);
        p.moveTo(3, 16);
        p.lineTo(12, 21);
        p.lineTo(21, 16);
    });
}

QIcon LineIcons::calendar(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The header line runs at y=10. The two rings run from y=3 to 7, rising above the page top
        // at y=5.
        p.addRoundedRect(QRectF(3, 5, 18, 16), 2, 2);
        p.moveTo(3, 10);
        p.lineTo(21, 10);
        p.moveTo(8, 3);
        p.lineTo(8, 7);
        p.moveTo(16, 3);
        p.lineTo(16, 7);
    });
}

QIcon LineIcons::truck(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The cargo box is open at its foot. The cab runs from x=14 to 22, and the stroke from
        // (9,17) to (15,17) is the chassis between the wheels.
        p.moveTo(2, 17);
        p.lineTo(2, 5);
        p.lineTo(14, 5);
        p.lineTo(14, 17);
        p.moveTo(14, 9);
        p.lineTo(18, 9);
        p.lineTo(22, 13);
        p.lineTo(22, 17);
        p.lineTo(20, 17);
        p.moveTo(9, 17);
        p.lineTo(15, 17);
        // The wheels are 4-unit circles centred on (6.5,17.5) and (17.5,17.5).
        p.addEllipse(QRectF(4.5, 15.5, 4, 4));
        p.addEllipse(QRectF(15.5, 15.5, 4, 4));
    });
}

QIcon LineIcons::clipboard(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        p.addRoundedRect(QRectF(5, 4, 14, 18), 2, 2);
        // The clip overlaps the board's top edge, and both are stroked, so the board's edge shows
        // through the clip.
        p.addRoundedRect(QRectF(9, 2, 6, 4), 1, 1);
        for (const qreal y : {11.0, 15.0}) {
            p.moveTo(9, y);
            p.lineTo(15, y);
        }
    });
}

QIcon LineIcons::chart(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // A baseline and four bars, each rising from y=17.
        p.moveTo(3, 21);
        p.lineTo(21, 21);
        p.moveTo(6, 17);
        p.lineTo(6, 12);
        p.moveTo(11, 17);
        p.lineTo(11, 7);
        p.moveTo(16, 17);
        p.lineTo(16, 10);
        p.moveTo(20, 17);
        p.lineTo(20, 4);
    });
}

QIcon LineIcons::gear(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The hub has a radius of 3.
        p.addEllipse(QRectF(9, 9, 6, 6));
        // Eight teeth round a ring.
        for (int i = 0; i < 8; ++i) {
            // fromPolar measures angles counterclockwise with y pointing up; the line is moved to
            // start at the centre, and p2 is its far end. For i=2, at 90°, inner.p2() is (12,5.5)
            // and tooth.p2() is (12,2.5).
            QLineF tooth = QLineF::fromPolar(9.5, i * 45.0).translated(12, 12);
            QLineF inner = QLineF::fromPolar(6.5, i * 45.0).translated(12, 12);
            p.moveTo(inner.p2());
            p.lineTo(tooth.p2());
        }
        // The ring has a radius of 6.5, so each tooth starts exactly on it and juts out 3 units.
        p.addEllipse(QRectF(5.5, 5.5, 13, 13));
    });
}

namespace {

void cloudShape(QPainterPath& p) {
    // Six cubics run from the bottom-left (7,19) over the bumps to (18,19); closeSubpath then
    // draws the flat base back. The cloud variants add their marks inside, roughly between y=10
    // and 16.
    p.moveTo(7, 19);
    p.cubicTo(4, 19, 2, 17, 2, 14.5);
    p.cubicTo(2, 12, 4, 10, 6.5, 10);
    p.cubicTo(7, 6.5, 9.5, 4, 13, 4);
    p.cubicTo(16.5, 4, 19, 7, 19, 10.5);
    p.cubicTo(21, 11, 22, 13, 22, 15);
    p.cubicTo(22, 17.5, 20, 19, 18, 19);
    p.closeSubpath();
}

// Two arrows chasing each other round the circle in `box`.
void circlingArrows(QPainterPath& p, const QRectF& box) {
    // arcMoveTo starts a new subpath at 30° without drawing. The arc then runs counterclockwise
    // over the top to 180°, so `top` is the box's left-middle point.
    p.arcMoveTo(box, 30);
    p.arcTo(box, 30, 150);
    const QPointF top = p.currentPosition();
    // The arrowhead's offsets are in fixed grid units, not scaled to `box`, so on cloudSync's
    // 6.5-unit ring the heads are large next to the ring. For sync's box, `top` is (4,12), and the
    // head arms reach (1.5,9.5) and (7,11).
    p.moveTo(top + QPointF(-2.5, -2.5));
    p.lineTo(top);
    p.lineTo(top + QPointF(3, -1));
    // The second arc is the first one turned by 180°, running from 210° to 360°; `bottom` is the
    // box's right-middle point, and its head mirrors the first.
    p.arcMoveTo(box, 210);
    p.arcTo(box, 210, 150);
    const QPointF bottom = p.currentPosition();
    p.moveTo(bottom + QPointF(2.5, 2.5));
    p.lineTo(bottom);
    p.lineTo(bottom + QPointF(-3, 1));
}

}  // namespace

QIcon LineIcons::cloud(const QColor& colour) {
    return drawn(colour, cloudShape);
}

QIcon LineIcons::cloudDone(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        cloudShape(p);
        p.moveTo(9, 13);
        // A tick inside the cloud, with its corner at (11.2,15.2).
        p.lineTo(11.2, 15.2);
        p.lineTo(15.2, 11.2);
    });
}

QIcon LineIcons::cloudUpload(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        cloudShape(p);
        // An upward arrow inside the cloud, with its tip at (12,10).
        p.moveTo(12, 16);
        p.lineTo(12, 10);
        p.moveTo(9.5, 12.5);
        p.lineTo(12, 10);
        p.lineTo(14.5, 12.5);
    });
}

QIcon LineIcons::cloudOff(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        cloudShape(p);
        // The slash runs from (3,3) to (21,21), past the cloud's outline at both ends.
        p.moveTo(3, 3);
        p.lineTo(21, 21);
    });
}

QIcon LineIcons::cloudSync(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        cloudShape(p);
        // This box is centred on (12.25,12.75) with a radius of 3.25, which puts it inside the
        // cloud's body.
        circlingArrows(p, QRectF(9, 9.5, 6.5, 6.5));
    });
}

QIcon LineIcons::sync(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) { circlingArrows(p, QRectF(4, 4, 16, 16)); });
}

QIcon LineIcons::linkOff(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // Two pills whose 3.5 corner radius is half their 7-unit height, so their ends are fully
        // round. They overlap between x=11.5 and 12.5, and the slash crosses both.
        p.addRoundedRect(QRectF(2.5, 8.5, 10, 7), 3.5, 3.5);
        p.addRoundedRect(QRectF(11.5, 8.5, 10, 7), 3.5, 3.5);
        p.moveTo(4, 4);
        p.lineTo(20, 20);
    });
}

QIcon LineIcons::doneAll(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        p.moveTo(2, 12.5);
        p.lineTo(6.5, 17);
        p.lineTo(14.5, 8);
        // The second tick starts with a short stroke from (11,16) to (12,17); its long arm runs
        // past the first tick's arm.
        p.moveTo(11, 16);
        p.lineTo(12, 17);
        p.lineTo(22, 7);
    });
}

QIcon LineIcons::monitor(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The screen is 20x13, with the stand's post and foot below it.
        p.addRoundedRect(QRectF(2, 4, 20, 13), 2, 2);
        p.moveTo(12, 17);
        p.lineTo(12, 21);
        p.moveTo(8, 21);
        p.lineTo(16, 21);
    });
}

QIcon LineIcons::menu(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // This loop draws three 16-unit bars at y=6, 12 and 18.
        for (const qreal y : {6.0, 12.0, 18.0}) {
            p.moveTo(4, y);
            p.lineTo(20, y);
        }
    });
}

QIcon LineIcons::plus(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        p.moveTo(12, 5);
        p.lineTo(12, 19);
        p.moveTo(5, 12);
        p.lineTo(19, 12);
    });
}

QIcon LineIcons::cart(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The handle starts at (2,3), runs along the basket's floor and up its front, and ends
        // open at (6,7). The wheels are 3-unit circles below.
        p.moveTo(2, 3);
        p.lineTo(5, 3);
        p.lineTo(7.5, 15);
        p.lineTo(19, 15);
        p.lineTo(21, 7);
        p.lineTo(6, 7);
        p.addEllipse(QRectF(7.5, 18, 3, 3));
        p.addEllipse(QRectF(16, 18, 3, 3));
    });
}

QIcon LineIcons::minus(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // This is plus's horizontal bar alone.
        p.moveTo(5, 12);
        p.lineTo(19, 12);
    });
}

namespace {

void magnifier(QPainterPath& p) {
    // The lens is 12 units across, centred on (10,10). The handle starts at (14.5,14.5), about
    // 6.36 units from the centre, just past the lens's radius of 6; the 2-unit pen closes that
    // gap.
    p.addEllipse(QRectF(4, 4, 12, 12));
    p.moveTo(14.5, 14.5);
    p.lineTo(20, 20);
}

}  // namespace

QIcon LineIcons::search(const QColor& colour) {
    return drawn(colour, magnifier);
}

QIcon LineIcons::searchOff(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        magnifier(p);
        // A cross in the lens.
        p.moveTo(8, 8);
        p.lineTo(12, 12);
        p.moveTo(12, 8);
        p.lineTo(8, 12);
    });
}

QIcon LineIcons::people(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The front figure has a 7-unit head centred on (8.5,7.5) and shoulders from x=2 to 15.
        // The figure behind shows only the right half of its head, two cubics from (15,4.5) to
        // (15,11.5), and one shoulder curve.
        p.addEllipse(QRectF(5, 4, 7, 7));
        p.moveTo(2, 20);
        p.cubicTo(2, 16, 5, 14, 8.5, 14);
        p.cubicTo(12, 14, 15, 16, 15, 20);
        p.moveTo(15, 4.5);
        p.cubicTo(17.5, 4.5, 19, 6.3, 19, 8);
        p.cubicTo(19, 9.7, 17.5, 11.5, 15, 11.5);
        p.moveTo(17, 14.3);
        p.cubicTo(19.5, 15, 22, 16.8, 22, 20);
    });
}

QIcon LineIcons::alert(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        p.addEllipse(QRectF(3, 3, 18, 18));
        // The stem runs from y=7.5 to 13. The dot at y=16.5 is a 0.1-unit stroke that the round
        // cap turns into a dot.
        p.moveTo(12, 7.5);
        p.lineTo(12, 13);
        p.moveTo(12, 16.5);
        p.lineTo(12, 16.6);
    });
}

QIcon LineIcons::download(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The arrow's tip at (12,15) sits just above the tray's open top at y=16.
        p.moveTo(12, 3);
        p.lineTo(12, 15);
        p.moveTo(7, 10);
        p.lineTo(12, 15);
        p.lineTo(17, 10);
        p.moveTo(4, 16);
        p.lineTo(4, 20);
        p.lineTo(20, 20);
        p.lineTo(20, 16);
    });
}

QIcon LineIcons::refresh(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // Sweeping 300° from 60° ends at 360°, so the ring is open in the upper right between 0°
        // and 60°. The L-shaped head sits in that gap, with its corner at (20,9.5).
        p.arcMoveTo(QRectF(4, 4, 16, 16), 60);
        p.arcTo(QRectF(4, 4, 16, 16), 60, 300);
        p.moveTo(20, 4);
        p.lineTo(20, 9.5);
        p.lineTo(14.5, 9.5);
    });
}

QIcon LineIcons::category(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // A closed triangle, a circle of radius 3.5 at (17.5,17.5) and a 7-unit square, each its
        // own closed subpath.
        p.moveTo(12, 3);
        p.lineTo(7, 11);
        p.lineTo(17, 11);
        p.closeSubpath();
        p.addEllipse(QPointF(17.5, 17.5), 3.5, 3.5);
        p.addRect(3, 14, 7, 7);
    });
}

QIcon LineIcons::moreVertical(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // Each dot is a circle of radius 1 stroked by the 2-unit pen, so it shows as a solid dot
        // about 4 units across.
        for (const qreal y : {5.0, 12.0, 19.0}) p.addEllipse(QPointF(12, y), 1, 1);
    });
}

QIcon LineIcons::sparkle(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // Four quads run from the top point (10,3) to the right (17,11), the bottom (10,19), the
        // left (3,11) and back to the top. Their control points sit close to the centre (10,11),
        // which pinches the sides inward into a star.
        p.moveTo(10, 3);
        p.quadTo(11, 10, 17, 11);
        p.quadTo(11, 12, 10, 19);
        p.quadTo(9, 12, 3, 11);
        p.quadTo(9, 10, 10, 3);
        // The small star is a plus centred on (18,5).
        p.moveTo(18, 3);
        p.lineTo(18, 7);
        p.moveTo(16, 5);
        p.lineTo(20, 5);
    });
}

QIcon LineIcons::inventory(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The lid is an 18x5 rounded bar. The carton's sides hang open from the lid's underside at
        // y=9, and the stroke at y=13 is the handle slot.
        p.addRoundedRect(QRectF(3, 4, 18, 5), 1, 1);
        p.moveTo(5, 9);
        p.lineTo(5, 20);
        p.lineTo(19, 20);
        p.lineTo(19, 9);
        p.moveTo(10, 13);
        p.lineTo(14, 13);
    });
}

QIcon LineIcons::mapPin(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        p.moveTo(12, 21.5);
        // The left cubic climbs from the tip to (5,10), which is the 180° point of the 14-unit box
        // centred on (12,10). The -180° sweep runs clockwise over the top to (19,10), and the
        // right cubic mirrors the left one back down to the tip.
        p.cubicTo(8, 17, 5, 13.5, 5, 10);
        p.arcTo(QRectF(5, 3, 14, 14), 180, -180);
        p.cubicTo(19, 13.5, 16, 17, 12, 21.5);
        // The inner dot is a circle of radius 2.5 at the arc's centre.
        p.addEllipse(QPointF(12, 10), 2.5, 2.5);
    });
}

QIcon LineIcons::trendUp(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The zigzag rises to (21,7). The arrowhead is a right-angled corner at that same point,
        // reaching back to (15,7) and down to (21,13).
        p.moveTo(3, 17);
        p.lineTo(9, 11);
        p.lineTo(13, 15);
        p.lineTo(21, 7);
        p.moveTo(15, 7);
        p.lineTo(21, 7);
        p.lineTo(21, 13);
    });
}

QIcon LineIcons::trendDown(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // This is trendUp mirrored top to bottom, with y becoming 24-y: 17 becomes 7, 11 becomes
        // 13.
        p.moveTo(3, 7);
        p.lineTo(9, 13);
        p.lineTo(13, 9);
        p.lineTo(21, 17);
        p.moveTo(15, 17);
        p.lineTo(21, 17);
        p.lineTo(21, 11);
    });
}

QIcon LineIcons::outbox(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        tray(p);
        // The shaft rises from y=11, just above the notch, to the tip at (12,3).
        p.moveTo(12, 11);
        p.lineTo(12, 3);
        p.moveTo(8.5, 6.5);
        p.lineTo(12, 3);
        p.lineTo(15.5, 6.5);
    });
}

QIcon LineIcons::inbox(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        tray(p);
        // The same shaft reversed: the tip is at (12,11), 2 units above the tray's rim.
        p.moveTo(12, 3);
        p.lineTo(12, 11);
        p.moveTo(8.5, 7.5);
        p.lineTo(12, 11);
        p.lineTo(15.5, 7.5);
    });
}

QIcon LineIcons::arrowUp(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The tip is at (12,4). arrowDown mirrors this about y=12.
        p.moveTo(12, 20);
        p.lineTo(12, 4);
        p.moveTo(6, 10);
        p.lineTo(12, 4);
        p.lineTo(18, 10);
    });
}

QIcon LineIcons::arrowDown(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        p.moveTo(12, 4);
        p.lineTo(12, 20);
        p.moveTo(6, 14);
        p.lineTo(12, 20);
        p.lineTo(18, 14);
    });
}

QIcon LineIcons::basket(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The basket is a closed trapezoid. The handles lean in toward (11,3) and (13,3) without
        // meeting, and a slat is drawn in the middle.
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

QIcon LineIcons::medicalCross(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The square has 3-unit corners, around a 10-unit cross.
        p.addRoundedRect(QRectF(3, 3, 18, 18), 3, 3);
        p.moveTo(12, 7);
        p.lineTo(12, 17);
        p.moveTo(7, 12);
        p.lineTo(17, 12);
    });
}

QIcon LineIcons::bread(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // One cubic, with both control points at y=8, arches from (3,17) to (21,17); closeSubpath
        // draws the flat base. The two score marks slant toward each other.
        p.moveTo(3, 17);
        p.cubicTo(3, 8, 21, 8, 21, 17);
        p.closeSubpath();
        p.moveTo(9, 10.5);
        p.lineTo(10, 15);
        p.moveTo(15, 10.5);
        p.lineTo(14, 15);
    });
}

QIcon LineIcons::hanger(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The hook is two cubics ending at the neck (12,10). The triangle then runs out to (2,17),
        // across to (22,17), and back to the neck, ending where it began without a closeSubpath.
        p.moveTo(10, 6);
        p.cubicTo(10, 3, 14, 3, 14, 6);
        p.cubicTo(14, 8, 12, 8, 12, 10);
        p.lineTo(2, 17);
        p.lineTo(22, 17);
        p.lineTo(12, 10);
    });
}

QIcon LineIcons::devices(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // A 14x10 screen with a stand line below it, and a 4x11 phone to its right.
        p.addRoundedRect(QRectF(2, 5, 14, 10), 1.5, 1.5);
        p.moveTo(5, 19);
        p.lineTo(13, 19);
        p.addRoundedRect(QRectF(18, 8, 4, 11), 1, 1);
    });
}

QIcon LineIcons::checklist(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // Two small ticks at x=3 to 8, each followed by a text line from x=11 to 21.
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

QIcon LineIcons::speaker(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The body is a closed six-sided outline. The two waves are cubics bulging right, the
        // outer one taller.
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

QIcon LineIcons::restart(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The ring is the same as lockReset's, open between 60° and 120°. The arrowhead's corner
        // (8,5.5) sits near the arc's start at about (8,5.1).
        p.arcMoveTo(QRectF(4, 4, 16, 16), 120);
        p.arcTo(QRectF(4, 4, 16, 16), 120, 300);
        p.moveTo(4.5, 3.5);
        p.lineTo(8, 5.5);
        p.lineTo(6, 9);
    });
}

QIcon LineIcons::folder(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // A single closed outline, with the tab stepping down from (9,6) to (11,8.5).
        p.moveTo(3, 6);
        p.lineTo(9, 6);
        p.lineTo(11, 8.5);
        p.lineTo(21, 8.5);
        p.lineTo(21, 19);
        p.lineTo(3, 19);
        p.closeSubpath();
    });
}

namespace {

void eyeShape(QPainterPath& p) {
    // Each quad has its control point 10 units from the midline, so the lids peak halfway, at y=7
    // and y=17. The outline ends back at (2,12) without a closeSubpath, and the iris is a circle
    // of radius 3 at the centre.
    p.moveTo(2, 12);
    p.quadTo(12, 2, 22, 12);
    p.quadTo(12, 22, 2, 12);
    p.addEllipse(QPointF(12, 12), 3, 3);
}

}  // namespace

QIcon LineIcons::eye(const QColor& colour) {
    return drawn(colour, eyeShape);
}

QIcon LineIcons::eyeOff(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        eyeShape(p);
        // The slash runs from lower left to upper right.
        p.moveTo(4, 20);
        p.lineTo(20, 4);
    });
}

QIcon LineIcons::database(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The top ellipse is 14x5, so its left and right points lie at y=5.5, where the sides
        // begin.
        p.addEllipse(QRectF(5, 3, 14, 5));
        p.moveTo(5, 5.5);
        p.lineTo(5, 18.5);
        // On the bottom ellipse, centred at y=18.5, +180° from the left point runs
        // counterclockwise through its lowest point to (19,18.5).
        p.arcTo(QRectF(5, 16, 14, 5), 180, 180);
        p.lineTo(19, 5.5);
        // (5,12) is the left point of the middle ellipse, so only its lower half is drawn, as the
        // band between the discs.
        p.moveTo(5, 12);
        p.arcTo(QRectF(5, 9.5, 14, 5), 180, 180);
    });
}

QIcon LineIcons::restore(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // Sweeping -320° clockwise from 160° ends at -160°, which is 200°, leaving a gap on the
        // left side. The arc starts at about (4.0,9.1), just above the arrowhead's corner at
        // (3.8,11.2).
        p.arcMoveTo(QRectF(3.5, 3.5, 17, 17), 160);
        p.arcTo(QRectF(3.5, 3.5, 17, 17), 160, -320);
        p.moveTo(2, 8);
        p.lineTo(3.8, 11.2);
        p.lineTo(7, 9.5);
        // The clock hands start from the ring's centre (12,12).
        p.moveTo(12, 7.5);
        p.lineTo(12, 12);
        p.lineTo(15, 14);
    });
}

QIcon LineIcons::save(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The body is closed, with the corner cut from (17,4) to (20,7). The shutter hangs from
        // the top edge, and the label is a closed 8x7 rectangle on the floor.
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

QIcon LineIcons::coins(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The front coin is a full circle of radius 6 at (9,9).
        p.addEllipse(QPointF(9, 9), 6, 6);
        p.moveTo(14.5, 10.5);
        // The rear coin has radius 6 and is centred on (15,15). arcTo first draws a straight
        // segment from (14.5,10.5) to the arc's start at 150°, about (9.8,12). It then sweeps 300°
        // clockwise to 210°, leaving the left part open.
        p.arcTo(QRectF(9, 9, 12, 12), 150, -300);
    });
}

QIcon LineIcons::pause(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // Two 12-unit bars at x=9 and 15.
        p.moveTo(9, 6);
        p.lineTo(9, 18);
        p.moveTo(15, 6);
        p.lineTo(15, 18);
    });
}

QIcon LineIcons::play(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // A closed triangle with its point at (19,12).
        p.moveTo(8, 5);
        p.lineTo(19, 12);
        p.lineTo(8, 19);
        p.closeSubpath();
    });
}

namespace {

// A ring with a bar across it: the minus, and the plus once a second bar crosses it.
void ringedBar(QPainterPath& p) {
    // The ring has radius 9 around (12,12), and the bar runs from x=8 to 16.
    p.addEllipse(QRectF(3, 3, 18, 18));
    p.moveTo(8, 12);
    p.lineTo(16, 12);
}

}  // namespace

QIcon LineIcons::plusCircle(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        ringedBar(p);
        // The vertical bar, also 8 units long, crosses the shared one at the centre.
        p.moveTo(12, 8);
        p.lineTo(12, 16);
    });
}

QIcon LineIcons::minusCircle(const QColor& colour) {
    return drawn(colour, ringedBar);
}

QIcon LineIcons::info(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        p.addEllipse(QRectF(3, 3, 18, 18));
        // The dot at y=7.5 is a 0.1-unit stroke under the round cap. The stem below runs from y=11
        // to 16.5.
        p.moveTo(12, 7.5);
        p.lineTo(12, 7.6);
        p.moveTo(12, 11);
        p.lineTo(12, 16.5);
    });
}

QIcon LineIcons::cashRegister(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // The display is a closed rectangle on a post. The stroke at y=16.75 runs across the
        // drawer's middle: 13 plus half of 7.5.
        p.addRect(QRectF(6, 3.5, 12, 6));
        p.moveTo(12, 9.5);
        p.lineTo(12, 13);
        p.addRoundedRect(QRectF(3.5, 13, 17, 7.5), 1.5, 1.5);
        p.moveTo(9.5, 16.75);
        p.lineTo(14.5, 16.75);
    });
}

QIcon LineIcons::document(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        p.addRoundedRect(QRectF(4.5, 2.5, 15, 19), 2, 2);
        // This loop draws three lines of writing, 4.5 units apart.
        for (const qreal y : {7.5, 12.0, 16.5}) {
            p.moveTo(8, y);
            p.lineTo(16, y);
        }
    });
}

QIcon LineIcons::history(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        // Sweeping -310° clockwise from 200° ends at 250°, leaving a gap in the lower left. The
        // arc starts at about (4.5,14.7), next to the tip (4.75,14.25) of the downward V.
        p.arcMoveTo(QRectF(4, 4, 16, 16), 200);
        p.arcTo(QRectF(4, 4, 16, 16), 200, -310);
        p.moveTo(2, 11);
        p.lineTo(4.75, 14.25);
        p.lineTo(7.5, 11);
        // The clock hands start from the centre (12,12).
        p.moveTo(12, 7.5);
        p.lineTo(12, 12);
        p.lineTo(15, 14);
    });
}

QIcon LineIcons::storeLogo(const QString& name, const QColor& colour) {
    // Each name is compared exactly, with case counting, and the first match wins. Any other name,
    // including an empty one, falls through to the storefront.
    if (name == QLatin1String("shopping_cart")) return cart(colour);
    if (name == QLatin1String("shopping_basket")) return basket(colour);
    if (name == QLatin1String("local_pharmacy")) return medicalCross(colour);
    if (name == QLatin1String("bakery_dining")) return bread(colour);
    if (name == QLatin1String("checkroom")) return hanger(colour);
    if (name == QLatin1String("devices_other")) return devices(colour);
    return storefront(colour);
}

}  // namespace quillo
