/*
 * Checks literalCaption, which escapes a text so that widgets reading "&" as a shortcut mark show
 * it as written, and the look check that finds texts which lose their "&". shownCaption is
 * compared with what Qt shows for a caption, and nameSeenBy reads the accessible name a screen
 * reader gets. MnemonicWidgets builds one window holding a button, check box, radio button,
 * toggle, buddied label, tab, group box and menu entry, plus a plain label that keeps its "&". The
 * second test fills that window once with the raw text and once with the escaped text.
 */
#include "core/widgets/literal_caption.h"

#include "core/widgets/toggle_switch.h"
#include "support/look_checks.h"

#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace quillo;

namespace {

// The one text used in both windows; its single "&" sits between two words.
const QString kPolicy = QStringLiteral("Return & Exchange Policy Notice");

// One of each widget that reads "&" as a shortcut mark, every one given `text`.
struct MnemonicWidgets {
    QWidget window;
    QPushButton* button;
    QCheckBox* box;
    QRadioButton* radio;
    ToggleSwitch* toggle;
    QLabel* caption;
    QLabel* plain;
    QTabBar* tabs;
    QGroupBox* group;
    QMenu* menu;

    explicit MnemonicWidgets(const QString& text) {
        auto* column = new QVBoxLayout(&window);
        button = new QPushButton(text, &window);
        box = new QCheckBox(text, &window);
        radio = new QRadioButton(text, &window);
        toggle = new ToggleSwitch(text, &window);
        caption = new QLabel(text, &window);
        // The buddy edit is added to the layout below through caption->buddy().
        caption->setBuddy(new QLineEdit(&window));
        // Without a buddy a label shows its "&": it is no shortcut mark there.
        plain = new QLabel(QStringLiteral("Dairy & Refrigerated"), &window);
        tabs = new QTabBar(&window);
        tabs->addTab(text);
        group = new QGroupBox(text, &window);
        group->setMinimumHeight(40);
        menu = new QMenu(&window);
        // The menu is never popped up, yet the look check still finds its entry, as the single
        // "menu entry of" finding shows.
        menu->addAction(text);
        for (QWidget* w : std::initializer_list<QWidget*>{button, box, radio, toggle, caption,
                                                          caption->buddy(), plain, tabs, group})
            column->addWidget(w);
        window.resize(560, 520);
        window.show();
    }
};

// Gives an empty string when Qt has no accessible interface for the widget.
QString nameSeenBy(QObject* widget) {
    QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(widget);
    return seen ? seen->text(QAccessible::Name) : QString();
}

}  // namespace

TEST(LiteralCaptionTest, ACaptionShowsAsWrittenAndTheShownTextIsWorkedOutAsQtDoes) {
    struct Case {
        QString written;
        QString shownAsGiven;
    };
    // Worked: one "&" is dropped from the text shown, "&&" shows a single "&", and a trailing "&"
    // is dropped too. literalCaption has to undo each of these so the shown text equals the
    // written one, the empty string included.
    const Case cases[] = {
        {QStringLiteral("Toiletries & Personal Care"), QStringLiteral("Toiletries  Personal Care")},
        {QStringLiteral("Print Test Page & Open Drawer"),
         QStringLiteral("Print Test Page  Open Drawer")},
        {QStringLiteral("R&D"), QStringLiteral("RD")},
        {QStringLiteral("Fish &"), QStringLiteral("Fish ")},
        {QStringLiteral("A && B"), QStringLiteral("A & B")},
        {QStringLiteral("No ampersand"), QStringLiteral("No ampersand")},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shownCaption(literalCaption(c.written)), c.written) << c.written.toStdString();
        EXPECT_EQ(shownCaption(c.written), c.shownAsGiven) << c.written.toStdString();
        // What a screen reader hears of a button follows the same rule.
        QPushButton button(literalCaption(c.written));
        EXPECT_EQ(nameSeenBy(&button), c.written) << c.written.toStdString();
    }
}

TEST(LiteralCaptionTest, TheLookCheckFindsEveryTextThatLosesItsAmpersand) {
    // The planted fault: each widget given the text as written loses its "&".
    MnemonicWidgets eaten(kPolicy);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&eaten.window));
    // Eight findings, one for each widget given kPolicy: button, check box, radio, toggle, buddied
    // label, tab, group box and menu entry. The plain label adds none.
    const QStringList findings = test::eatenAmpersandFindings(eaten.window);
    EXPECT_EQ(findings.size(), 8) << findings.join(u'\n').toStdString();
    EXPECT_TRUE(findings.contains(
        QStringLiteral("button QPushButton shows \"Return  Exchange Policy Notice\" for \"Return & "
                       "Exchange Policy Notice\": its \"&\" marks a shortcut letter")))
        << findings.join(u'\n').toStdString();
    // Each of these kinds appears exactly once among the findings.
    for (const char* kind : {"label QLabel", "tab QTabBar", "group QGroupBox", "menu entry of"})
        EXPECT_EQ(findings.filter(QString::fromLatin1(kind)).size(), 1) << kind;
    EXPECT_TRUE(findings.filter(QStringLiteral("Dairy")).isEmpty());
    // The broader look check also reports a shortcut problem for this window.
    EXPECT_FALSE(test::lookFindings(eaten.window).filter(QStringLiteral("shortcut")).isEmpty());
    EXPECT_EQ(nameSeenBy(eaten.button), QStringLiteral("Return  Exchange Policy Notice"));

    // The same window built from the escaped text gives no findings, and kPolicy as the accessible
    // name of the button and the check box.
    MnemonicWidgets written(literalCaption(kPolicy));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&written.window));
    EXPECT_EQ(test::eatenAmpersandFindings(written.window), QStringList());
    EXPECT_EQ(nameSeenBy(written.button), kPolicy);
    EXPECT_EQ(nameSeenBy(written.box), kPolicy);
}
