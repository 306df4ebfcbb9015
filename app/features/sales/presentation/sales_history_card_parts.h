#pragma once

#include "core/theme/tone.h"

#include <QString>
#include <QtGlobal>

class QColor;
class QFont;
class QPainter;
class QRect;

namespace quillo {

class AppTheme;

// What the sales history's painted sale and return cards share, and the one text the sale card
// shares with the screen.
namespace sales_history_card_parts {

inline const QString kProcessReturn = QStringLiteral("Process Return");

// The card of one sale, inset from the row's edges.
QRect cardRect(const QRect& row);
QFont scaled(const QFont& base, qreal factor, bool bold);
// A rounded badge in its tone's colours; returns where it ended.
int drawTag(QPainter* painter, const QFont& font, int left, int top, const QString& text,
            Tone tone);
void drawCard(QPainter* painter, const QRect& card, const AppTheme& theme);

}  // namespace sales_history_card_parts

}  // namespace quillo
