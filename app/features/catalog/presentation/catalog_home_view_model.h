#pragma once

#include "core/domain/catalog_product.h"
#include "core/domain/notice.h"
#include "core/models/live_list_model.h"
#include "features/catalog/domain/create_product_command.h"
#include "features/catalog/domain/update_product_command.h"

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>

#include <optional>

namespace quillo {

class CatalogSampleData;
class ProductRepository;

// The rules of the catalogue home: the live list of active products, and what adding, editing,
// deactivating and loading the sample catalogue tell staff. Each write answers the notice to show
// (none when the live list itself shows the outcome); the screen shows it while still open.
class CatalogHomeViewModel : public QObject {
    Q_OBJECT
public:
    struct Services {
        ProductRepository& products;
        CatalogSampleData& sampleCatalogue;
    };

    static inline const QString kFailurePrefix = QStringLiteral("Could not load catalogue: ");
    static inline const QString kDeactivateTitle = QStringLiteral("Deactivate product?");
    static inline const QString kSampleTitle = QStringLiteral("Load 45 Sample Products?");
    static inline const QString kSampleText = QStringLiteral(
        "This will populate your catalogue with 45 realistic Nigerian retail products across 7 "
        "core categories (Beverages, Groceries, Dairy, Snacks, Toiletries, etc.) complete with "
        "barcodes, cost prices, selling prices, opening stock, and product photos.");
    static inline const QString kGenerating =
        QStringLiteral("Generating 45 sample products and caching images...");

    explicit CatalogHomeViewModel(Services services, QObject* parent = nullptr);

    // The live catalogue, keyed by product id; it starts listening at once.
    LiveListModel<CatalogProduct>* entries() const { return entries_; }
    // Listens to the catalogue afresh, after a failed read.
    void reload();

    // A validation refusal shows its message alone; any other failure its display text, since
    // the dialog has closed and nothing was added.
    QCoro::Task<std::optional<Notice>> add(CreateProductCommand command);
    QCoro::Task<std::optional<Notice>> update(UpdateProductCommand command);
    // A refusal shows in the default colour: it is usually the access check.
    QCoro::Task<std::optional<Notice>> deactivate(CatalogProduct product);
    // Checks the catalogue permission first, as every product write does. Answers as soon as the
    // products are stored; their pictures follow.
    QCoro::Task<Notice> loadSamples();

    static QString deactivateText(const CatalogProduct& product);
    // Photos are claimed only when every inserted product already has its own; the others
    // arrive afterwards, if at all.
    static QString samplesLoadedText(int count, bool withPhotos);

private:
    Services services_;
    LiveListModel<CatalogProduct>* entries_;
};

}  // namespace quillo
