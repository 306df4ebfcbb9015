/*
 * Painting helpers shared by the sale and return delegates: the card's inset rectangle, a scaled
 * font with a pixel floor, a rounded tone badge and the card outline. The helpers set the
 * painter's pen, brush and font and leave them set, so callers wrap their painting in save and
 * restore.
 */
#include "features/sales/presentation/sales_history_card_parts.h"

#include "core/theme/app_theme.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>

namespace quillo::sales_history_card_parts {

QRect cardRect(const QRect& row) {
    // A 4 px gap above and below each card leaves 8 px between the cards of neighbouring rows.
    return row.adjusted(0, 4, 0, -4);
}

QFont scaled(const QFont& base, qreal factor, bool bold) {
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * factor);
    // No text under 12 px, however small the tag.
    if (QFontInfo(font).pixelSize() < 12) font.setPixelSize(12);
    font.setBold(bold);
    return font;
}

int drawTag(QPainter* painter, const QFont& font, int left, int top, const QString& text,
            Tone tone) {
    const QFontMetrics metrics(font);
    // The width is the text plus 16, giving 8 px of padding on each side; a 20 px height with a 10
    // px radius makes both ends fully round.
    const QRect tag(left, top, metrics.horizontalAdvance(text) + 16, 20);
    const AppTheme::Ink ink = AppTheme::lightTheme().badgeInk(tone);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ink.ground);
    painter->drawRoundedRect(tag, 10, 10);
    painter->setPen(ink.text);
    painter->setFont(font);
    painter->drawText(tag, Qt::AlignCenter, text);
    // QRect::right() is left + width − 1, so the next tag should start a few pixels past this
    // value.
    return tag.right();
}

void drawCard(QPainter* painter, const QRect& card, const AppTheme& theme) {
    painter->setPen(theme.border);
    painter->setBrush(theme.surface);
    painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

}  // namespace quillo::sales_history_card_parts
