/*
 * Holds the seven standard categories as a compile-time table, each with a short code, a palette
 * colour and a display name. defaultCategories returns a view of that static table, which stays
 * valid for the whole run.
 */
#include "features/catalog/domain/default_category.h"

#include "core/theme/category_palette.h"

#include <array>

namespace quillo {

namespace {

constexpr std::array<DefaultCategory, 7> kDefaultCategories{{
    {"GROC", kCategoryPalette[0], "Groceries & Staples"},
    {"BEV", kCategoryPalette[1], "Beverages & Drinks"},
    {"SNK", kCategoryPalette[2], "Snacks & Confectionery"},
    {"DAIRY", kCategoryPalette[3], "Dairy & Refrigerated"},
    {"CARE", kCategoryPalette[4], "Toiletries & Personal Care"},
    {"CLEAN", kCategoryPalette[5], "Household & Cleaning"},
    {"BAKE", kCategoryPalette[6], "Bakery & Fresh Foods"},
}};

}  // namespace

std::span<const DefaultCategory> defaultCategories() {
    return kDefaultCategories;
}

}  // namespace quillo
