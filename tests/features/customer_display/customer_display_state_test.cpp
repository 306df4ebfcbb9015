/*
 * Tests the JSON form of a customer-display state: writing it as one compact UTF-8 line with a
 * fixed key order, reading such a line back into an equal state, filling defaults for missing or
 * null keys, truncating fractional numbers, and refusing values of the wrong JSON type with
 * FormatError. displaySaleState supplies a filled sale state for the write and round-trip tests,
 * and a golden file pins the exact line for an idle state.
 */
#include "features/customer_display/domain/customer_display_state.h"

#include "core/domain/errors.h"

#include <gtest/gtest.h>
#include <QFile>

namespace quillo {
namespace {

// One sale state with non-ASCII text, two lines and every money, rate and label field set, so each
// key the writer emits carries a value other than its default.
CustomerDisplayState displaySaleState() {
    CustomerDisplayState state;
    state.mode = CustomerDisplayMode::sale;
    state.storeName = QStringLiteral("Café Ìbàdàn");
    // Quantities 3 and 1 make itemCount 4 in the write test rather than 2, so itemCount sums
    // quantities instead of counting lines.
    state.lines = {{QStringLiteral("Jollof rice ₦ pack"), 3, 1250},
                   {QStringLiteral("Zobo"), 1, 400}};
    state.subtotalKobo = 4150;
    state.discountKobo = 250;
    state.vatKobo = 311;
    state.salesTaxKobo = 42;
    state.vatRatePercent = 7.0;
    state.salesTaxRatePercent = 1.25;
    state.salesTaxLabel = QStringLiteral("Lagos levy");
    state.totalKobo = 4503;
    state.customerName = QStringLiteral("Adaeze");
    return state;
}

nlohmann::json parse(const char* text) {
    return nlohmann::json::parse(text);
}

TEST(CustomerDisplayState, TheIdleLineIsTheHandWrittenOne) {
    // The golden file ends in a newline, so one is appended to the written text before the bytes
    // are compared; only the store name differs from a default state.
    QFile golden(QStringLiteral(QUILLO_TEST_DATA_DIR "/customer_display/idle_state.jsonl"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    CustomerDisplayState idle;
    idle.storeName = QStringLiteral("Mama Nkechi Stores");
    EXPECT_EQ(idle.toJsonText() + '\n', golden.readAll());
}

TEST(CustomerDisplayState, WritesTwelveKeysInOrderWithNonAsciiAsItselfAndEqualStatesAlike) {
    const QByteArray text = displaySaleState().toJsonText();
    // The expected text fixes the key order from mode to customerName, prints rates with a decimal
    // point (7.0) and kobo as plain integers, and puts no spaces between tokens.
    EXPECT_EQ(
        text,
        QStringLiteral(
            R"({"mode":"sale","storeName":"Café Ìbàdàn","lines":[{"name":"Jollof rice ₦ pack","quantity":3,"unitPriceKobo":1250},{"name":"Zobo","quantity":1,"unitPriceKobo":400}],"subtotalKobo":4150,"discountKobo":250,"vatKobo":311,"salesTaxKobo":42,"vatRatePercent":7.0,"salesTaxRatePercent":1.25,"salesTaxLabel":"Lagos levy","totalKobo":4503,"customerName":"Adaeze"})")
            .toUtf8());
    EXPECT_FALSE(text.contains("\\u"));
    EXPECT_FALSE(text.contains('\n'));
    // Two separately built equal states must write identical bytes.
    EXPECT_EQ(displaySaleState().toJsonText(), text);
    EXPECT_EQ(displaySaleState().itemCount(), 4);
}

TEST(CustomerDisplayState, ReadsBackItsOwnLine) {
    // The round trip covers both the full sale state and a default-constructed state.
    for (const CustomerDisplayState& written : {displaySaleState(), CustomerDisplayState{}}) {
        const auto read = CustomerDisplayState::fromJson(
            nlohmann::json::parse(written.toJsonText().toStdString()));
        EXPECT_EQ(read, written);
    }
    // A thanks state with no customer name checks that an empty optional survives the round trip
    // as empty.
    CustomerDisplayState thanks = displaySaleState();
    thanks.mode = CustomerDisplayMode::thanks;
    thanks.customerName.reset();
    EXPECT_EQ(
        CustomerDisplayState::fromJson(nlohmann::json::parse(thanks.toJsonText().toStdString())),
        thanks);
}

TEST(CustomerDisplayState, TheReaderFillsDefaultsAndTruncatesNumbers) {
    // An empty object and an object whose keys are all null both read as the default state, so
    // null counts as absent for each of these keys.
    EXPECT_EQ(CustomerDisplayState::fromJson(parse("{}")), CustomerDisplayState{});
    const auto nulls = CustomerDisplayState::fromJson(parse(
        R"({"mode":null,"storeName":null,"lines":null,"totalKobo":null,"vatRatePercent":null,)"
        R"("salesTaxRatePercent":null,"salesTaxLabel":null,"customerName":null})"));
    EXPECT_EQ(nulls, CustomerDisplayState{});

    // Mode names are case-sensitive, so "SALE" falls back to idle; 2.9 becomes 2, -150.7 becomes
    // -150 and -2.5 becomes -2 (truncation toward zero), 1e3 reads as 1000, and the unknown
    // "extra" key is ignored.
    const auto read = CustomerDisplayState::fromJson(parse(
        R"({"mode":"SALE","lines":[{"quantity":2.9,"unitPriceKobo":-150.7},7,"x",{"name":null}],)"
        R"("totalKobo":1e3,"subtotalKobo":-2.5,"vatRatePercent":0,"salesTaxRatePercent":5,)"
        R"("extra":{"ignored":true}})"));
    EXPECT_EQ(read.mode, CustomerDisplayMode::idle);
    ASSERT_EQ(read.lines.size(), 2u) << "elements that are no objects are skipped";
    EXPECT_EQ(read.lines[0], (CustomerDisplayLine{QString(), 2, -150}));
    // A line object with only a null name reads as an empty name with zero quantity and zero
    // price.
    EXPECT_EQ(read.lines[1], (CustomerDisplayLine{QString(), 0, 0}));
    EXPECT_EQ(read.totalKobo, 1000);
    EXPECT_EQ(read.subtotalKobo, -2);
    EXPECT_EQ(read.vatRatePercent, 0.0);
    EXPECT_EQ(read.salesTaxRatePercent, 5.0);
    EXPECT_EQ(CustomerDisplayState::fromJson(parse(R"({"mode":"thanks"})")).mode,
              CustomerDisplayMode::thanks);
}

// A value of the wrong JSON type is never coerced: the string "100" is not a number, and 1e300
// does not fit a 64-bit kobo amount, so each case must throw FormatError.
TEST(CustomerDisplayState, AValueOfAnotherKindMakesTheObjectUnreadable) {
    const char* cases[] = {
        R"({"storeName":5})",
        R"({"mode":1})",
        R"({"lines":{}})",
        R"({"totalKobo":"100"})",
        R"({"vatRatePercent":"7.5"})",
        R"({"salesTaxLabel":false})",
        R"({"customerName":7})",
        R"({"lines":[{"name":3}]})",
        R"({"lines":[{"quantity":"2"}]})",
        R"({"discountKobo":1e300})",
    };
    for (const char* text : cases)
        EXPECT_THROW(CustomerDisplayState::fromJson(parse(text)), FormatError) << text;
}

}  // namespace
}  // namespace quillo
