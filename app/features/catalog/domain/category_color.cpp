#include "features/catalog/domain/category_color.h"

namespace quillo {

QColor categoryColor(const std::optional<QString>& hex) {
    static const QColor kFallback = QColor::fromRgba(kCategoryFallback);
    if (!hex) return kFallback;
    QString digits = *hex;
    digits.remove(QLatin1Char('#'));
    if (digits.isEmpty()) return kFallback;
    // Only the lowest 32 bits count, so any length is read without overflow: the leading "FF"
    // survives only when fewer than seven digits follow it.
    quint32 value = 0xFFu;
    for (QChar c : digits) {
        const int digit = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
        if (digit < 0 || c.unicode() > 0x7F) return kFallback;
        value = (value << 4) | quint32(digit);
    }
    return QColor::fromRgba(value);
}

}  // namespace quillo
