/*
 * Measures, paints and builds status badges in one look. font() derives the 12 px semi-bold badge
 * font from a base font. width() measures text in that font and adds the insets. paint() fills a
 * rounded pill in the tone's badge ink and draws the text, elided to the space inside the insets.
 * label() instead gives a QLabel a "badge" property holding the tone's key.
 */
#include "core/widgets/status_badge.h"

#include "core/theme/app_theme.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quillo::status_badge {

namespace {

constexpr int kInset = 8;
constexpr int kRadius = 6;

}  // namespace

QString lowStockText() {
    return QStringLiteral("Low stock");
}

QFont font(const QFont& base) {
    QFont small = base;
    small.setPixelSize(12);
    small.setWeight(QFont::DemiBold);
    return small;
}

int width(const QString& text, const QFont& base) {
    // Rounded up: a width rounded down would cut the last letter off.
    return int(std::ceil(QFontMetricsF(font(base)).horizontalAdvance(text))) + 1 + 2 * kInset;
}

void paint(QPainter& painter, const QRect& box, const QString& text, Tone tone, const QFont& base) {
    const AppTheme::Ink ink = AppTheme::lightTheme().badgeInk(tone);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    pill.addRoundedRect(QRectF(box), kRadius, kRadius);
    painter.fillPath(pill, ink.ground);
    const QFont small = font(base);
    painter.setFont(small);
    painter.setPen(ink.text);
    // The inset is horizontal only; the alignment flag centres the text vertically.
    const QRect inside = box.adjusted(kInset, 0, -kInset, 0);
    painter.drawText(inside, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(small).elidedText(text, Qt::ElideRight, inside.width()));
    painter.restore();
}

QLabel* label(const QString& text, Tone tone, QWidget* parent) {
    auto* badge = new QLabel(text, parent);
    // Plain text, so status words are never read as markup.
    badge->setTextFormat(Qt::PlainText);
    badge->setProperty("badge", QLatin1String(toneKey(tone)));
    return badge;
}

}  // namespace quillo::status_badge
