/*
 * Draws check-box and radio indicators and up and down arrows in the light theme's colours, and
 * hands every other primitive, including spin minus and plus signs, to the wrapped Fusion style.
 * drawPrimitive reads AppTheme::lightTheme() on each call, so the colours follow that theme's
 * fields. Each drawing branch saves and restores the painter, so its pen, brush and antialiasing
 * never reach the next primitive. polish swaps a drop-down's built-in item delegate for a styled
 * one.
 */
#include "core/theme/theme_style.h"

#include "core/theme/app_theme.h"

#include <QComboBox>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>
#include <QStyledItemDelegate>

namespace quillo {

namespace {

// Each arm reaches a quarter of the box's shorter side from the centre: a 16 × 12 box gives half =
// 3 and dy = 1.5, so a down chevron runs from (cx − 3, cy − 1.5) to its tip at (cx, cy + 1.5) and
// up to (cx + 3, cy − 1.5).
void drawChevron(QPainter* painter, const QRectF& box, bool down, const QColor& colour) {
    const qreal half = qMin(box.width(), box.height()) / 4.0;
    const QPointF c = box.center();
    const qreal dy = down ? half / 2 : -half / 2;
    QPainterPath path;
    path.moveTo(c.x() - half, c.y() - dy);
    path.lineTo(c.x(), c.y() + dy);
    path.lineTo(c.x() + half, c.y() - dy);
    painter->setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
}

}  // namespace

// Fusion is the base that every element not handled below falls back to.
ThemeStyle::ThemeStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void ThemeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    const AppTheme& theme = AppTheme::lightTheme();
    const bool enabled = option->state & State_Enabled;
    switch (element) {
        case PE_IndicatorCheckBox: {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            // A one-pixel inset keeps the 1.5 px outline inside option->rect.
            const QRectF box = QRectF(option->rect).adjusted(1, 1, -1, -1);
            // A partly checked box takes the same filled look as a checked one; only the mark
            // inside differs.
            const bool on = option->state & (State_On | State_NoChange);
            const QColor accent = enabled ? theme.primary : theme.hint;
            painter->setPen(QPen(on ? accent : theme.hint, 1.5));
            painter->setBrush(on ? accent : theme.surface);
            painter->drawRoundedRect(box, 4, 4);
            if (option->state & State_On) {
                QPainterPath tick;
                // The tick's points are fractions of the box, so it scales with the indicator's
                // size.
                tick.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
                tick.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
                tick.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.3);
                painter->setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                painter->setBrush(Qt::NoBrush);
                painter->drawPath(tick);
            } else if (option->state & State_NoChange) {
                painter->setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
                // The dash stops 4 px short of each side, on the box's vertical centre.
                painter->drawLine(QPointF(box.left() + 4, box.center().y()),
                                  QPointF(box.right() - 4, box.center().y()));
            }
            painter->restore();
            return;
        }
        case PE_IndicatorRadioButton: {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            const QRectF box = QRectF(option->rect).adjusted(1, 1, -1, -1);
            const bool on = option->state & State_On;
            const QColor accent = enabled ? theme.primary : theme.hint;
            painter->setPen(QPen(on ? accent : theme.hint, 1.5));
            painter->setBrush(theme.surface);
            painter->drawEllipse(box);
            if (on) {
                painter->setPen(Qt::NoPen);
                painter->setBrush(accent);
                // On a 16 px indicator the box is 14 px wide after the inset, so the dot's radius
                // is 14 / 4.5 ≈ 3.1 px.
                painter->drawEllipse(box.center(), box.width() / 4.5, box.height() / 4.5);
            }
            painter->restore();
            return;
        }
        case PE_IndicatorArrowDown:
        case PE_IndicatorArrowUp:
        case PE_IndicatorSpinDown:
        case PE_IndicatorSpinUp:
        case PE_IndicatorSpinMinus:
        case PE_IndicatorSpinPlus: {
            // Minus and plus signs leave the switch here and are drawn by Fusion.
            if (element == PE_IndicatorSpinMinus || element == PE_IndicatorSpinPlus) break;
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            const bool down = element == PE_IndicatorArrowDown || element == PE_IndicatorSpinDown;
            drawChevron(painter, QRectF(option->rect), down,
                        enabled ? theme.secondaryText : theme.hint);
            painter->restore();
            return;
        }
        default:
            break;
    }
    // Reached by every element the switch did not return from.
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ThemeStyle::polish(QWidget* widget) {
    // The base polish runs first, so Fusion's own setup stays in place before the delegate is
    // swapped.
    QProxyStyle::polish(widget);
    auto* combo = qobject_cast<QComboBox*>(widget);
    // Only the delegates the drop-down chose itself: a screen's own delegate stays.
    if (combo && combo->itemDelegate() &&
        QByteArray(combo->itemDelegate()->metaObject()->className()).startsWith("QCombo"))
        combo->setItemDelegate(new QStyledItemDelegate(combo));
}

}  // namespace quillo
