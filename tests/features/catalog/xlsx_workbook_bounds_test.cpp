#include "features/catalog/application/catalog_xlsx_import_service.h"

#include "core/domain/errors.h"
#include "features/catalog/application/xlsx_workbook_reader.h"
#include "features/catalog/domain/csv_table_reader.h"
#include "xlsx_bounds_fixture.h"

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

// What reading the workbook as the import does ends with: the failure's message, or the first
// product's name.
std::string readingOf(const QByteArray& bytes, std::stop_token stop = {}) {
    try {
        return CatalogXlsxImportService::readTable(bytes, std::move(stop))
            .rows.at(0)
            .at(0)
            .toStdString();
    } catch (const FormatError& error) {
        return error.message().toStdString();
    }
}

const std::string kRead = "Rice 1kg";
const std::string kUnreadable = XlsxWorkbookReader::unreadableText().toStdString();
const std::string kTooLarge = "The workbook is too large to read.";

// The workbook part and both relationship parts are read as the sheets are: a quit asked
// before the file is opened is seen before any of them is parsed.
TEST(XlsxWorkbookBoundsTest, AQuitIsSeenBeforeEveryPartTheWorkbookIsFoundBy) {
    // A part the parser refuses at once: which refusal comes first tells whether it was parsed.
    const QByteArray broken = "<unclosed";
    std::stop_source stop;
    stop.request_stop();
    const struct {
        const char* part;
        BoundsWorkbook workbook;
    } cases[] = {
        {"root relationships", boundsWorkbook(&BoundsWorkbook::rootPadding, broken)},
        {"workbook", boundsWorkbook(&BoundsWorkbook::workbookPadding, broken)},
        {"workbook relationships", boundsWorkbook(&BoundsWorkbook::relationshipPadding, broken)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        const QByteArray bytes = c.workbook.zipped();
        EXPECT_EQ(readingOf(bytes), kUnreadable);
        EXPECT_EQ(readingOf(bytes, stop.get_token()), CsvTableReader::stoppedText().toStdString());
    }
}

// Sheets and relationships are listed up to caps no workbook comes near; a list past one is
// refused before any sheet is read.
TEST(XlsxWorkbookBoundsTest, ListsPastTheirCapsAreRefused) {
    const int sheets = XlsxWorkbookReader::kMaxSheets;
    const int relationships = XlsxWorkbookReader::kMaxRelationships;
    BoundsWorkbook relistedAtCap;
    BoundsWorkbook relistedPastCap;
    for (int i = 1; i < sheets; ++i) relistedAtCap.moreSheets += sheetEntry(i + 1, "rId1");
    relistedPastCap.moreSheets = relistedAtCap.moreSheets + sheetEntry(sheets + 1, "rId1");
    BoundsWorkbook rootAtCap;
    BoundsWorkbook rootPastCap;
    for (int i = 1; i < relationships; ++i)
        rootAtCap.rootPadding += relationship("o" + QByteArray::number(i), "other", "o.xml");
    rootPastCap.rootPadding = rootAtCap.rootPadding + relationship("o", "other", "o.xml");
    const struct {
        const char* name;
        BoundsWorkbook workbook;
        bool refused;
    } cases[] = {
        // The price list and sheets of their own listed after it: the first populated is read.
        {"sheets at the cap", manySheets(sheets - 1), false},
        {"sheets past the cap", manySheets(sheets), true},
        {"one sheet listed again up to the cap", relistedAtCap, false},
        {"one sheet listed again past the cap", relistedPastCap, true},
        // The price list's own relationship is one.
        {"workbook relationships at the cap", manyRelationships(relationships - 1), false},
        {"workbook relationships past the cap", manyRelationships(relationships), true},
        {"root relationships at the cap", rootAtCap, false},
        {"root relationships past the cap", rootPastCap, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readingOf(c.workbook.zipped()), c.refused ? kUnreadable : kRead);
    }
}

// libzip's open of a whole package cannot be stopped, and its work grows with what the end of the
// file and the directory hold rather than with the file's size: each shape here took it seconds
// to a minute, or hundreds of MiB, at full size. So the directory is read by our own code, within
// caps, and libzip is given one part at a time.
TEST(XlsxWorkbookBoundsTest, APackageIsReadWithinBoundsWhateverItsDirectoryHolds) {
    const int entries = int(XlsxPackage::kMaxEntries);
    const auto stored = [](BoundsWorkbook workbook, QByteArray centralExtra = {}) {
        return HandmadeZip{workbook.parts(), std::move(centralExtra)};
    };
    // A price list with a picture beside each product holds an entry for each picture.
    BoundsWorkbook sheetsAmongEntries = packageOfEntries(entries);
    sheetsAmongEntries.sheetsBefore.assign(XlsxWorkbookReader::kMaxSheets - 1, sheetXml({}));
    sheetsAmongEntries.otherEntries -= XlsxWorkbookReader::kMaxSheets - 1;
    sheetsAmongEntries.otherNameChars = 200;
    BoundsWorkbook sheetsAmongLongNames = sheetsAmongEntries;
    sheetsAmongLongNames.otherEntries = 2'100;
    sheetsAmongLongNames.otherNameChars = 8'000;
    HandmadeZip countedModulo = stored(packageOfEntries(entries + 1));
    countedModulo.countModulo = true;
    const QByteArray priceList = BoundsWorkbook().zipped();
    HandmadeZip zip64Sizes = stored(BoundsWorkbook());
    zip64Sizes.zip64Fields = HandmadeZip::Zip64Fields::SizesAndPlace;
    zip64Sizes.deflated = true;
    HandmadeZip zip64Place = zip64Sizes;
    zip64Place.zip64Fields = HandmadeZip::Zip64Fields::Place;
    std::vector<std::pair<QString, QByteArray>> emptyZipLast = BoundsWorkbook().parts();
    emptyZipLast.emplace_back("xl/embeddings/empty.zip", emptyZip());
    const QByteArray withEmptyZipLast = HandmadeZip{emptyZipLast}.bytes();
    const int fieldsPerEntry = 16'383;  // as many as an entry's extra fields hold
    // An entry with the longest extra field takes at least this much of the directory.
    const qsizetype entryBytes = 46 + 65'535;
    const struct {
        const char* shape;
        QByteArray bytes;
        std::string reading;
    } cases[] = {
        {"entries at the cap", stored(packageOfEntries(entries)).bytes(), kRead},
        {"entries past the cap", stored(packageOfEntries(entries + 1)).bytes(), kTooLarge},
        {"entries past the cap, counted modulo 65,536", countedModulo.bytes(), kTooLarge},
        {"the most sheets among entries at the cap", stored(sheetsAmongEntries).bytes(), kRead},
        {"the most sheets among names past the directory's cap",
         stored(sheetsAmongLongNames).bytes(), kTooLarge},
        {"a directory past its cap",
         stored(packageOfEntries(int(XlsxPackage::kMaxDirectoryBytes / entryBytes) + 1),
                extraFieldOf(65'535))
             .bytes(),
         kTooLarge},
        {"entries with many extra fields",
         stored(packageOfEntries(64), emptyExtraFields(fieldsPerEntry)).bytes(), kRead},
        {"deflated parts with sizes and place in ZIP64 extra fields", zip64Sizes.bytes(), kRead},
        {"deflated parts with their place in ZIP64 extra fields", zip64Place.bytes(), kRead},
        {"the end record found twice", withEndRecordCopies(priceList, 1), kUnreadable},
        {"two end records, entries with many extra fields",
         withEndRecordCopies(stored(packageOfEntries(16), emptyExtraFields(fieldsPerEntry)).bytes(),
                             1),
         kUnreadable},
        // The empty ZIP's own end record lies in the stretch searched, and names no entry.
        {"an empty ZIP stored as the last part", withEmptyZipLast, kRead},
        {"an empty ZIP stored as the last part, the end record found twice",
         withEndRecordCopies(withEmptyZipLast, 1), kUnreadable},
        // An entry's name, extra fields and comment must end inside the directory: read on, the
        // name of the last entry would be taken from past the file's end.
        {"a directory entry whose name runs past the file's end",
         withLastEntryField(priceList, 28, 0xFFFF), kUnreadable},
        {"a directory entry whose comment runs past the directory's end",
         withLastEntryField(priceList, 32, 0xFFFF), kUnreadable},
        {"a ZIP64 end record", withZip64EndRecords(priceList, 1, 4), kRead},
        {"two ZIP64 end records", withZip64EndRecords(priceList, 2, 4), kUnreadable},
        {"a ZIP64 end record claiming entries past the cap",
         withZip64EndRecords(priceList, 1, 1'400'000), kTooLarge},
        // As many as leave the package's own end record in the stretch searched for one: libzip
        // set up the entries each of them claims, but only our own code reads them now.
        {"end records leading nowhere", withEndRecordsLeadingNowhere(priceList, 2'900, 0xFFFF),
         kRead},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        EXPECT_EQ(readingOf(c.bytes), c.reading);
    }
}

// Each part is held to the package's cap, and all of them together to the reader's budget: the
// price list after sheets without a value, each well under the package's cap, is refused once the
// XML read passes it. The padding is texts, which the XML reader goes through quickly.
TEST(XlsxWorkbookBoundsTest, ThePartsOfAWorkbookTogetherAreHeldToOneBudget) {
    const qsizetype texts = XlsxWorkbookReader::kMaxXmlBytes / 3 / (qsizetype(64) << 10) + 1;
    const QByteArray emptySheet =
        sheetXml(("<x>" + QByteArray(qsizetype(64) << 10, 'a') + "</x>").repeated(texts));
    ASSERT_LT(emptySheet.size(), XlsxPackage::kMaxPartBytes);
    EXPECT_EQ(readingOf(afterSheets({emptySheet, emptySheet, emptySheet}).zipped()), kTooLarge);
}

// The attributes of a part are counted in the encoding the XML reader decodes it in, which is
// the last its declaration names: a declaration that names one twice is refused, as is one that
// names an encoding the count cannot read.
TEST(XlsxWorkbookBoundsTest, ADeclarationNamingItsEncodingTwiceIsRefused) {
    const int past = 2 * XlsxWorkbookReader::kMaxAttributes;
    QByteArray sameTwice = onePriceSheet();
    sameTwice.replace("<?xml version=\"1.0\"?>",
                      "<?xml version=\"1.0\" encoding=\"UTF-8\" encoding='UTF-8'?>");
    QByteArray unreadable = twiceDeclaredPriceList(1);
    unreadable.replace(" encoding=\"UTF-8\"", "");
    const struct {
        const char* name;
        QByteArray sheet;
    } cases[] = {
        {"UTF-8, then IBM037 with a tag past the cap", twiceDeclaredPriceList(past)},
        {"UTF-8, then IBM037", twiceDeclaredPriceList(1)},
        {"UTF-8 twice", sameTwice},
        {"IBM037 alone", unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readingOf(boundsWorkbook(&BoundsWorkbook::priceList, c.sheet).zipped()),
                  kUnreadable);
    }
    QByteArray once = onePriceSheet();
    once.replace("<?xml version=\"1.0\"?>",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
    EXPECT_EQ(readingOf(boundsWorkbook(&BoundsWorkbook::priceList, once).zipped()), kRead);
}

}  // namespace
