#pragma once

#include <QString>

#include <cstdint>

namespace quillo {

// An amount in whole kobo, made only to show it; all arithmetic happens on the whole numbers.
class Money {
public:
    explicit constexpr Money(std::int64_t kobo) : kobo_(kobo) {}
    constexpr std::int64_t kobo() const { return kobo_; }
    QString toNaira() const { return formatNaira(kobo_); }

    static QString formatNaira(std::int64_t kobo);
    static QString formatKoboDecimal(std::int64_t kobo);
    static QString formatInt(std::int64_t n);

    friend constexpr bool operator==(Money, Money) = default;

private:
    std::int64_t kobo_;
};

}  // namespace quillo
