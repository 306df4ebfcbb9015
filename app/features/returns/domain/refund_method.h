#pragma once

#include <QString>

#include <array>

namespace quillo {

// How the money of a return goes back to the customer, stored in returns.refund_method.
class RefundMethod {
public:
    enum Value { cash, storeCredit, cardReversal };

    constexpr RefundMethod(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<Value, 3> values() { return {cash, storeCredit, cardReversal}; }

    // Any letter case; an unknown code is `cash`.
    static RefundMethod fromString(const QString& text);

    QString code() const;
    QString label() const;

private:
    Value value_;
};

}  // namespace quillo
