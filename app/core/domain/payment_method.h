#pragma once

#include <QString>

#include <array>
#include <optional>

namespace quillo {

// How a sale, or one tender of it, is paid. Stored and sent by its lower-case name in sales,
// payment rows and outbox payloads; the register, history, returns and reports read those names.
class PaymentMethod {
public:
    enum Value { cash, card, transfer, credit, split };
    static constexpr int kCount = 5;

    constexpr PaymentMethod(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static const std::array<PaymentMethod, kCount>& values();
    // The method whose name equals the text exactly, or none.
    static std::optional<PaymentMethod> fromName(const QString& name);

    QString name() const;

private:
    Value value_;
};

}  // namespace quillo
