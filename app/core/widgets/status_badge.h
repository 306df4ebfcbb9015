#pragma once

#include "core/theme/tone.h"

#include <QRect>
#include <QString>

class QFont;
class QLabel;
class QPainter;
class QWidget;

namespace quillo {

// A small status badge: a word or two on a pale pill in its tone's badge ink (12 px semi-bold,
// 8 px each side, 22 px high). A list's delegate paints it and a page shows it as a label, so
// one status looks the same wherever it stands.
namespace status_badge {

constexpr int kHeight = 22;

// Stock at or under its reorder level: one "Low stock" badge in one tone, in the catalogue, the
// inventory list and a product's stock page.
constexpr Tone kLowStockTone = Tone::warning;
QString lowStockText();

QFont font(const QFont& base);
// The badge's whole width for the text, in the badge's font made from `base`.
int width(const QString& text, const QFont& base);
// Paints the pill filling `box` with the text centred vertically, cut with an ellipsis when the
// box is too narrow.
void paint(QPainter& painter, const QRect& box, const QString& text, Tone tone, const QFont& base);
// The same badge as a label, for a page built from widgets.
QLabel* label(const QString& text, Tone tone, QWidget* parent);

}  // namespace status_badge

}  // namespace quillo
