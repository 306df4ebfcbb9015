#include "core/widgets/figure_card.h"

#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"
#include "support/screen_fixture.h"
#include "support/widget_driver.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace quillo;
using namespace quillo::test;

namespace {

class FigureCardTest : public ScreenFixture {
protected:
    FigureCardTest() {
        auto* root = new QWidget;
        auto* column = new QVBoxLayout(root);
        auto* row = new QHBoxLayout;
        plain = new FigureCard(QStringLiteral("revenue"), QStringLiteral("Total Revenue"), root);
        marked = new FigureCard(QStringLiteral("variance"), QStringLiteral("Cash Variance"), root);
        row->addWidget(plain, 1);
        row->addWidget(marked, 1);
        column->addLayout(row);
        column->addStretch(1);
        showRoot(root);
    }
    QLabel* part(const char* name) { return control<QLabel>(plain->parentWidget(), name); }

    FigureCard* plain;
    FigureCard* marked;
};

}  // namespace

// The figure's parts are named after the card, its value takes the ink of its tone, the note shows
// only with a text, and the card reads as caption and value.
TEST_F(FigureCardTest, ShowsCaptionValueInItsToneAndANoteOnlyWhenThereIsOne) {
    plain->setValue(QStringLiteral("₦12,375.01"));
    EXPECT_EQ(part("revenueCaption")->text(), "Total Revenue");
    EXPECT_EQ(part("revenueValue")->text(), "₦12,375.01");
    EXPECT_EQ(plain->accessibleName(), "Total Revenue ₦12,375.01");
    EXPECT_FALSE(part("revenueNote")->isVisible());

    const struct {
        Tone tone;
        const char* ink;
    } tones[] = {
        {Tone::critical, "critical"}, {Tone::warning, "warning"}, {Tone::neutral, "neutral"}};
    for (const auto& t : tones) {
        marked->setValue(QStringLiteral("-₦500.00"), t.tone);
        EXPECT_EQ(part("varianceValue")->property("ink").toString(), t.ink);
        EXPECT_EQ(part("varianceValue")->palette().color(QPalette::WindowText),
                  AppTheme::lightTheme().textInk(t.tone));
    }
    marked->setNote(QStringLiteral("Counted short at close"), Tone::critical);
    EXPECT_TRUE(part("varianceNote")->isVisible());
    marked->setValueMark(&LineIcons::warning);
    marked->setIcon(&LineIcons::cashRegister, Tone::accent);
    screenshot(QStringLiteral("figure_card"), QStringLiteral("row"));
    marked->setNote({});
    EXPECT_FALSE(part("varianceNote")->isVisible());
}

// Cards of one row stay one height when one figure is emphasised, so their edges line up.
TEST_F(FigureCardTest, AnEmphasisedFigureKeepsTheRowsHeight) {
    plain->setValue(QStringLiteral("₦3,900.00"));
    marked->setValue(QStringLiteral("₦0.00"));
    settle();
    const int before = marked->height();
    marked->setEmphasised(true);
    settle();
    EXPECT_EQ(marked->height(), before);
    EXPECT_EQ(plain->height(), marked->height());
}

// Only a pressable card answers a press, and only one that ends on it.
TEST_F(FigureCardTest, APressableCardSaysItWasPressed) {
    QSignalSpy pressed(plain, &FigureCard::pressed);
    QTest::mouseClick(plain, Qt::LeftButton);
    EXPECT_EQ(pressed.count(), 0);
    plain->setPressable(true);
    QTest::mouseClick(plain, Qt::LeftButton);
    EXPECT_EQ(pressed.count(), 1);
}
