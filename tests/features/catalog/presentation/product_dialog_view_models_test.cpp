/*
 * Drives the add and edit product view models directly, without widgets, and checks how typed
 * field texts are validated, turned into create and update commands, and summarised as margin
 * feedback. Each test builds a fresh view model through the fixture, which owns a test store and a
 * category repository over it. Text goes in through setText per field. submit then either returns
 * a command or leaves per-field errors, and for a selling price below cost it emits notify
 * instead. The add dialog also draws barcode digits from a random source that tests can inject.
 */
#include "features/catalog/application/category_repository.h"
#include "features/catalog/catalog_test_support.h"
#include "features/catalog/presentation/add_product_view_model.h"
#include "features/catalog/presentation/edit_product_view_model.h"
#include "features/catalog/presentation/models/product_category_choices.h"
#include "support/sequence_id_generator.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QSignalSpy>

using namespace quillo;
using namespace quillo::test;

namespace {

using Add = AddProductViewModel::Field;
using Edit = EditProductViewModel::Field;

// Sample product with prices in kobo: 120000 and 150000 show in the edit dialog as 1200.00 and
// 1500.00, so selling sits above cost and an untouched edit submits cleanly. It has no wholesale
// price, which is why the edit dialog's wholesale text starts empty.
CatalogProduct rice() {
    return CatalogProduct{.id = "p-1",
                          .barcode = QStringLiteral("6151234567890"),
                          .name = "Rice 5kg",
                          .imagePath = QStringLiteral("/pictures/rice.jpg"),
                          .categoryName = QStringLiteral("Groceries & Staples"),
                          .reorderLevel = 5,
                          .isTaxable = false,
                          .costPriceKobo = 120000,
                          .sellingPriceKobo = 150000};
}

// The repository is declared after the store it reads, and members are built in declaration order,
// so store.db() already exists when the repository is constructed.
class ProductDialogModelsTest : public ::testing::Test {
protected:
    // An empty random source is passed through as is. The barcode test shows the view model still
    // produces valid codes with it, so only tests that need fixed digits supply one.
    std::unique_ptr<AddProductViewModel> addDialog(AddProductViewModel::RandomInt random = {}) {
        return std::make_unique<AddProductViewModel>(categories, std::move(random));
    }
    // Defaults to the rice sample so most edit tests start from a product that submits without
    // error.
    std::unique_ptr<EditProductViewModel> editDialog(CatalogProduct product = rice()) {
        return std::make_unique<EditProductViewModel>(std::move(product), categories);
    }

    TestStore store;
    // Category ids come from a sequence generator with the cat- prefix, so they are predictable
    // within a test.
    CategoryRepository categories{store.db(),
                                  std::make_unique<SequenceIdGenerator>(QStringLiteral("cat-"))};
};

}  // namespace

// Each case starts a new view model with a valid name and selling price, then overwrites one
// field, so a failure can only come from that field. Add messages embed the field's label, such as
// Selling Price (₦) *. Blank cost, reorder level and barcode are allowed, and reorder level " -1 "
// passes here although the edit dialog rejects it.
TEST_F(ProductDialogModelsTest, AddDialogChecksEachFieldWithItsLabel) {
    const struct {
        Add field;
        const char* text;
        std::optional<QString> error;
    } cases[] = {
        {Add::Name, "  ", "Product Name * is required."},
        {Add::Selling, "", "Selling Price (₦) * is required."},
        {Add::Selling, "12.345", "Enter a valid Selling Price (₦) *."},
        {Add::Cost, "1,000", "Enter a valid Cost Price (₦)."},
        {Add::Cost, "", std::nullopt},
        {Add::Wholesale, "-3", "Enter a valid Wholesale Price (₦) [Optional Trade Price]."},
        {Add::OpeningStock, "2.5", "Enter a valid Opening Stock."},
        {Add::ReorderLevel, "five", "Enter a valid Reorder Level."},
        {Add::ReorderLevel, "", std::nullopt},
        {Add::ReorderLevel, " -1 ", std::nullopt},
        {Add::Barcode, "  ", std::nullopt},
    };
    for (const auto& c : cases) {
        auto vm = addDialog();
        vm->setText(Add::Name, QStringLiteral("Milo 400g"));
        vm->setText(Add::Selling, QStringLiteral("10"));
        vm->setText(c.field, QString::fromUtf8(c.text));
        // Submit must succeed exactly when no error is expected, and the field's error must match,
        // which means empty on success.
        EXPECT_EQ(vm->submit().has_value(), !c.error) << c.text;
        EXPECT_EQ(vm->error(c.field), c.error) << c.text;
    }
}

