/*
 * Tests the catalogue panel at two levels: its view model alone, and the panel inside the checkout
 * home screen. The view-model tests feed hand-built product rows and check the category chips,
 * name and barcode search, the scan that a typed barcode triggers, the Enter key and the stock
 * badges. The screen tests sign a cashier in with a PIN, open a shift if asked, wait for the
 * product grid to fill and then type, click and press Enter as a user would, checking the cart,
 * grid, messenger text and empty state. A last test starts from a store with no products and
 * checks the tile width once products arrive.
 */
#include "features/checkout/presentation/catalogue_panel.h"
#include "checkout_home_fixture.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/literal_caption.h"
#include "core/widgets/messenger.h"
#include "features/checkout/presentation/catalogue_panel_view_model.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

namespace quillo::test {
namespace {

using Vm = CataloguePanelViewModel;

// Every product costs 100'00 kobo and has a stock of 10 unless told otherwise; only the fields the
// tests read are set.
CatalogProduct product(const QString& id, const QString& name, std::optional<QString> barcode,
                       std::optional<QString> category = std::nullopt, qint64 stock = 10) {
    CatalogProduct p;
    p.id = id;
    p.name = name;
    p.barcode = std::move(barcode);
    p.categoryName = std::move(category);
    p.stockOnHand = stock;
    p.sellingPriceKobo = 100'00;
    return p;
}

QStringList names(const std::vector<CatalogProduct>& products) {
    QStringList out;
    for (const CatalogProduct& p : products) out << p.name;
    return out;
}

TEST(CataloguePanelViewModelTest, ChipsAreTrimmedDeduplicatedAndAllComesFirst) {
    // Covers each edge: a padded " Fruit " that must merge with "Fruit", a category named "All", a
    // blank category and none at all.
    const CatalogueRows catalogue{
        product(QStringLiteral("a"), QStringLiteral("Apple"), std::nullopt,
                QStringLiteral(" Fruit ")),
        product(QStringLiteral("b"), QStringLiteral("Bread"), std::nullopt,
                QStringLiteral("Bakery")),
        product(QStringLiteral("c"), QStringLiteral("Cherry"), std::nullopt,
                QStringLiteral("Fruit")),
        product(QStringLiteral("d"), QStringLiteral("Dates"), std::nullopt, QStringLiteral("All")),
        product(QStringLiteral("e"), QStringLiteral("Eggs"), std::nullopt, QStringLiteral("  ")),
        product(QStringLiteral("f"), QStringLiteral("Flour"), std::nullopt),
    };
    // All leads, then names in first-seen order (Fruit before Bakery, not alphabetical); the
    // padded duplicate, the "All" category and the blank or missing ones add no chip.
    EXPECT_EQ(
        Vm::extractCategories(catalogue),
        (QStringList{QStringLiteral("All"), QStringLiteral("Fruit"), QStringLiteral("Bakery")}));

    Vm model;
    model.setCatalogue(&catalogue);
    model.chooseCategory(QStringLiteral("Fruit"));
    // Apple's " Fruit " matches the Fruit chip, so filtering compares trimmed names too.
    EXPECT_EQ(names(model.filtered()),
              (QStringList{QStringLiteral("Apple"), QStringLiteral("Cherry")}));
    // A category literally named "All" is the All chip: every product shows.
    model.chooseCategory(QStringLiteral("All"));
    EXPECT_EQ(model.filtered().size(), catalogue.size());
}

TEST(CataloguePanelViewModelTest, NameSearchIgnoresCaseAndBarcodeSearchDoesNot) {
    const CatalogueRows catalogue{
        product(QStringLiteral("a"), QStringLiteral("peak milk"), QStringLiteral("ABC123")),
        product(QStringLiteral("b"), QStringLiteral("Bread"), QStringLiteral("xyz789")),
    };
    Vm model;
    model.setCatalogue(&catalogue);
    // The query is trimmed and the name compared without case, so "  PEAK " finds "peak milk".
    model.searchChanged(QStringLiteral("  PEAK "));
    EXPECT_EQ(names(model.filtered()), QStringList{QStringLiteral("peak milk")});
    model.searchChanged(QStringLiteral("abc"));
    EXPECT_TRUE(model.filtered().empty()) << "barcodes match with their letter case";
    model.searchChanged(QStringLiteral("ABC"));
    EXPECT_EQ(names(model.filtered()), QStringList{QStringLiteral("peak milk")});
}

TEST(CataloguePanelViewModelTest, TypedBarcodesAddFromTheEighthCharacterOn) {
    const CatalogueRows catalogue{
        product(QStringLiteral("ean"), QStringLiteral("Peak Milk"),
                QStringLiteral("5901234123457")),
        product(QStringLiteral("short"), QStringLiteral("Gum"), QStringLiteral("1234567")),
        product(QStringLiteral("eight"), QStringLiteral("Salt"), QStringLiteral("87654321")),
        product(QStringLiteral("longer"), QStringLiteral("Salt Big"),
                QStringLiteral("876543210000")),
    };
    Vm model;
    model.setCatalogue(&catalogue);
    // Feeds the code one character longer each time, as typing would, and stops at the first
    // prefix that makes searchChanged return a scan.
    const auto type = [&](const QString& code) {
        std::optional<QString> scanned;
        for (int i = 1; i <= code.size() && !scanned; ++i)
            scanned = model.searchChanged(code.left(i));
        return scanned;
    };
    // No barcode equals any shorter prefix, so the scan fires only at the thirteenth digit, with
    // the whole code.
    EXPECT_EQ(type(QStringLiteral("5901234123457")), QStringLiteral("5901234123457"));
    EXPECT_EQ(model.searchQuery(), QString()) << "the search empties";
    // Gum's seven-digit barcode never scans while typing; only Enter, through submit, scans it.
    EXPECT_EQ(type(QStringLiteral("1234567")), std::nullopt) << "seven characters only filter";
    EXPECT_EQ(names(model.filtered()), QStringList{QStringLiteral("Gum")});
    EXPECT_EQ(model.submit(QStringLiteral("1234567")).scan, QStringLiteral("1234567"));
    // Typing stops at "87654321", Salt's barcode, so the longer Salt Big code is never reached.
    EXPECT_EQ(type(QStringLiteral("876543210000")), QStringLiteral("87654321"))
        << "the eight-digit barcode wins at the eighth digit";
    // An eight-character prefix that equals no barcode only filters.
    EXPECT_EQ(type(QStringLiteral("59012341")), std::nullopt) << "part of a barcode";
}

TEST(CataloguePanelViewModelTest, EnterAddsByIdOrTheOneProductLeft) {
    const CatalogueRows catalogue{
        product(QStringLiteral("p-1"), QStringLiteral("Peak Milk"), QStringLiteral("111")),
        product(QStringLiteral("p-2"), QStringLiteral("Peak Milk Tin"), std::nullopt),
        product(QStringLiteral("p-3"), QStringLiteral("Bournvita"), std::nullopt, std::nullopt, 0),
    };
    Vm model;
    model.setCatalogue(&catalogue);
    // Enter trims the text and scans it as given, here the id p-2.
    EXPECT_EQ(model.submit(QStringLiteral(" p-2 ")).scan, QStringLiteral("p-2"));
    model.searchChanged(QStringLiteral("peak"));
    const Vm::Submit two = model.submit(QStringLiteral("peak"));
    // "peak" leaves both Peak Milk products, so Enter neither scans nor adds.
    EXPECT_FALSE(two.scan || two.add) << "two products left";
    model.searchChanged(QStringLiteral("bourn"));
    const Vm::Submit one = model.submit(QStringLiteral("bourn"));
    ASSERT_TRUE(one.add.has_value());
    // Bournvita has stock 0, yet as the only match Enter still adds it.
    EXPECT_EQ(one.add->id, QStringLiteral("p-3")) << "even out of stock";
    // Blank input adds nothing.
    EXPECT_FALSE(model.submit(QStringLiteral("   ")).add.has_value());
}

TEST(CataloguePanelViewModelTest, StockBadges) {
    // Each case pairs a stock and reorder level with the expected text and tone: 5 over a reorder
    // level of 2 still warns, 6 over 2 is in stock, 6 at a reorder level of 6 warns, and zero or
    // negative stock is out of stock.
    const struct {
        qint64 stock;
        qint64 reorder;
        QString text;
        MessageKind tone;
    } cases[] = {
        {5, 2, QStringLiteral("5 left"), MessageKind::Warning},
        {6, 2, QStringLiteral("6 in stock"), MessageKind::Success},
        {6, 6, QStringLiteral("6 left"), MessageKind::Warning},
        {0, 0, QStringLiteral("Out of stock"), MessageKind::Error},
        {-3, 0, QStringLiteral("Out of stock"), MessageKind::Error},
    };
    for (const auto& c : cases) {
        const Vm::Badge badge = Vm::stockBadge(c.stock, c.reorder);
        EXPECT_EQ(badge.text, c.text);
        EXPECT_EQ(badge.tone, c.tone) << c.text.toStdString();
    }
}

class CataloguePanelScreenTest : public CheckoutHomeFixture {
protected:
    // Bournvita starts with no stock and rice with three; only milk gets a barcode, the 13-digit
    // one typed below.
    void SetUp() override {
        addStaff(QStringLiteral("ada"), QStringLiteral("Ada Obi"), QStringLiteral("cashier"),
                 QStringLiteral("2468"));
        addProduct(QStringLiteral("milk"), QStringLiteral("Peak Milk"), 150'000, 10);
        addProduct(QStringLiteral("bournvita"), QStringLiteral("Bournvita"), 250'000, 0);
        addProduct(QStringLiteral("rice"), QStringLiteral("Rice 5kg"), 500'000, 3);
        setBarcode(QStringLiteral("milk"), QStringLiteral("5901234123457"));
        showHome();
        signIn(QStringLiteral("2468"));
        // A dialog after sign-in is taken as the open-shift prompt; the test waits until the shift
        // is active.
        if (dialog()) {
            click(dialog(), QStringLiteral("openShiftButton"));
            pumpUntil([&] { return home->session().activeShift().has_value(); });
        }
        // All three products count as rows, the out-of-stock one included.
        pumpUntil([&] { return grid()->model()->rowCount() == 3; });
        settle();
    }
    QListView* grid() { return control<QListView>(home, QStringLiteral("productGrid")); }
    QLineEdit* search() { return control<QLineEdit>(home, QStringLiteral("catalogueSearch")); }
    // Returns the quantity of the first cart line for the id, or 0 when none holds it.
    qint64 inCart(const QString& id) {
        for (const CheckoutLine& line : home->session().cart())
            if (line.product.id == id) return line.quantity;
        return 0;
    }
};

TEST_F(CataloguePanelScreenTest, ATypedBarcodeAddsAtItsLastDigitAndEnterAddsTheOneLeft) {
    screenshot(QStringLiteral("checkout_home"), QStringLiteral("grid"));
    search()->setFocus();
    // Twelve digits only filter the grid down to milk; nothing is added yet.
    QTest::keyClicks(search(), QStringLiteral("590123412345"));
    EXPECT_EQ(inCart(QStringLiteral("milk")), 0);
    EXPECT_EQ(grid()->model()->rowCount(), 1);
    // The thirteenth digit completes the barcode: milk is added once, the search clears and the
    // grid shows all three again.
    QTest::keyClicks(search(), QStringLiteral("7"));
    EXPECT_EQ(inCart(QStringLiteral("milk")), 1);
    EXPECT_EQ(search()->text(), QString());
    EXPECT_EQ(grid()->model()->rowCount(), 3);
    EXPECT_EQ(messenger().currentText(), QStringLiteral("Scanned: Peak Milk • ₦1,500.00"));

    // Out of stock: the tile does not react, Enter on a search that leaves it alone adds it.
    QTest::keyClicks(search(), QStringLiteral("BOURN"));
    ASSERT_EQ(grid()->model()->rowCount(), 1);
    const QRect tile = grid()->visualRect(grid()->model()->index(0, 0));
    // Clicks the centre of the only tile, the out-of-stock Bournvita.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, tile.center());
    EXPECT_EQ(inCart(QStringLiteral("bournvita")), 0);
    // Enter with one product left adds it, stock or not.
    QTest::keyClick(search(), Qt::Key_Return);
    EXPECT_EQ(inCart(QStringLiteral("bournvita")), 1);
    EXPECT_EQ(messenger().currentText(), QStringLiteral("Added: Bournvita"));

    // The cart holds its whole stock now: only the refusal shows.
    QTest::keyClicks(search(), QStringLiteral("bourn"));
    // Bournvita's stock is 0 and one is already in the cart, so this Enter is refused and the
    // quantity stays at 1.
    QTest::keyClick(search(), Qt::Key_Return);
    EXPECT_EQ(inCart(QStringLiteral("bournvita")), 1);
    EXPECT_NE(messenger().currentText(), QStringLiteral("Added: Bournvita"));

    // A query that matches nothing hides the grid behind the empty state.
    QTest::keyClicks(search(), QStringLiteral("zzz"));
    settle();
    EXPECT_TRUE(control<QWidget>(home, QStringLiteral("catalogueEmpty"))->isVisible());
    screenshot(QStringLiteral("checkout_home"), QStringLiteral("no-match"));
}

// Category names reach the chips as written: "Toiletries & Personal Care" keeps its "&".
TEST_F(CataloguePanelScreenTest, CategoryChipsShowTheirNamesAsWritten) {
    const QStringList categories = {QStringLiteral("Toiletries & Personal Care"),
                                    QStringLiteral("Groceries & Staples")};
    // Sets the two categories straight in the store, and the test waits for the chips to appear
    // from that change.
    store.sync([categories](Conn& c) {
        ProductsCompanion toiletries;
        toiletries.categoryName = categories[0];
        c.updateById(toiletries, QStringLiteral("milk"));
        ProductsCompanion groceries;
        groceries.categoryName = categories[1];
        c.updateById(groceries, QStringLiteral("rice"));
    });
    auto* chips = control<ChipRow>(home, QStringLiteral("categoryChips"));
    pumpUntil([&] { return chips->chip(categories[1]) != nullptr; });
    settle();
    // shownCaption turns the chip's text into what it displays, which must equal the stored name,
    // ampersand included.
    for (const QString& name : categories) EXPECT_EQ(shownCaption(chips->chip(name)->text()), name);
    screenshot(QStringLiteral("checkout_home"), QStringLiteral("category_chips"));
}

class EmptyStoreCatalogueTest : public CheckoutHomeFixture {};

// A store that opens with no products shows the empty state; products added later come in as
// full-size tiles, not ones sized for the grid while it was hidden.
TEST_F(EmptyStoreCatalogueTest, ProductsAddedLaterGetFullSizeTiles) {
    addStaff(QStringLiteral("ada"), QStringLiteral("Ada Obi"), QStringLiteral("cashier"),
             QStringLiteral("2468"));
    showHome();
    signIn(QStringLiteral("2468"));
    // Same sign-in and shift steps as the screen fixture, but with no products seeded.
    if (dialog()) {
        click(dialog(), QStringLiteral("openShiftButton"));
        pumpUntil([&] { return home->session().activeShift().has_value(); });
    }
    auto* grid = control<QListView>(home, QStringLiteral("productGrid"));
    pumpUntil(
        [&] { return control<QWidget>(home, QStringLiteral("catalogueEmpty"))->isVisible(); });

    addProduct(QStringLiteral("milk"), QStringLiteral("Peak Evaporated Milk Full Cream 410g Tin"),
               150'000, 10);
    addProduct(QStringLiteral("rice"), QStringLiteral("Mama Gold Rice 5kg"), 500'000, 3);
    addProduct(QStringLiteral("oil"), QStringLiteral("Kings Vegetable Oil 1L"), 250'000, 0);
    addProduct(QStringLiteral("sugar"), QStringLiteral("Dangote Sugar 500g"), 80'000, 40);
    // Waits for the grid to be shown again with all four products, out-of-stock oil included.
    pumpUntil([&] { return grid->isVisible() && grid->model()->rowCount() == 4; });
    settle();
    const QRect tile = grid->visualRect(grid->model()->index(0, 0));
    // Four tiles across an 800-px grid: each near its widest, never the hidden grid's 96 px.
    EXPECT_GE(tile.width(), 150);
    // The upper bound allows one spacing on top of the widest tile.
    EXPECT_LE(tile.width(), CataloguePanel::kMaxTileWidth + CataloguePanel::kSpacing);
    screenshot(QStringLiteral("checkout_home"), QStringLiteral("grid-after-empty-store"));
}

}  // namespace
}  // namespace quillo::test
