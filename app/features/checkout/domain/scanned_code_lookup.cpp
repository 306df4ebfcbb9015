/*
 * Builds the list of variants of a scanned code, then tries each variant in turn against every
 * product's trimmed barcode and trimmed id.
 */
#include "features/checkout/domain/scanned_code_lookup.h"

namespace quillo {

QStringList ScannedCodeLookup::candidates(const QString& code) {
    QStringList variants{code};
    // A 12-digit code that starts with "15" also gets "6" put in front, and this form is tried
    // before the plain zero-padded one.
    if (code.size() == 12 && code.startsWith(QLatin1String("15")))
        variants << QStringLiteral("6") + code;
    if (code.size() == 12) variants << QStringLiteral("0") + code;
    // Codes longer than 8 characters also lose all their leading zeros: "000123456789" yields
    // itself, "0000123456789" and "123456789".
    if (code.startsWith(QLatin1Char('0')) && code.size() > 8) {
        qsizetype zeros = 0;
        while (zeros < code.size() && code.at(zeros) == QLatin1Char('0')) ++zeros;
        variants << code.mid(zeros);
    }
    return variants;
}

std::optional<CatalogProduct> ScannedCodeLookup::find(const CatalogueRows& catalogue,
                                                      const QString& code) {
    // The variant loop is the outer one, so an earlier variant that matches a later product wins
    // over a later variant that matches an earlier product.
    for (const QString& candidate : candidates(code)) {
        // A code of zeros only strips to nothing, which must not match a blank barcode.
        if (candidate.isEmpty()) continue;
        for (const CatalogProduct& product : catalogue) {
            if ((product.barcode && product.barcode->trimmed() == candidate) ||
                product.id.trimmed() == candidate)
                return product;
        }
    }
    return std::nullopt;
}

}  // namespace quillo
