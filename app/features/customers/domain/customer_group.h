#pragma once

#include <QString>

#include <array>

namespace quillo {

// A customer's pricing group, stored in customers.customer_group. Only `wholesale` changes
// prices: such a customer pays a product's wholesale price where it is set and lower.
class CustomerGroup {
public:
    enum Value { retail, wholesale, vip, distributor };

    constexpr CustomerGroup(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // In the order the customer form offers them.
    static constexpr std::array<Value, 4> values() { return {retail, wholesale, vip, distributor}; }

    // Any letter case; an unknown group prices as the default, `retail`.
    static CustomerGroup fromString(const QString& text);

    QString code() const;
    QString label() const;

private:
    Value value_;
};

}  // namespace quillo
