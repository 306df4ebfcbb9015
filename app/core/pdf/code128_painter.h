#pragma once

#include <QByteArray>
#include <QPainter>
#include <QRectF>

namespace quillo {

// Draws the bars of a Code 128 symbol of `data` stretched across `bars`, in the painter's current
// brush colour; the caller draws any text. Returns false, drawing nothing, when the data cannot
// be encoded.
bool paintCode128(QPainter& painter, const QRectF& bars, const QByteArray& data);

}  // namespace quillo
