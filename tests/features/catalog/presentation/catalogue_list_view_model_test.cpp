/*
 * Tests CatalogueFilter and CatalogueListViewModel: the stock, search and category filters, the
 * badge and row texts, and how the view model follows a live list. The pure filter tests build
 * product vectors and call shown, criteria, categoryOptions and the static text helpers directly.
 * The fixture instead feeds a LiveListModel through setRows and reads what the view model shows.
 * Each setRows stands for a change made elsewhere, so these tests show that filter choices survive
 * a list being replaced.
 */
#include "features/catalog/presentation/catalogue_list_view_model.h"

#include "core/models/predicate_filter_model.h"

#include <gtest/gtest.h>

using namespace quillo;

namespace {

using Stock = CatalogueFilter::Stock;

// Defaults give an in-stock product, with stock 10 above reorder level 0. The price is fixed so
// only the arguments vary between products.
CatalogProduct catalogueProduct(const QString& id, const QString& name,
                                std::optional<QString> category = std::nullopt,
                                std::optional<QString> barcode = std::nullopt, qint64 stock = 10,
                                qint64 reorder = 0) {
    CatalogProduct p;
    p.id = id;
    p.name = name;
    p.categoryName = std::move(category);
    p.barcode = std::move(barcode);
    p.stockOnHand = stock;
    p.reorderLevel = reorder;
    // 150'00 kobo, which is ₦150.00.
    p.sellingPriceKobo = 150'00;
    return p;
}

// Keeps list order, so comparing name lists also checks the filter's ordering.
QStringList namesOf(const std::vector<CatalogProduct>& products) {
    QStringList names;
    for (const CatalogProduct& p : products) names << p.name;
    return names;
}

// Returns a raw owning pointer that the fixture wraps in a unique_ptr. Rows are keyed by product
// id. The single column returns an empty QVariant because the tests read rows through the view
// model, not the column.
LiveListModel<CatalogProduct>* newEntries() {
    return new LiveListModel<CatalogProduct>(
        [](const CatalogProduct& p) { return p.id; },
        {{QStringLiteral("Product"), [](const CatalogProduct&, int) { return QVariant(); }}});
}

}  // namespace

// Stock at or below zero is out of stock, whatever the reorder level. Stock above zero and up to
// the reorder level is low, so 5 with reorder 5 counts as low. Anything above the reorder level is
// in stock. Low and out never both apply, and Stock::all shows every case.
TEST(CatalogueFilterTest, StockStatesDecideTheBadgeAndTheStockFilter) {
    const struct {
        qint64 stock;
        qint64 reorder;
        QString badge;
        bool low;
        bool out;
    } cases[] = {
        {0, 5, "Out of stock", false, true},  {-3, 0, "Out of stock", false, true},
        {3, 5, "3 · Low stock", true, false}, {5, 5, "5 · Low stock", true, false},
        {6, 5, "6 in stock", false, false},   {1, 0, "1 in stock", false, false},
    };
    for (const auto& c : cases) {
        const std::vector<CatalogProduct> one{
            catalogueProduct("p", "Milo", std::nullopt, std::nullopt, c.stock, c.reorder)};
        // Labels any failure with the case's badge text.
        SCOPED_TRACE(c.badge.toStdString());
        EXPECT_EQ(CatalogueListViewModel::stockBadge(one[0]).text, c.badge);
        EXPECT_EQ(CatalogueFilter{.stock = Stock::low}.shown(one).size(), c.low ? 1u : 0u);
        EXPECT_EQ(CatalogueFilter{.stock = Stock::out}.shown(one).size(), c.out ? 1u : 0u);
        EXPECT_EQ(CatalogueFilter{.stock = Stock::all}.shown(one).size(), 1u);
    }
}

// The search is trimmed, ignores letter case (including accented letters) and matches any
// substring of the name or the barcode. " abc-7 " finds barcode ABC-778 and "12345" finds it
// inside 6151234500019.
TEST(CatalogueFilterTest, TheQueryMatchesNameOrBarcodeIgnoringCaseAndSurroundingSpaces) {
    const std::vector<CatalogProduct> entries{
        catalogueProduct("1", "Élan Bath Soap", std::nullopt, QStringLiteral("ABC-778")),
        catalogueProduct("2", "Peak Milk 400g", std::nullopt, QStringLiteral("6151234500019")),
        catalogueProduct("3", "Loose Rice"),
    };
    const struct {
        QString search;
        QStringList shown;
    } cases[] = {
        {"  éLAN ", {"Élan Bath Soap"}},
        {"MILK", {"Peak Milk 400g"}},
        {" abc-7 ", {"Élan Bath Soap"}},
        {"12345", {"Peak Milk 400g"}},
        {"rice", {"Loose Rice"}},
        {"   ", {"Élan Bath Soap", "Peak Milk 400g", "Loose Rice"}},
        {"no barcode", {}},
    };
    // "no barcode" finds nothing, so the search does not look at the "No barcode" display text.
    // Whitespace alone filters nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search.toStdString());
        const CatalogueFilter filter{.searchText = c.search};
        EXPECT_EQ(namesOf(filter.shown(entries)), c.shown);
        // filtersActive is true exactly when the trimmed search is non-empty.
        EXPECT_EQ(filter.criteria(entries).filtersActive(), !c.search.trimmed().isEmpty());
    }
}

