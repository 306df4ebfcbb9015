#include "catalogue_rows.h"
#include "features/checkout/presentation/catalogue_panel.h"

#include <benchmark/benchmark.h>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPainter>

#include <vector>

namespace {

using namespace quillo;

constexpr int kProducts = 100'000;

// One keystroke in the selling screen's search over 100,000 products: the filter runs over the
// whole catalogue in memory and the tiles in view are laid out and painted again.
void BM_CatalogueKeystrokeOver100kProducts(benchmark::State& state) {
    CataloguePanel panel({}, nullptr);
    panel.resize(850, 620);
    panel.setCatalogue(bench::catalogueRows(kProducts), std::nullopt);
    auto* search = panel.findChild<QLineEdit*>(QStringLiteral("catalogueSearch"));
    QWidget* viewport = panel.grid()->viewport();
    QImage frame(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    // Typing "product 4", deleting the last character, and so on: each step is one keystroke.
    const QString steps[] = {QStringLiteral("product"), QStringLiteral("product "),
                             QStringLiteral("product 4"), QStringLiteral("product "),
                             QStringLiteral("product")};
    int step = 0;
    for (auto _ : state) {
        search->setText(steps[step++ % 5]);
        panel.grid()->doItemsLayout();
        QPainter painter(&frame);
        viewport->render(&painter);
    }
    state.counters["products"] = kProducts;
}
BENCHMARK(BM_CatalogueKeystrokeOver100kProducts)->Unit(benchmark::kMillisecond);

}  // namespace
