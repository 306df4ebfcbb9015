/*
 * Derives bar and gap widths from the text's UTF-16 code units, then lays them out left to right
 * as rectangles across an area.
 */
#include "core/domain/decorative_barcode.h"

namespace quillo {

QList<int> DecorativeBarcode::widths(const QString& text) {
    QList<int> widths{2, 1, 1, 2};
    for (const QChar character : text) {
        const int c = character.unicode();
        // Each code unit gives four widths of 1 to 3. For 'A' (65): 65 % 3 + 1 = 3; 65 / 3 = 21,
        // odd, so 2; 65 / 5 = 13, 13 % 3 + 1 = 2; 65 / 7 = 9, odd, so 2.
        widths << c % 3 + 1 << ((c / 3) % 2 == 1 ? 2 : 1) << (c / 5) % 3 + 1
               << ((c / 7) % 2 == 1 ? 2 : 1);
    }
    widths << 2 << 1 << 2 << 1;
    return widths;
}

QList<QRectF> DecorativeBarcode::bars(const QList<int>& widths, const QRectF& area, qreal margin) {
    qint64 total = 0;
    for (int w : widths) total += w;
    QList<QRectF> bars;
    // An empty or all-zero list returns no bars instead of dividing by zero.
    if (total <= 0) return bars;
    const qreal unit = (area.width() - 2 * margin) / qreal(total);
    qreal x = area.left() + margin;
    for (int i = 0; i < widths.size(); ++i) {
        const qreal w = widths[i] * unit;
        // Even indices are bars and odd ones are gaps; x advances past both.
        if (i % 2 == 0) bars.append(QRectF(x, area.top(), w, area.height()));
        x += w;
    }
    return bars;
}

}  // namespace quillo