// The first pass leaves optional fields blank or whitespace. These map to nullopt for barcode,
// category, image and wholesale, and to zero for cost, reorder level and opening stock. Taxable
// defaults to true and the product type to STANDARD. The second pass fills every field.
TEST_F(ProductDialogModelsTest, AddDialogBuildsTheCommandFromTheTexts) {
    auto vm = addDialog();
    vm->setText(Add::Name, QStringLiteral("  Milo 400g "));
    vm->setText(Add::Selling, QStringLiteral("1500"));
    vm->setText(Add::ReorderLevel, QString());
    vm->setText(Add::Barcode, QStringLiteral("  "));
    vm->setText(Add::Category, QStringLiteral(" "));
    CreateProductCommand command = *vm->submit();
    // Surrounding spaces are trimmed from the name.
    EXPECT_EQ(command.name, "Milo 400g");
    EXPECT_EQ(command.barcode, std::nullopt);
    EXPECT_EQ(command.categoryName, std::nullopt);
    EXPECT_EQ(command.imagePath, std::nullopt);
    EXPECT_EQ(command.reorderLevel, 0);
    EXPECT_EQ(command.costPriceKobo, 0);
    // Prices become kobo at two decimal places: 1500 gives 150000.
    EXPECT_EQ(command.sellingPriceKobo, 150000);
    EXPECT_EQ(command.wholesalePriceKobo, std::nullopt);
    EXPECT_EQ(command.productType, "STANDARD");
    EXPECT_EQ(command.openingStock, 0);
    EXPECT_TRUE(command.isTaxable);

    vm->setText(Add::Cost, QStringLiteral("1200.5"));
    vm->setText(Add::Wholesale, QStringLiteral("1400"));
    vm->setText(Add::OpeningStock, QStringLiteral(" 24 "));
    vm->setText(Add::ReorderLevel, QStringLiteral("-1"));
    vm->setText(Add::Barcode, QStringLiteral(" 615 "));
    vm->setText(Add::Category, QStringLiteral(" Beverages "));
    vm->setImagePath(QStringLiteral("/support/product_images/a.png"));
    vm->setTaxable(false);
    command = *vm->submit();
    // 1200.5 reads as 1200.50, so 120050 kobo; 1400 gives 140000; " 24 " is trimmed before
    // parsing.
    EXPECT_EQ(command.costPriceKobo, 120050);
    EXPECT_EQ(command.wholesalePriceKobo, 140000);
    EXPECT_EQ(command.openingStock, 24);
    EXPECT_EQ(command.reorderLevel, -1);  // the repository refuses it
    EXPECT_EQ(command.barcode, "615");
    EXPECT_EQ(command.categoryName, "Beverages");
    EXPECT_EQ(command.imagePath, "/support/product_images/a.png");
    EXPECT_FALSE(command.isTaxable);
}

// Runs one check against both dialogs through a QObject pointer and a submit closure. For the edit
// dialog, the sample costs 1200.00, so 1199.99 is one kobo below cost. For the add dialog, cost is
// 10.01 against a selling price of 10. In both cases submit returns nothing and notify fires once
// with the same message.
TEST_F(ProductDialogModelsTest, SellingBelowCostIsToldAndKeepsTheDialogOpen) {
    for (bool editing : {false, true}) {
        std::unique_ptr<QObject> vm;
        std::function<bool()> submit;
        if (editing) {
            auto edit = editDialog();
            edit->setText(Edit::Selling, QStringLiteral("1199.99"));
            submit = [e = edit.get()] { return e->submit().has_value(); };
            vm = std::move(edit);
        } else {
            auto add = addDialog();
            add->setText(Add::Name, QStringLiteral("Milo"));
            add->setText(Add::Cost, QStringLiteral("10.01"));
            add->setText(Add::Selling, QStringLiteral("10"));
            submit = [a = add.get()] { return a->submit().has_value(); };
            vm = std::move(add);
        }
        // The string-based SIGNAL macro lets the spy connect through the QObject pointer without
        // the concrete view model type.
        QSignalSpy told(vm.get(), SIGNAL(notify(QString)));
        EXPECT_FALSE(submit());
        ASSERT_EQ(told.count(), 1);
        EXPECT_EQ(told[0][0].toString(), "Selling price cannot be lower than cost price.");
    }
}

