/*
 * Shows the real add and edit product dialogs over a fixture window and drives them by object
 * name. The tests check what the user sees, the layout limits, and the command each dialog yields.
 * Show returns a pending result that resolves to a command on save, or to nullopt on close or
 * cancel. Services combine the category repository, fakes for file picking and HTTP, and a
 * temporary support folder. Each test starts with the Snacks category already stored.
 */
#include "features/catalog/presentation/add_product_dialog.h"
#include "features/catalog/presentation/edit_product_dialog.h"

#include "core/widgets/dialog_host.h"
#include "core/widgets/messenger.h"
#include "features/catalog/application/category_repository.h"
#include "features/catalog/catalog_test_support.h"
#include "features/catalog/presentation/category_suggestion_field.h"
#include "support/fake_file_dialogs.h"
#include "support/fake_http_getter.h"
#include "support/screen_fixture.h"
#include "support/sequence_id_generator.h"
#include "support/temp_folder.h"
#include "support/widget_driver.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

using namespace quillo;
using namespace quillo::test;

namespace {

class ProductDialogsTest : public ScreenFixture {
protected:
    TestStore store;
    CategoryRepository categories{store.db(),
                                  std::make_unique<SequenceIdGenerator>(QStringLiteral("cat-"))};
    FakeFileDialogs fileDialogs;
    FakeHttpGetter http;
    TempFolder support;
    QWidget* root = nullptr;

    // Snacks is stored before any dialog opens, so the category field has something to offer once
    // it loads.
    void SetUp() override {
        await(categories.createCategory(QStringLiteral("Snacks"), std::nullopt, "#D97706"));
        root = new QWidget;
        showRoot(root);
    }
    // Picked pictures end up under the support folder, as the add test checks through the
    // product_images path.
    ProductDialogServices services() { return {categories, fileDialogs, http, support.path()}; }
    // Returns empty text for a missing or hidden label, so a cleared or hidden error label
    // compares equal to an empty string.
    QString labelText(const QString& name) {
        auto* label = control<QLabel>(dialog(), name);
        return label && label->isVisible() ? label->text() : QString();
    }
    // The two columns keep their widths whatever the picture row holds: the price fields sit
    // on one line, no caption wraps, and the VAT switch shows without scrolling.
    void expectAddDialogLaidOut() {
        // Y offset of a named control inside the dialog; equal offsets mean two fields share a
        // row.
        const auto top = [&](const char* name) {
            auto* shown = control<QWidget>(dialog(), name);
            return shown->mapTo(dialog(), QPoint(0, 0)).y();
        };
        EXPECT_EQ(top("productCost"), top("productSelling"));
        EXPECT_EQ(top("productOpeningStock"), top("productReorderLevel"));
        for (QLabel* caption : dialog()->findChildren<QLabel*>()) {
            if (caption->property("role") != QStringLiteral("fieldLabel")) continue;
            // A caption shorter than two line spacings did not wrap.
            EXPECT_LT(caption->height(), 2 * caption->fontMetrics().lineSpacing())
                << caption->text().toStdString();
        }
        auto* body = control<QScrollArea>(dialog(), "addProductBody");
        auto* taxable = control<QWidget>(dialog(), "productTaxable");
        const QRect shown(taxable->mapTo(body->viewport(), QPoint(0, 0)), taxable->size());
        EXPECT_TRUE(body->viewport()->rect().contains(shown));
        // The dialog must stay at least 48 pixels under 720; the small-screen tests apply the same
        // 48-pixel margin against 600.
        EXPECT_LE(dialog()->height(), 720 - 48);
    }
    // Queues the file the fake dialog returns on the next pick; the content is arbitrary bytes.
    void pick(const QString& name, QByteArray content = QByteArray("picture bytes")) {
        fileDialogs.nextPick = std::make_shared<FakePickedFile>(name, std::move(content));
    }
};

}  // namespace

