#pragma once

#include "core/domain/catalogue_rows.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quillo {

// Finds the product a scanned code stands for. Scanners and label printers disagree about the
// leading digits of the same code (a 12-digit UPC against its 13-digit EAN form, padding zeros),
// so the code is tried in its usual variants before it counts as unknown.
class ScannedCodeLookup {
public:
    // The variants of a trimmed code, in the order they are tried.
    static QStringList candidates(const QString& code);
    // The first product, in the catalogue's order, whose trimmed barcode or id equals the first
    // variant that matches anything.
    static std::optional<CatalogProduct> find(const CatalogueRows& catalogue, const QString& code);
};

}  // namespace quillo
