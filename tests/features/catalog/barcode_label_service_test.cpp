/*
 * Checks how BarcodeLabelService turns label items into printer bytes. One worked item must match
 * a stored golden file byte for byte, and the other tests look for pieces of that output: store,
 * name, barcode, price and category lines. Each item prints its copies as whole labels in list
 * order, and BarcodeLabelItem can be built from a catalogue product.
 */
#include "features/catalog/application/barcode_label_service.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace quillo;

namespace {

const QString kStore = QStringLiteral("QUILLO Store");

// The worked example. Its 50,000 kobo prints as "NGN 500.00", and its barcode "4006" is short
// enough to print as given.
BarcodeLabelItem milk() {
    return {.productId = QStringLiteral("01890a5d-ac96-774b-bcce-b302099a8057"),
            .name = QStringLiteral("Milk 1L"),
            .barcode = QStringLiteral("4006"),
            .priceKobo = 50'000,
            .categoryName = QStringLiteral("Dairy"),
            .copies = 1};
}

// A failed open is reported but the test goes on; readAll then gives empty bytes, so the
// comparison with them fails too.
QByteArray goldenLabel() {
    QFile f(QStringLiteral(QUILLO_TEST_DATA_DIR "/catalog/shelf_label_milk.bin"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

QByteArray encode(const BarcodeLabelItem& item, const QString& store = kStore) {
    return BarcodeLabelService::encodeThermalLabels({item}, store);
}

// The bytes of the barcode command and its data, as the label prints them.
QByteArray barcodeCommand(const QByteArray& data) {
    // The length byte counts the two-character "{B" prefix as well as the data, so a 12-character
    // code gives 14 (hex 0e), as LabelCodeRules checks.
    return QByteArray("\x1dk\x49", 3) + char(data.size() + 2) + "{B" + data;
}

}  // namespace

TEST(BarcodeLabelServiceTest, WorkedExampleMatchesTheGoldenBytes) {
    EXPECT_EQ(encode(milk()), goldenLabel());
}

TEST(BarcodeLabelServiceTest, CopiesRepeatWholeSelfContainedLabels) {
    const QByteArray one = goldenLabel();
    // Three copies are the single label three times over. This works because each label opens and
    // closes with its own fixed command bytes, checked next.
    EXPECT_EQ(encode(milk().copyWith(3)), one + one + one);
    EXPECT_TRUE(one.startsWith(QByteArray("\x1b@", 2)));
    EXPECT_TRUE(one.endsWith(QByteArray("\x1dV\x01", 3)));

    BarcodeLabelItem bread = milk();
    bread.name = QStringLiteral("Bread");
    const QByteArray both =
        BarcodeLabelService::encodeThermalLabels({milk().copyWith(2), bread}, kStore);
    // Items print in list order and each item's copies stay together: milk twice, then bread once.
    EXPECT_EQ(both, one + one + encode(bread));

    EXPECT_TRUE(BarcodeLabelService::encodeThermalLabels({}, kStore).isEmpty());
    // Zero or negative copies print nothing, the same as an empty list.
    EXPECT_TRUE(
        BarcodeLabelService::encodeThermalLabels({milk().copyWith(0), bread.copyWith(-1)}, kStore)
            .isEmpty());
}

TEST(BarcodeLabelServiceTest, NameLineIsCutAtTwentyEightCharactersOfTheTypedName) {
    BarcodeLabelItem item = milk();
    item.name = QString(28, QLatin1Char('a'));
    // Exactly 28 characters print whole; 29 are cut to 25 plus "...", which keeps the line at 28.
    EXPECT_TRUE(encode(item).contains(QByteArray(28, 'a') + '\n'));
    item.name = QString(29, QLatin1Char('b'));
    EXPECT_TRUE(encode(item).contains(QByteArray(25, 'b') + "...\n"));
    // 28 typed characters stay whole even though the fold makes "₦" three letters long.
    item.name = QStringLiteral("₦") + QString(27, QLatin1Char('c'));
    EXPECT_TRUE(encode(item).contains("NGN" + QByteArray(27, 'c') + '\n'));
    item.name = QStringLiteral("Café Crème");
    EXPECT_TRUE(encode(item).contains("Cafe Creme\n"));
}

TEST(BarcodeLabelServiceTest, LabelCodeRules) {
    struct Case {
        std::optional<QString> barcode;
        QByteArray printed;  // empty: no barcode at all
    };
    // Null, empty and all-blank barcodes fall back to the first 12 characters of the product id,
    // and a given code is trimmed. A code of 24 characters prints, but one of 25 drops the barcode
    // command entirely.
    const Case cases[] = {
        {std::nullopt, "01890a5d-ac9"},
        {QString(), "01890a5d-ac9"},
        {QStringLiteral("   "), "01890a5d-ac9"},
        {QStringLiteral("  12 34  "), "12 34"},
        {QString(24, QLatin1Char('7')), QByteArray(24, '7')},
        {QString(25, QLatin1Char('7')), QByteArray()},
    };
    for (const Case& c : cases) {
        BarcodeLabelItem item = milk();
        item.barcode = c.barcode;
        const QByteArray label = encode(item);
        if (c.printed.isEmpty()) {
            // With no barcode the long code must not show as text either, yet the price and
            // category lines stay.
            EXPECT_FALSE(label.contains(QByteArray("\x1dk", 2)));
            EXPECT_FALSE(label.contains(QByteArray(25, '7')));
            EXPECT_TRUE(label.contains("NGN 500.00\n"));
            EXPECT_TRUE(label.contains("[ Dairy ]\n"));
        } else {
            EXPECT_TRUE(label.contains(barcodeCommand(c.printed) + '\n'))
                << c.printed.toStdString();
        }
    }
    BarcodeLabelItem noBarcode = milk();
    noBarcode.barcode = std::nullopt;
    EXPECT_EQ(noBarcode.labelCode(), "01890a5d-ac9");
    EXPECT_TRUE(encode(noBarcode).contains(QByteArray("\x1dk\x49\x0e", 4)));  // n = 12 + 2
}

TEST(BarcodeLabelServiceTest, OptionalLinesAndPrices) {
    BarcodeLabelItem item = milk();
    // A missing or empty category drops the bracketed line, but a blank one still prints, giving
    // "[    ]".
    item.categoryName = std::nullopt;
    EXPECT_FALSE(encode(item).contains("[ "));
    item.categoryName = QString();
    EXPECT_FALSE(encode(item).contains("[ "));
    item.categoryName = QStringLiteral("  ");
    EXPECT_TRUE(encode(item).contains("[    ]\n"));

    // A blank store name drops its line with its bold commands: the label goes from centring
    // straight to the name.
    EXPECT_TRUE(encode(milk(), QStringLiteral("  "))
                    .startsWith(QByteArray("\x1b@\x1b\x61\x01Milk 1L\n", 12)));
    // Store names are upper-cased, and the naira sign folds to NGN on this line too.
    EXPECT_TRUE(
        encode(milk(), QStringLiteral("Mama Ngozi ₦ Shop")).contains("MAMA NGOZI NGN SHOP\n"));

    item.priceKobo = -2'000;
    // Prices are kobo divided by 100, with two decimals and thousands separators: -2,000 gives
    // -20.00 and 150,000 gives 1,500.00.
    EXPECT_TRUE(encode(item).contains("NGN -20.00\n"));
    item.priceKobo = 150'000;
    EXPECT_TRUE(encode(item).contains("NGN 1,500.00\n"));
    // formattedPrice keeps the naira sign; only the printed bytes use NGN.
    EXPECT_EQ(item.formattedPrice(), QStringLiteral("₦1,500.00"));
}

TEST(BarcodeLabelItemTest, MadeFromACatalogueEntryWithOneCopy) {
    CatalogProduct product;
    product.id = QStringLiteral("p-1");
    product.name = QStringLiteral("Rice 5kg");
    product.barcode = QStringLiteral("123");
    product.sellingPriceKobo = 900'000;
    product.categoryName = QStringLiteral("Grains");
    // fromProduct uses the selling price as the label price and starts at one copy; copyWith
    // changes only the copy count.
    const BarcodeLabelItem item = BarcodeLabelItem::fromProduct(product);
    EXPECT_EQ(item, (BarcodeLabelItem{.productId = "p-1",
                                      .name = "Rice 5kg",
                                      .barcode = QStringLiteral("123"),
                                      .priceKobo = 900'000,
                                      .categoryName = QStringLiteral("Grains"),
                                      .copies = 1}));
    EXPECT_EQ(item.copyWith(5).copies, 5);
    EXPECT_EQ(item.copyWith(5).name, item.name);
}
