#pragma once

#include "core/domain/payment_method.h"

#include <QString>

#include <optional>

namespace quillo {

// One tender of a sale.
struct PaymentLine {
    PaymentMethod method = PaymentMethod::cash;
    qint64 amountKobo = 0;
    std::optional<QString> reference;  // the bank-transfer reference the split dialog collects

    friend bool operator==(const PaymentLine&, const PaymentLine&) = default;
};

}  // namespace quillo
