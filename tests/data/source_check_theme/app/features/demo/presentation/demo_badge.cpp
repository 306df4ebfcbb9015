#include "core/theme/app_theme.h"

namespace quillo {

enum class BadgeTone { fine, late };
enum class DemoColour { teal, amber };

void paintDemoBadge(QLabel* label, QPainter* p, const AppTheme& theme, const QColor& given) {
    label->setStyleSheet(QStringLiteral("font-weight: 700;"));
    const QString sheet = QStringLiteral("color: #0F766E;");
    const QString veil = QStringLiteral("background: rgba(0, 0, 0, 0.2)");
    p->setPen(QColor(0x12, 0x34, 0x56));
    p->setBrush(QColor::fromRgb(1, 2, 3));
    p->setPen(QColor("#334155"));
    p->fillRect(QRect(0, 0, 4, 4), Qt::darkGray);
    // Kept: a colour in a comment ("#FFFFFF", Qt::red), a number that is no colour, no colour at
    // all, colours by meaning and a colour passed on.
    const QString order = QStringLiteral("Order #123 of #4567890");
    QPixmap pixmap(4, 4);
    pixmap.fill(Qt::transparent);
    p->setPen(theme.textInk(Tone::success));
    p->setBrush(QColor(given));
    label->setProperty("ink", QLatin1String(toneKey(Tone::warning)));
}

enum class RowInk { plain, alert };

void shadeDemoRow(QPainter* p, QColor shade) {
    shade.setRgb(0x12, 0x34, 0x56);
    shade.setNamedColor(QStringLiteral("teal"));
    p->setPen(QColor::fromString(QStringLiteral("crimson")));
    shade.setRgbF(0.1, 0.2, 0.3);
    // Kept: a size set, a tone passed on.
    p->setPen(QPen(shade, 2));
}

// Colours as values, whatever the enum is called; kept: metals of a tier, words that only
// start like a colour.
enum class BadgeLook : int { plain, darkRed, kAmber };
enum { Blue = 1, White };
enum class DemoTier { bronze, silver, gold };
enum class DemoEdit { redo, whiteSpace, blackout };

}  // namespace quillo
