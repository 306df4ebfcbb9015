/*
 * Maps the six return reasons to stored codes and to labels. The return row stores code(). store
 * writes label() on each return line and into a write-off's stock movement text. Changing a label
 * therefore changes text written from then on, not rows already stored, and those stored labels
 * are not read back through fromString.
 */
#include "features/returns/domain/return_reason.h"

#include "core/domain/stored_code.h"

namespace quillo {
namespace {

constexpr StoredCode<ReturnReason::Value> kReturnReasonCodes[] = {
    {"DEFECTIVE", ReturnReason::defective},
    {"WRONG_ITEM", ReturnReason::wrongItem},
    {"EXPIRED", ReturnReason::expired},
    {"CUSTOMER_CHANGED_MIND", ReturnReason::customerChangedMind},
    {"OVERCHARGED", ReturnReason::overcharged},
    {"OTHER", ReturnReason::other},
};

}  // namespace

ReturnReason ReturnReason::fromString(const QString& text) {
    return readStoredCode(text, kReturnReasonCodes, other);
}

QString ReturnReason::code() const {
    return storedCodeOf(value_, kReturnReasonCodes);
}

QString ReturnReason::label() const {
    switch (value_) {
        case defective:
            return QStringLiteral("Defective / Damaged");
        case wrongItem:
            return QStringLiteral("Wrong Item / Exchange");
        case expired:
            return QStringLiteral("Expired Stock");
        case customerChangedMind:
            return QStringLiteral("Customer Changed Mind");
        case overcharged:
            return QStringLiteral("Overcharged / Billing Error");
        case other:
            return QStringLiteral("Other Reason");
    }
    // Reached only if value_ lies outside the enum; it gives the same label as other, the value
    // fromString uses for an unknown code.
    return QStringLiteral("Other Reason");
}

}  // namespace quillo
