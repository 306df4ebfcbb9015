/*
 * Draws a Code 128 barcode: zint encodes the data into a vector symbol, and each bar rectangle is
 * scaled horizontally into the target box at its full height.
 */
#include "core/pdf/code128_painter.h"

#include <zint.h>

#include <memory>

namespace quillo {

bool paintCode128(QPainter& painter, const QRectF& bars, const QByteArray& data) {
    // The deleter frees the symbol on every return.
    const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(),
                                                                          &ZBarcode_Delete);
    if (!symbol) return false;
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    if (ZBarcode_Encode(symbol.get(), bytes, static_cast<int>(data.size())) >= ZINT_ERROR)
        return false;
    if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector) return false;
    const zint_vector& vector = *symbol->vector;
    if (vector.width <= 0) return false;
    // Example: a 200-point box over a 100-unit symbol gives scale 2, so a bar at x 10 starts 20
    // points in.
    const double scale = bars.width() / vector.width;
    painter.save();
    painter.setPen(Qt::NoPen);
    for (const zint_vector_rect* r = vector.rectangles; r; r = r->next) {
        painter.drawRect(
            QRectF(bars.left() + r->x * scale, bars.top(), r->width * scale, bars.height()));
    }
    painter.restore();
    return true;
}

}  // namespace quillo
