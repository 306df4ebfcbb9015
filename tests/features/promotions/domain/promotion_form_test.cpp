/*
 * Tests the promotion form's defaults, which fields each type and target puts on view, which
 * visible texts it refuses and with what message, and how it turns texts into a PromotionDraft.
 * The `named` helper gives every case a non-blank name, so a refusal can only come from the field
 * under test. Validation cases set good texts on the other visible fields first, so `isValid`
 * turns on that one field alone.
 */
#include "features/promotions/domain/promotion_form.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

using Field = PromotionForm::Field;

// Sets type and target before the name, so the form starts with a valid name whatever shape is
// chosen.
PromotionForm named(PromotionType type, PromotionTargetType target = PromotionTargetType::all) {
    PromotionForm form;
    form.type = type;
    form.target = target;
    form.setText(Field::name, QStringLiteral("Weekend Deal"));
    return form;
}

TEST(PromotionFormTest, StartsAsAPercentageForAllProductsWithTheUsualQuantities) {
    const PromotionForm form;
    // A fresh form is a percentage promotion for all products, with buy, get and minimum quantity
    // already filled as 2, 1 and 3, and every other text empty.
    EXPECT_EQ(form.type, PromotionType::percentage);
    EXPECT_EQ(form.target, PromotionTargetType::all);
    EXPECT_EQ(form.text(Field::buyQuantity), "2");
    EXPECT_EQ(form.text(Field::getQuantity), "1");
    EXPECT_EQ(form.text(Field::minimumQuantity), "3");
    for (Field field :
         {Field::name, Field::percent, Field::amount, Field::minimumSpend, Field::targetId})
        EXPECT_TRUE(form.text(field).isEmpty());
    // The vector comparison is order-sensitive, so this also fixes the order in which fields are
    // shown.
    EXPECT_EQ(form.visibleFields(),
              std::vector<Field>({Field::name, Field::percent, Field::minimumSpend}));
}

TEST(PromotionFormTest, EachTypeAndTargetShowsItsOwnFields) {
    struct Case {
        PromotionType type;
        PromotionTargetType target;
        std::vector<Field> shown;
    };
    // The target id is on view only for a product or category target, and minimum spend comes last
    // for every type. Volume shows both percent and amount.
    const Case cases[] = {
        {PromotionType::fixed,
         PromotionTargetType::all,
         {Field::name, Field::amount, Field::minimumSpend}},
        {PromotionType::buyXGetY,
         PromotionTargetType::product,
         {Field::name, Field::buyQuantity, Field::getQuantity, Field::targetId,
          Field::minimumSpend}},
        {PromotionType::volume,
         PromotionTargetType::category,
         {Field::name, Field::minimumQuantity, Field::percent, Field::amount, Field::targetId,
          Field::minimumSpend}},
    };
    for (const Case& c : cases) {
        // Labels any failure with the type's code, so the failing row of the table can be told
        // apart.
        SCOPED_TRACE(c.type.code().toStdString());
        EXPECT_EQ(named(c.type, c.target).visibleFields(), c.shown);
    }
}

