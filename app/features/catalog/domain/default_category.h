#pragma once

#include <QString>

#include <span>

namespace quillo {

// One of the standard categories every store starts with.
struct DefaultCategory {
    const char* code;
    const char* colorHex;
    const char* name;
};

// The seven standard categories, in the order they are seeded.
std::span<const DefaultCategory> defaultCategories();

}  // namespace quillo
