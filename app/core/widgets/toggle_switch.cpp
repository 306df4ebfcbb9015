/*
 * Draws a QCheckBox as an on/off switch: the caption on the left, cut short with an ellipsis when
 * space runs out, and a rounded track with a round knob at the right edge. Checked state, keyboard
 * handling and signals stay those of the check box. sizeHint sizes the row from the caption and
 * the track, trackRect places the track, and paintEvent draws the caption, then the track through
 * the static paintTrack, then a focus ring around the track. hitButton makes the whole row take
 * the click.
 */
#include "core/widgets/toggle_switch.h"

#include "core/theme/app_theme.h"
#include "core/widgets/literal_caption.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace quillo {

namespace {

// Pixels between the caption's end and the track, used by both sizeHint and paintEvent so the
// measured and the painted rows agree.
constexpr int kGap = 12;
// Tall enough to hit with a finger on a touch till.
constexpr int kSwitchRowHeight = 36;

}  // namespace

ToggleSwitch::ToggleSwitch(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
    setCursor(Qt::PointingHandCursor);
    // A fixed vertical policy keeps the row at its hinted height inside layouts.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const {
    const QString shown = text();
    // An empty caption adds neither text width nor gap, leaving only the track and its margin.
    const int textWidth =
        shown.isEmpty() ? 0 : fontMetrics().horizontalAdvance(shownCaption(shown)) + kGap;
    // Example: a 100 px caption gives 100 + 12 + 44 + 4 = 160 px wide, and the height is 36 unless
    // the font height plus 8 is taller. The 4 covers the 2 px margin that trackRect leaves right
    // of the track.
    return {textWidth + kTrackSize.width() + 4, qMax(kSwitchRowHeight, fontMetrics().height() + 8)};
}

QSize ToggleSwitch::minimumSizeHint() const {
    // Layouts are asked not to go below the full caption width; paintEvent still elides if the
    // widget ends up narrower.
    return sizeHint();
}

bool ToggleSwitch::hitButton(const QPoint& pos) const {
    // The whole widget rectangle counts as the button, not only the indicator area a plain check
    // box would use.
    return rect().contains(pos);
}

QRect ToggleSwitch::trackRect() const {
    QRect track(QPoint(0, 0), kTrackSize);
    // Example: at width 160 and height 36 the centre is (136, 18), so the 44 × 24 track spans x
    // 114–158 and y 6–30.
    track.moveCenter(QPoint(width() - 2 - kTrackSize.width() / 2, height() / 2));
    return track;
}

void ToggleSwitch::paintTrack(QPainter* painter, const QRectF& track, bool on, bool enabled) {
    const AppTheme& theme = AppTheme::lightTheme();
    // Saving and restoring leaves the caller's painter unchanged, which matters when a list
    // painter reuses it for other items.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    QColor fill = on ? theme.primary : theme.switchOff;
    // A disabled switch swaps to the muted pair of colours but keeps on and off distinguishable.
    if (!enabled) fill = on ? theme.primaryContainer : theme.border;
    painter->setBrush(fill);
    const qreal radius = track.height() / 2.0;
    painter->drawRoundedRect(track, radius, radius);
    // For a 24 px track the knob is 18 px, inset 3 px from the top and from whichever end matches
    // the state.
    const qreal knob = track.height() - 6;
    const qreal x = on ? track.right() - 3 - knob : track.left() + 3;
    painter->setBrush(AppTheme::lightTheme().onFill);
    painter->drawEllipse(QRectF(x, track.top() + 3, knob, knob));
    painter->restore();
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    const AppTheme& theme = AppTheme::lightTheme();
    QPainter painter(this);
    const QRect track = trackRect();
    if (!text().isEmpty()) {
        painter.setPen(isEnabled() ? theme.text : theme.hint);
        // The caption box ends kGap before the track, so a long caption is elided rather than
        // drawn under the switch.
        const QRect textBox(0, 0, track.left() - kGap, height());
        const QString shown =
            fontMetrics().elidedText(shownCaption(text()), Qt::ElideRight, textBox.width());
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
    paintTrack(&painter, track, isChecked(), isEnabled());
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme.primary, 2));
        painter.setBrush(Qt::NoBrush);
        // The ring lies 2.5 px outside the track all round, which is why the track keeps a 2 px
        // margin from the widget's right edge.
        const QRectF ring = QRectF(track).adjusted(-2.5, -2.5, 2.5, 2.5);
        painter.drawRoundedRect(ring, ring.height() / 2, ring.height() / 2);
    }
}

}  // namespace quillo
