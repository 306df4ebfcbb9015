#pragma once

#include "core/database/app_database.h"
#include "core/database/product_change_recorder.h"
#include "core/domain/catalogue_rows.h"
#include "core/domain/clock.h"
#include "core/domain/id_generator.h"
#include "core/domain/permission_enforcement.h"
#include "features/catalog/domain/create_product_command.h"
#include "features/catalog/domain/update_product_command.h"

#include <qcoro/qcorotask.h>
#include <QFuture>

#include <memory>
#include <vector>

namespace quillo {

// The catalogue's own writes of products. Each write is one transaction that ends by recording
// the product's new state for the cloud, so every change queues exactly one outbox event.
class ProductRepository : public PermissionEnforcement {
public:
    ProductRepository(AppDatabase& db, std::unique_ptr<IdGenerator> ids,
                      std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>());

    // Active products by name, regardless of letter case, with their stock on hand.
    Stream<CatalogueRows> watchCatalogue() const;
    // Every product row, active or not, in the order the table holds them.
    QFuture<std::vector<Product>> allProducts() const;
    // Whether any product, active or not, holds exactly this barcode (no trimming).
    QFuture<bool> barcodeInUse(const QString& barcode) const;

    // The new product's id. An opening stock above 0 is received as one movement. A barcode that
    // another product holds, active or not, fails with the store's unique-constraint error and
    // leaves nothing behind.
    QCoro::Task<QString> createProduct(CreateProductCommand command);
    // Barcode, type, active flag and stock stay as they are.
    QCoro::Task<> updateProduct(UpdateProductCommand command);
    // An unknown id changes nothing and records nothing.
    QCoro::Task<> setActive(QString productId, bool isActive);
    // Links a scanned code to a product; a blank code removes the product's barcode.
    QCoro::Task<> updateBarcode(QString productId, QString barcode);

private:
    AppDatabase& db_;
    std::unique_ptr<IdGenerator> ids_;
    std::shared_ptr<const Clock> clock_;
    ProductChangeRecorder recorder_;
};

}  // namespace quillo
