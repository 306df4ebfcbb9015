/*
 * Tests the automatic backup settings: defaults, JSON output in key order, reading JSON with
 * fallbacks and errors, validation messages and their order, copyWith and equality.
 */
#include "core/backup/auto_backup_settings.h"

#include "core/domain/errors.h"

#include <gtest/gtest.h>

using quillo::ArgumentError;
using quillo::AutoBackupSettings;
using quillo::FormatError;
using Json = nlohmann::ordered_json;

// Defaults are enabled, an empty folder and a keep count of 7, and JSON keys come out as enabled,
// folder, keep.
TEST(AutoBackupSettingsTest, DefaultsAndJsonInKeyOrder) {
    const AutoBackupSettings defaults;
    EXPECT_TRUE(defaults.enabled());
    EXPECT_EQ(defaults.folder(), QString());
    EXPECT_EQ(defaults.keep(), 7);
    EXPECT_EQ(defaults.toJson().dump(), R"({"enabled":true,"folder":"","keep":7})");
    EXPECT_EQ(AutoBackupSettings(false, "/srv/backups", 12).toJson().dump(),
              R"({"enabled":false,"folder":"/srv/backups","keep":12})");
}

// A non-object or null values give the defaults; a keep count outside 1 to 60, a fraction, even
// 12.0, a text or a number too large falls back to 7; the folder is kept as written, spaces
// included.
TEST(AutoBackupSettingsTest, ReadsJsonWithFallbacks) {
    struct Case {
        const char* json;
        AutoBackupSettings expected;
    };
    const Case cases[] = {
        {"null", AutoBackupSettings()},
        {"[]", AutoBackupSettings()},
        {R"("/srv")", AutoBackupSettings()},
        {"{}", AutoBackupSettings()},
        {R"({"enabled":null,"folder":null,"keep":null})", AutoBackupSettings()},
        {R"({"enabled":false,"folder":" /srv/b ","keep":60})",
         AutoBackupSettings(false, " /srv/b ", 60)},
        {R"({"keep":1})", AutoBackupSettings(true, "", 1)},
        {R"({"keep":0})", AutoBackupSettings()},
        {R"({"keep":61})", AutoBackupSettings()},
        {R"({"keep":-3})", AutoBackupSettings()},
        {R"({"keep":7.5})", AutoBackupSettings()},
        {R"({"keep":12.0})", AutoBackupSettings()},
        {R"({"keep":"12"})", AutoBackupSettings()},
        {R"({"keep":18446744073709551615})", AutoBackupSettings()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoBackupSettings::fromJson(Json::parse(c.json)), c.expected) << c.json;
}

// Unlike keep, an enabled or folder of the wrong kind throws FormatError instead of falling back.
TEST(AutoBackupSettingsTest, WrongKindsFail) {
    for (const char* json :
         {R"({"enabled":"yes"})", R"({"enabled":1})", R"({"folder":5})", R"({"folder":["/srv"]})"})
        EXPECT_THROW(AutoBackupSettings::fromJson(Json::parse(json)), FormatError) << json;
}

TEST(AutoBackupSettingsTest, JsonRoundTrip) {
    const AutoBackupSettings settings(false, "/media/usb/till", 30);
    EXPECT_EQ(AutoBackupSettings::fromJson(settings.toJson()), settings);
}

// validate() throws ArgumentError with a message staff read; a blank folder and spaces around a
// full path pass, while relative, "~" and ":" paths fail, and a bad keep count fails even when
// switched off.
TEST(AutoBackupSettingsTest, Validates) {
    struct Case {
        AutoBackupSettings settings;
        const char* message;  // nullptr: accepted
    };
    const char* keep = "Keep between 1 and 60 automatic backups.";
    const char* folder = "Choose a full folder path for automatic backups.";
    const Case cases[] = {
        {AutoBackupSettings(), nullptr},
        {AutoBackupSettings(true, "   ", 1), nullptr},
        {AutoBackupSettings(true, " /srv/backups ", 60), nullptr},
        {AutoBackupSettings(false, "", 0), keep},
        {AutoBackupSettings(true, "", 61), keep},
        {AutoBackupSettings(true, "backups", 7), folder},
        {AutoBackupSettings(true, "~/backups", 7), folder},
        {AutoBackupSettings(true, ":/backups", 7), folder},
        // The count is checked before the folder.
        {AutoBackupSettings(true, "backups", 0), keep},
    };
    for (const Case& c : cases) {
        const QString label = c.settings.folder() + " " + QString::number(c.settings.keep());
        if (!c.message) {
            EXPECT_NO_THROW(c.settings.validate()) << label.toStdString();
            continue;
        }
        try {
            c.settings.validate();
            ADD_FAILURE() << "accepted " << label.toStdString();
        } catch (const ArgumentError& e) {
            EXPECT_EQ(e.message(), c.message) << label.toStdString();
        }
    }
}

// copyWith changes the folder alone; equality compares every field, and two folders that differ
// only in spaces are not equal.
TEST(AutoBackupSettingsTest, CopyWithReplacesOnlyTheFolderAndEqualityComparesAllFields) {
    const AutoBackupSettings settings(false, " /srv/a ", 9);
    EXPECT_EQ(settings.copyWith("/srv/b"), AutoBackupSettings(false, "/srv/b", 9));
    EXPECT_NE(settings, AutoBackupSettings(true, " /srv/a ", 9));
    EXPECT_NE(settings, AutoBackupSettings(false, "/srv/a", 9));
    EXPECT_NE(settings, AutoBackupSettings(false, " /srv/a ", 10));
}
