#include "core/domain/error_text.h"

#include "core/domain/errors.h"

#include <QRegularExpression>

namespace quillo {

QString staffTextOf(const std::exception& error) {
    if (auto* known = dynamic_cast<const QuilloError*>(&error)) return known->message();
    return QString::fromUtf8(error.what());
}

QString withoutKind(const QString& text) {
    // The kinds as displayText prints them, and the bare "Exception: " of a foreign failure.
    static const QRegularExpression kind(QStringLiteral(
        "^(Bad state|FormatException|Invalid data|Invalid argument(\\(s\\)| \\([^)]*\\))|"
        "Exception|SqliteException\\(\\d+\\)): "));
    QString plain = text;
    return plain.remove(kind);
}

}  // namespace quillo
