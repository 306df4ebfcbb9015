/*
 * Tests ChipRow, a row of checkable chip buttons keyed by string. It covers the selection rules,
 * the signal that only a click raises, and how a new chip list keeps or resets the selection. It
 * also covers scrolling when chips overflow a small window and captions that keep a literal
 * ampersand. Chips are found by key through chip(), or by their object name "chip_<key>" through
 * the widget driver.
 */
#include "core/widgets/chip_row.h"

#include "core/widgets/literal_caption.h"
#include "support/look_checks.h"
#include "support/screen_fixture.h"
#include "support/widget_driver.h"

#include <QAccessible>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace quillo;
using namespace quillo::test;

TEST(ChipRowTest, OneChipIsSelectedAndOnlyAPersonsChoiceSignals) {
    ChipRow row;
    row.setChips({{"all", "All"}, {"active", "Active"}, {"expired", "Expired"}});
    row.show();
    // With no explicit choice, the first chip is selected.
    EXPECT_EQ(row.selectedKey(), "all");
    QSignalSpy changed(&row, &ChipRow::selectionChanged);

    ASSERT_TRUE(click(&row, QStringLiteral("chip_expired")));
    EXPECT_EQ(row.selectedKey(), "expired");
    EXPECT_TRUE(row.chip("expired")->isChecked());
    EXPECT_FALSE(row.chip("all")->isChecked());
    // A second click on the already selected chip must neither uncheck it nor emit again.
    click(&row, QStringLiteral("chip_expired"));
    EXPECT_TRUE(row.chip("expired")->isChecked()) << "pressing the selected chip keeps it";
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().first().toString(), "expired");

    row.setSelectedKey("active");
    // An unknown key is ignored, and neither call from code emits selectionChanged, so the count
    // stays at one.
    row.setSelectedKey("unknown");
    EXPECT_EQ(row.selectedKey(), "active");
    EXPECT_EQ(changed.count(), 1);

    // New chips keep the selection when its key is still there, else fall back to the first.
    row.setChips({{"active", "Active"}, {"draft", "Draft"}});
    EXPECT_EQ(row.selectedKey(), "active");
    row.setChips({{"draft", "Draft"}, {"sent", "Sent"}});
    EXPECT_EQ(row.selectedKey(), "draft");
    EXPECT_TRUE(row.chip("draft")->isChecked());
}

namespace {

class ChipRowScreenTest : public ScreenFixture {};

}  // namespace

TEST_F(ChipRowScreenTest, ManyChipsScrollInsteadOfWideningTheSmallScreen) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* row = new ChipRow(page);
    QList<ChipRow::Chip> chips{{"all", "All"}};
    // Forty categories plus "All" give a row far wider than the 1024 px window.
    for (int i = 1; i <= 40; ++i)
        chips.append({QStringLiteral("c%1").arg(i), QStringLiteral("Category %1").arg(i)});
    row->setChips(chips);
    layout->addWidget(row);
    layout->addStretch(1);
    showRoot(page);
    resizeWindow(1024, 600);
    EXPECT_LE(window().width(), 1024);
    EXPECT_LE(row->width(), 1024);
    screenshot(QStringLiteral("chip_row"), QStringLiteral("many-small-screen"));

    row->setSelectedKey("c40");
    settle();
    QWidget* last = row->chip("c40");
    const QPoint inRow = last->mapTo(row, QPoint(0, 0));
    EXPECT_GE(inRow.x(), 0);
    // Selecting the last chip from code must bring it fully inside the row's visible width.
    EXPECT_LE(inRow.x() + last->width(), row->width()) << "the selected chip is scrolled into view";
    screenshot(QStringLiteral("chip_row"), QStringLiteral("last-selected"));
}

// Category names come from the store and are read as written: "Toiletries & Personal Care" keeps
// its "&" on the chip, for the eye and for a screen reader.
TEST(ChipRowTest, ALabelShowsAsWrittenWithItsAmpersand) {
    QWidget window;
    auto* row = new ChipRow(&window);
    // Keys equal labels here so chip() can be looked up by the caption; "A && B" checks that a
    // doubled ampersand is also kept as written.
    row->setChips({{"all", "All"},
                   {"Toiletries & Personal Care", "Toiletries & Personal Care"},
                   {"A && B", "A && B"}});
    window.resize(700, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const QString label : {"Toiletries & Personal Care", "A && B"}) {
        QPushButton* chip = row->chip(label);
        ASSERT_NE(chip, nullptr);
        // shownCaption gives what the button would display, so equality means no ampersand was
        // taken as a mnemonic marker.
        EXPECT_EQ(shownCaption(chip->text()), label);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(chip)->text(QAccessible::Name), label);
    }
    EXPECT_EQ(eatenAmpersandFindings(window), QStringList());
}
