#pragma once

#include <QString>

#include <array>

namespace quillo {

// Why goods came back. A return stores the code of its first line's reason; each return line
// stores its own reason's label.
class ReturnReason {
public:
    enum Value { defective, wrongItem, expired, customerChangedMind, overcharged, other };

    constexpr ReturnReason(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // In the order the returns dialog offers them.
    static constexpr std::array<Value, 6> values() {
        return {defective, wrongItem, expired, customerChangedMind, overcharged, other};
    }

    // Any letter case; an unknown code is `other`.
    static ReturnReason fromString(const QString& text);

    QString code() const;
    QString label() const;

private:
    Value value_;
};

}  // namespace quillo
