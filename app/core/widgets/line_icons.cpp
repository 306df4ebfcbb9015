#include "core/widgets/line_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace quillo {

namespace {

// Drawn on a 24-unit grid at twice the size, so the icon stays sharp on dense screens.
QIcon drawn(const QColor& colour, const std::function<void(QPainterPath&)>& shape) {
    constexpr int kScale = 2;
    QPixmap pixmap(24 * kScale, 24 * kScale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kScale, kScale);
    QPen pen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    QPainterPath path;
    shape(path);
    painter.drawPath(path);
    painter.end();
    pixmap.setDevicePixelRatio(kScale);
    QIcon icon(pixmap);
    return icon;
}

}  // namespace

QIcon LineIcons::back(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        p.moveTo(19, 12);
        p.lineTo(5, 12);
        p.moveTo(11, 6);
        p.lineTo(5, 12);
        p.lineTo(11, 18);
    });
}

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

QIcon LineIcons::close(const QColor& colour) {
    return drawn(colour, [](QPainterPath& p) {
        p.moveTo(6, 6);
        p.lineTo(18, 18);
        p.moveTo(18, 6);
        p.lineTo(6, 18);
    });
}

}  // namespace quillo