// The fixed random value 12345678 makes the generated barcode 20012345678. A cost of 12.50 above a
// selling price of 10 shows the loss line and blocks save with an error message. 12.345 then fails
// on decimal places while the dialog stays open. 15 gives a 2.50 profit and 2.50/15 ≈ 16.7%
// margin.
TEST_F(ProductDialogsTest, AddProductFromTheFieldsToTheCommand) {
    auto closed =
        AddProductDialog::show(root, services(), [](qint64, qint64) { return qint64(12345678); });
    waitForDialog("addProductDialog");
    auto* category = control<CategorySuggestionField>(dialog(), "productCategory");
    // Categories load asynchronously, so the test waits until the field offers the stored one.
    pumpUntil([&] { return category->offered() == QStringList{"Snacks"}; });

    ASSERT_TRUE(typeInto(dialog(), "productName", "Milo 400g"));
    ASSERT_TRUE(typeInto(dialog(), "productCost", "12.50"));
    ASSERT_TRUE(typeInto(dialog(), "productSelling", "10"));
    settle();
    EXPECT_EQ(labelText("productMarginText"),
              "Loss Warning: Selling price is ₦2.50 below cost (-25.0% margin).");
    ASSERT_TRUE(click(dialog(), "addProductSave"));
    EXPECT_EQ(messenger().currentText(), "Selling price cannot be lower than cost price.");
    EXPECT_EQ(messenger().currentKind(), MessageKind::Error);
    expectAddDialogLaidOut();
    EXPECT_FALSE(screenshot("add_product_dialog", "below_cost").isEmpty());

    ASSERT_TRUE(typeInto(dialog(), "productSelling", "12.345"));
    ASSERT_TRUE(click(dialog(), "addProductSave"));
    settle();
    EXPECT_EQ(labelText("productSellingError"), "Enter a valid Selling Price (₦) *.");
    EXPECT_EQ(dialog()->objectName(), "addProductDialog");

    ASSERT_TRUE(typeInto(dialog(), "productSelling", "15"));
    ASSERT_TRUE(click(dialog(), "productGenerateBarcode"));
    settle();
    EXPECT_EQ(control<QLineEdit>(dialog(), "productBarcode")->text(), "20012345678");
    EXPECT_EQ(labelText("productMarginText"), "+₦2.50 profit / unit • 16.7% gross margin");

    pick(QStringLiteral("Milo.PNG"));
    ASSERT_TRUE(click(dialog(), "pickPhoto"));
    pumpUntil([&] { return control<QWidget>(dialog(), "removePhoto")->isVisible(); });
    EXPECT_EQ(control<QPushButton>(dialog(), "pickPhoto")->text(), "Change photo");

    // A category made on the spot goes into the field and the suggestions at once.
    ASSERT_TRUE(click(dialog(), "productNewCategory"));
    waitForDialog("createCategoryDialog");
    ASSERT_TRUE(typeInto(dialog(), "categoryName", "Beverages"));
    ASSERT_TRUE(click(dialog(), "categorySubmit"));
    waitForDialog("addProductDialog");
    EXPECT_EQ(category->text(), "Beverages");
    EXPECT_TRUE(category->offered().contains("Beverages"));
    expectAddDialogLaidOut();
    EXPECT_FALSE(screenshot("add_product_dialog", "filled").isEmpty());

    ASSERT_TRUE(click(dialog(), "addProductSave"));
    const std::optional<CreateProductCommand> command = await(closed);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->name, "Milo 400g");
    EXPECT_EQ(command->categoryName, "Beverages");
    EXPECT_EQ(command->barcode, "20012345678");
    // 12.50 and 15 become 1250 and 1500 kobo.
    EXPECT_EQ(command->costPriceKobo, 1250);
    EXPECT_EQ(command->sellingPriceKobo, 1500);
    // The reorder field is never typed into, so 5 is the value the dialog starts with.
    EXPECT_EQ(command->reorderLevel, 5);
    ASSERT_TRUE(command->imagePath);
    // The picture is copied into product_images under the support folder, and Milo.PNG ends in
    // lowercase .png.
    EXPECT_TRUE(command->imagePath->startsWith(support.path() + "/product_images/"));
    EXPECT_TRUE(command->imagePath->endsWith(".png"));
    EXPECT_TRUE(QFile::exists(*command->imagePath));
}

// A GIF is refused with an error message, and no photo is set, so the remove button stays hidden.
// Closing then resolves to nullopt.
TEST_F(ProductDialogsTest, APictureThatCannotBeStoredIsToldAndTheDialogCloses) {
    auto closed = AddProductDialog::show(root, services());
    waitForDialog("addProductDialog");
    pick(QStringLiteral("photo.gif"));
    ASSERT_TRUE(click(dialog(), "pickPhoto"));
    pumpUntil([&] { return messenger().isShowing(); });
    EXPECT_EQ(messenger().currentText(), "Choose a JPG, PNG, or WebP image.");
    EXPECT_EQ(messenger().currentKind(), MessageKind::Error);
    EXPECT_FALSE(control<QWidget>(dialog(), "removePhoto")->isVisible());
    ASSERT_TRUE(click(dialog(), "addProductClose"));
    EXPECT_EQ(await(closed), std::nullopt);
}

