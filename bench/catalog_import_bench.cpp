// The catalogue import on a price list of realistic size: the preview of 10,000 rows read from
// CSV text and from a workbook, and the import of 1,000 rows into a fresh store.

#include "core/domain/id_generator.h"
#include "features/catalog/application/catalog_csv_import_service.h"
#include "features/catalog/application/catalog_xlsx_import_service.h"
#include "features/catalog/application/product_repository.h"
#include "features/catalog/xlsx_fixture.h"
#include "support/await.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace quillo;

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
    const QString text = priceListCsv(kPreviewRows);
    for (auto _ : state) {
        const CatalogImportPreview preview = importer.preview(text);
        if (preview.commands.size() != std::size_t(kPreviewRows)) state.SkipWithError("rows lost");
    }
}
BENCHMARK(BM_CatalogImportPreviewCsv10k)->Unit(benchmark::kMillisecond);

void BM_CatalogImportPreviewXlsx10k(benchmark::State& state) {
    test::TempFolder folder;
    auto db = AppDatabase::inFolder(folder.path());
    ProductRepository products(*db, std::make_unique<UuidV7Generator>());
    const CatalogCsvImportService csv(products);
    const CatalogXlsxImportService importer(csv);
    const QByteArray workbook = priceListWorkbook(kPreviewRows);
    for (auto _ : state) {
        const CatalogImportPreview preview = importer.preview(workbook);
        if (preview.commands.size() != std::size_t(kPreviewRows)) state.SkipWithError("rows lost");
    }
}
BENCHMARK(BM_CatalogImportPreviewXlsx10k)->Unit(benchmark::kMillisecond);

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
