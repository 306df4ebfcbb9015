// The catalogue import on a price list of realistic size: the preview of 10,000 rows read from
// CSV text and from a workbook, and the import of 1,000 rows into a fresh store. Beside them the
// preview of hostile files, each with its peak resident memory: it must stay under 256 MiB above
// the start and the time under 10 s; and how long a quit waits for a preview under way.

#include "core/domain/errors.h"
#include "core/domain/id_generator.h"
#include "features/catalog/application/catalog_csv_import_service.h"
#include "features/catalog/application/catalog_xlsx_import_service.h"
#include "features/catalog/application/product_repository.h"
#include "features/catalog/application/xlsx_workbook_reader.h"
#include "features/catalog/domain/csv_table_reader.h"
#include "features/catalog/presentation/catalog_import_screen_view_model.h"
#include "features/catalog/xlsx_bounds_fixture.h"
#include "features/catalog/xlsx_fixture.h"
#include "peak_memory.h"
#include "support/await.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>

namespace {

using namespace quillo;
using bench::measurePeak;
using bench::PeakMemory;

constexpr int kPreviewRows = 10'000;
constexpr int kImportRows = 1'000;

QStringList rowCells(int i) {
    return {QStringLiteral("Product %1 500g").arg(i),
            QStringLiteral("Category %1").arg(i % 40),
            QStringLiteral("%1.50").arg(100 + i % 900),
            QStringLiteral("%1.00").arg(1000 + i % 900),
            QStringLiteral("615%1").arg(i, 10, 10, QLatin1Char('0')),
            QString::number(i % 50),
            QString::number(i % 10),
            i % 3 == 0 ? QStringLiteral("NO") : QStringLiteral("YES")};
}

QString priceListCsv(int rows) {
    QString text = CatalogCsvImportService::templateHeaders().join(u',') + u'\n';
    for (int i = 0; i < rows; ++i) text += rowCells(i).join(u',') + u'\n';
    return text;
}

QByteArray priceListWorkbook(int rows) {
    std::vector<test::XlsxCell> cells =
        test::textRow(0, CatalogCsvImportService::templateHeaders());
    for (int i = 0; i < rows; ++i)
        for (const test::XlsxCell& cell : test::textRow(lxw_row_t(i + 1), rowCells(i)))
            cells.push_back(cell);
    return test::writeWorkbook({{QStringLiteral("Sheet1"), cells}});
}

void BM_CatalogImportPreviewCsv10k(benchmark::State& state) {
    test::TempFolder folder;
    auto db = AppDatabase::inFolder(folder.path());
    ProductRepository products(*db, std::make_unique<UuidV7Generator>());
    const CatalogCsvImportService importer(products);
    const QByteArray bytes = priceListCsv(kPreviewRows).toUtf8();
    PeakMemory peak;
    for (auto _ : state) {
        peak = measurePeak([&] {
            const CatalogImportPreview preview = importer.previewUtf8(bytes);
            if (preview.commands.size() != std::size_t(kPreviewRows))
                state.SkipWithError("rows lost");
        });
    }
    state.counters["peak_above_start_MiB"] = peak.aboveStartMiB;
}
BENCHMARK(BM_CatalogImportPreviewCsv10k)->Unit(benchmark::kMillisecond);

void BM_CatalogImportPreviewXlsx10k(benchmark::State& state) {
    test::TempFolder folder;
    auto db = AppDatabase::inFolder(folder.path());
    ProductRepository products(*db, std::make_unique<UuidV7Generator>());
    const CatalogCsvImportService csv(products);
    const CatalogXlsxImportService importer(csv);
    const QByteArray workbook = priceListWorkbook(kPreviewRows);
    PeakMemory peak;
    for (auto _ : state) {
        peak = measurePeak([&] {
            const CatalogImportPreview preview = importer.preview(workbook);
            if (preview.commands.size() != std::size_t(kPreviewRows))
                state.SkipWithError("rows lost");
        });
    }
    state.counters["peak_above_start_MiB"] = peak.aboveStartMiB;
}
BENCHMARK(BM_CatalogImportPreviewXlsx10k)->Unit(benchmark::kMillisecond);

// Workbooks a hostile sender could hand the till, as small files.
QByteArray farColumnWorkbook(int rows) {
    std::vector<test::XlsxCell> cells;
    for (int row = 0; row < rows; ++row)
        cells.push_back(test::textCell(lxw_row_t(row), 16'383, QStringLiteral("x")));
    return test::writeWorkbook({{QStringLiteral("Sheet1"), cells}});
}

// One empty 60 MB sheet part, listed 5,000 times in the workbook.
QByteArray relistedSheetWorkbook() {
    QByteArray sheets;
    for (int i = 0; i < 5'000; ++i)
        sheets += "<sheet name=\"S" + QByteArray::number(i) + "\" sheetId=\"" +
                  QByteArray::number(i + 1) + "\" r:id=\"rId1\"/>";
    const QByteArray workbook =
        "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/"
        "spreadsheetml/2006/main\" xmlns:r=\"http://schemas.openxmlformats.org/"
        "officeDocument/2006/relationships\"><sheets>" +
        sheets + "</sheets></workbook>";
    return test::handmadeWorkbook(test::sheetXml(QByteArray(60'000'000, ' ')), workbook);
}

// The preview as the import screen makes it from a chosen file; a refusal is a result here.
void previewHostile(benchmark::State& state, const QString& fileName, const QByteArray& bytes) {
    test::TempFolder folder;
    auto db = AppDatabase::inFolder(folder.path());
    ProductRepository products(*db, std::make_unique<UuidV7Generator>());
    const CatalogCsvImportService csv(products);
    PeakMemory peak;
    bool refused = false;
    for (auto _ : state) {
        peak = measurePeak([&] {
            try {
                CatalogImportScreenViewModel::previewFile(csv, fileName, bytes);
            } catch (const FormatError&) {
                refused = true;
            }
        });
    }
    state.counters["file_MiB"] = bytes.size() / 1048576.0;
    state.counters["peak_above_start_MiB"] = peak.aboveStartMiB;
    state.counters["refused"] = refused ? 1 : 0;
}

void BM_CatalogImportHostileFarColumn5k(benchmark::State& state) {
    previewHostile(state, QStringLiteral("far.xlsx"), farColumnWorkbook(5'000));
}
BENCHMARK(BM_CatalogImportHostileFarColumn5k)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CatalogImportHostileFarColumn20k(benchmark::State& state) {
    previewHostile(state, QStringLiteral("far.xlsx"), farColumnWorkbook(20'000));
}
BENCHMARK(BM_CatalogImportHostileFarColumn20k)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CatalogImportHostileRelistedSheet(benchmark::State& state) {
    previewHostile(state, QStringLiteral("relisted.xlsx"), relistedSheetWorkbook());
}
BENCHMARK(BM_CatalogImportHostileRelistedSheet)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CatalogImportHostileCommas(benchmark::State& state) {
    previewHostile(state, QStringLiteral("commas.csv"),
                   QByteArray(CatalogImportScreenViewModel::kMaxFileBytes, ','));
}
BENCHMARK(BM_CatalogImportHostileCommas)->Unit(benchmark::kMillisecond)->Iterations(1);

// Sheets whose cells name shared strings: the header row as inline text, then `rows` rows of
// the eight columns, each cell naming the shared string `indexOf(row, column)`, or left out when
// that gives -1.
template <typename IndexOf>
QByteArray sharedStringSheet(int rows, IndexOf indexOf) {
    QByteArray data = "<row>";
    for (const QString& header : CatalogCsvImportService::templateHeaders())
        data += "<c t=\"inlineStr\"><is><t>" + header.toUtf8() + "</t></is></c>";
    data += "</row>";
    for (int row = 0; row < rows; ++row) {
        data += "<row r=\"" + QByteArray::number(row + 2) + "\">";
        for (int column = 0; column < 8; ++column) {
            const qint64 at = indexOf(row, column);
            if (at < 0) continue;
            data += "<c r=\"" + QByteArray(1, char('A' + column)) + QByteArray::number(row + 2) +
                    "\" t=\"s\"><v>" + QByteArray::number(at) + "</v></c>";
        }
        data += "</row>";
    }
    return test::sheetXml(data);
}

constexpr int kSharedRows = 100'000;
constexpr int kLongSharedChars = 32'000;

// String 0 holds 32,000 characters; 1 to 4 a good name, category and two prices.
QByteArray longSharedStringWorkbook(bool inEveryColumn) {
    const QByteArray longText =
        QByteArray("yes").repeated(kLongSharedChars / 3 + 1).left(kLongSharedChars);
    const QByteArray strings = test::sharedStringsXml({longText, "Rice 1kg", "Grains", "1", "2"});
    const QByteArray sheet = sharedStringSheet(kSharedRows, [inEveryColumn](int, int column) {
        if (inEveryColumn || column == 7) return qint64(0);
        return column < 4 ? qint64(column + 1) : qint64(-1);
    });
    return test::handmadeWorkbook(sheet, {}, strings);
}

// `count` distinct shared strings, string i of `charsOf(i)` characters, every kept cell naming
// its own.
template <typename CharsOf>
QByteArray distinctSharedStringsWorkbook(int count, CharsOf charsOf) {
    QList<QByteArray> texts;
    texts.reserve(count);
    for (int i = 0; i < count; ++i)
        texts.append("s" + QByteArray::number(i).rightJustified(charsOf(i) - 1, '0'));
    const QByteArray strings = test::sharedStringsXml(texts);
    texts.clear();
    const QByteArray sheet = sharedStringSheet(
        kSharedRows, [](int row, int column) { return qint64(row) * 8 + column; });
    return test::handmadeWorkbook(sheet, {}, strings);
}

// The reader's cap of shared strings, each of 17 characters.
QByteArray manySharedStringsWorkbook() {
    return distinctSharedStringsWorkbook(2'000'000, [](int) { return 17; });
}

// As many strings as the kept cells of 100,000 rows, each named once, of 64 to 67 characters:
// about the longest that the cap on a part lets that many be.
QByteArray onceNamedSharedStringsWorkbook() {
    return distinctSharedStringsWorkbook(kSharedRows * 8, [](int i) { return 64 + i % 4; });
}

// A header row of 16,384 cells, each naming the one string of 32,000 characters.
QByteArray longHeadersWorkbook() {
    const QByteArray strings = test::sharedStringsXml({QByteArray(kLongSharedChars, 'H')});
    QByteArray row = "<row>";
    for (int column = 0; column < 16'384; ++column) row += "<c t=\"s\"><v>0</v></c>";
    return test::handmadeWorkbook(test::sheetXml(row + "</row>"), {}, strings);
}

void BM_CatalogImportHostileLongTaxableString(benchmark::State& state) {
    previewHostile(state, QStringLiteral("taxable.xlsx"), longSharedStringWorkbook(false));
}
BENCHMARK(BM_CatalogImportHostileLongTaxableString)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CatalogImportHostileLongStringEveryColumn(benchmark::State& state) {
    previewHostile(state, QStringLiteral("every.xlsx"), longSharedStringWorkbook(true));
}
BENCHMARK(BM_CatalogImportHostileLongStringEveryColumn)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_CatalogImportHostileManySharedStrings(benchmark::State& state) {
    previewHostile(state, QStringLiteral("many.xlsx"), manySharedStringsWorkbook());
}
BENCHMARK(BM_CatalogImportHostileManySharedStrings)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CatalogImportHostileOnceNamedSharedStrings(benchmark::State& state) {
    previewHostile(state, QStringLiteral("once.xlsx"), onceNamedSharedStringsWorkbook());
}
BENCHMARK(BM_CatalogImportHostileOnceNamedSharedStrings)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_CatalogImportHostileLongHeaders(benchmark::State& state) {
    previewHostile(state, QStringLiteral("headers.xlsx"), longHeadersWorkbook());
}
BENCHMARK(BM_CatalogImportHostileLongHeaders)->Unit(benchmark::kMillisecond)->Iterations(1);

// One XML token of 60 MB of one letter: the XML reader holds an unfinished token whole.
enum class LongToken { Comment, Instruction, CData };

QByteArray longToken(LongToken kind) {
    const QByteArray letters(60'000'000, 'a');
    switch (kind) {
        case LongToken::Comment:
            return "<!--" + letters + "-->";
        case LongToken::Instruction:
            return "<?note " + letters + "?>";
        case LongToken::CData:
            return "<![CDATA[" + letters + "]]>";
    }
    return {};
}

// The shared strings of a good row, and a sheet of `rows` such rows naming them.
QByteArray goodRowStrings() {
    return test::sharedStringsXml(
        {"Rice 1kg", "Grains", "1", "2", "6151000003456", "5", "1", "YES"});
}
QByteArray goodRowsSheet(int rows) {
    return sharedStringSheet(rows, [](int, int column) { return qint64(column); });
}

// A price list of one good row whose shared-strings part, sheet part or both open with `token`.
QByteArray longTokenWorkbook(const QByteArray& token, bool inStrings, bool inSheet) {
    QByteArray strings = goodRowStrings();
    if (inStrings) strings.insert(strings.indexOf("<si>"), token);
    QByteArray sheet = goodRowsSheet(1);
    if (inSheet) sheet.replace("<sheetData>", "<sheetData>" + token);
    return test::handmadeWorkbook(sheet, {}, strings);
}

// Each token in the shared-strings part and in the sheet part, and a comment in both.
[[maybe_unused]] const bool longTokenBenchmarks = [] {
    const struct {
        const char* name;
        LongToken kind;
        bool inStrings;
        bool inSheet;
    } shapes[] = {
        {"comment_in_strings", LongToken::Comment, true, false},
        {"instruction_in_strings", LongToken::Instruction, true, false},
        {"cdata_in_strings", LongToken::CData, true, false},
        {"comment_in_sheet", LongToken::Comment, false, true},
        {"instruction_in_sheet", LongToken::Instruction, false, true},
        {"cdata_in_sheet", LongToken::CData, false, true},
        {"comment_in_both", LongToken::Comment, true, true},
    };
    for (const auto& shape : shapes) {
        const std::string name = std::string("BM_CatalogImportHostileLongToken/") + shape.name;
        benchmark::RegisterBenchmark(
            name.c_str(),
            [shape](benchmark::State& state) {
                previewHostile(
                    state, QStringLiteral("token.xlsx"),
                    longTokenWorkbook(longToken(shape.kind), shape.inStrings, shape.inSheet));
            })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    return true;
}();

// `count` distinct attributes, named `name` and a number, as one start tag may hold them.
QByteArray attributes(const QByteArray& name, int count) {
    QByteArray written;
    for (int i = 0; i < count; ++i) written += " " + name + QByteArray::number(i) + "=\"u\"";
    return written;
}

// One start tag of 80,000 attributes: the XML reader compares each with every other.
void BM_CatalogImportHostileManyAttributes(benchmark::State& state) {
    QByteArray sheet = goodRowsSheet(1);
    sheet.replace("<row>", "<row" + attributes("a", 80'000) + ">");
    previewHostile(state, QStringLiteral("attributes.xlsx"),
                   test::handmadeWorkbook(sheet, {}, goodRowStrings()));
}
BENCHMARK(BM_CatalogImportHostileManyAttributes)->Unit(benchmark::kMillisecond)->Iterations(1);

// 100,000 namespaces declared on the sheet's root: the XML reader looks the namespace of every
// element's name up among all of them.
void BM_CatalogImportHostileManyNamespaces(benchmark::State& state) {
    QByteArray sheet = goodRowsSheet(10'000);
    sheet.replace("main\"><sheetData>", "main\"" + attributes("xmlns:p", 100'000) + "><sheetData>");
    previewHostile(state, QStringLiteral("namespaces.xlsx"),
                   test::handmadeWorkbook(sheet, {}, goodRowStrings()));
}
BENCHMARK(BM_CatalogImportHostileManyNamespaces)->Unit(benchmark::kMillisecond)->Iterations(1);

// 60 MB of elements, each as far as the reader lets it go: a start tag of the most attributes,
// or an empty element within the most namespaces.
void BM_CatalogImportHostileAttributesAtTheBound(benchmark::State& state) {
    const QByteArray tag = "<x" + attributes("a", XlsxWorkbookReader::kMaxAttributes) + "/>";
    QByteArray sheet = goodRowsSheet(1);
    sheet.replace("<sheetData>", "<sheetData>" + tag.repeated(60'000'000 / tag.size()));
    previewHostile(state, QStringLiteral("attributes.xlsx"),
                   test::handmadeWorkbook(sheet, {}, goodRowStrings()));
}
BENCHMARK(BM_CatalogImportHostileAttributesAtTheBound)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_CatalogImportHostileNamespacesAtTheBound(benchmark::State& state) {
    QByteArray sheet = goodRowsSheet(1);
    // The root's own default namespace is one of them.
    sheet.replace("main\"><sheetData>",
                  "main\"" + attributes("xmlns:p", XlsxWorkbookReader::kMaxNamespacesInScope - 1) +
                      "><sheetData>" + QByteArray("<x/>").repeated(15'000'000));
    previewHostile(state, QStringLiteral("namespaces.xlsx"),
                   test::handmadeWorkbook(sheet, {}, goodRowStrings()));
}
BENCHMARK(BM_CatalogImportHostileNamespacesAtTheBound)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Quitting while a preview runs: the stop is requested at a quarter, half and three quarters of
// the time the preview takes unstopped; the counter is the longest wait from the request to the
// preview's end.
void quitDuringPreview(benchmark::State& state, const QString& name, const QByteArray& bytes) {
    test::TempFolder folder;
    auto db = AppDatabase::inFolder(folder.path());
    ProductRepository products(*db, std::make_unique<UuidV7Generator>());
    const CatalogCsvImportService csv(products);
    const auto preview = [&](std::stop_token stop) {
        try {
            CatalogImportScreenViewModel::previewFile(csv, name, bytes, std::move(stop));
        } catch (const FormatError&) {
        }
    };
    using Clock = std::chrono::steady_clock;
    double longestWaitMs = 0;
    double unstoppedMs = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        preview({});
        const Clock::duration unstopped = Clock::now() - start;
        unstoppedMs = std::chrono::duration<double, std::milli>(unstopped).count();
        for (int quarter = 1; quarter <= 3; ++quarter) {
            std::stop_source stop;
            std::thread previewing([&] { preview(stop.get_token()); });
            std::this_thread::sleep_for(unstopped * quarter / 4);
            const Clock::time_point asked = Clock::now();
            stop.request_stop();
            previewing.join();
            longestWaitMs =
                std::max(longestWaitMs,
                         std::chrono::duration<double, std::milli>(Clock::now() - asked).count());
        }
    }
    state.counters["unstopped_ms"] = unstoppedMs;
    state.counters["longest_wait_after_stop_ms"] = longestWaitMs;
}

// The longest of the shared-string previews.
void BM_CatalogImportQuitDuringPreview(benchmark::State& state) {
    quitDuringPreview(state, QStringLiteral("every.xlsx"), longSharedStringWorkbook(true));
}
BENCHMARK(BM_CatalogImportQuitDuringPreview)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_CatalogImportQuitDuringLongComments(benchmark::State& state) {
    quitDuringPreview(state, QStringLiteral("token.xlsx"),
                      longTokenWorkbook(longToken(LongToken::Comment), true, true));
}
BENCHMARK(BM_CatalogImportQuitDuringLongComments)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The workbook as a whole: its list of sheets, its relationships, and parts of empty elements
// that each stay under the package's cap on a part. Each shape previews or is refused within the
// bound, and a quit during it ends within a second.
constexpr qsizetype kEmptyElementsPerPart = (qsizetype(63) << 20) / 4;

QByteArray fourEmptySheetsWorkbook() {
    const QByteArray empty = test::sheetXml(test::emptyElements(kEmptyElementsPerPart));
    return test::afterSheets({empty, empty, empty, empty}).zipped();
}

// Empty sheets of as many empty elements as the budget of the file lets be read, before the
// price list: the longest a workbook can take to read.
QByteArray emptyElementsToTheBudgetWorkbook() {
    const QByteArray first = test::sheetXml(test::emptyElements(kEmptyElementsPerPart));
    const qsizetype rest = XlsxWorkbookReader::kMaxXmlBytes - first.size() - (qsizetype(64) << 10);
    return test::afterSheets({first, test::sheetXml(test::emptyElements(rest / 4))}).zipped();
}

// The two relationship parts and the workbook part, which are read before any sheet.
test::BoundsWorkbook threePartsWorkbook() {
    const QByteArray padding = test::emptyElements(kEmptyElementsPerPart);
    test::BoundsWorkbook workbook;
    workbook.rootPadding = workbook.workbookPadding = workbook.relationshipPadding = padding;
    return workbook;
}

QByteArray fivePartsWorkbook() {
    test::BoundsWorkbook workbook = threePartsWorkbook();
    const QByteArray empty = test::sheetXml(test::emptyElements(kEmptyElementsPerPart));
    workbook.sheetsBefore = {empty, empty};
    return workbook.zipped();
}

// A price list of 100,000 products as a writer that keeps every text inline writes it: about
// 40 MB of XML, well inside the budget of the file.
QByteArray hundredThousandProductsWorkbook() {
    std::vector<test::XlsxCell> cells =
        test::textRow(0, CatalogCsvImportService::templateHeaders());
    for (int i = 0; i < 100'000; ++i)
        for (const test::XlsxCell& cell : test::textRow(lxw_row_t(i + 1), rowCells(i)))
            cells.push_back(cell);
    return test::writeWorkbook({{QStringLiteral("Sheet1"), cells}}, true);
}

// The package's directory and the end of the file, which libzip reads before any part.
QByteArray endRecordCopiesWorkbook(int entries) {
    return test::withEndRecordCopies(test::packageOfEntries(entries).zipped(), 2'979);
}

QByteArray storedWorkbook(const test::BoundsWorkbook& workbook, QByteArray centralExtra = {}) {
    return test::HandmadeZip{workbook.parts(), std::move(centralExtra)}.bytes();
}

// The most sheets, the price list the last of them, among other entries.
QByteArray sheetsAmongEntriesWorkbook(int entries, int nameChars) {
    test::BoundsWorkbook workbook = test::packageOfEntries(entries);
    workbook.sheetsBefore.assign(XlsxWorkbookReader::kMaxSheets - 1, test::sheetXml({}));
    workbook.otherEntries -= XlsxWorkbookReader::kMaxSheets - 1;
    workbook.otherNameChars = nameChars;
    return storedWorkbook(workbook);
}

[[maybe_unused]] const bool wholeFileBenchmarks = [] {
    const struct {
        const char* name;
        QByteArray (*bytes)();
    } shapes[] = {
        {"sheets_120000", [] { return test::manySheets(120'000).zipped(); }},
        {"relationships_1300000", [] { return test::manyRelationships(1'300'000).zipped(); }},
        {"package_entries_700000", [] { return test::packageOfEntries(700'000).zipped(); }},
        {"end_record_copies_2979_entries_8190", [] { return endRecordCopiesWorkbook(8'190); }},
        {"end_record_copies_2979_entries_3000", [] { return endRecordCopiesWorkbook(3'000); }},
        {"zip64_end_records_1560_claiming_1400000",
         [] {
             return test::withZip64EndRecords(test::BoundsWorkbook().zipped(), 1'560, 1'400'000);
         }},
        {"end_records_2900_leading_nowhere_claiming_65535",
         [] {
             return test::withEndRecordsLeadingNowhere(test::BoundsWorkbook().zipped(), 2'900,
                                                       0xFFFF);
         }},
        {"two_end_records_16_entries_16383_extra_fields",
         [] {
             return test::withEndRecordCopies(
                 storedWorkbook(test::packageOfEntries(16), test::emptyExtraFields(16'383)), 1);
         }},
        {"entries_1000_with_64KiB_of_empty_extra_fields",
         [] {
             return storedWorkbook(test::packageOfEntries(1'000), test::emptyExtraFields(16'383));
         }},
        {"sheets_1024_among_8192_names_of_8000_chars",
         [] { return sheetsAmongEntriesWorkbook(8'192, 8'000); }},
        {"unicode_paths_7281_for_each_of_127_names_of_65000_chars",
         [] {
             test::BoundsWorkbook workbook = test::packageOfEntries(127);
             workbook.otherNameChars = 65'000;
             return storedWorkbook(
                 workbook, QByteArray("\x75\x70\x05\x00\x01\xDE\xAD\xBE\xEF", 9).repeated(7'281));
         }},
        {"sheets_1024_among_65536_entries", [] { return sheetsAmongEntriesWorkbook(65'536, 200); }},
        {"workbook_part_63MiB",
         [] {
             return test::boundsWorkbook(&test::BoundsWorkbook::workbookPadding,
                                         test::emptyElements(kEmptyElementsPerPart))
                 .zipped();
         }},
        {"three_first_parts_63MiB", [] { return threePartsWorkbook().zipped(); }},
        {"five_parts_63MiB", fivePartsWorkbook},
        {"four_empty_sheets_63MiB", fourEmptySheetsWorkbook},
        {"empty_elements_to_the_budget", emptyElementsToTheBudgetWorkbook},
        {"encoding_twice_80000_attributes",
         [] {
             return test::boundsWorkbook(&test::BoundsWorkbook::priceList,
                                         test::twiceDeclaredPriceList(80'000))
                 .zipped();
         }},
        {"encoding_twice_320000_attributes",
         [] {
             return test::boundsWorkbook(&test::BoundsWorkbook::priceList,
                                         test::twiceDeclaredPriceList(320'000))
                 .zipped();
         }},
        {"price_list_100000_products", hundredThousandProductsWorkbook},
    };
    // Each shape previewed, and quit during its preview.
    const struct {
        const char* prefix;
        void (*run)(benchmark::State&, const QString&, const QByteArray&);
    } kinds[] = {
        {"BM_CatalogImportHostileWholeFile/", previewHostile},
        {"BM_CatalogImportQuitDuringWholeFile/", quitDuringPreview},
    };
    for (const auto& shape : shapes) {
        for (const auto& kind : kinds) {
            const std::string name = std::string(kind.prefix) + shape.name;
            benchmark::RegisterBenchmark(name.c_str(),
                                         [shape, kind](benchmark::State& state) {
                                             kind.run(state, QStringLiteral("whole.xlsx"),
                                                      shape.bytes());
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(1);
        }
    }
    return true;
}();

// A quit asked before the preview starts, on a workbook part of 63 MiB of empty elements: the
// time until the preview ends.
void BM_CatalogImportQuitBeforeLargeWorkbookPart(benchmark::State& state) {
    test::TempFolder folder;
    auto db = AppDatabase::inFolder(folder.path());
    ProductRepository products(*db, std::make_unique<UuidV7Generator>());
    const CatalogCsvImportService csv(products);
    const QByteArray bytes = test::boundsWorkbook(&test::BoundsWorkbook::workbookPadding,
                                                  test::emptyElements(kEmptyElementsPerPart))
                                 .zipped();
    std::stop_source stop;
    stop.request_stop();
    bool stopped = false;
    for (auto _ : state) {
        try {
            CatalogImportScreenViewModel::previewFile(csv, QStringLiteral("whole.xlsx"), bytes,
                                                      stop.get_token());
        } catch (const FormatError& error) {
            stopped = error.message() == CsvTableReader::stoppedText();
        }
    }
    state.counters["stopped"] = stopped ? 1 : 0;
}
BENCHMARK(BM_CatalogImportQuitBeforeLargeWorkbookPart)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// Each run imports into a fresh store: the barcodes of a finished run would stop the next.
void BM_CatalogImport1000Rows(benchmark::State& state) {
    const QString text = priceListCsv(kImportRows);
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<test::TempFolder>();
        auto db = AppDatabase::inFolder(folder->path());
        auto products =
            std::make_unique<ProductRepository>(*db, std::make_unique<UuidV7Generator>());
        CatalogCsvImportService importer(*products);
        const CatalogImportPreview preview = importer.preview(text);
        state.ResumeTiming();
        const int created = test::await(importer.import(preview), 300'000);
        benchmark::DoNotOptimize(created);
        state.PauseTiming();
        products.reset();
        db.reset();
        folder.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CatalogImport1000Rows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
