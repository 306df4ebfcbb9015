/*
 * Derives two answers from a built report: whether its shift is exactly "CLOSED", and its
 * counted-cash difference.
 */
#include "features/register/domain/z_report.h"

#include "features/register/domain/shift_status.h"

namespace quillo {

bool ZReport::isClosed() const {
    return shift.status == shift_status::kClosed;
}

// Example: 50,000 counted, 52,000 expected, no stored difference gives −2,000.
std::optional<qint64> ZReport::differenceKobo() const {
    if (!shift.closingCountedCashKobo) return std::nullopt;
    if (shift.cashDifferenceKobo) return shift.cashDifferenceKobo;
    return *shift.closingCountedCashKobo - expectedCashKobo;
}

}  // namespace quillo
