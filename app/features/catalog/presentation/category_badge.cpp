/*
 * Draws a category's badge: a disc in a faint tint of the colour, with an outlined tag glyph and a
 * filled hole in the full colour. The static paint does all the drawing into any painter and box,
 * so the widget and list rows look the same. setColor stores the colour and asks for a repaint,
 * and paintEvent passes the whole widget rect to paint.
 */
#include "features/catalog/presentation/category_badge.h"

#include <QPainter>
#include <QPainterPath>

namespace quillo {

CategoryBadge::CategoryBadge(int diameter, QWidget* parent) : QWidget(parent), diameter_(diameter) {
    setFixedSize(diameter, diameter);
}

void CategoryBadge::setColor(const QColor& color) {
    color_ = color;
    update();
}

void CategoryBadge::paint(QPainter& painter, const QRect& box, const QColor& color) {
    // save and restore bracket the drawing, so the caller's pen, brush, font and render hints come
    // back unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = color;
    // The tint's alpha is 15% of the colour's own alpha, so a half-transparent colour gives a 7.5%
    // tint.
    tint.setAlphaF(0.15 * color.alphaF());
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawEllipse(box);
    // A price tag: a square turned on its corner with a hole near the point.
    const QRectF glyph = QRectF(box).adjusted(box.width() * 0.28, box.height() * 0.28,
                                              -box.width() * 0.28, -box.height() * 0.28);
    // The glyph box is inset 28% on each side, leaving the middle 44%. The path runs from the
    // glyph's top-left corner around the mid-points of its top, right, bottom and left edges, so
    // the tag keeps one square corner.
    QPainterPath tag;
    tag.moveTo(glyph.left(), glyph.top());
    tag.lineTo(glyph.center().x(), glyph.top());
    tag.lineTo(glyph.right(), glyph.center().y());
    tag.lineTo(glyph.center().x(), glyph.bottom());
    tag.lineTo(glyph.left(), glyph.center().y());
    tag.closeSubpath();
    // The stroke is a twentieth of the box width, but never under 1.5 px: 2 px for a 40 px box,
    // 1.5 px for any box under 30 px.
    painter.setPen(
        QPen(color, qMax(1.5, box.width() / 20.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tag);
    // The hole is 16% of the glyph's width. It is centred 27% in from the glyph's top-left, near
    // the square corner.
    const qreal hole = glyph.width() * 0.16;
    painter.setBrush(color);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(
        QPointF(glyph.left() + glyph.width() * 0.27, glyph.top() + glyph.height() * 0.27), hole / 2,
        hole / 2);
    painter.restore();
}

void CategoryBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), color_);
}

}  // namespace quillo
