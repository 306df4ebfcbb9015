/*
 * Tests typedAmountKobo, which reads an amount typed in naira as a kobo count, and formatPercent.
 * The table shows that commas are dropped wherever they stand and that half a kobo rounds away
 * from zero, judged on the decimal text. Unreadable text gives 0, while non-finite or out-of-range
 * values give no value at all. Both functions are also shown to ignore a German default locale.
 */
#include "core/domain/typed_amount.h"

#include <gtest/gtest.h>
#include <QLocale>

#include <cstdint>
#include <optional>

using quillo::formatPercent;
using quillo::typedAmountKobo;

namespace {

struct AmountCase {
    const char* typed;
    std::optional<std::int64_t> kobo;
};

}  // namespace

TEST(TypedAmountTest, ReadsWhatStaffTypeAsKobo) {
    // The last two rows mark the upper edge: 90,000,000,000,000,000 naira is 9×10^18 kobo, just
    // under the int64 maximum, so it reads; 92233720368547758.08 naira is one kobo past that
    // maximum and does not.
    const AmountCase cases[] = {
        {"1,234.5", 123450},
        {"  12.34  ", 1234},
        {"1,2,3", 12300},
        {"0.125", 13},  // half a kobo rounds away from zero
        {"0.124", 12},
        {"-0.125", -13},  // and away from zero below it too
        {"1.005", 101},   // the decimal text decides, not its binary neighbour
        {"2.675", 268},
        {"1e3", 100000},
        {"+7", 700},
        {".5", 50},
        {"abc", 0},
        {"", 0},
        {"   ", 0},
        {"12abc", 0},
        {"1.2.3", 0},
        {"₦100", 0},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"-inf", std::nullopt},
        {"1e400", std::nullopt},  // overflows a double
        {"1e30", std::nullopt},
        {"92233720368547758.08", std::nullopt},  // 2^63 kobo
        {"90,000,000,000,000,000", 9'000'000'000'000'000'000},
    };
    for (const AmountCase& c : cases)
        EXPECT_EQ(typedAmountKobo(QString::fromUtf8(c.typed)), c.kobo) << c.typed;
}

TEST(TypedAmountTest, IgnoresTheSystemLocale) {
    // A locale that writes "1.234,5" must not change how "1,234.5" reads.
    const QLocale before;
    // Set only around the two calls, and restored before the checks, so a failing expectation
    // cannot leave the German locale in place.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto kobo = typedAmountKobo(QStringLiteral("1,234.5"));
    const QString percent = formatPercent(7.5);
    QLocale::setDefault(before);
    EXPECT_EQ(kobo, 123450);
    EXPECT_EQ(percent, QStringLiteral("7.5%"));
}

TEST(TypedAmountTest, WritesPercentagesWithOneDecimal) {
    // Halves round away from zero (2.25, 1.15, -2.25 give 2.3, 1.2, -2.3), and a negative value
    // that rounds to zero prints without a minus sign (-0.04).
    const std::pair<double, const char*> cases[] = {
        {0.0, "0.0%"},        {7.5, "7.5%"},   {10.0, "10.0%"},      {100.0, "100.0%"},
        {0.05, "0.1%"},       {0.04, "0.0%"},  {2.25, "2.3%"},       {1.15, "1.2%"},
        {-2.25, "-2.3%"},     {-0.04, "0.0%"}, {66.666666, "66.7%"}, {33.333333, "33.3%"},
        {1234.56, "1234.6%"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(formatPercent(value), text) << value;
}
