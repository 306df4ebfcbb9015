/*
 * Turns the details JSON of a "cart.void" access event back into a CartVoidEntry, dropping rows
 * whose values have the wrong kind, and sums quantity and value from the parsed lines.
 */
#include "features/auth/domain/cart_void_entry.h"

#include "core/domain/errors.h"

#include <string>

namespace quillo {

namespace {

const QString kCartVoidAction = QStringLiteral("cart.void");

// A present key must hold text; an absent one is nothing.
std::optional<QString> optionalText(const nlohmann::json& details, const char* key) {
    // An absent key gives nothing, so rows without staffName or shiftId still parse; a key holding
    // a number or null throws, and fromEvent drops the row.
    const auto it = details.find(key);
    if (it == details.end()) return std::nullopt;
    if (!it->is_string())
        throw FormatError(QStringLiteral("cart.void: %1 is not a text").arg(QLatin1String(key)));
    return QString::fromStdString(it->get<std::string>());
}

}  // namespace

qint64 CartVoidEntry::quantity() const {
    qint64 sum = 0;
    for (const VoidedLine& line : lines) sum += line.quantity;
    return sum;
}

qint64 CartVoidEntry::valueKobo() const {
    qint64 sum = 0;
    // Each line adds quantity times unit price: lines of 2 at 150 and 1 at 300 give 600 kobo,
    // while quantity() gives 3.
    for (const VoidedLine& line : lines) sum += line.quantity * line.unitPriceKobo;
    return sum;
}

std::optional<CartVoidEntry> CartVoidEntry::fromEvent(const StaffAccessEvent& event) {
    if (event.action != kCartVoidAction) return std::nullopt;
    const nlohmann::json details =
        nlohmann::json::parse(event.detailsJson.toStdString(), nullptr, false);
    if (details.is_discarded() || !details.is_object()) return std::nullopt;
    try {
        CartVoidEntry entry;
        if (const auto it = details.find("lines"); it != details.end()) {
            if (!it->is_array())
                throw FormatError(QStringLiteral("cart.void: lines is not a list"));
            // Non-object elements are skipped, not rejected; only a lines value that is not a list
            // drops the row.
            for (const nlohmann::json& element : *it)
                if (element.is_object()) entry.lines.push_back(VoidedLine::fromJson(element));
        }
        // A missing name falls back to the actor id, and a non-boolean cleared reads as false.
        entry.staffName = optionalText(details, "staffName").value_or(event.actorId);
        const auto cleared = details.find("cleared");
        entry.cleared = cleared != details.end() && cleared->is_boolean() && cleared->get<bool>();
        entry.shiftId = optionalText(details, "shiftId");
        entry.occurredAt = event.occurredAt;
        return entry;
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

}  // namespace quillo
