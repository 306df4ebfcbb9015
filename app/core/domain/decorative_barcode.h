#pragma once

#include <QList>
#include <QRectF>
#include <QString>

namespace quillo {

// The bars drawn under a receipt number on screen (the receipt view and the settings screen's
// sample receipt): a pattern derived from the text, for the eye only, not a scannable symbology.
class DecorativeBarcode {
public:
    // Relative widths, alternately bar and gap and starting with a bar: 2, 1, 1, 2; four per
    // character; then 2, 1, 2, 1.
    static QList<int> widths(const QString& text);
    // The area less `margin` on each side is shared by the elements in proportion to their
    // widths; the bars, every one at full height.
    static QList<QRectF> bars(const QList<int>& widths, const QRectF& area, qreal margin);
};

}  // namespace quillo