TEST(PromotionFormTest, RefusesOnlyTheFieldsOnViewWithTheirTexts) {
    struct Case {
        const char* what;
        PromotionType type;
        PromotionTargetType target;
        Field field;
        QString text;
        std::optional<QString> error;
    };
    const auto percentage = PromotionType::percentage;
    const auto all = PromotionTargetType::all;
    // An empty optional means the field is not refused.
    const std::optional<QString> ok;
    const Case cases[] = {
        {"percent 0", percentage, all, Field::percent, "0", PromotionForm::kPercentRange},
        {"percent 150", percentage, all, Field::percent, "150", PromotionForm::kPercentRange},
        {"percent text", percentage, all, Field::percent, "abc", PromotionForm::kPercentRange},
        {"percent blank", percentage, all, Field::percent, "", PromotionForm::kPercentRange},
        {"percent below 0", percentage, all, Field::percent, "-5", PromotionForm::kPercentRange},
        {"percent 100", percentage, all, Field::percent, "100", ok},
        {"percent 12.5", percentage, all, Field::percent, " 12.5 ", ok},
        {"get 0", PromotionType::buyXGetY, all, Field::getQuantity, "0", PromotionForm::kRequired},
        {"get blank", PromotionType::buyXGetY, all, Field::getQuantity, "",
         PromotionForm::kRequired},
        {"get not whole", PromotionType::buyXGetY, all, Field::getQuantity, "1.5",
         PromotionForm::kRequired},
        {"buy 0", PromotionType::buyXGetY, all, Field::buyQuantity, "0", PromotionForm::kRequired},
        {"blank category", percentage, PromotionTargetType::category, Field::targetId, "   ",
         PromotionForm::kTargetRequired},
        {"blank product", percentage, PromotionTargetType::product, Field::targetId, "",
         PromotionForm::kTargetRequired},
        {"blank name", percentage, all, Field::name, "  ", PromotionForm::kNameRequired},
        {"fixed 0", PromotionType::fixed, all, Field::amount, "0", PromotionForm::kPositiveAmount},
        {"fixed text", PromotionType::fixed, all, Field::amount, "abc",
         PromotionForm::kPositiveAmount},
        // Worth less than a kobo: it would store a fixed promotion that takes nothing off.
        {"fixed below a kobo", PromotionType::fixed, all, Field::amount, "0.004",
         PromotionForm::kPositiveAmount},
        {"fixed 1,500.50", PromotionType::fixed, all, Field::amount, "1,500.50", ok},
        {"volume min qty 0", PromotionType::volume, all, Field::minimumQuantity, "0",
         PromotionForm::kRequired},
        // A volume promotion's percent and amount are alternatives, neither checked.
        {"volume percent text", PromotionType::volume, all, Field::percent, "abc", ok},
        {"volume amount blank", PromotionType::volume, all, Field::amount, "", ok},
        // Out of view: never refused.
        {"hidden get 0", percentage, all, Field::getQuantity, "0", ok},
        {"hidden amount", percentage, all, Field::amount, "abc", ok},
        {"hidden min qty", PromotionType::fixed, all, Field::minimumQuantity, "", ok},
        {"hidden target", percentage, all, Field::targetId, "", ok},
        {"minimum spend text", percentage, all, Field::minimumSpend, "abc", ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The good texts are set before the case's text, so the case's field always ends up
        // holding the text under test. For "hidden target", the target id gets "" but stays
        // unrefused, because with target all that field is not on view.
        PromotionForm form = named(c.type, c.target);
        // Every other field on view holds a good value.
        form.setText(Field::percent, QStringLiteral("10"));
        form.setText(Field::amount, QStringLiteral("500"));
        form.setText(Field::targetId, QStringLiteral("Drinks"));
        form.setText(c.field, c.text);
        // `isValid` must be false exactly when the case expects an error. This also shows that the
        // empty default minimum spend passes.
        EXPECT_EQ(form.errorOf(c.field), c.error);
        EXPECT_EQ(form.isValid(), !c.error.has_value());
    }
}

// The quantity texts nobody touched still reach the draft as 2, 1 and 3 for a percentage
// promotion. The name is trimmed, and the typed target id is dropped because the target is all, so
// `expected` leaves `targetId` at its default.
TEST(PromotionFormTest, AnUntouchedPercentageFormDraftsTheDefaultQuantities) {
    PromotionForm form = named(PromotionType::percentage);
    form.setText(Field::name, QStringLiteral("  Weekend Deal "));
    form.setText(Field::percent, QStringLiteral("12.5"));
    form.setText(Field::targetId, QStringLiteral("left from a category"));
    PromotionDraft expected;
    expected.name = QStringLiteral("Weekend Deal");
    expected.type = PromotionType::percentage;
    expected.targetType = PromotionTargetType::all;
    expected.discountPercent = 12.5;
    expected.buyQuantity = 2;
    expected.getQuantity = 1;
    expected.minimumQuantity = 3;
    EXPECT_EQ(form.draft(), expected);
}

TEST(PromotionFormTest, DraftsEveryFieldWhateverTheType) {
    // The draft parses every field, even those not on view for a fixed promotion.
    PromotionForm form = named(PromotionType::fixed, PromotionTargetType::category);
    form.setText(Field::percent, QStringLiteral("7.5"));  // typed before switching to fixed
    // Trimmed and with the comma removed, 1500.505 naira is 150050.5 kobo, which rounds to 150051.
    form.setText(Field::amount, QStringLiteral(" 1,500.505 "));
    form.setText(Field::targetId, QStringLiteral("  Soft Drinks "));
    // Text that is not a whole number, such as "x" here or "2.5" for the minimum quantity, drafts
    // as nullopt. " 4 " is trimmed to 4.
    form.setText(Field::buyQuantity, QStringLiteral("x"));
    form.setText(Field::getQuantity, QStringLiteral(" 4 "));
    form.setText(Field::minimumQuantity, QStringLiteral("2.5"));
    form.setText(Field::minimumSpend, QStringLiteral("5,000"));
    const PromotionDraft draft = form.draft();
    EXPECT_EQ(draft.type, PromotionType::fixed);
    EXPECT_EQ(draft.targetType, PromotionTargetType::category);
    EXPECT_EQ(draft.targetId, QStringLiteral("Soft Drinks"));
    EXPECT_EQ(draft.discountPercent, 7.5);
    EXPECT_EQ(draft.discountAmountKobo, 150'051);  // half a kobo rounds away from zero
    EXPECT_EQ(draft.buyQuantity, std::nullopt);
    EXPECT_EQ(draft.getQuantity, 4);
    EXPECT_EQ(draft.minimumQuantity, std::nullopt);
    EXPECT_EQ(draft.minimumSpendKobo, 500'000);
}

// Volume is chosen because it puts percent, amount and minimum spend on view together. Both money
// fields draft as nullopt for blank, zero, negative, non-numeric, overflowing and NaN texts.
// Percent keeps 0 and -20 as numbers but drops text, overflow and NaN.
TEST(PromotionFormTest, AmountsOnlyAbove0AndPercentsOnlyAsNumbersReachTheDraft) {
    struct Case {
        QString text;
        std::optional<double> percent;
    };
    const Case cases[] = {
        {QString(), std::nullopt},
        {QStringLiteral("  "), std::nullopt},
        {QStringLiteral("0"), 0.0},
        {QStringLiteral("-20"), -20.0},
        {QStringLiteral("abc"), std::nullopt},
        {QStringLiteral("1e400"), std::nullopt},
        {QStringLiteral("nan"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        PromotionForm form = named(PromotionType::volume);
        for (Field field : {Field::minimumSpend, Field::amount, Field::percent})
            form.setText(field, c.text);
        const PromotionDraft draft = form.draft();
        EXPECT_EQ(draft.minimumSpendKobo, std::nullopt);
        EXPECT_EQ(draft.discountAmountKobo, std::nullopt);
        EXPECT_EQ(draft.discountPercent, c.percent);
    }
}

}  // namespace
}  // namespace quillo
