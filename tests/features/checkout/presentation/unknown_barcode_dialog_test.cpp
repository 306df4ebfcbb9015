/*
 * Tests for the dialog shown when a scanned code matches no product, which lets staff pick a
 * catalogue product to take that code. UnknownBarcodeDialog::show returns a future that resolves
 * to the chosen product or to nullopt when the dialog is dismissed or the backdrop is tapped. The
 * fixture opens it over a plain screen and reaches its controls by object name.
 */
#include "features/checkout/presentation/unknown_barcode_dialog.h"

#include "core/widgets/dialog_host.h"
#include "support/await.h"
#include "support/screen_fixture.h"
#include "support/widget_driver.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace quillo::test {
namespace {

// Builds a product with only the id, name and barcode set, which is all the dialog's item text
// reads.
CatalogProduct product(const QString& id, const QString& name, std::optional<QString> barcode) {
    CatalogProduct p;
    p.id = id;
    p.name = name;
    p.barcode = std::move(barcode);
    return p;
}

// The current barcode is trimmed, and a missing or blank one is shown as "none".
TEST(UnknownBarcodeItemText, ShowsTheNameAndTheBarcodeItCarriesNow) {
    struct Case {
        std::optional<QString> barcode;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("6001234567890"), "Rice 5kg (Current: 6001234567890)"},
        {QStringLiteral("  4005 "), "Rice 5kg (Current: 4005)"},
        {std::nullopt, "Rice 5kg (Current: none)"},
        {QStringLiteral("   "), "Rice 5kg (Current: none)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnknownBarcodeDialog::productItemText(
                      product(QStringLiteral("rice"), QStringLiteral("Rice 5kg"), c.barcode)),
                  c.expected);
    }
}

// The dialog over a plain screen in the till's window, with a small catalogue.
class UnknownBarcodeDialogTest : public ScreenFixture {
protected:
    // A bare widget stands for the selling screen that the dialog opens over.
    UnknownBarcodeDialogTest() {
        screen_ = new QWidget;
        showRoot(screen_);
    }
    // Returns the future only after the dialog named "unknownBarcodeDialog" is on screen, so tests
    // can reach its controls at once.
    QFuture<std::optional<CatalogProduct>> open() {
        QFuture<std::optional<CatalogProduct>> chosen =
            UnknownBarcodeDialog::show(screen_, QStringLiteral("5012345678900"), catalogue_);
        waitForDialog(QStringLiteral("unknownBarcodeDialog"));
        return chosen;
    }
    QComboBox* products() { return control<QComboBox>(dialog(), "unknownBarcodeProduct"); }
    QPushButton* assign() { return control<QPushButton>(dialog(), "unknownBarcodeAssign"); }

    QWidget* screen_;
    // The drop-down lists the products in this order, so index 1 is the product without a barcode.
    std::vector<CatalogProduct> catalogue_{
        product(QStringLiteral("oil"), QStringLiteral("Palm Oil 1L"), QStringLiteral("111222")),
        product(QStringLiteral("rice"), QStringLiteral("Rice 5kg"), std::nullopt),
        product(QStringLiteral("sugar"), QStringLiteral("Sugar 500g"), QStringLiteral("333444")),
    };
};

TEST_F(UnknownBarcodeDialogTest, AssignWaitsForAChoiceAndGivesTheChosenProduct) {
    QFuture<std::optional<CatalogProduct>> chosen = open();
    EXPECT_EQ(control<QLabel>(dialog(), "unknownBarcodeCode")->text(), "5012345678900");
    QComboBox* list = products();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(0), "Palm Oil 1L (Current: 111222)");
    EXPECT_EQ(list->itemText(1), "Rice 5kg (Current: none)");
    EXPECT_EQ(list->itemText(2), "Sugar 500g (Current: 333444)");
    // No product is preselected, so assign starts disabled and focus waits in the list.
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_FALSE(assign()->isEnabled());
    EXPECT_EQ(assign()->accessibleName(), "Assign & Add to Cart");
    EXPECT_TRUE(list->hasFocus());

    // The second product, chosen from the keyboard.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentIndex(), 1);
    EXPECT_TRUE(assign()->isEnabled());
    // A scanner's Enter landing in the drop-down does not link the code.
    QTest::keyClick(list, Qt::Key_Return);
    settle();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_FALSE(chosen.isFinished());

    screenshot(QStringLiteral("unknown_barcode"), QStringLiteral("product-chosen"));
    // A second screenshot at a small window size covers the layout at 1024×600.
    resizeWindow(1024, 600);
    screenshot(QStringLiteral("unknown_barcode"), QStringLiteral("product-chosen-small"));

    // Only the assign button resolves the future with the selected product, and the dialog then
    // closes.
    click(dialog(), QStringLiteral("unknownBarcodeAssign"));
    const std::optional<CatalogProduct> result = await(chosen);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, catalogue_[1]);
    settle();
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(UnknownBarcodeDialogTest, DismissAndATapOutsideGiveNoProduct) {
    QFuture<std::optional<CatalogProduct>> dismissed = open();
    // A selection made before dismissing is not returned.
    products()->setCurrentIndex(0);
    click(dialog(), QStringLiteral("unknownBarcodeDismiss"));
    EXPECT_EQ(await(dismissed), std::nullopt);
    settle();

    QFuture<std::optional<CatalogProduct>> outside = open();
    products()->setCurrentIndex(2);
    // A click near the corner of the top route lands outside the dialog's panel and also resolves
    // to nullopt, even with a product selected.
    QTest::mouseClick(dialogs().topRoute(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(await(outside), std::nullopt);
}

}  // namespace
}  // namespace quillo::test
