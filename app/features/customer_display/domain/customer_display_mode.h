#pragma once

#include <optional>
#include <string_view>

namespace quillo {

// The screen the customer display shows; sent over the link by name.
enum class CustomerDisplayMode { idle, sale, thanks };

constexpr std::string_view customerDisplayModeName(CustomerDisplayMode mode) {
    switch (mode) {
        case CustomerDisplayMode::sale:
            return "sale";
        case CustomerDisplayMode::thanks:
            return "thanks";
        case CustomerDisplayMode::idle:
            break;
    }
    return "idle";
}

// The mode whose name equals the text exactly; none for any other text.
constexpr std::optional<CustomerDisplayMode> customerDisplayModeNamed(std::string_view name) {
    for (const auto mode :
         {CustomerDisplayMode::idle, CustomerDisplayMode::sale, CustomerDisplayMode::thanks})
        if (customerDisplayModeName(mode) == name) return mode;
    return std::nullopt;
}

}  // namespace quillo
