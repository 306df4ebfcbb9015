/*
 * Checks UUID generation. Ids from UuidV7Generator match the lowercase layout with version digit 7
 * and a variant digit of 8 to b, and 100,000 of them have no repeats. Ids built for a later
 * millisecond compare greater as strings, and version 4 ids follow the same layout with digit 4.
 */
#include "core/domain/id_generator.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QSet>

using namespace quillo;

TEST(IdGeneratorTest, HundredThousandVersion7IdsAreWellFormedAndDistinct) {
    const QRegularExpression pattern(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    UuidV7Generator generator;
    QSet<QString> seen;
    seen.reserve(100000);
    for (int i = 0; i < 100000; ++i) {
        const QString id = generator.next();
        ASSERT_TRUE(pattern.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 100000);
}

TEST(IdGeneratorTest, IdsOfLaterMillisecondsSortLater) {
    const qint64 base = 1'765'000'000'000;
    // Steps of 256, 65536 and 2^40 carry into higher bytes of the millisecond count, so string
    // order must follow numeric order across those carries too.
    for (qint64 step : {1LL, 2LL, 255LL, 256LL, 65536LL, 1LL << 40}) {
        EXPECT_LT(newUuidV7At(base), newUuidV7At(base + step)) << step;
    }
}

TEST(IdGeneratorTest, Version4NamesAreRandomAndLowerCase) {
    const QRegularExpression pattern(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    const QString a = newUuidV4();
    EXPECT_TRUE(pattern.match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, newUuidV4());
}