// Margin is measured against selling price. Cost 12.50 and selling 10 give a 2.50 loss and
// -2.50/10 = -25.0%. Cost 1000 and selling 1150.75 give 150.75/1150.75 ≈ 13.1%. An unparsable cost
// counts as zero, so abc reads like 0.00. A blank, zero or invalid selling price gives no card at
// all.
TEST_F(ProductDialogModelsTest, AddDialogMarginCard) {
    using Kind = AddProductViewModel::MarginCard::Kind;
    const struct {
        const char* cost;
        const char* selling;
        std::optional<AddProductViewModel::MarginCard> card;
    } cases[] = {
        {"0.00", "10", {{Kind::Profit, "+₦10.00 profit / unit • 100.0% gross margin"}}},
        {"12.50",
         "10",
         {{Kind::Loss, "Loss Warning: Selling price is ₦2.50 below cost (-25.0% margin)."}}},
        {"7", "7", {{Kind::BreakEven, "Break-even: Selling at cost (0% margin)"}}},
        {"800", "1000", {{Kind::Profit, "+₦200.00 profit / unit • 20.0% gross margin"}}},
        {"1000", "1150.75", {{Kind::Profit, "+₦150.75 profit / unit • 13.1% gross margin"}}},
        {"abc", "10", {{Kind::Profit, "+₦10.00 profit / unit • 100.0% gross margin"}}},
        {"0.00", "", std::nullopt},
        {"5", "", std::nullopt},
        {"5", "0", std::nullopt},
        {"5", "12.345", std::nullopt},
    };
    for (const auto& c : cases) {
        auto vm = addDialog();
        vm->setText(Add::Cost, QString::fromUtf8(c.cost));
        vm->setText(Add::Selling, QString::fromUtf8(c.selling));
        EXPECT_EQ(vm->marginCard(), c.card) << c.cost << " / " << c.selling;
    }
}

// A stub source records the range it is asked for and returns 10000000. The code is 200 followed
// by that value, 20010000000, and the range 10000000 to 99999999 keeps the suffix at eight digits.
// The second half uses the default source twice and checks only the pattern, since its digits
// vary.
TEST_F(ProductDialogModelsTest, GenerateGivesElevenCharactersFromTheRandomSource) {
    std::vector<std::pair<qint64, qint64>> asked;
    auto vm = addDialog([&asked](qint64 low, qint64 high) {
        asked.emplace_back(low, high);
        return qint64(10000000);
    });
    vm->generateBarcode();
    EXPECT_EQ(vm->text(Add::Barcode), "20010000000");
    EXPECT_EQ(asked, (std::vector<std::pair<qint64, qint64>>{{10000000, 99999999}}));

    const QRegularExpression code(QStringLiteral("^200\\d{8}$"));
    auto real = addDialog();
    real->generateBarcode();
    const QString first = real->text(Add::Barcode);
    real->generateBarcode();
    for (const QString& generated : {first, real->text(Add::Barcode)})
        EXPECT_TRUE(code.match(generated).hasMatch()) << generated.toStdString();
}

