/*
 * Draws a turning three-quarter arc. An endless animation steps an angle from 0 to 360 every
 * second, and each step repaints the widget at the new angle. The animation runs only while the
 * widget is visible: the show event starts it and the hide event stops it.
 */
#include "core/widgets/progress_spinner.h"

#include "core/theme/app_theme.h"

#include <QPainter>
#include <QVariantAnimation>

namespace quillo {

ProgressSpinner::ProgressSpinner(int diameter, qreal strokeWidth, QWidget* parent)
    : QWidget(parent),
      diameter_(diameter),
      strokeWidth_(strokeWidth),
      color_(AppTheme::lightTheme().primary),
      turn_(new QVariantAnimation(this)) {
    setFixedSize(diameter, diameter);
    // The spinner only draws, so pointer presses go to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    turn_->setStartValue(0);
    turn_->setEndValue(360);
    turn_->setDuration(1000);
    turn_->setLoopCount(-1);
    // Each animation step stores the angle for paintEvent and schedules a repaint.
    connect(turn_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        angle_ = value.toInt();
        update();
    });
}

void ProgressSpinner::setColor(const QColor& color) {
    color_ = color;
    update();
}

void ProgressSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color_, strokeWidth_);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // The inset is half the pen, so the stroke centred on the arc stays inside the widget. With
    // diameter 36 and stroke 4, the arc's box is 32 by 32 from (2, 2). The start angle is negated
    // so the arc turns clockwise as the angle grows.
    const qreal inset = strokeWidth_ / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // Qt counts angles in sixteenths of a degree, anticlockwise; the arc covers three quarters.
    painter.drawArc(box, -angle_ * 16, 270 * 16);
}

void ProgressSpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    turn_->start();
}

void ProgressSpinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    turn_->stop();
}

}  // namespace quillo
