#include "catalogue_rows.h"
#include "features/catalog/presentation/catalogue_list.h"
#include "support/fake_http_getter.h"

#include <benchmark/benchmark.h>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPainter>

#include <vector>

namespace {

using namespace quillo;

// One keystroke in the catalogue screen's search: the whole catalogue is filtered in memory,
// the summary and label button follow, and the rows in view are laid out and painted again.
void BM_CatalogueListKeystroke(benchmark::State& state) {
    const int count = int(state.range(0));
    test::FakeHttpGetter http;
    LiveListModel<CatalogProduct> entries(
        [](const CatalogProduct& p) { return p.id; },
        {{QStringLiteral("Product"), [](const CatalogProduct&, int) { return QVariant(); }}});
    entries.setRows(bench::catalogueRows(count));
    CatalogueList list(
        &entries, {.http = http, .clock = nullptr, .urlOpener = nullptr, .documentFolder = {}}, {});
    list.resize(1280, 620);
    auto* search = list.findChild<QLineEdit*>(QStringLiteral("catalogueListSearch"));
    QWidget* viewport = list.list()->viewport();
    QImage frame(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    const QString steps[] = {QStringLiteral("product"), QStringLiteral("product "),
                             QStringLiteral("product 4"), QStringLiteral("product "),
                             QStringLiteral("product")};
    int step = 0;
    for (auto _ : state) {
        search->setText(steps[step++ % 5]);
        list.list()->doItemsLayout();
        QPainter painter(&frame);
        viewport->render(&painter);
    }
    state.counters["products"] = count;
}
BENCHMARK(BM_CatalogueListKeystroke)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// A sale changes one product's stock while the list is filtered to low stock: the live list
// merges the emission, the filter tests the changed row and the category options are worked out
// again.
void BM_CatalogueListLiveUpdateWhileFiltered(benchmark::State& state) {
    const int count = int(state.range(0));
    test::FakeHttpGetter http;
    LiveListModel<CatalogProduct> entries(
        [](const CatalogProduct& p) { return p.id; },
        {{QStringLiteral("Product"), [](const CatalogProduct&, int) { return QVariant(); }}});
    std::vector<CatalogProduct> base = bench::catalogueRows(count);
    entries.setRows(base);
    CatalogueList list(
        &entries, {.http = http, .clock = nullptr, .urlOpener = nullptr, .documentFolder = {}}, {});
    list.resize(1280, 620);
    list.viewModel()->setStock(CatalogueFilter::Stock::low);
    int changes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<CatalogProduct> next = base;
        next[std::size_t((changes * 7919) % count)].stockOnHand = 2 + (changes % 2) * 6;
        ++changes;
        state.ResumeTiming();
        entries.setRows(std::move(next));
    }
    state.counters["products"] = count;
}
BENCHMARK(BM_CatalogueListLiveUpdateWhileFiltered)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
