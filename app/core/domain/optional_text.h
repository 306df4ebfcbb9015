#pragma once

#include <QString>

#include <optional>

namespace quillo {

// Optional texts typed by staff are stored trimmed, and a blank one as none: an empty text would
// otherwise pass for a value (a second empty barcode would even collide on a unique column).
inline std::optional<QString> trimmedOrNull(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

}  // namespace quillo
