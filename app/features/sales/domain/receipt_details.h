#pragma once

#include "core/database/rows.h"
#include "features/sales/domain/receipt.h"

#include <optional>

namespace quillo {

// A stored sale with what its on-screen receipt takes from the store besides: the settings row
// and the shift it is shown for. Either may be missing.
struct ReceiptDetails {
    Receipt receipt;
    std::optional<StoreSetting> settings;
    std::optional<RegisterShift> shift;
};

}  // namespace quillo
