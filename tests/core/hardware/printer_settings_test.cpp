/*
 * Tests PrinterSettings as a value type. It writes all six JSON keys in a fixed order and reads
 * JSON leniently: bad port and pin values fall back to defaults, while texts and flags of the
 * wrong JSON kind throw FormatError. Validation stops at the first failing check, in a fixed
 * order, and isConfigured() does not depend on the pin. Equality compares texts untrimmed,
 * description() trims them, and copyWith() replaces only host and printer name.
 */
#include "core/hardware/printer_settings.h"

#include "core/domain/errors.h"

#include <gtest/gtest.h>

using quillo::ArgumentError;
using quillo::FormatError;
using quillo::PrinterConnection;
using quillo::PrinterSettings;
using Json = nlohmann::ordered_json;

namespace {

PrinterSettings network(QString host, int port, int drawerPin = 0) {
    // Drawer opening on cash and an empty printer name, so cases differ only in host, port and
    // pin.
    return PrinterSettings(PrinterConnection::network, {}, std::move(host), port, true, drawerPin);
}

}  // namespace

TEST(PrinterSettingsTest, DefaultsAreNotConfigured) {
    // The port defaults to 9100 even with no connection, and the defaults pass validation.
    const PrinterSettings settings;
    EXPECT_EQ(settings.connection(), PrinterConnection::none);
    EXPECT_EQ(settings.printerName(), QString());
    EXPECT_EQ(settings.host(), QString());
    EXPECT_EQ(settings.port(), 9100);
    EXPECT_TRUE(settings.openDrawerOnCash());
    EXPECT_EQ(settings.drawerPin(), 0);
    EXPECT_FALSE(settings.isConfigured());
    EXPECT_EQ(settings.description(), "No printer configured");
    EXPECT_NO_THROW(settings.validate());
}

TEST(PrinterSettingsTest, WritesJsonInKeyOrder) {
    const PrinterSettings settings(PrinterConnection::network, "EPSON", "10.0.0.5", 9101, false, 1);
    // ordered_json keeps insertion order, so the dumped text checks the key order; defaults are
    // written out in full, not omitted.
    EXPECT_EQ(settings.toJson().dump(),
              R"({"connection":"network","printerName":"EPSON","host":"10.0.0.5","port":9101,)"
              R"("openDrawerOnCash":false,"drawerPin":1})");
    EXPECT_EQ(PrinterSettings().toJson().dump(),
              R"({"connection":"none","printerName":"","host":"","port":9100,)"
              R"("openDrawerOnCash":true,"drawerPin":0})");
}

