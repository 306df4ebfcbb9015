/*
 * Tests the two label sheet presets and their cell positions in millimetres, how LabelSheetPdf
 * repeats items by copies and counts sheets, and a full PDF render. The render test writes the PDF
 * to a temporary folder and checks it with external command-line tools: pdfinfo for page count and
 * title, pdftotext for the printed text, pdftoppm for page images, and zbarimg to scan every
 * barcode back to its label code.
 */
#include "features/catalog/application/label_sheet_pdf.h"
#include "core/domain/errors.h"
#include "support/await.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

using namespace quillo;
using namespace quillo::test;

namespace {

BarcodeLabelItem item(const QString& id, int copies, std::optional<QString> barcode = std::nullopt,
                      qint64 price = 150'000) {
    return {.productId = id,
            .name = QStringLiteral("Item ") + id,
            .barcode = std::move(barcode),
            .priceKobo = price,
            .categoryName = std::nullopt,
            .copies = copies};
}

const LabelSheetLayout& preset(const QString& id) {
    for (const auto& layout : LabelSheetLayout::presets())
        if (layout.id == id) return layout;
    // A preset id that is not found throws, which fails the test that asked for it.
    throw std::runtime_error("no such preset");
}

// Fails the test if the program runs past 60 seconds; returns only its standard output, read as
// UTF-8.
QString run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(60'000)) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

TEST(LabelSheetLayoutTest, PresetsAndCellsInMillimetres) {
    const auto& presets = LabelSheetLayout::presets();
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[0].id, "a4-24");
    EXPECT_EQ(presets[0].label, QStringLiteral("A4, 24 labels (70 × 37 mm)"));
    EXPECT_EQ(presets[1].label, QStringLiteral("A4, 21 labels (63.5 × 38.1 mm)"));

    struct Case {
        QString layout;
        int position;
        QRectF cell;
    };
    const Case cases[] = {
        {"a4-24", 0, {0.0, 0.5, 70.0, 37.0}},      {"a4-24", 4, {70.0, 37.5, 70.0, 37.0}},
        {"a4-24", 23, {140.0, 259.5, 70.0, 37.0}}, {"a4-21", 2, {139.29, 15.15, 63.5, 38.1}},
        {"a4-21", 18, {7.21, 243.75, 63.5, 38.1}},
    };
    for (const Case& c : cases) {
        const QRectF cell = preset(c.layout).cellMm(c.position);
        EXPECT_NEAR(cell.left(), c.cell.left(), 1e-9) << c.layout.toStdString() << c.position;
        EXPECT_NEAR(cell.top(), c.cell.top(), 1e-9) << c.layout.toStdString() << c.position;
        // The size must match exactly, while the corner only needs to be within 1e-9 mm.
        EXPECT_EQ(cell.size(), c.cell.size());
    }
}

TEST(LabelSheetPdfTest, ExpandsCopiesAndCountsSheets) {
    // Each item is repeated copies times in input order, and an item with 0 copies drops out.
    const auto labels = LabelSheetPdf::expand({item("a", 2), item("z", 0), item("b", 3)});
    QStringList ids;
    for (const auto& l : labels) ids << l.productId;
    EXPECT_EQ(ids, (QStringList{"a", "a", "b", "b", "b"}));

    struct Case {
        int labels;
        QString layout;
        int sheets;
    };
    const Case cases[] = {
        {0, "a4-24", 0}, {24, "a4-24", 1}, {25, "a4-24", 2}, {21, "a4-21", 1}, {22, "a4-21", 2}};
    for (const Case& c : cases)
        EXPECT_EQ(LabelSheetPdf::sheetCount({item("x", c.labels)}, preset(c.layout)), c.sheets)
            << c.labels;

    try {
        // Zero labels in total must throw ArgumentError before any sheet is built.
        LabelSheetPdf::buildNow({item("x", 0)}, preset("a4-24"), QStringLiteral("Shop"));
        FAIL() << "no labels must fail";
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.displayText(), "Invalid argument(s): Choose at least one label to print.");
    }
}

// The sheet as a shop would check it: page count, printed text, and every barcode scanning back
// to its label code.
TEST(LabelSheetPdfTest, TwentyFiveLabelsMakeTwoPagesWhoseBarcodesScan) {
    const QString longCode = QStringLiteral("ABCDEFGHIJ-0123456789-XYZ");  // 25 characters
    // 1 + 1 + 22 + 1 gives 25 labels, one more than a 24-label sheet holds, hence two pages.
    std::vector<BarcodeLabelItem> items{
        item(QStringLiteral("01890a5d-ac96-774b-bcce-b302099a8057"), 1),  // code from the id
        item(QStringLiteral("p2"), 1, longCode, 99'950),
        item(QStringLiteral("p3"), 22, QStringLiteral(" 5012345678900 ")),
        item(QStringLiteral("p4"), 1, QStringLiteral("4006"), 50'000),
    };
    // Prices 99'950 and 50'000 kobo should print as NGN 999.50 and NGN 500.00, and the shop name
    // is expected upper-cased with the naira sign written as NGN.
    const QByteArray pdf =
        await(LabelSheetPdf::build(items, preset("a4-24"), QStringLiteral("Mama Ngozi ₦ Shop")));
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("labels.pdf"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(pdf);
    out.close();

    const QString info = run(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Shelf labels\\n"))))
        << info.toStdString();

    // A look at the first sheet as the shop will print it.
    QDir().mkpath(QStringLiteral(QUILLO_BUILD_DIR "/screenshots"));
    // Renders only page 1 at 110 dpi into the build's screenshots folder; this image is kept to
    // look at and is not checked.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("110"), QStringLiteral("-png"), QStringLiteral("-f"),
         QStringLiteral("1"), QStringLiteral("-singlefile"), file,
         QStringLiteral(QUILLO_BUILD_DIR "/screenshots/label_sheet-a4-24")});

    const QString text = run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("MAMA NGOZI NGN SHOP")));
    EXPECT_TRUE(text.contains(QStringLiteral("NGN 999.50")));
    EXPECT_TRUE(text.contains(QStringLiteral("NGN 500.00")));

    // 600 dpi grayscale pages are for the scanner; pdftoppm names them page-1.png and page-2.png.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-gray"),
         QStringLiteral("-png"), file, folder.file(QStringLiteral("page"))});
    QStringList decoded;
    for (const QString& page : {QStringLiteral("page-1.png"), QStringLiteral("page-2.png")}) {
        const QString found =
            run(QStringLiteral("zbarimg"),
                {QStringLiteral("-q"), QStringLiteral("--raw"), folder.file(page)});
        decoded << found.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The scanner reports a repeated code once per page.
    decoded.removeDuplicates();
    // The sort makes the order in which codes were found irrelevant.
    decoded.sort();
    // The item with no barcode scans as the first 12 characters of its id, and the padded barcode
    // scans without its spaces.
    QStringList expected{QStringLiteral("01890a5d-ac9"), longCode, QStringLiteral("4006"),
                         QStringLiteral("5012345678900")};
    expected.sort();
    EXPECT_EQ(decoded, expected);
}
