/*
 * Removes one known leading label from an error's display text, checking the prefixes in order;
 * any other text passes through unchanged.
 */
#include "features/checkout/presentation/models/plain_error.h"

#include "core/domain/errors.h"

namespace quillo {

QString plainErrorText(const std::exception& error) {
    QString text = displayTextOf(error);
    for (const QString& prefix : {QStringLiteral("Bad state: "), QStringLiteral("Exception: ")}) {
        if (text.startsWith(prefix)) return text.mid(prefix.size());
    }
    return text;
}

}  // namespace quillo