// Selling 1500 against cost 1200 shows ₦300.00, and 300/1500 gives 20.0%. Lowering selling to 1200
// gives ₦0.00 and 0.0%, since equal prices pass the below-cost check. A blank reorder level is
// refused. Removing the photo sends removeImage with no path, and the untouched wholesale price of
// 140000 goes through unchanged.
TEST_F(ProductDialogsTest, EditProductRemovesThePictureAndChecksTheThreshold) {
    const CatalogProduct rice{.id = "p-1",
                              .barcode = QStringLiteral("6151234567890"),
                              .name = "Rice 5kg",
                              .imagePath = support.file("rice.jpg"),
                              .categoryName = QStringLiteral("Snacks"),
                              .reorderLevel = 5,
                              .costPriceKobo = 120000,
                              .sellingPriceKobo = 150000,
                              .wholesalePriceKobo = 140000};
    auto closed = EditProductDialog::show(root, rice, services());
    waitForDialog("editProductDialog");
    EXPECT_EQ(control<QLineEdit>(dialog(), "productCost")->text(), "1200.00");
    EXPECT_EQ(labelText("productBarcode"), "6151234567890");
    EXPECT_EQ(labelText("productMarginAmount"), "₦300.00");
    EXPECT_EQ(labelText("productMarginPercent"), "Gross margin: 20.0%");
    EXPECT_FALSE(screenshot("edit_product_dialog", "opened").isEmpty());

    ASSERT_TRUE(typeInto(dialog(), "productSelling", "1200"));
    settle();
    EXPECT_EQ(labelText("productMarginAmount"), "₦0.00");
    EXPECT_EQ(labelText("productMarginPercent"), "Gross margin: 0.0%");
    ASSERT_TRUE(typeInto(dialog(), "productReorderLevel", ""));
    ASSERT_TRUE(click(dialog(), "editProductSave"));
    settle();
    EXPECT_EQ(labelText("productReorderLevelError"), "Enter a whole number of 0 or more.");
    EXPECT_FALSE(screenshot("edit_product_dialog", "errors").isEmpty());

    ASSERT_TRUE(typeInto(dialog(), "productReorderLevel", "3"));
    ASSERT_TRUE(click(dialog(), "removePhoto"));
    settle();
    EXPECT_EQ(control<QPushButton>(dialog(), "pickPhoto")->text(), "Add photo");
    ASSERT_TRUE(click(dialog(), "editProductSave"));
    const std::optional<UpdateProductCommand> command = await(closed);
    ASSERT_TRUE(command);
    EXPECT_TRUE(command->removeImage);
    EXPECT_EQ(command->imagePath, std::nullopt);
    EXPECT_EQ(command->sellingPriceKobo, 120000);
    EXPECT_EQ(command->reorderLevel, 3);
    EXPECT_EQ(command->wholesalePriceKobo, 140000);
}

// At 600 pixels tall the edit dialog must fit with at least 48 to spare. The bare product has no
// barcode, so the placeholder text shows.
TEST_F(ProductDialogsTest, SmallScreenStacksTheEditSections) {
    resizeWindow(1024, 600);
    CatalogProduct bare;
    bare.id = QStringLiteral("p-2");
    bare.name = QStringLiteral("Beans");
    bare.sellingPriceKobo = 0;
    auto closed = EditProductDialog::show(root, bare, services());
    waitForDialog("editProductDialog");
    EXPECT_EQ(labelText("productBarcode"), "No barcode assigned");
    EXPECT_LE(dialog()->height(), 600 - 48);
    EXPECT_FALSE(screenshot("edit_product_dialog", "small_screen").isEmpty());
    ASSERT_TRUE(click(dialog(), "editProductCancel"));
    EXPECT_EQ(await(closed), std::nullopt);
}

// At the same 600-pixel height the add dialog stays within 552 pixels, so its body must scroll
// rather than grow.
TEST_F(ProductDialogsTest, SmallScreenScrollsTheAddDialogInsideTheWindow) {
    resizeWindow(1024, 600);
    auto closed = AddProductDialog::show(root, services());
    waitForDialog("addProductDialog");
    EXPECT_LE(dialog()->height(), 600 - 48);
    EXPECT_FALSE(screenshot("add_product_dialog", "small_screen").isEmpty());
    ASSERT_TRUE(click(dialog(), "addProductCancel"));
    EXPECT_EQ(await(closed), std::nullopt);
}