TEST(PrinterSettingsTest, ReadsJsonWithFallbacks) {
    struct Case {
        const char* json;
        PrinterSettings expected;
    };
    const Case cases[] = {
        {"[]", PrinterSettings()},
        {"[1,2]", PrinterSettings()},
        {R"("network")", PrinterSettings()},
        {"null", PrinterSettings()},
        {"42", PrinterSettings()},
        {"{}", PrinterSettings()},
        {R"({"connection":"serial"})", PrinterSettings()},
        {R"({"connection":"Network"})", PrinterSettings()},
        {R"({"connection":null,"printerName":null,"host":null,"openDrawerOnCash":null})",
         PrinterSettings()},
        {R"({"connection":"cups","printerName":"  Zebra "})",
         PrinterSettings(PrinterConnection::cups, "  Zebra ")},
        {R"({"connection":"windows","printerName":"POS-80"})",
         PrinterSettings(PrinterConnection::windows, "POS-80")},
        {R"({"connection":"network","host":"10.0.0.5","port":"9100"})", network("10.0.0.5", 9100)},
        {R"({"connection":"network","host":"10.0.0.5","port":"515"})", network("10.0.0.5", 9100)},
        {R"({"connection":"network","host":"10.0.0.5","port":515.5})", network("10.0.0.5", 9100)},
        {R"({"connection":"network","host":"10.0.0.5","port":0})", network("10.0.0.5", 0)},
        {R"({"connection":"network","host":"h","port":-7})", network("h", -7)},
        // Too large for the field: kept out of range so that it still fails validation.
        {R"({"connection":"network","host":"h","port":4294976396})",
         network("h", std::numeric_limits<int>::max())},
        {R"({"connection":"network","host":"h","port":-4294976396})",
         network("h", std::numeric_limits<int>::min())},
        {R"({"drawerPin":5})", PrinterSettings()},
        {R"({"drawerPin":"1"})", PrinterSettings()},
        {R"({"drawerPin":true})", PrinterSettings()},
        {R"({"drawerPin":1})", PrinterSettings(PrinterConnection::none, {}, {}, 9100, true, 1)},
        {R"({"drawerPin":1.0})", PrinterSettings(PrinterConnection::none, {}, {}, 9100, true, 1)},
        {R"({"openDrawerOnCash":false})",
         PrinterSettings(PrinterConnection::none, {}, {}, 9100, false, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(PrinterSettings::fromJson(Json::parse(c.json)), c.expected);
    }
}

TEST(PrinterSettingsTest, RefusesAValueOfTheWrongKind) {
    // Unlike port and pin, texts and flags of the wrong JSON kind are refused, and 1 is not read
    // as true.
    const char* cases[] = {
        R"({"connection":1})",       R"({"connection":["network"]})",
        R"({"printerName":42})",     R"({"host":{"ip":"10.0.0.5"}})",
        R"({"host":false})",         R"({"openDrawerOnCash":"true"})",
        R"({"openDrawerOnCash":1})",
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        EXPECT_THROW(PrinterSettings::fromJson(Json::parse(json)), FormatError);
    }
    try {
        PrinterSettings::fromJson(Json::parse(R"({"host":5})"));
        FAIL() << "no failure";
    } catch (const FormatError& e) {
        // The message names the key and the JSON kind found, after the "FormatException: " prefix.
        EXPECT_EQ(e.displayText(),
                  "FormatException: Printer setting \"host\" must be a text, not number.");
    }
}

TEST(PrinterSettingsTest, RoundTripsThroughJson) {
    const PrinterSettings cases[] = {
        PrinterSettings(),
        PrinterSettings(PrinterConnection::windows, "EPSON TM-T20III", {}, 9100, false, 1),
        PrinterSettings(PrinterConnection::cups, "receipts"),
        network("192.168.1.50", 9100),
        network("printer.local", 1, 1),
        network("10.0.0.5 ", 65535),
        PrinterSettings(PrinterConnection::network, "Caf\u00e9", "h\u00f4te", 515, true, 0),
    };
    for (const auto& settings : cases) {
        SCOPED_TRACE(settings.toJson().dump());
        EXPECT_EQ(PrinterSettings::fromJson(Json::parse(settings.toJson().dump())), settings);
    }
}

TEST(PrinterSettingsTest, ValidatesInOrder) {
    struct Case {
        const char* name;
        PrinterSettings settings;
        bool configured;
        const char* message;  // null: passes
    };
    const Case cases[] = {
        {"none with anything", PrinterSettings(PrinterConnection::none, " ", " ", 0), false,
         nullptr},
        {"none with pin 2", PrinterSettings(PrinterConnection::none, {}, {}, 9100, true, 2), false,
         "Cash drawer pin must be pin 2 or pin 5."},
        {"windows blank", PrinterSettings(PrinterConnection::windows, " \t"), false,
         "Choose the receipt printer for this terminal."},
        {"windows named", PrinterSettings(PrinterConnection::windows, "POS-80"), true, nullptr},
        {"windows named, pin 5",
         PrinterSettings(PrinterConnection::windows, "POS-80", {}, 0, true, 5), true,
         "Cash drawer pin must be pin 2 or pin 5."},
        {"cups blank, bad pin", PrinterSettings(PrinterConnection::cups, {}, {}, 9100, true, -1),
         false, "Choose the receipt printer for this terminal."},
        {"cups named", PrinterSettings(PrinterConnection::cups, "q"), true, nullptr},
        {"network blank host", network("  ", 9100), false, "Enter the receipt printer IP address."},
        {"network blank host, port 0, pin 3", network("", 0, 3), false,
         "Enter the receipt printer IP address."},
        {"network port 0", network("10.0.0.5", 0), false,
         "Printer port must be between 1 and 65535."},
        {"network port 0, pin 3", network("10.0.0.5", 0, 3), false,
         "Printer port must be between 1 and 65535."},
        {"network port 1", network("10.0.0.5", 1), true, nullptr},
        {"network port 65535", network("10.0.0.5", 65535), true, nullptr},
        {"network port 65536", network("10.0.0.5", 65536), false,
         "Printer port must be between 1 and 65535."},
        {"network pin 5 as number", network("10.0.0.5", 9100, 5), true,
         "Cash drawer pin must be pin 2 or pin 5."},
        {"network pin 1", network("10.0.0.5", 9100, 1), true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.settings.isConfigured(), c.configured);
        if (!c.message) {
            EXPECT_NO_THROW(c.settings.validate());
            continue;
        }
        try {
            c.settings.validate();
            ADD_FAILURE() << "passed validation";
        } catch (const ArgumentError& e) {
            // message() is the bare text, and displayText() adds the "Invalid argument(s): "
            // prefix.
            EXPECT_EQ(e.message(), c.message);
            EXPECT_EQ(e.displayText(), QStringLiteral("Invalid argument(s): ") + c.message);
        }
    }
}

TEST(PrinterSettingsTest, DescribesTheTrimmedTarget) {
    // The target is trimmed when described; with no connection, name and host are ignored.
    EXPECT_EQ(network(" 192.168.1.50 ", 9100).description(), "192.168.1.50:9100");
    EXPECT_EQ(PrinterSettings(PrinterConnection::windows, " POS-80 ").description(), "POS-80");
    EXPECT_EQ(PrinterSettings(PrinterConnection::cups, "receipts").description(), "receipts");
    EXPECT_EQ(PrinterSettings(PrinterConnection::none, "POS-80", "h").description(),
              "No printer configured");
}

TEST(PrinterSettingsTest, NamesAndLabelsItsConnections) {
    EXPECT_EQ(quillo::printerConnectionName(PrinterConnection::network), "network");
    EXPECT_EQ(quillo::printerConnectionLabel(PrinterConnection::none), "Not configured");
    EXPECT_EQ(quillo::printerConnectionLabel(PrinterConnection::windows), "Windows printer (USB)");
    EXPECT_EQ(quillo::printerConnectionLabel(PrinterConnection::network), "Network printer (IP)");
    EXPECT_EQ(quillo::printerConnectionLabel(PrinterConnection::cups), "CUPS queue (dev only)");
}

// Trailing spaces make settings unequal, so a form's untrimmed text counts as a change; every
// field takes part, and equal values hash alike.
TEST(PrinterSettingsTest, EqualityComparesUntrimmedTexts) {
    EXPECT_NE(network("10.0.0.5", 9100), network("10.0.0.5 ", 9100));
    EXPECT_EQ(network("10.0.0.5", 9100), network("10.0.0.5", 9100));
    EXPECT_EQ(qHash(network("10.0.0.5", 9100)), qHash(network("10.0.0.5", 9100)));
    EXPECT_NE(network("10.0.0.5", 9100), network("10.0.0.5", 9101));
    EXPECT_NE(network("10.0.0.5", 9100, 0), network("10.0.0.5", 9100, 1));
    EXPECT_NE(PrinterSettings(PrinterConnection::windows, "A"),
              PrinterSettings(PrinterConnection::cups, "A"));
    EXPECT_NE(PrinterSettings(PrinterConnection::none, {}, {}, 9100, true),
              PrinterSettings(PrinterConnection::none, {}, {}, 9100, false));
}

TEST(PrinterSettingsTest, CopyWithReplacesOnlyHostAndName) {
    const PrinterSettings original(PrinterConnection::network, " POS ", " 10.0.0.5 ", 515, false,
                                   1);
    const PrinterSettings copy =
        original.copyWith(QStringLiteral("10.0.0.5"), QStringLiteral("POS"));
    EXPECT_EQ(copy, PrinterSettings(PrinterConnection::network, "POS", "10.0.0.5", 515, false, 1));
    // std::nullopt keeps a field, while an empty QString replaces it with empty, and an omitted
    // name stays as it was.
    EXPECT_EQ(original.copyWith(std::nullopt), original);
    EXPECT_EQ(original.copyWith(QString()).host(), QString());
    EXPECT_EQ(original.copyWith(QString()).printerName(), " POS ");
}
