#pragma once

#include <QString>
#include <nlohmann/json.hpp>

namespace quillo {

// One cart line that a void took out, as the "cart.void" access event stores it and the voids
// and Z reports read it back.
struct VoidedLine {
    QString productId;
    QString name;
    qint64 quantity = 0;
    qint64 unitPriceKobo = 0;

    // Keys productId, name, quantity, unitPriceKobo, in that order.
    nlohmann::ordered_json toJson() const;
    // A missing or null text reads as "", a missing or null number as 0, a fractional number
    // loses its fraction; any other kind of value, or a number no integer can hold, is a
    // FormatError.
    static VoidedLine fromJson(const nlohmann::ordered_json& object);
    static VoidedLine fromJson(const nlohmann::json& object);

    bool operator==(const VoidedLine&) const = default;
};

}  // namespace quillo
