/*
 * Checks the light theme's colours for legibility in two ways: by reading the style sheet text
 * itself, and by testing the named colours and tone inks the theme hands out. A small
 * regular-expression reader splits the sheet into selector and body pairs. It then picks out each
 * rule's declared colours and font size, and the first test checks every text colour against the
 * contrast its size needs. The other tests check tones, expiry states, message kinds and use of
 * the hint grey without the reader, except the last one, which reuses it.
 */
#include "core/theme/app_theme.h"
#include "support/look_checks.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace quillo {
namespace {

double contrast(const QColor& a, const QColor& b) {
    return test::contrastRatio(a, b);
}

// Large text (18 px and up) may go down to 3 : 1.
double requiredFor(int px) {
    // Example: a rule with "font-size: 18px" needs 3.0, while one at 17 px, or with no size and so
    // read as 13, needs 4.5.
    return px >= 18 ? 3.0 : 4.5;
}

// One rule of the sheet as raw text; the body keeps its spacing as written.
struct Rule {
    QString selector;
    QString body;
};

QList<Rule> rulesOf(const QString& sheet) {
    QList<Rule> rules;
    // Each match is one flat rule: the selector text up to an opening brace, then the body up to
    // the first closing brace. For "QLabel { color: red; }" the selector is "QLabel" once
    // simplified() collapses its whitespace, and the body is " color: red; ".
    static const QRegularExpression kRule(QStringLiteral("([^{}]+)\\{([^}]*)\\}"));
    for (auto it = kRule.globalMatch(sheet); it.hasNext();) {
        const auto m = it.next();
        rules.append({m.captured(1).simplified(), m.captured(2)});
    }
    return rules;
}

std::optional<QColor> declared(const QString& body, const QString& property) {
    // The property must open the body or follow a semicolon or whitespace, so asking for "color"
    // never matches inside "background-color". Asking for "background" reads only the shorthand,
    // since "background-color" has no colon right after the name.
    const QRegularExpression re(QStringLiteral("(?:^|[;\\s])%1\\s*:\\s*([#a-zA-Z0-9]+)")
                                    .arg(QRegularExpression::escape(property)));
    const auto m = re.match(body);
    if (!m.hasMatch()) return std::nullopt;
    // Only letters, digits and '#' are captured, so a value written as a function call yields just
    // its name, which does not parse as a colour and gives nullopt.
    const QColor colour = QColor::fromString(m.captured(1));
    // "transparent" shows whatever lies below.
    if (!colour.isValid() || colour.alpha() == 0) return std::nullopt;
    return colour;
}

int fontPx(const QString& body) {
    static const QRegularExpression kSize(QStringLiteral("font-size\\s*:\\s*(\\d+)px"));
    const auto m = kSize.match(body);
    // Only whole pixel sizes are read; a rule without one counts as 13 px, which falls under the
    // 4.5 requirement.
    return m.hasMatch() ? m.captured(1).toInt() : 13;
}

TEST(AppThemeTest, EveryTextColourOfTheSheetReadsOnEveryGroundItIsUsedOn) {
    const AppTheme& theme = AppTheme::lightTheme();
    // Text without a ground of its own sits on a page, a card or a field.
    const QList<QColor> pageGrounds{theme.surface, theme.background};
    int checked = 0;
    for (const Rule& rule : rulesOf(theme.styleSheet())) {
        // Disabled controls are exempt from contrast rules; placeholders are not set here.
        if (rule.selector.contains(QStringLiteral(":disabled"))) continue;
        const std::optional<QColor> ink = declared(rule.body, QStringLiteral("color"));
        if (!ink) continue;
        std::optional<QColor> ground = declared(rule.body, QStringLiteral("background"));
        // A rule that paints its own opaque ground is checked only on that ground; otherwise its
        // text is checked on both page grounds, so one rule can add two checks.
        const QList<QColor> grounds = ground ? QList<QColor>{*ground} : pageGrounds;
        const int px = fontPx(rule.body);
        for (const QColor& g : grounds) {
            ++checked;
            EXPECT_GE(contrast(*ink, g), requiredFor(px))
                << rule.selector.toStdString() << ": " << ink->name().toStdString() << " on "
                << g.name().toStdString() << " at " << px << " px";
        }
    }
    // Guards against a sheet the reader fails to split, which would leave nothing checked and let
    // the test pass empty.
    EXPECT_GT(checked, 20);
}

TEST(AppThemeTest, NamedTextColoursReadOnTheLightGrounds) {
    const AppTheme& theme = AppTheme::lightTheme();
    const struct {
        const char* name;
        QColor ink;
    } inks[] = {
        {"text", theme.text},       {"secondary text", theme.secondaryText},
        {"primary", theme.primary}, {"error", theme.error},
        {"success", theme.success}, {"warning text", theme.warningText},
    };
    // Every named ink must reach the 4.5 normal-text ratio on both page grounds, whatever size it
    // is later used at.
    for (const auto& ink : inks)
        for (const QColor& ground : {theme.surface, theme.background})
            EXPECT_GE(contrast(ink.ink, ground), 4.5)
                << ink.name << " on " << ground.name().toStdString();
    // The teal of a selected chip on its tint.
    EXPECT_GE(contrast(theme.primary, theme.primaryContainer), 4.5);
}

// Every tone, in each of its uses, carries text that reads on the ground it comes with.
TEST(AppThemeTest, EveryToneReadsInEveryUse) {
    const AppTheme& theme = AppTheme::lightTheme();
    for (const Tone tone : kTones) {
        SCOPED_TRACE(toneKey(tone));
        for (const QColor& ground : {theme.surface, theme.background})
            EXPECT_GE(contrast(theme.textInk(tone), ground), 4.5) << "text on a page";
        const struct {
            const char* use;
            AppTheme::Ink ink;
        } uses[] = {{"bar", theme.barInk(tone)},
                    {"status box", theme.boxInk(tone)},
                    {"badge", theme.badgeInk(tone)}};
        // Each use brings its own text and ground, so each is checked only against its own pair.
        for (const auto& use : uses)
            EXPECT_GE(contrast(use.ink.text, use.ink.ground), 4.5) << use.use;
    }
}

// A batch's expiry state reads without its word: each state has its own text and badge colours,
// and a notice's kind looks the same as its tone.
TEST(AppThemeTest, ExpiryStatesKeepTheirOwnColoursAndKindsMapToTones) {
    const AppTheme& theme = AppTheme::lightTheme();
    QSet<QRgb> texts;
    QSet<QRgb> badges;
    // Three expiry states plus the fresh state shown as success; opaque RGB values go into sets,
    // so four entries in each prove no two states share a text colour or a badge ground.
    for (const Tone tone : {Tone::expired, Tone::expiringSoon, Tone::nearExpiry, Tone::success}) {
        texts.insert(theme.textInk(tone).rgb());
        badges.insert(theme.badgeInk(tone).ground.rgb());
    }
    EXPECT_EQ(texts.size(), 4);
    EXPECT_EQ(badges.size(), 4);
    const struct {
        MessageKind kind;
        Tone tone;
    } kinds[] = {{MessageKind::Default, Tone::neutral},
                 {MessageKind::Error, Tone::critical},
                 {MessageKind::Warning, Tone::warning},
                 {MessageKind::Success, Tone::success},
                 {MessageKind::Accent, Tone::accent}};
    // The kind is printed as its number so a failing pair can be told apart.
    for (const auto& k : kinds) EXPECT_EQ(toneOf(k.kind), k.tone) << int(k.kind);
}

TEST(AppThemeTest, PlaceholderGreyIsUsedForNothingButPlaceholdersAndDisabledText) {
    const AppTheme& theme = AppTheme::lightTheme();
    for (const Rule& rule : rulesOf(theme.styleSheet())) {
        // A rule with no colour gives nullopt, which never equals the hint, so only rules whose
        // text is exactly the hint grey reach the check.
        if (declared(rule.body, QStringLiteral("color")) != theme.hint) continue;
        EXPECT_TRUE(rule.selector.contains(QStringLiteral(":disabled")))
            << rule.selector.toStdString();
    }
}

}  // namespace
}  // namespace quillo
