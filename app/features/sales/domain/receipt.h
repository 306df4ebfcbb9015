#pragma once

#include "core/database/rows.h"

#include <vector>

namespace quillo {

// One stored sale with everything that prints on its receipt, lines and payments in the order
// the checkout wrote them.
struct Receipt {
    Sale sale;
    std::vector<SaleLine> lines;
    std::vector<SalePayment> payments;
    bool operator==(const Receipt&) const = default;
};

}  // namespace quillo
