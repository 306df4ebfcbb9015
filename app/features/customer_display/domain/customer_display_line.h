#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>

namespace quillo {

// One cart line as the customer sees it.
struct CustomerDisplayLine {
    QString name;
    qint64 quantity = 0;
    qint64 unitPriceKobo = 0;

    // Keys name, quantity, unitPriceKobo, in that order.
    nlohmann::ordered_json toJson() const;
    // A missing or null name reads as "", a missing or null number as 0, a fractional number
    // loses its fraction toward zero; a value of another kind, or a number no integer can hold,
    // is a FormatError.
    static CustomerDisplayLine fromJson(const nlohmann::json& object);

    bool operator==(const CustomerDisplayLine&) const = default;
};

}  // namespace quillo
