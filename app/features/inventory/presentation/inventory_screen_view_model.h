#pragma once

#include "core/domain/catalog_product.h"
#include "core/models/live_list_model.h"

#include <QObject>

namespace quillo {

class BatchRepository;
class InventoryRepository;
class ProductRepository;
class PurchasingRepository;
class Clock;

// The stock list: every active product by name with its stock on hand, low stock in red.
class InventoryScreenViewModel : public QObject {
    Q_OBJECT
public:
    // Everything the inventory screens and the batch screen they open need.
    struct Services {
        InventoryRepository& inventory;
        BatchRepository& batches;
        ProductRepository& products;
        PurchasingRepository& purchasing;
        const Clock& clock;
    };

    explicit InventoryScreenViewModel(Services services, QObject* parent = nullptr);

    const Services& services() const { return services_; }
    LiveListModel<CatalogProduct>* rows() const { return rows_; }
    void start();

    // "Beverages · Reorder at 5"; "Uncategorised" for a product without a category.
    static QString subtitle(const CatalogProduct& product);

private:
    Services services_;
    LiveListModel<CatalogProduct>* rows_;
};

}  // namespace quillo