// After load, names come back as Snacks then Bakery, the order they were created. Suggestions
// match any part of a name regardless of case: AK finds Bakery, and empty text returns all.
// Passing a newly created category fills the field, and the list then reads alphabetically with
// the new name. The edit dialog accepts the same call without a load first.
TEST_F(ProductDialogModelsTest, ANewCategoryIsSuggestedAtOnceAndSaved) {
    await(categories.createCategory(QStringLiteral("Snacks"), std::nullopt, "#D97706"));
    await(categories.createCategory(QStringLiteral("Bakery"), std::nullopt, "#EA580C"));
    auto vm = addDialog();
    await(vm->categories()->load());
    EXPECT_EQ(vm->categories()->names(), QStringList({"Snacks", "Bakery"}));
    EXPECT_EQ(vm->categories()->suggestions(QStringLiteral("AK")), QStringList{"Bakery"});
    EXPECT_EQ(vm->categories()->suggestions(QString()), QStringList({"Snacks", "Bakery"}));

    const Category spices =
        await(categories.createCategory(QStringLiteral("Spices"), std::nullopt, "#16A34A"));
    vm->categoryCreated(spices);
    EXPECT_EQ(vm->text(Add::Category), "Spices");
    EXPECT_EQ(vm->categories()->names(), QStringList({"Bakery", "Snacks", "Spices"}));
    vm->setText(Add::Name, QStringLiteral("Suya Pepper"));
    vm->setText(Add::Selling, QStringLiteral("500"));
    EXPECT_EQ(vm->submit()->categoryName, "Spices");

    auto edit = editDialog();
    edit->categoryCreated(spices);
    EXPECT_EQ(edit->text(Edit::Category), "Spices");
    EXPECT_TRUE(edit->categories()->suggestions(QStringLiteral("sp")).contains("Spices"));
    EXPECT_EQ(edit->submit()->categoryName, "Spices");
}

// Prices load as two-decimal text: 120000 kobo gives 1200.00 and 140050 gives 1400.50. A missing
// wholesale price loads as empty text, and a missing barcode shows placeholder text.
TEST_F(ProductDialogModelsTest, EditDialogStartsFromTheProduct) {
    auto vm = editDialog();
    EXPECT_EQ(vm->text(Edit::Name), "Rice 5kg");
    EXPECT_EQ(vm->text(Edit::Category), "Groceries & Staples");
    EXPECT_EQ(vm->text(Edit::Cost), "1200.00");
    EXPECT_EQ(vm->text(Edit::Selling), "1500.00");
    EXPECT_EQ(vm->text(Edit::Wholesale), "");
    EXPECT_EQ(vm->text(Edit::ReorderLevel), "5");
    EXPECT_FALSE(vm->isTaxable());
    EXPECT_EQ(vm->barcodeText(), "6151234567890");
    CatalogProduct bare = rice();
    bare.barcode.reset();
    bare.wholesalePriceKobo = 140050;
    EXPECT_EQ(editDialog(bare)->barcodeText(), "No barcode assigned");
    EXPECT_EQ(editDialog(bare)->text(Edit::Wholesale), "1400.50");
}

// Edit messages are generic rather than labelled. Name needs at least two characters after
// trimming, so " A " fails. An unparsable cost also reports the decimal-places message. Reorder
// level must be a whole number of 0 or more and, unlike in the add dialog, may not be blank. A
// blank category is allowed.
TEST_F(ProductDialogModelsTest, EditDialogChecksInOrder) {
    const struct {
        Edit field;
        const char* text;
        std::optional<QString> error;
    } cases[] = {
        {Edit::Name, " ", "This field is required."},
        {Edit::Name, " A ", "Use at least 2 characters."},
        {Edit::Selling, "", "This field is required."},
        {Edit::Selling, "12.345", "Use up to 2 decimal places."},
        {Edit::Cost, "abc", "Use up to 2 decimal places."},
        {Edit::Cost, "", std::nullopt},
        {Edit::Wholesale, "1,400", "Use up to 2 decimal places."},
        {Edit::ReorderLevel, "", "Enter a whole number of 0 or more."},
        {Edit::ReorderLevel, "-1", "Enter a whole number of 0 or more."},
        {Edit::ReorderLevel, "1.5", "Enter a whole number of 0 or more."},
        {Edit::ReorderLevel, " 0 ", std::nullopt},
        {Edit::Category, " ", std::nullopt},
    };
    for (const auto& c : cases) {
        auto vm = editDialog();
        vm->setText(c.field, QString::fromUtf8(c.text));
        EXPECT_EQ(vm->submit().has_value(), !c.error) << c.text;
        EXPECT_EQ(vm->error(c.field), c.error) << c.text;
    }
}

