/*
 * Drives a MoneyField through typing, setting amounts from code and setting errors, reading
 * amounts back as kobo, a hundred to each unit. Each test gets a fresh field, which the fixture
 * places at the top of a page and shows through showRoot. Typing goes through typeInto, which
 * finds the edit by its object name "moneyEdit". Other parts, the error line and the sign, are
 * found the same way by name.
 */
#include "core/widgets/money_field.h"

#include "core/widgets/field_error.h"

#include "support/screen_fixture.h"
#include "support/widget_driver.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <functional>

using namespace quillo;
using namespace quillo::test;

namespace {

class MoneyFieldTest : public ScreenFixture {
protected:
    MoneyFieldTest() {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        field = new MoneyField(page);
        field->setMaximumWidth(320);
        layout->addWidget(field);
        // The stretch takes the spare height, so the field keeps its own height at the top of the
        // page.
        layout->addStretch(1);
        showRoot(page);
    }
    // The page owns the field through Qt parenting, so the fixture keeps only a raw pointer and
    // never deletes it.
    MoneyField* field;
};

}  // namespace

TEST_F(MoneyFieldTest, ReadsTypedAmountsAndRefusesLetters) {
    QSignalSpy edited(field, &MoneyField::textEdited);
    ASSERT_TRUE(typeInto(field, QStringLiteral("moneyEdit"), QStringLiteral("1,234.5")));
    // "1,234.5" reads as 1234.5 units, times 100 gives 123450 kobo, so the grouping comma is
    // accepted on input.
    EXPECT_EQ(field->kobo(), 123450);
    EXPECT_GT(edited.count(), 0);

    typeInto(field, QStringLiteral("moneyEdit"), QStringLiteral("12a.5b"));
    EXPECT_EQ(field->text(), "12.5") << "letters never reach the field";
    // The filtered text "12.5" gives 12.5 times 100, which is 1250 kobo.
    EXPECT_EQ(field->kobo(), 1250);

    field->setKobo(123456789);
    // 123456789 kobo splits into 1234567 units and 89 kobo, and text set from code carries no
    // grouping commas.
    EXPECT_EQ(field->text(), "1234567.89");
    EXPECT_EQ(field->kobo(), 123456789);
}

TEST_F(MoneyFieldTest, ShowsAnErrorLineOnlyWhileThereIsAnError) {
    auto* line = control<QLabel>(field, QStringLiteral("moneyError"));
    EXPECT_FALSE(line->isVisible());
    field->setText(QStringLiteral("0"));
    field->setError(QStringLiteral("Enter an amount above zero."));
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(field->error(), "Enter an amount above zero.");
    // The same message is also set as the edit's accessible description, so it reaches screen
    // readers as well as the line.
    EXPECT_EQ(field->edit()->accessibleDescription(), "Enter an amount above zero.");
    screenshot(QStringLiteral("money_field"), QStringLiteral("error"));
    // An empty message both hides the line and leaves error() empty.
    field->setError({});
    EXPECT_FALSE(line->isVisible());
    EXPECT_EQ(field->error(), "");
}

TEST_F(MoneyFieldTest, TheSignStandsInsideTheFieldAndTheAmountToTheRight) {
    field->setKobo(250000);
    settle();
    QLineEdit* edit = field->edit();
    auto* sign = control<QLabel>(field, QStringLiteral("moneyPrefix"));
    EXPECT_EQ(sign->parentWidget(), edit);
    EXPECT_TRUE(edit->rect().contains(sign->geometry())) << "the sign sits inside the frame";
    EXPECT_TRUE(edit->alignment() & Qt::AlignRight) << "amounts line up on their last digit";
}

TEST_F(MoneyFieldTest, AnAmountSetByTheProgramClearsItsStaleError) {
    const struct {
        const char* how;
        std::function<void()> set;
    } sets[] = {{"setKobo", [this] { field->setKobo(750); }},
                {"setText", [this] { field->setText(QStringLiteral("12.00")); }}};
    for (const auto& [how, set] : sets) {
        SCOPED_TRACE(how);
        // Each pass starts from an empty field, so the error set next is the only state carried
        // into the set under test.
        field->setText(QString());
        field->setError(QStringLiteral("Valid cost required"));
        ASSERT_EQ(field->error(), "Valid cost required");
        set();
        EXPECT_EQ(field->error(), "");
        // Clearing the error also drops the edit's "invalid" property as well as the message.
        EXPECT_FALSE(field->edit()->property("invalid").toBool());
        // Saving checks the form again and shows whatever error still stands.
        FieldError::recheck(field);
        EXPECT_EQ(field->error(), "Valid cost required");
        // The message is cleared at the end of each pass, so the next case does not start with
        // this pass's recheck result.
        field->setError({});
    }
}
