#pragma once

namespace quillo {

// How much of the signed-in member's name the header's chip shows.
enum class StaffChipSize {
    // The whole trimmed name, up to 200 logical pixels.
    full,
    // The first word, up to 110.
    compact,
    // Two upper-case letters, up to 40.
    tiny,
};

// The widest the chip's label may grow before it is cut with an ellipsis.
constexpr int labelMaxWidth(StaffChipSize size) {
    switch (size) {
        case StaffChipSize::full:
            return 200;
        case StaffChipSize::compact:
            return 110;
        case StaffChipSize::tiny:
            return 40;
    }
    return 200;
}

}  // namespace quillo
