/*
 * Checks how AppVersion splits "version+build" strings and compares versions. Spaces around either
 * part are trimmed. An empty part, or a missing plus for the build, yields no value. The installed
 * figures must match the generated version block.
 */
#include "core/app_version/app_version.h"

#include "app_version_info.h"

#include <gtest/gtest.h>

using namespace quillo;

TEST(AppVersionTest, TheInstalledVersionComesFromTheVersionBlock) {
    EXPECT_EQ(AppVersion::current(), QStringLiteral("1.0.1"));
    EXPECT_EQ(AppVersion::currentBuild(), QStringLiteral("2"));
    EXPECT_EQ(QString::fromLatin1(version_info::kProductVersion), QStringLiteral("1.0.1+2"));
    EXPECT_EQ(AppVersion::buildOf(QStringLiteral(" 1.0.1 + 7 ")), QStringLiteral("7"));

    EXPECT_EQ(AppVersion::versionOf(QStringLiteral(" 2.3 +9")), QStringLiteral("2.3"));
    EXPECT_EQ(AppVersion::versionOf(QStringLiteral("  ")), std::nullopt);
    EXPECT_EQ(AppVersion::versionOf(QStringLiteral("+7")), std::nullopt);
    EXPECT_EQ(AppVersion::buildOf(QStringLiteral("1.0.1")), std::nullopt);
    EXPECT_EQ(AppVersion::buildOf(QStringLiteral("1.0.1+")), std::nullopt);
}

// Groups compare as numbers from the left, which goes beyond 64-bit range and ignores leading
// zeros. Missing groups count as zero, so 1.2 equals 1.2.0. Builds after the plus never make a
// version newer, and digits outside ASCII are rejected.
TEST(AppVersionTest, NewerComparesDottedNumbersFromTheLeft) {
    struct Case {
        const char* installed;
        const char* candidate;
        bool newer;
    };
    const Case cases[] = {
        {"1.0.1", "1.0.10", true},
        {"1.2", "1.2.0", false},
        {"1.2.0", "1.10", true},
        {"2.0", "1.9.9", false},
        {"1.0.1+5", "1.0.1+7", false},
        {"1.0.1", "1.0.1", false},
        {"1.0.1+2", "1.0.2+1", true},
        {" 1.0.1 ", " 1.0.2 ", true},
        {"1.2.3.4", "1.2.3.5", true},
        {"1", "1.0.0.1", true},
        {"01.2", "1.10", true},
        {"9", "99999999999999999999999", true},
        // Anything that is not one to four groups of digits is never newer.
        {"", "1.0", false},
        {"1.0", "", false},
        {"1.0", "v1.1", false},
        {"1.0", "1.2.3.4.5", false},
        {"1.0", "1..2", false},
        {"1.0", "1.1-beta", false},
        {"1.0", "٢.0", false},
        {"abc", "1.0", false},
    };
    // Streams the pair into the failure message so that a failing row can be identified.
    for (const Case& c : cases) {
        EXPECT_EQ(AppVersion::isVersionNewer(QString::fromUtf8(c.installed),
                                             QString::fromUtf8(c.candidate)),
                  c.newer)
            << c.installed << " -> " << c.candidate;
    }
}
