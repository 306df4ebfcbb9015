/*
 * Checks the built-in list of sample catalogue items against a fixed make-up. One test walks every
 * item once. It checks each item's category, prices, stock levels, image file name and image
 * address field by field. It also tallies names, barcodes, files, categories, barcode kinds and
 * taxable flags into sets and counters, which are compared after the loop.
 */
#include "features/catalog/domain/catalog_sample_item.h"
#include "features/catalog/domain/default_category.h"

#include <gtest/gtest.h>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QUrl>

using namespace quillo;

namespace {

// Weights the first twelve digits 1, 3, 1, 3 and so on, then checks the thirteenth against the
// tens complement of their sum. A sum of 87 needs check digit 3, and a sum of 90 needs 0 because
// the outer modulo turns 10 into 0. Only the length is checked here, so the caller matches
// thirteen digits first.
bool validEan13(const QString& code) {
    if (code.size() != 13) return false;
    int sum = 0;
    for (int i = 0; i < 12; ++i) sum += code[i].digitValue() * (i % 2 ? 3 : 1);
    return (10 - sum % 10) % 10 == code[12].digitValue();
}

}  // namespace

TEST(CatalogSampleItemTest, TheListHasItsMakeUp) {
    const auto items = catalogSampleItems();
    ASSERT_EQ(items.size(), 45u);

    QSet<QString> defaultNames;
    for (const DefaultCategory& c : defaultCategories()) defaultNames << c.name;
    QMap<QString, int> perCategory;
    QSet<QString> names, barcodes, files;
    int inStore = 0, ean13 = 0, taxable = 0;
    // In-store codes are 2001 and eight more digits, twelve in all, so none can also count as a
    // thirteen-digit EAN-13. With 23 and 22 expected, every one of the 45 barcodes is one kind or
    // the other.
    const QRegularExpression inStoreCode(QStringLiteral("^2001\\d{8}$"));
    const QRegularExpression eanDigits(QStringLiteral("^\\d{13}$"));
    const QRegularExpression fileName(QStringLiteral("^[a-z0-9_]+\\.jpg$"));
    for (const CatalogSampleItem& item : items) {
        const QString name = item.name;
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(defaultNames.contains(item.categoryName));
        ++perCategory[item.categoryName];
        names << name;
        barcodes << item.barcode;
        files << item.imageFileName;
        if (inStoreCode.match(item.barcode).hasMatch()) ++inStore;
        if (eanDigits.match(item.barcode).hasMatch() && validEan13(item.barcode)) ++ean13;
        taxable += item.isTaxable ? 1 : 0;
        EXPECT_GE(item.costPriceKobo, 17'000);
        EXPECT_LE(item.costPriceKobo, 850'000);
        EXPECT_GE(item.sellingPriceKobo, 25'000);
        EXPECT_LE(item.sellingPriceKobo, 1'020'000);
        EXPECT_GT(item.sellingPriceKobo, item.costPriceKobo);
        EXPECT_GE(item.openingStock, 20);
        EXPECT_LE(item.openingStock, 96);
        EXPECT_GE(item.reorderLevel, 4);
        EXPECT_LE(item.reorderLevel, 24);
        EXPECT_TRUE(fileName.match(item.imageFileName).hasMatch());
        const QUrl address(QString::fromUtf8(item.imageUrl));
        EXPECT_EQ(address.scheme(), "https");
        // A reserved suffix that never resolves: no till ever fetches a sample picture.
        EXPECT_TRUE(address.host().endsWith(".invalid"));
    }
    // The sets drop repeats, so a size of 45 means no two items share a name, a barcode or an
    // image file.
    EXPECT_EQ(names.size(), 45);
    EXPECT_EQ(barcodes.size(), 45);
    EXPECT_EQ(files.size(), 45);
    EXPECT_EQ(inStore, 23);
    EXPECT_EQ(ean13, 22);
    EXPECT_EQ(taxable, 34);
    EXPECT_EQ(perCategory, (QMap<QString, int>{{"Dairy & Refrigerated", 18},
                                               {"Beverages & Drinks", 9},
                                               {"Groceries & Staples", 5},
                                               {"Toiletries & Personal Care", 5},
                                               {"Snacks & Confectionery", 4},
                                               {"Bakery & Fresh Foods", 2},
                                               {"Household & Cleaning", 2}}));
}
