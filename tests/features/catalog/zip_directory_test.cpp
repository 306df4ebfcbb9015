// The directory of a workbook's ZIP container as our own code reads it: names as libzip gave
// them before, and parts found by them.

#include "features/catalog/application/xlsx_package.h"
#include "features/catalog/application/zip_directory_scanner.h"

#include "support/print_qstring.h"
#include "xlsx_bounds_fixture.h"

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

// An Info-ZIP Unicode path of the bytes `path` for a name written as `raw`.
QByteArray unicodePath(const QByteArray& raw, const QByteArray& path, quint32 crcFix = 0) {
    const quint32 crc =
        quint32(crc32(0, reinterpret_cast<const Bytef*>(raw.constData()), uInt(raw.size())));
    return HandmadeZip::le(0x7075, 2) + HandmadeZip::le(quint64(path.size()) + 5, 2) + '\x01' +
           HandmadeZip::le(crc ^ crcFix, 4) + path;
}

TEST(ZipDirectoryScannerTest, NamesReadInTheEncodingTheirWriterUsed) {
    using Names = HandmadeZip::Names;
    const QString cp437 = QStringLiteral("xl/Preis") + QChar(0x82);  // 0x82 is é there
    const struct {
        const char* shape;
        QString written;
        Names names;
        QByteArray extra;
        QString read;
    } cases[] = {
        {"UTF-8, marked",
         QStringLiteral("xl/Preis\u00E9.xml"),
         Names::Utf8,
         {},
         QStringLiteral("xl/Preis\u00E9.xml")},
        {"UTF-8, unmarked",
         QStringLiteral("xl/Preis\u00E9.xml"),
         Names::Utf8Unmarked,
         {},
         QStringLiteral("xl/Preis\u00E9.xml")},
        {"code page 437", cp437, Names::OneByteEach, {}, QStringLiteral("xl/Preis\u00E9")},
        {"a Unicode path for the name", cp437, Names::OneByteEach,
         unicodePath(cp437.toLatin1(), QStringLiteral("xl/Prix\u20AC").toUtf8()),
         QStringLiteral("xl/Prix\u20AC")},
        {"a Unicode path for another name", cp437, Names::OneByteEach,
         unicodePath(cp437.toLatin1(), QStringLiteral("xl/Prix\u20AC").toUtf8(), 1),
         QStringLiteral("xl/Preis\u00E9")},
        // Written in Windows-1252, where 0x80 is the euro sign.
        {"a Unicode path not in UTF-8", cp437, Names::OneByteEach,
         unicodePath(cp437.toLatin1(), "xl/Prix\x80"), QStringLiteral("xl/Preis\u00E9")},
        {"a byte order mark",
         QStringLiteral("\uFEFFxl/a.xml"),
         Names::Utf8,
         {},
         QStringLiteral("\uFEFFxl/a.xml")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        HandmadeZip zip{{{c.written, "x"}}, c.extra};
        zip.names = c.names;
        const QByteArray bytes = zip.bytes();
        const ZipDirectoryScanner::Result read = ZipDirectoryScanner::scan(
            bytes, {XlsxPackage::kMaxEntries, XlsxPackage::kMaxDirectoryBytes});
        ASSERT_EQ(read.verdict, ZipDirectoryScanner::Verdict::Bounded);
        ASSERT_EQ(read.entries.size(), 1u);
        EXPECT_EQ(read.entries[0].name, c.read);
    }
}

// A name with "\" between its folders is found by its "/" form only when no entry is named so.
TEST(XlsxPackageTest, AnEntryNamedWithSlashesWinsOverOneWithBackslashes) {
    const XlsxPackage package(HandmadeZip{
        {{"xl\\a.xml", "back"},
         {"XL/A.xml", "slash"},
         {"xl/a.xml", "later"},
         {"xl\\b.xml", "only"}}}.bytes());
    EXPECT_EQ(package.part(QStringLiteral("xl/a.xml")), QByteArray("slash"));
    EXPECT_EQ(package.part(QStringLiteral("/xl\\B.xml")), QByteArray("only"));
    EXPECT_EQ(package.part(QStringLiteral("xl/c.xml")), std::nullopt);
}

}  // namespace