// The nested optional separates three states. An empty outer optional leaves the picture
// untouched, an empty inner one clears it and sets removeImage, and a path sends that path.
// Setting the path the product already has sends nothing. An untouched product with no picture
// does not ask for removal.
TEST_F(ProductDialogModelsTest, EditCommandSendsOnlyThePictureChange) {
    const struct {
        std::optional<std::optional<QString>> picture;  // outer none: untouched
        std::optional<QString> imagePath;
        bool removeImage;
    } cases[] = {
        {std::nullopt, std::nullopt, false},
        {std::optional<QString>(), std::nullopt, true},
        {QStringLiteral("/support/product_images/new.png"),
         QStringLiteral("/support/product_images/new.png"), false},
        {QStringLiteral("/pictures/rice.jpg"), std::nullopt, false},
    };
    for (const auto& c : cases) {
        auto vm = editDialog();
        if (c.picture) vm->setImagePath(*c.picture);
        const UpdateProductCommand command = *vm->submit();
        EXPECT_EQ(command.imagePath, c.imagePath);
        EXPECT_EQ(command.removeImage, c.removeImage);
    }
    CatalogProduct none = rice();
    none.imagePath.reset();
    EXPECT_FALSE(editDialog(none)->submit()->removeImage);
}

// A blank category is sent as an empty string rather than nullopt, unlike the add command. The
// untouched cost passes through from the product, and +8 parses as 8.
TEST_F(ProductDialogModelsTest, EditCommandFields) {
    auto vm = editDialog();
    vm->setText(Edit::Name, QStringLiteral(" Rice 10kg "));
    vm->setText(Edit::Category, QStringLiteral("  "));
    vm->setText(Edit::Selling, QStringLiteral("3000"));
    vm->setText(Edit::ReorderLevel, QStringLiteral("+8"));
    vm->setTaxable(true);
    const UpdateProductCommand command = *vm->submit();
    EXPECT_EQ(command.productId, "p-1");
    EXPECT_EQ(command.name, "Rice 10kg");
    EXPECT_EQ(command.categoryName, "");
    EXPECT_EQ(command.sellingPriceKobo, 300000);
    EXPECT_EQ(command.costPriceKobo, 120000);
    EXPECT_EQ(command.reorderLevel, 8);
    EXPECT_EQ(command.wholesalePriceKobo, std::nullopt);
    EXPECT_TRUE(command.isTaxable);
}

// Cost 12.50 and selling 10 show a 2.50 loss with the second flag set and -25.0%. When selling is
// 0 the percentage reads — instead of dividing by zero, and cost 0 with selling 0 still counts as
// profit. A blank cost or an invalid selling price gives the default-constructed panel.
TEST_F(ProductDialogModelsTest, EditDialogMarginPanel) {
    const struct {
        const char* cost;
        const char* selling;
        EditProductViewModel::MarginPanel panel;
    } cases[] = {
        {"7", "7", {true, false, "Profit per unit", "₦0.00", "Gross margin: 0.0%"}},
        {"12.50", "10", {true, true, "Loss per unit", "₦2.50", "Gross margin: -25.0%"}},
        {"0", "10", {true, false, "Profit per unit", "₦10.00", "Gross margin: 100.0%"}},
        {"0", "0", {true, false, "Profit per unit", "₦0.00", "Gross margin: —"}},
        {"5", "0", {true, true, "Loss per unit", "₦5.00", "Gross margin: —"}},
        {"", "10", {}},
        {"5", "1,000", {}},
    };
    for (const auto& c : cases) {
        auto vm = editDialog();
        vm->setText(Edit::Cost, QString::fromUtf8(c.cost));
        vm->setText(Edit::Selling, QString::fromUtf8(c.selling));
        EXPECT_EQ(vm->marginPanel(), c.panel) << c.cost << " / " << c.selling;
    }
}
