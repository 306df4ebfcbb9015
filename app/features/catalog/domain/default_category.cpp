#include "features/catalog/domain/default_category.h"

#include <array>

namespace quillo {

namespace {

constexpr std::array<DefaultCategory, 7> kDefaultCategories{{
    {"GROC", "#16A34A", "Groceries & Staples"},
    {"BEV", "#0284C7", "Beverages & Drinks"},
    {"SNK", "#D97706", "Snacks & Confectionery"},
    {"DAIRY", "#2563EB", "Dairy & Refrigerated"},
    {"CARE", "#9333EA", "Toiletries & Personal Care"},
    {"CLEAN", "#0D9488", "Household & Cleaning"},
    {"BAKE", "#EA580C", "Bakery & Fresh Foods"},
}};

}  // namespace

std::span<const DefaultCategory> defaultCategories() {
    return kDefaultCategories;
}

}  // namespace quillo
