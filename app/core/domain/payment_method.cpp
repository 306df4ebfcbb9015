/*
 * Maps each payment method to and from its stored lower-case name; values() fixes the enumerators'
 * order once, and fromName scans that list comparing each name.
 */
#include "core/domain/payment_method.h"

namespace quillo {

const std::array<PaymentMethod, PaymentMethod::kCount>& PaymentMethod::values() {
    static const std::array<PaymentMethod, kCount> all{cash, card, transfer, credit, split};
    return all;
}

std::optional<PaymentMethod> PaymentMethod::fromName(const QString& name) {
    for (PaymentMethod method : values()) {
        // The comparison is exact and case-sensitive, so "Cash" or " cash" reads as none.
        if (method.name() == name) return method;
    }
    return std::nullopt;
}

QString PaymentMethod::name() const {
    switch (value_) {
        case cash:
            return QStringLiteral("cash");
        case card:
            return QStringLiteral("card");
        case transfer:
            return QStringLiteral("transfer");
        case credit:
            return QStringLiteral("credit");
        case split:
            return QStringLiteral("split");
    }
    // Reached only by a value outside the five enumerators, which gets an empty name.
    return {};
}

}  // namespace quillo
