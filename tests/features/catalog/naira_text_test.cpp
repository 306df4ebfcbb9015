/*
 * Tests the naira amount text helpers, which turn field text into whole kobo and back with two
 * decimals, and categoryColor, which reads hex text into an ARGB color and falls back to one teal
 * color.
 */
#include "features/catalog/domain/naira_text.h"
#include "core/domain/typed_count.h"
#include "features/catalog/domain/category_color.h"

#include <gtest/gtest.h>

using namespace quillo;

TEST(NairaTextTest, ReadsDigitsWithUpToTwoDecimals) {
    // Only ASCII digits with at most two decimals and optional surrounding spaces are read; one
    // decimal is tens of kobo, so "12.5" gives 1250.
    const struct {
        const char* text;
        std::optional<qint64> kobo;
    } cases[] = {
        {"12", 1200},
        {"12.5", 1250},
        {"12.05", 1205},
        {"0.99", 99},
        {" 7.00 ", 700},
        {"0", 0},
        {"12.", std::nullopt},
        {".5", std::nullopt},
        {"1,000", std::nullopt},
        {"-3", std::nullopt},
        {"+3", std::nullopt},
        {"12.345", std::nullopt},
        {"₦12", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"١٢", std::nullopt},  // digits of another script
        // The largest amount that fits, and the first whole part that does not.
        {"92233720368547758.07", std::numeric_limits<qint64>::max()},
        {"92233720368547758.08", std::nullopt},
        {"92233720368547759", std::nullopt},
        {"99999999999999999999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nairaTextToKobo(QString::fromUtf8(c.text)), c.kobo) << c.text;
    EXPECT_EQ(nairaTextToKobo(std::nullopt), std::nullopt);
}

TEST(NairaTextTest, KoboBecomeTheFieldsTextWithTwoDecimals) {
    EXPECT_EQ(koboToNairaText(150000), "1500.00");
    EXPECT_EQ(koboToNairaText(1205), "12.05");
    EXPECT_EQ(koboToNairaText(0), "0.00");
    // Formatting then reading back gives the same kobo.
    EXPECT_EQ(nairaTextToKobo(koboToNairaText(123456789)), 123456789);
}

// Every non-'#' character must be a hex digit; FF is put before the digits and the lowest 32 bits
// are kept, so six digits get an opaque alpha.
TEST(CategoryColorTest, ReadsTheLowest32BitsOfFFAndTheDigits) {
    // Empty text, no digits, a non-hex character or no text at all give this color.
    const QColor teal(0x0F, 0x76, 0x6E);
    const struct {
        std::optional<QString> text;
        QRgb argb;
    } cases[] = {
        {QStringLiteral("#16A34A"), 0xFF16A34A},
        {QStringLiteral("16a34a"), 0xFF16A34A},
        {QStringLiteral("##16#A34A"), 0xFF16A34A},
        // Eight digits carry their own alpha; more keep only the last eight.
        {QStringLiteral("#8016A34A"), 0x8016A34A},
        {QStringLiteral("#123456789ABCDEF0123"), 0xCDEF0123},
        {QStringLiteral(""), teal.rgba()},
        {QStringLiteral("#"), teal.rgba()},
        {QStringLiteral("zz"), teal.rgba()},
        {QStringLiteral("#16A34G"), teal.rgba()},
        {std::nullopt, teal.rgba()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(categoryColor(c.text).rgba(), c.argb) << c.text.value_or("(none)").toStdString();
}
