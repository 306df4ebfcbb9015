#pragma once

#include <QtGlobal>

namespace quillo {

// What one sale adds to its shift's running totals, by tender.
struct ShiftSaleTotals {
    qint64 cashKobo = 0;
    qint64 cardKobo = 0;
    qint64 transferKobo = 0;
    qint64 creditKobo = 0;
};

}  // namespace quillo
