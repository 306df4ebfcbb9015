/*
 * Tests SettingsFormBuffer, the editable text-and-switch copy of a StoreConfig behind the settings
 * form. populate fills it from a configuration, build parses it back with fallbacks for unusable
 * text, and each real change emits changed. The round trip is checked against a configuration
 * saved and reloaded through a real repository, so any field the buffer drops or reformats fails
 * here.
 */
#include "features/settings/presentation/models/settings_form_buffer.h"

#include "features/settings/presentation/models/settings_numbers.h"
#include "features/settings/presentation/settings_fixture.h"
#include "features/settings/store_config_samples.h"
#include "support/print_qstring.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace quillo {
namespace {

using Text = SettingsFormBuffer::Text;
using Switch = SettingsFormBuffer::Switch;

TEST(SettingsFormBufferTest, PopulateThenBuildGivesASavedConfigurationBackUnchanged) {
    test::SettingsServices services;
    // Stores a sample with every field off its default and reads it back through a fresh
    // repository, so the buffer starts from what the file actually holds.
    services.storeConfig(test::everythingChanged());
    const StoreConfig stored = services.storedConfig();
    ASSERT_EQ(stored, test::everythingChanged());

    SettingsFormBuffer buffer;
    buffer.populate(stored);
    const StoreConfig built = buffer.build();
    EXPECT_EQ(built, stored);
    // The JSON dumps are compared as well, which catches differences in key order or number form
    // that operator== alone might not see.
    EXPECT_EQ(built.toJson().dump(), stored.toJson().dump());
    // Pins the saved key count at 44, so a field added to StoreConfig fails here until this count
    // is raised.
    EXPECT_EQ(built.toJson().size(), 44u);

    // The defaults too, and a second round changes nothing.
    buffer.populate(StoreConfig());
    EXPECT_EQ(buffer.build(), StoreConfig());
    // A second buffer fed the first one's output must still build the defaults, so populate and
    // build stay stable over repeated rounds.
    SettingsFormBuffer again;
    again.populate(buffer.build());
    EXPECT_EQ(again.build(), StoreConfig());
}

// rateText keeps the shortest exact form but never fewer than one decimal: 5 shows "5.0", 100
// shows "100.0", and 0.125 stays "0.125".
TEST(SettingsFormBufferTest, RatesShowInTheirShortestFormWithAtLeastOneDecimal) {
    const std::pair<double, const char*> cases[] = {
        {7.5, "7.5"}, {5.0, "5.0"},     {10.0, "10.0"}, {0.0, "0.0"},
        {0.1, "0.1"}, {0.125, "0.125"}, {100, "100.0"}, {12.34, "12.34"},
    };
    for (const auto& [rate, shown] : cases) EXPECT_EQ(rateText(rate), shown) << rate;

    SettingsFormBuffer buffer;
    StoreConfig config;
    // Only the sales tax rate is set here, so the VAT text shows its default of 7.5.
    config.salesTaxRatePercent = 5;
    buffer.populate(config);
    EXPECT_EQ(buffer.text(Text::vatRatePercent), "7.5");
    EXPECT_EQ(buffer.text(Text::salesTaxRatePercent), "5.0");
}

// One parse case holds the field, the text typed into it, a check on the built configuration, and
// the expected value, which is used only in the failure message.
struct Fallback {
    Text key;
    QString typed;
    std::function<bool(const StoreConfig&)> holds;
    const char* expected;
};

// Rates accept trimmed text with an optional plus sign and no upper limit. They reject comma
// decimals, NaN, infinities, overflow and a percent sign, falling back to 7.5 for VAT or 5 for
// sales tax. Day counts and thresholds accept only whole numbers without separators, negatives
// included. Labels and names are trimmed and blank ones take their defaults, while a blank or
// misspelt port becomes 0 rather than the 9100 a new buffer shows.
TEST(SettingsFormBufferTest, BuildReadsTypedTextOrTakesTheFallback) {
    const Fallback cases[] = {
        {Text::vatRatePercent, "seven", [](auto& c) { return c.vatRatePercent == 7.5; }, "7.5"},
        {Text::vatRatePercent, "7,5", [](auto& c) { return c.vatRatePercent == 7.5; }, "7.5"},
        {Text::vatRatePercent, "8,25", [](auto& c) { return c.vatRatePercent == 7.5; }, "7.5"},
        {Text::vatRatePercent, "NaN", [](auto& c) { return c.vatRatePercent == 7.5; }, "7.5"},
        {Text::vatRatePercent, "inf", [](auto& c) { return c.vatRatePercent == 7.5; }, "7.5"},
        {Text::vatRatePercent, "-infinity", [](auto& c) { return c.vatRatePercent == 7.5; }, "7.5"},
        {Text::vatRatePercent, "1e999", [](auto& c) { return c.vatRatePercent == 7.5; }, "7.5"},
        {Text::vatRatePercent, "7.5%", [](auto& c) { return c.vatRatePercent == 7.5; }, "7.5"},
        {Text::vatRatePercent, "", [](auto& c) { return c.vatRatePercent == 7.5; }, "7.5"},
        {Text::vatRatePercent, " 8.25 ", [](auto& c) { return c.vatRatePercent == 8.25; }, "8.25"},
        {Text::vatRatePercent, "+3", [](auto& c) { return c.vatRatePercent == 3; }, "3"},
        {Text::vatRatePercent, "150", [](auto& c) { return c.vatRatePercent == 150; }, "150"},
        {Text::salesTaxRatePercent, "five", [](auto& c) { return c.salesTaxRatePercent == 5; },
         "5"},
        {Text::salesTaxRatePercent, "nan", [](auto& c) { return c.salesTaxRatePercent == 5; }, "5"},
        {Text::salesTaxLabel, "   ", [](auto& c) { return c.salesTaxLabel == "Sales Tax"; },
         "Sales Tax"},
        {Text::salesTaxLabel, " Levy ", [](auto& c) { return c.salesTaxLabel == "Levy"; }, "Levy"},
        {Text::terminalId, "", [](auto& c) { return c.terminalId == "REG-01"; }, "REG-01"},
        {Text::terminalId, " reg-02 ", [](auto& c) { return c.terminalId == "reg-02"; }, "reg-02"},
        {Text::currencySymbol, " ", [](auto& c) { return c.currencySymbol == "₦"; }, "₦"},
        {Text::currencyCode, "", [](auto& c) { return c.currencyCode == "NGN"; }, "NGN"},
        {Text::returnWindowDays, "seven", [](auto& c) { return c.returnWindowDays == 7; }, "7"},
        {Text::returnWindowDays, "14.0", [](auto& c) { return c.returnWindowDays == 7; }, "7"},
        {Text::returnWindowDays, "99999999999", [](auto& c) { return c.returnWindowDays == 7; },
         "7"},
        {Text::returnWindowDays, " 30 ", [](auto& c) { return c.returnWindowDays == 30; }, "30"},
        {Text::returnWindowDays, "-3", [](auto& c) { return c.returnWindowDays == -3; }, "-3"},
        {Text::lowStockThreshold, "ten", [](auto& c) { return c.lowStockThreshold == 5; }, "5"},
        {Text::lowStockThreshold, "1,000", [](auto& c) { return c.lowStockThreshold == 5; }, "5"},
        {Text::lowStockThreshold, "+12", [](auto& c) { return c.lowStockThreshold == 12; }, "12"},
        {Text::printerPort, "", [](auto& c) { return c.printer.port() == 0; }, "0"},
        {Text::printerPort, "91OO", [](auto& c) { return c.printer.port() == 0; }, "0"},
        {Text::printerPort, " 9101 ", [](auto& c) { return c.printer.port() == 9101; }, "9101"},
        {Text::storeName, "  Kora  ", [](auto& c) { return c.storeName == "Kora"; }, "Kora"},
        {Text::printerHost, " 10.0.0.9 ", [](auto& c) { return c.printer.host() == "10.0.0.9"; },
         "10.0.0.9"},
        {Text::autoBackupFolder, " /srv/b ",
         [](auto& c) { return c.autoBackup.folder() == "/srv/b"; }, "/srv/b"},
    };
    // Each case populates the defaults first, so the one typed field is the only difference in the
    // built configuration.
    for (const Fallback& fallback : cases) {
        SettingsFormBuffer buffer;
        buffer.populate(StoreConfig());
        buffer.setText(fallback.key, fallback.typed);
        EXPECT_TRUE(fallback.holds(buffer.build()))
            << "typed \"" << fallback.typed.toStdString() << "\", expected " << fallback.expected;
    }
}

// Before populate, every text is blank except the printer port, which starts at "9100".
TEST(SettingsFormBufferTest, StartsWithTheInitialFormAndAnnouncesEveryChange) {
    SettingsFormBuffer buffer;
    for (int key = 0; key < SettingsFormBuffer::kTextCount; ++key) {
        const auto text = static_cast<Text>(key);
        EXPECT_EQ(buffer.text(text), text == Text::printerPort ? "9100" : "") << key;
    }
    EXPECT_EQ(buffer.logoIcon(), "storefront");
    EXPECT_TRUE(buffer.isOn(Switch::vatEnabled));
    EXPECT_TRUE(buffer.isOn(Switch::openDrawerOnCash));
    EXPECT_TRUE(buffer.isOn(Switch::autoBackupEnabled));
    EXPECT_FALSE(buffer.isOn(Switch::salesTaxEnabled));
    EXPECT_FALSE(buffer.isOn(Switch::requirePinForVoids));
    EXPECT_EQ(buffer.paperWidthMm(), 80);
    EXPECT_EQ(buffer.connection(), PrinterConnection::none);
    EXPECT_EQ(buffer.defaultPaymentMethod(), "cash");
    EXPECT_EQ(buffer.autoLockMinutes(), 5);
    EXPECT_EQ(buffer.autoBackupKeep(), 7);

    // Counts announcements: the repeated identical text sends none, and populate sends a single
    // one for all the fields it changes, giving 1 + 0 + 1 + 1 + 1 = 4.
    int announced = 0;
    QObject::connect(&buffer, &SettingsFormBuffer::changed, [&] { ++announced; });
    buffer.setText(Text::tagline, "New");
    buffer.setText(Text::tagline, "New");
    buffer.setOn(Switch::vatEnabled, false);
    buffer.setAutoLockMinutes(10);
    buffer.populate(StoreConfig());
    EXPECT_EQ(announced, 4);
}

}  // namespace
}  // namespace quillo