// Options are trimmed and made distinct while keeping letter case, then sorted by character code
// so uppercase comes first. " Tea " merges with "Tea", "tea" stays separate, and the blank and
// missing categories give no option.
TEST(CatalogueFilterTest, CategoryOptionsAreTrimmedDistinctAndSortedByCharacterCode) {
    const std::vector<CatalogProduct> entries{
        catalogueProduct("1", "Lipton", QStringLiteral(" Tea ")),
        catalogueProduct("2", "Top Tea", QStringLiteral("Tea")),
        catalogueProduct("3", "Green", QStringLiteral("tea")),
        catalogueProduct("4", "Apple", QStringLiteral("apple")),
        catalogueProduct("5", "Zobo", QStringLiteral("Zobo")),
        catalogueProduct("6", "Salt", QStringLiteral("  ")),
        catalogueProduct("7", "Sugar"),
    };
    EXPECT_EQ(CatalogueFilter::categoryOptions(entries),
              (QStringList{"Tea", "Zobo", "apple", "tea"}));

    // The selected category is compared after trimming, so " Tea " matches "Tea" but "tea" does
    // not.
    const CatalogueFilter tea{.selectedCategory = QStringLiteral("Tea")};
    EXPECT_EQ(namesOf(tea.shown(entries)), (QStringList{"Lipton", "Top Tea"}));
    const CatalogueFilter lower{.selectedCategory = QStringLiteral("tea")};
    EXPECT_EQ(namesOf(lower.shown(entries)), QStringList{"Green"});

    // Badges use the trimmed name, and a blank or missing category reads "Uncategorised".
    EXPECT_EQ(CatalogueListViewModel::categoryBadge(entries[0]), "Tea");
    EXPECT_EQ(CatalogueListViewModel::categoryBadge(entries[5]), "Uncategorised");
    EXPECT_EQ(CatalogueListViewModel::categoryBadge(entries[6]), "Uncategorised");
}

// A tax-exempt product with no barcode carries only the "Tax exempt" badge. The bundle shows its
// type, its wholesale price and "Taxable", in that order.
TEST(CatalogueFilterTest, RowTextsNameWhatTheProductLacksAndCarries) {
    CatalogProduct plain = catalogueProduct("1", "Loose Rice");
    plain.isTaxable = false;
    EXPECT_EQ(CatalogueListViewModel::barcodeText(plain), "No barcode");
    const std::vector<CatalogueListViewModel::Badge> plainBadges =
        CatalogueListViewModel::detailBadges(plain);
    ASSERT_EQ(plainBadges.size(), 1u);
    EXPECT_EQ(plainBadges[0].text, "Tax exempt");

    CatalogProduct bundle =
        catalogueProduct("2", "Breakfast Pack", std::nullopt, QStringLiteral("615"));
    bundle.productType = QStringLiteral("BUNDLE");
    // 1'250'000 kobo is ₦12,500.00, and the selling price of 1'500'050 kobo is ₦15,000.50, shown
    // with thousands separators and two decimals.
    bundle.wholesalePriceKobo = 1'250'000;
    bundle.sellingPriceKobo = 1'500'050;
    QStringList texts;
    for (const auto& badge : CatalogueListViewModel::detailBadges(bundle)) texts << badge.text;
    EXPECT_EQ(texts, (QStringList{"BUNDLE", "Wholesale: ₦12,500.00", "Taxable"}));
    EXPECT_EQ(CatalogueListViewModel::barcodeText(bundle), "615");
    EXPECT_EQ(CatalogueListViewModel::priceText(bundle), "₦15,000.50");
    EXPECT_EQ(CatalogueListViewModel::actionsTooltip(bundle), "Actions for Breakfast Pack");
}

// entries is declared before vm, so the list exists when the view model is built from it and
// outlives it.
class CatalogueListViewModelTest : public ::testing::Test {
protected:
    std::unique_ptr<LiveListModel<CatalogProduct>> entries{newEntries()};
    CatalogueListViewModel vm{entries.get()};

    // Reads rows in the view model's shown order.
    QStringList shownNames() const {
        QStringList names;
        for (int row = 0; row < vm.shownCount(); ++row) names << vm.shownAt(row).name;
        return names;
    }
};

