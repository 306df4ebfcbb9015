#pragma once

#include "features/catalog/domain/catalog_import_issue.h"
#include "features/catalog/domain/create_product_command.h"

#include <vector>

namespace quillo {

// What a catalogue file would import: the accepted rows as products to create and the refused
// rows, both in row order. Only a file without a single refused row can be imported.
struct CatalogImportPreview {
    std::vector<CreateProductCommand> commands;
    std::vector<CatalogImportIssue> issues;

    bool canImport() const { return !commands.empty() && issues.empty(); }
};

}  // namespace quillo
