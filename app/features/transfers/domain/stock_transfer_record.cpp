/*
 * Derives a transfer's totals by summing one per-line figure across its lines. Nothing is cached,
 * so each call walks the lines again, and a transfer with no lines totals 0.
 */
#include "features/transfers/domain/stock_transfer_record.h"

#include <numeric>

namespace quillo {
namespace {

// The sum starts at a qint64 zero, which keeps the accumulation 64-bit whatever type value
// returns.
template <typename F>
qint64 sumOver(const std::vector<StockTransferLineRecord>& lines, F value) {
    return std::accumulate(
        lines.begin(), lines.end(), qint64(0),
        [&](qint64 sum, const StockTransferLineRecord& l) { return sum + value(l); });
}

}  // namespace

qint64 StockTransferRecord::totalDispatchedUnits() const {
    return sumOver(lines, [](const StockTransferLineRecord& l) { return l.quantityDispatched; });
}

qint64 StockTransferRecord::totalValuationKobo() const {
    // Each line adds its dispatched units times its unit cost, e.g. 3 units at 2500 kobo add 7500.
    return sumOver(lines, [](const StockTransferLineRecord& l) { return l.lineValuationKobo(); });
}

qint64 StockTransferRecord::totalTransitLossUnits() const {
    return sumOver(lines, [](const StockTransferLineRecord& l) { return l.quantityTransitLoss; });
}

qint64 StockTransferRecord::totalLossKobo() const {
    return sumOver(lines, [](const StockTransferLineRecord& l) { return l.lineLossKobo(); });
}

}  // namespace quillo
