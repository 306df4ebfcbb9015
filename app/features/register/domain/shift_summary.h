#pragma once

#include <QtGlobal>

namespace quillo {

// The pay-ins and pay-outs of one shift's drawer; cash refunds count as pay-outs.
struct ShiftSummary {
    qint64 cashInKobo = 0;
    qint64 cashOutKobo = 0;
    bool operator==(const ShiftSummary&) const = default;
};

}  // namespace quillo
