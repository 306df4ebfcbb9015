/*
 * Reads typed naira text strictly: the double read gives the naira figure and refuses text that is
 * not a number, and typedAmountKobo supplies the kobo.
 */
#include "core/domain/strict_amount.h"

#include "core/domain/typed_amount.h"

#include <cmath>

namespace quillo {

std::optional<StrictAmount> readStrictAmount(const QString& text) {
    QString cleaned = text.trimmed();
    cleaned.remove(QLatin1Char(','));
    bool ok = false;
    // QString::toDouble reads the C conventions whatever the system locale.
    const double naira = cleaned.toDouble(&ok);
    // Letters fail here, where typedAmountKobo on its own would read them as 0 kobo.
    if (!ok || !std::isfinite(naira)) return std::nullopt;
    const std::optional<std::int64_t> kobo = typedAmountKobo(cleaned);
    if (!kobo) return std::nullopt;
    return StrictAmount{naira, *kobo};
}

}  // namespace quillo
