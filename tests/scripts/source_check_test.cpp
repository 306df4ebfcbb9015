// The source check run by the test suite holds rules the compiler does not. Here it runs over a
// planted tree with an example of each rule beside code that keeps them.

#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>
#include <QStringList>

namespace {

const QString kScript = QStringLiteral(QUILLO_TEST_DATA_DIR "/../../scripts/check-sources");

struct CheckRun {
    int exitCode = -1;
    QStringList lines;
};

CheckRun check(const QString& root) {
    QProcess process;
    process.start(QStringLiteral("perl"), {kScript, root});
    CheckRun run;
    if (!process.waitForFinished(60000)) return run;
    run.exitCode = process.exitCode();
    run.lines = QString::fromUtf8(process.readAllStandardOutput())
                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

// "path:line: rule" of each finding, without the explanation.
QStringList places(const QStringList& lines) {
    QStringList out;
    for (const QString& line : lines) {
        const QStringList parts = line.split(QStringLiteral(": "));
        if (parts.size() >= 2 && parts[0].contains(QLatin1Char(':')))
            out << parts[0] + QStringLiteral(": ") + parts[1];
    }
    return out;
}

}  // namespace

TEST(SourceCheckTest, FindsEveryPlantedBreachAndNothingElse) {
    const CheckRun run = check(QStringLiteral(QUILLO_TEST_DATA_DIR "/source_check"));
    EXPECT_EQ(run.exitCode, 1);
    const QString repository = QStringLiteral("app/features/demo/application/demo_repository.cpp");
    const QStringList expected = {
        // core reaching into an area.
        "app/core/database/demo_store.cpp:2: core-features",
        // Widgets in a domain folder of core, and core reaching into an area.
        "app/core/domain/demo_helper.cpp:1: widgets-include",
        "app/core/domain/demo_helper.cpp:2: core-features",
        // An application file that includes a screen.
        repository + ":5: widgets-include",
        // co_await of a call with a lambda, of a call, of a chained call on a temporary, of a
        // lambda, and of a call on the next line.
        repository + ":8: co_await-temporary",
        repository + ":9: co_await-temporary",
        repository + ":10: co_await-temporary",
        repository + ":11: co_await-temporary",
        repository + ":12: co_await-temporary",
        // co_return of a member, bare and through this.
        repository + ":22: co_return-member",
        repository + ":26: co_return-member",
        // Widgets in a domain folder of an area.
        "app/features/demo/domain/demo_value.h:4: widgets-include",
    };
    EXPECT_EQ(places(run.lines).join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}