// A chosen category with no remaining products stays selected but stops filtering. The options
// drop it, effectiveCategory is empty and every row shows. When a product in it returns, the
// filter applies again without another setCategory.
TEST_F(CatalogueListViewModelTest, AChosenCategoryRestsWhileItsLastProductIsGoneAndReturns) {
    const CatalogProduct milo = catalogueProduct("1", "Milo", QStringLiteral("Beverages"));
    const CatalogProduct rice = catalogueProduct("2", "Rice", QStringLiteral("Grains"));
    const CatalogProduct beans = catalogueProduct("3", "Beans", QStringLiteral("Grains"));
    entries->setRows({milo, rice, beans});
    vm.setCategory(QStringLiteral("Beverages"));
    EXPECT_EQ(shownNames(), QStringList{"Milo"});
    // The summary reads "N of M" while filters narrow the list, and just "M products" when nothing
    // is filtered.
    EXPECT_EQ(vm.summaryText(), "1 of 3 products");
    EXPECT_TRUE(vm.filtersActive());

    // Deactivated elsewhere: the live list no longer holds it.
    entries->setRows({rice, beans});
    // Beverages vanished from the options with its last product.
    EXPECT_EQ(vm.categoryOptions(), QStringList{"Grains"});
    EXPECT_EQ(vm.effectiveCategory(), std::nullopt);
    EXPECT_FALSE(vm.filtersActive());
    EXPECT_EQ(shownNames(), (QStringList{"Rice", "Beans"}));
    EXPECT_EQ(vm.summaryText(), "2 products");

    // Milo comes back in the middle of the list, and the stored selection takes effect again.
    entries->setRows({rice, milo, beans});
    EXPECT_EQ(vm.effectiveCategory(), QStringLiteral("Beverages"));
    EXPECT_EQ(shownNames(), QStringList{"Milo"});
    EXPECT_EQ(vm.summaryText(), "1 of 3 products");
}

// The low-stock filter is re-evaluated on each setRows. Milo drops to 5 against its reorder level
// of 5 and enters, while Rice rises to 9 and leaves.
TEST_F(CatalogueListViewModelTest, LiveChangesKeepTheFilterAndItsCounts) {
    entries->setRows({catalogueProduct("1", "Milo", std::nullopt, std::nullopt, 10, 5),
                      catalogueProduct("2", "Rice", std::nullopt, std::nullopt, 2, 5)});
    vm.setStock(Stock::low);
    EXPECT_EQ(shownNames(), QStringList{"Rice"});

    // A sale takes Milo down to its reorder level; a delivery lifts Rice above it.
    entries->setRows({catalogueProduct("1", "Milo", std::nullopt, std::nullopt, 5, 5),
                      catalogueProduct("2", "Rice", std::nullopt, std::nullopt, 9, 5)});
    // Only Milo is low now, so one of the two products is shown.
    EXPECT_EQ(shownNames(), QStringList{"Milo"});
    EXPECT_EQ(vm.summaryText(), "1 of 2 products");
}

// Search "m" matches Milo and Malt by name, ignoring case. Labels follow the shown rows in order
// with one copy each, and no match disables printing. Reset clears all three filters.
TEST_F(CatalogueListViewModelTest, NoMatchDisablesLabelsAndResetShowsEverythingAgain) {
    entries->setRows(
        {catalogueProduct("1", "Milo", QStringLiteral("Beverages"), QStringLiteral("111")),
         catalogueProduct("2", "Malt", QStringLiteral("Beverages")),
         catalogueProduct("3", "Rice", QStringLiteral("Grains"), QStringLiteral("333"), 0)});
    vm.setSearchText(QStringLiteral("m"));
    EXPECT_EQ(vm.labelButtonText(), "Print Shelf Labels (2)");
    const std::vector<BarcodeLabelItem> labels = vm.shownLabels();
    ASSERT_EQ(labels.size(), 2u);
    // Each label is built from the shown product at the same position.
    EXPECT_EQ(labels[0], BarcodeLabelItem::fromProduct(vm.shownAt(0)));
    EXPECT_EQ(labels[0].name, "Milo");
    EXPECT_EQ(labels[1].name, "Malt");
    EXPECT_EQ(labels[1].copies, 1);

    vm.setSearchText(QStringLiteral("zzz"));
    EXPECT_EQ(vm.summaryText(), "0 of 3 products");
    EXPECT_EQ(vm.labelButtonText(), "Print Shelf Labels (0)");
    // With zero rows shown, label printing is disabled.
    EXPECT_FALSE(vm.canPrintLabels());

    vm.setCategory(QStringLiteral("Grains"));
    vm.setStock(Stock::out);
    // The category and stock choices made just before are also cleared here, not only the search.
    vm.resetFilters();
    EXPECT_EQ(vm.filter().searchText, QString());
    EXPECT_EQ(vm.filter().selectedCategory, std::nullopt);
    EXPECT_EQ(vm.filter().stock, Stock::all);
    EXPECT_EQ(vm.summaryText(), "3 products");
    EXPECT_TRUE(vm.canPrintLabels());
}
