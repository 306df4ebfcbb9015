#include "features/checkout/domain/scanned_code_lookup.h"

#include <gtest/gtest.h>

using namespace quillo;

namespace {

CatalogProduct product(const char* id, std::optional<QString> barcode, const char* name) {
    return CatalogProduct{.id = QString::fromLatin1(id),
                          .barcode = std::move(barcode),
                          .name = QString::fromLatin1(name)};
}

TEST(ScannedCodeLookupTest, VariantsInTheOrderTheyAreTried) {
    struct Case {
        const char* code;
        QStringList expected;
    };
    const Case cases[] = {
        // 12 digits starting "15": the EAN form with a 6 first, then the zero-padded form.
        {"150123456789", {"150123456789", "6150123456789", "0150123456789"}},
        // 12 digits starting "0": zero-padded, then every leading zero stripped.
        {"012345678905", {"012345678905", "0012345678905", "12345678905"}},
        {"0012345678905", {"0012345678905", "12345678905"}},
        // Eight characters are too short to strip; nine are not.
        {"01234567", {"01234567"}},
        {"012345678", {"012345678", "12345678"}},
        {"ABC", {"ABC"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScannedCodeLookup::candidates(QString::fromLatin1(c.code)), c.expected) << c.code;
}

TEST(ScannedCodeLookupTest, FindsTheFirstProductOfTheFirstMatchingVariant) {
    const std::vector<CatalogProduct> catalogue{
        product("p-apple", QStringLiteral("0150123456789"), "Apple"),
        product("p-bread", QStringLiteral("  6150123456789 "), "Bread"),
        product("p-corn", QStringLiteral("6150123456789"), "Corn"),
        product("p-dates", std::nullopt, "Dates"),
        product("p-eggs", QStringLiteral("12345678905"), "Eggs"),
        product("p-flour", QStringLiteral(""), "Flour"),
    };
    const auto nameFound = [&](const char* code) {
        const std::optional<CatalogProduct> p =
            ScannedCodeLookup::find(catalogue, QString::fromLatin1(code));
        return p ? p->name : QStringLiteral("none");
    };
    // The "6" variant is tried before the "0" one, and of two products with the same code the
    // earlier one in the catalogue's order wins; stored blanks do not hide a code.
    EXPECT_EQ(nameFound("150123456789"), QStringLiteral("Bread"));
    EXPECT_EQ(nameFound("0150123456789"), QStringLiteral("Apple"));
    // A product's id counts as its code.
    EXPECT_EQ(nameFound("p-dates"), QStringLiteral("Dates"));
    EXPECT_EQ(nameFound("0012345678905"), QStringLiteral("Eggs"));
    EXPECT_EQ(nameFound("999"), QStringLiteral("none"));
    // Zeros only strip to nothing, which matches no blank barcode.
    EXPECT_EQ(nameFound("000000000"), QStringLiteral("none"));
}

}  // namespace
