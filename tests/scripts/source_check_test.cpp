// The source check run by the test suite holds rules the compiler does not. Here it runs over
// planted trees with examples of each rule beside code that keeps them, and over the real tree.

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

// Runs the check over a planted tree under the test data and expects exactly these findings.
void expectFindings(const QString& tree, const QStringList& expected) {
    const CheckRun run = check(QStringLiteral(QUILLO_TEST_DATA_DIR "/") + tree);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(places(run.lines).join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

}  // namespace

TEST(SourceCheckTest, FindsEveryPlantedBreachAndNothingElse) {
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
    expectFindings(QStringLiteral("source_check"), expected);
}

// Rows are fine anywhere; a repository may hold the store; the root may open it but not use a
// connection; no other presentation folder may include either.
TEST(SourceCheckTest, PresentationCodeReachesNoStore) {
    expectFindings(QStringLiteral("source_check_presentation_database"),
                   {
                       "app/core/widgets/demo_panel.cpp:1: presentation-database",
                       "app/features/demo/presentation/demo_view_model.h:5: presentation-database",
                       "app/root/demo_root.cpp:3: presentation-database",
                       "app/shell/demo_home_screen.cpp:1: presentation-database",
                   });
}

// Shared values in core/domain, an area's own headers, the allowed pairs and screens pass; an
// allowed pair covers only its layer.
TEST(SourceCheckTest, AreasUseOnlyTheAllowedPartsOfEachOther) {
    expectFindings(QStringLiteral("source_check_cross_area"),
                   {
                       "app/features/checkout/application/demo_sale.cpp:5: cross-area-domain",
                       "app/features/checkout/application/demo_sale.cpp:6: cross-area-domain",
                       "app/features/promotions/domain/demo_rule.h:3: cross-area-domain",
                       "app/features/sales/domain/demo_receipt.h:4: cross-area-domain",
                   });
}

// Only the theme names colours: a screen's style sheet, a colour in a string, a colour built from
// numbers or text, set or parsed afterwards, a Qt colour by name, an enum named for tones or
// colours ("RowInk" too) and an enum of any name whose values are colours ("darkRed", an unnamed
// one's "Blue") are each refused elsewhere in app/, core included; the theme itself, tests,
// comments, "#123", Qt::transparent, a tier's "gold" and "redo" pass.
TEST(SourceCheckTest, OnlyTheThemeNamesColours) {
    const QString badge = QStringLiteral("app/features/demo/presentation/demo_badge.cpp");
    expectFindings(QStringLiteral("source_check_theme"),
                   {
                       "app/core/pdf/demo_page.cpp:3: theme-colours",
                       badge + ":5: theme-colours",
                       badge + ":6: theme-colours",
                       badge + ":9: theme-colours",
                       badge + ":10: theme-colours",
                       badge + ":11: theme-colours",
                       badge + ":12: theme-colours",
                       badge + ":13: theme-colours",
                       badge + ":14: theme-colours",
                       badge + ":14: theme-colours",
                       badge + ":15: theme-colours",
                       badge + ":26: theme-colours",
                       badge + ":29: theme-colours",
                       badge + ":30: theme-colours",
                       badge + ":31: theme-colours",
                       badge + ":32: theme-colours",
                       badge + ":39: theme-colours",
                       badge + ":40: theme-colours",
                   });
}

// A feature's screens show a list's states, an error and a tone with the kit's parts: a stack
// with a list and a state page (or two state pages), a label with the error role and a text
// colour in a palette are refused, the selling screen's product grid included; other stacks, a
// box of the error tint, a ground colour, a file on the allow-list for what it is allowed, and
// folders outside the features pass.
TEST(SourceCheckTest, ScreensUseTheKitsPartsForStatesErrorsAndInk) {
    const QString screen = QStringLiteral("app/features/demo/presentation/demo_screen.cpp");
    expectFindings(QStringLiteral("source_check_kit_parts"),
                   {
                       "app/features/auth/presentation/pin_login_dialog.cpp:7: kit-parts",
                       "app/features/checkout/presentation/catalogue_panel.cpp:6: kit-parts",
                       screen + ":6: kit-parts",
                       screen + ":10: kit-parts",
                       screen + ":11: kit-parts",
                       screen + ":13: kit-parts",
                       screen + ":14: kit-parts",
                   });
}

TEST(SourceCheckTest, RealTreeKeepsEveryRule) {
    const CheckRun run = check(QStringLiteral(QUILLO_TEST_DATA_DIR "/../.."));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(places(run.lines).join(u'\n').toStdString(), "");
}
