/*
 * Checks how StoreConfig is written to and read back from JSON, how its tax rates become basis
 * points, how copyWith replaces fields and how the receipt header lines are built. Written text is
 * compared as exact dump() strings against a golden file of the defaults, so key order and number
 * formatting are under test too. Missing and null keys read as defaults, a value of the wrong JSON
 * kind throws FormatError, and values out of range are read without complaint.
 */
#include "features/settings/domain/store_config.h"

#include "core/domain/errors.h"
#include "features/settings/store_config_samples.h"

#include <QFile>

#include <gtest/gtest.h>

using quillo::AutoBackupSettings;
using quillo::FormatError;
using quillo::PrinterConnection;
using quillo::PrinterSettings;
using quillo::StoreConfig;
using Json = nlohmann::ordered_json;

namespace {

// Trimmed because dump() writes no trailing newline. EXPECT_TRUE is used because gtest's ASSERT
// macros need a function returning void; a missing file gives empty text, which fails the
// comparisons.
std::string goldenDefaults() {
    QFile file(QStringLiteral(QUILLO_TEST_DATA_DIR "/store_config_defaults.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().trimmed().toStdString();
}

}  // namespace

TEST(StoreConfigTest, DefaultsWriteTheGoldenText) {
    const std::string golden = goldenDefaults();
    // An empty object leaves every key missing, so reading it must give exactly the defaults,
    // written in the golden key order.
    EXPECT_EQ(StoreConfig::fromJson(Json::object()).toJson().dump(), golden);
    EXPECT_EQ(StoreConfig().toJson().dump(), golden);
    EXPECT_EQ(StoreConfig::fromJson(Json::object()), StoreConfig());
}

TEST(StoreConfigTest, RoundTripsThroughJson) {
    const std::string golden = goldenDefaults();
    EXPECT_EQ(StoreConfig::fromJson(Json::parse(golden)).toJson().dump(), golden);

    const StoreConfig changed = quillo::test::everythingChanged();
    const std::string text = changed.toJson().dump();
    EXPECT_EQ(StoreConfig::fromJson(Json::parse(text)), changed);
    EXPECT_EQ(StoreConfig::fromJson(Json::parse(text)).toJson().dump(), text);
    // Every field differs from its default, so the round trip above compares each of them.
    const Json defaults = StoreConfig().toJson();
    const Json json = changed.toJson();
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        EXPECT_NE(json.at(it.key()), it.value()) << it.key();
}

TEST(StoreConfigTest, NullOrMissingKeysTakeTheirDefaults) {
    Json json = quillo::test::everythingChanged().toJson();
    // Nulls every top-level value, the printer and autoBackup objects included; each null must
    // read as its default.
    for (auto& [key, value] : json.items()) value = nullptr;
    EXPECT_EQ(StoreConfig::fromJson(json), StoreConfig());
}

TEST(StoreConfigTest, AWrongKindUnderAnyKeyFails) {
    const Json defaults = StoreConfig().toJson();
    // Wrong values are chosen from the kind of each default value. Integer fields refuse even a
    // whole float such as 58.0, while float fields take integers, as the vatRatePercent case below
    // shows.
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        std::vector<Json> wrong;
        if (it->is_string()) wrong = {5, true, Json::array()};
        if (it->is_boolean()) wrong = {"true", 1};
        if (it->is_number_float()) wrong = {"7.5", true};
        if (it->is_number_integer()) wrong = {58.0, 7.5, "5", false};
        // The nested objects match none of the kinds above, so their wrong values are wrong kinds
        // inside the object; these fail even though a printer that is no object at all reads as
        // the default.
        if (it.key() == "printer") wrong = {Json{{"host", 5}}, Json{{"openDrawerOnCash", "no"}}};
        if (it.key() == "autoBackup") wrong = {Json{{"enabled", "yes"}}, Json{{"folder", 3}}};
        ASSERT_FALSE(wrong.empty()) << it.key();
        for (const Json& value : wrong) {
            Json json = defaults;
            json[it.key()] = value;
            EXPECT_THROW(StoreConfig::fromJson(json), FormatError)
                << it.key() << " = " << value.dump();
        }
    }
    EXPECT_THROW(StoreConfig::fromJson(Json::array()), FormatError);
    // Json("{}") is a JSON string that holds braces, not an object, so it is refused like the
    // array.
    EXPECT_THROW(StoreConfig::fromJson(Json("{}")), FormatError);
}

TEST(StoreConfigTest, ReadsValuesAsTheyCome) {
    const auto read = [](const char* text) { return StoreConfig::fromJson(Json::parse(text)); };
    // A blank label and a null one both read as the default label.
    EXPECT_EQ(read(R"({"salesTaxLabel":"  Levy  "})").salesTaxLabel, "Levy");
    EXPECT_EQ(read(R"({"salesTaxLabel":" \t "})").salesTaxLabel, "Sales Tax");
    EXPECT_EQ(read(R"({"salesTaxLabel":null})").salesTaxLabel, "Sales Tax");
    // Only the label is tidied on reading; other texts stay as stored.
    EXPECT_EQ(read(R"({"storeName":"  Shop  "})").storeName, "  Shop  ");

    const StoreConfig wholeRate = read(R"({"vatRatePercent":8})");
    EXPECT_EQ(wholeRate.vatRatePercent, 8.0);
    // An integer rate is read as a double and written back as 8.0; the comma in the search pins
    // the value to exactly 8.0 and shows another key follows.
    EXPECT_NE(wholeRate.toJson().dump().find(R"("vatRatePercent":8.0,)"), std::string::npos);

    // Out-of-range values are read as they stand; range checks belong to saving.
    EXPECT_EQ(read(R"({"autoLockMinutes":999})").autoLockMinutes, 999);
    EXPECT_EQ(read(R"({"returnWindowDays":-4})").returnWindowDays, -4);
    EXPECT_EQ(read(R"({"printer":"usb"})").printer, PrinterSettings());
    // Inside autoBackup a missing enabled reads as true and a fractional keep is read as 7,
    // whereas top-level integer fields refuse fractions.
    EXPECT_EQ(read(R"({"autoBackup":{"keep":7.5,"folder":"/b"}})").autoBackup,
              AutoBackupSettings(true, "/b", 7));
}

// The effective rate is the percentage times 100, rounded, or 0 while the tax is off. 0.125 %
// gives 12.5, read as 13, and -0.125 % gives -13, so halves go away from zero.
TEST(StoreConfigTest, EffectiveBasisPoints) {
    struct Case {
        bool enabled;
        double rate;
        int points;
    };
    const Case cases[] = {
        {true, 7.5, 750}, {false, 7.5, 0},    {true, 0.125, 13},   {true, 5.0, 500},
        {true, 0.0, 0},   {true, 100, 10000}, {true, -0.125, -13}, {false, 100, 0},
    };
    for (const Case& c : cases) {
        StoreConfig config;
        config.vatEnabled = c.enabled;
        config.vatRatePercent = c.rate;
        config.salesTaxEnabled = c.enabled;
        config.salesTaxRatePercent = c.rate;
        EXPECT_EQ(config.effectiveVatBasisPoints(), c.points) << c.rate;
        EXPECT_EQ(config.effectiveSalesTaxBasisPoints(), c.points) << c.rate;
    }
    // Out of the box: VAT on at 7.5 %, sales tax off.
    EXPECT_EQ(StoreConfig().effectiveVatBasisPoints(), 750);
    EXPECT_EQ(StoreConfig().effectiveSalesTaxBasisPoints(), 0);
}

TEST(StoreConfigTest, CopyWithReplacesOnlyTheGivenFields) {
    const StoreConfig base = quillo::test::everythingChanged();
    const PrinterSettings printer(PrinterConnection::cups, "Zebra");
    const AutoBackupSettings autoBackup(true, "/mnt/b", 3);
    const StoreConfig copy = base.copyWith({.address = "A",
                                            .autoBackup = autoBackup,
                                            .email = "E",
                                            .phone = "P",
                                            .printer = printer,
                                            .receiptFooter = "F",
                                            .salesTaxLabel = "L",
                                            .storeName = "S",
                                            .terminalId = "T",
                                            .tin = "N"});
    StoreConfig expected = base;
    expected.address = "A";
    expected.autoBackup = autoBackup;
    expected.email = "E";
    expected.phone = "P";
    expected.printer = printer;
    expected.receiptFooter = "F";
    expected.salesTaxLabel = "L";
    expected.storeName = "S";
    expected.terminalId = "T";
    expected.tin = "N";
    EXPECT_EQ(copy, expected);
    EXPECT_EQ(base.copyWith({}), base);
    // An empty text counts as given and replaces the tin; it is not taken as leaving the field
    // out.
    EXPECT_EQ(base.copyWith({.tin = ""}).tin, "");
}

TEST(StoreConfigTest, ReceiptHeaderLinesAreAddressPhoneTaxNumberTillAndHeaderInOrder) {
    struct Case {
        const char* name;
        QString tin;
        QString terminalId;
        QStringList expected;
    };
    // The TIN and Till lines carry trimmed values and are left out when the value is blank, while
    // the empty phone still gets its line.
    const Case cases[] = {
        {"both present, trimmed",
         "  23819462-0001 ",
         "\tREG-01 ",
         {" 14 Marina ", "", "TIN: 23819462-0001", "Till: REG-01", "  "}},
        {"blank tax number and till", "   ", "", {" 14 Marina ", "", "  "}},
        {"till only", "", "T-9", {" 14 Marina ", "", "Till: T-9", "  "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreConfig config;
        config.address = " 14 Marina ";  // address, phone and header go through as stored
        config.phone = "";
        config.receiptHeader = "  ";
        config.tin = c.tin;
        config.terminalId = c.terminalId;
        EXPECT_EQ(config.receiptHeaderLines(), c.expected);
    }
}
