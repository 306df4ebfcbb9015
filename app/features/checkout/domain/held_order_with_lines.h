#pragma once

#include "core/database/rows.h"

#include <vector>

namespace quillo {

// A parked cart as read back: the order row and its lines in the order they were parked.
struct HeldOrderWithLines {
    HeldOrder order;
    std::vector<HeldOrderLine> lines;

    friend bool operator==(const HeldOrderWithLines&, const HeldOrderWithLines&) = default;
};

}  // namespace quillo
