/*
 * Drives a table of kobo amounts through Money's static formatters and its toNaira method. There
 * are three forms: naira, with the minus sign before the currency symbol; decimal, with two kobo
 * digits; and the raw kobo count, with thousands separators. Rows cover zero, one- and two-digit
 * kobo, the first amounts that need a separator, and both int64 extremes. The minimum is one of
 * these extremes, and its magnitude has no positive int64 counterpart.
 */
#include "core/domain/money.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using quillo::Money;

struct MoneyCase {
    std::int64_t kobo;
    const char* naira;
    const char* decimal;
    const char* integer;
};

TEST(MoneyTest, FormatsEveryFormOfAnAmount) {
    const MoneyCase cases[] = {
        {0, "₦0.00", "0.00", "0"},
        {-1, "-₦0.01", "-0.01", "-1"},
        {-5, "-₦0.05", "-0.05", "-5"},
        {-150, "-₦1.50", "-1.50", "-150"},
        {99, "₦0.99", "0.99", "99"},
        {100, "₦1.00", "1.00", "100"},
        {-100, "-₦1.00", "-1.00", "-100"},
        {999, "₦9.99", "9.99", "999"},
        {1000, "₦10.00", "10.00", "1,000"},
        {123450, "₦1,234.50", "1,234.50", "123,450"},
        {123456, "₦1,234.56", "1,234.56", "123,456"},
        {1234567, "₦12,345.67", "12,345.67", "1,234,567"},
        {-999999, "-₦9,999.99", "-9,999.99", "-999,999"},
        {100000000, "₦1,000,000.00", "1,000,000.00", "100,000,000"},
        {std::numeric_limits<std::int64_t>::max(), "₦92,233,720,368,547,758.07",
         "92,233,720,368,547,758.07", "9,223,372,036,854,775,807"},
        {std::numeric_limits<std::int64_t>::min(), "-₦92,233,720,368,547,758.08",
         "-92,233,720,368,547,758.08", "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kobo);
        EXPECT_EQ(Money::formatNaira(c.kobo), QString::fromUtf8(c.naira));
        // toNaira on an instance must give the same text as the static formatNaira.
        EXPECT_EQ(Money(c.kobo).toNaira(), QString::fromUtf8(c.naira));
        EXPECT_EQ(Money::formatKoboDecimal(c.kobo), QString::fromUtf8(c.decimal));
        EXPECT_EQ(Money::formatInt(c.kobo), QString::fromUtf8(c.integer));
    }
}
