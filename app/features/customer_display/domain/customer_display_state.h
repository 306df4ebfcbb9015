#pragma once

#include "features/customer_display/domain/customer_display_line.h"
#include "features/customer_display/domain/customer_display_mode.h"

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace quillo {

// Everything one screen of the customer display shows. The selling process sends whole states,
// so the display keeps no history.
struct CustomerDisplayState {
    CustomerDisplayMode mode = CustomerDisplayMode::idle;
    QString storeName;
    std::vector<CustomerDisplayLine> lines;  // cart order, oldest first
    qint64 subtotalKobo = 0;
    qint64 discountKobo = 0;
    qint64 vatKobo = 0;
    qint64 salesTaxKobo = 0;
    double vatRatePercent = 7.5;
    double salesTaxRatePercent = 0;
    QString salesTaxLabel = QStringLiteral("Sales Tax");
    qint64 totalKobo = 0;
    std::optional<QString> customerName;

    qint64 itemCount() const;

    // The twelve keys in their fixed order; rates always carry a fraction part.
    nlohmann::ordered_json toJson() const;
    // Compact UTF-8 with non-ASCII characters as themselves and no line feed: equal states give
    // identical bytes, which is what lets the host skip repeats.
    QByteArray toJsonText() const;
    // Missing or null keys take their defaults and an unknown mode reads as idle; a key holding
    // another kind of value makes the whole object unreadable (FormatError).
    static CustomerDisplayState fromJson(const nlohmann::json& object);

    bool operator==(const CustomerDisplayState&) const = default;
};

}  // namespace quillo
