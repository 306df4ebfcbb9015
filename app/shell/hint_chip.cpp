/*
 * A flat, hand-painted button for one shortcut hint: a key cap with the key text on the left and
 * the hint's label beside it. capRect and sizeHint measure the cap the same way, so the painted
 * cap matches the width the layout reserves. refresh swaps only the action and enabled state, so
 * the bar can update a chip in place. changeEvent keeps the cursor in step with whatever changes
 * the enabled state.
 */
#include "shell/hint_chip.h"

#include "core/theme/app_theme.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quillo {

namespace {

// Pixel sizes of the chip's layout: outer padding, the cap's inner padding, height and minimum
// width, and the gap before the label.
constexpr qreal kPaddingLeft = 4;
constexpr qreal kPaddingRight = 10;
constexpr qreal kCapPadding = 6;
constexpr qreal kCapHeight = 18;
constexpr qreal kCapMinWidth = 24;
constexpr qreal kGap = 6;

}  // namespace

HintChip::HintChip(const ShortcutHint& hint, QWidget* parent)
    : QAbstractButton(parent), hint_(hint) {
    setObjectName(QStringLiteral("shortcut-") + hint.keyText);
    setText(hint.label);
    setAccessibleName(hint.label + QStringLiteral(", shortcut ") + hint.keyText);
    // No focus policy, so clicking a chip never takes keyboard focus from whatever widget had it.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setEnabled(hint.enabled);
    setCursor(hint.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A copy: the action may refresh the bar, which replaces this chip's action.
        const std::function<void()> action = hint_.action;
        if (action) action();
    });
}

void HintChip::refresh(const ShortcutHint& hint) {
    // The key text and label stay as built, and the object and accessible names depend on them, so
    // refresh leaves them unchanged.
    hint_.action = hint.action;
    hint_.enabled = hint.enabled;
    setEnabled(hint.enabled);
}

void HintChip::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QFont HintChip::capFont() const {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPixelSize(12);
    f.setWeight(QFont::DemiBold);
    return f;
}

QFont HintChip::labelFont() const {
    QFont f = font();
    f.setPixelSize(13);
    return f;
}

QRectF HintChip::capRect() const {
    const qreal textWidth = QFontMetricsF(capFont()).horizontalAdvance(hint_.keyText);
    // A key text 20 pixels wide gives a 32-pixel cap (20 + 2×6); an 8-pixel text gives 20, which
    // is raised to the 24 minimum.
    const qreal width = std::max(kCapMinWidth, std::ceil(textWidth) + 2 * kCapPadding);
    // Centred vertically: in a 30-pixel-tall chip the cap's top sits at (30 − 18) / 2 = 6.
    return {kPaddingLeft, (height() - kCapHeight) / 2.0, width, kCapHeight};
}

QSize HintChip::sizeHint() const {
    const qreal capWidth = std::max(
        kCapMinWidth,
        std::ceil(QFontMetricsF(capFont()).horizontalAdvance(hint_.keyText)) + 2 * kCapPadding);
    const qreal labelWidth = QFontMetricsF(labelFont()).horizontalAdvance(hint_.label);
    // Rounded up once for the whole row: a 32-pixel cap and a 60.4-pixel label give 4 + 32 + 6 +
    // 60.4 + 10 = 112.4, so 113.
    return {int(std::ceil(kPaddingLeft + capWidth + kGap + labelWidth + kPaddingRight)), kHeight};
}

void HintChip::paintEvent(QPaintEvent*) {
    const AppTheme& theme = AppTheme::lightTheme();
    const bool enabled = isEnabled();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The hover or pressed pill is drawn only when enabled; a radius of half the height makes both
    // ends fully round.
    if (enabled && (isDown() || underMouse())) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? theme.primaryContainer : theme.background);
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }

    // A key cap: light face, a slightly heavier lower edge like a real key.
    const QRectF cap = capRect();
    const QColor edge = enabled ? theme.border.darker(125) : theme.border;
    painter.setPen(Qt::NoPen);
    painter.setBrush(edge);
    // The edge shape is one pixel taller than the cap and the face is inset one pixel, so the edge
    // shows as a one-pixel rim with a two-pixel band along the bottom.
    painter.drawRoundedRect(cap.adjusted(0, 0, 0, 1), 4, 4);
    painter.setBrush(enabled ? theme.background : theme.surface);
    painter.drawRoundedRect(cap.adjusted(1, 1, -1, -1), 3, 3);

    const QColor ink = enabled ? theme.text : theme.hint;
    painter.setPen(ink);
    painter.setFont(capFont());
    // The bottom pixel is left out of the text box, so the key text centres on the face above the
    // heavier edge.
    painter.drawText(cap.adjusted(0, 0, 0, -1), Qt::AlignCenter, hint_.keyText);

    painter.setFont(labelFont());
    // The label takes everything right of the cap plus the gap, up to the chip's full width.
    const QRectF labelArea(cap.right() + kGap, 0, width() - cap.right() - kGap, height());
    painter.drawText(labelArea, Qt::AlignVCenter | Qt::AlignLeft, hint_.label);
}

}  // namespace quillo
