#pragma once

#include <QtGlobal>

#include <span>

namespace quillo {

// One product of the sample catalogue a new shop starts from.
struct CatalogSampleItem {
    const char* name;
    const char* barcode;
    const char* categoryName;
    qint64 costPriceKobo;
    qint64 sellingPriceKobo;
    qint64 openingStock;
    qint64 reorderLevel;
    bool isTaxable;
    const char* imageUrl;
    const char* imageFileName;
};

// The 45 sample products, in the order seeding and barcode alignment walk them.
std::span<const CatalogSampleItem> catalogSampleItems();

}  // namespace quillo
