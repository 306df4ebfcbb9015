#pragma once

#include "core/database/inventory_movement.h"
#include "core/domain/catalog_product.h"
#include "core/domain/notice.h"
#include "core/models/live_list_model.h"
#include "features/inventory/domain/product_batch_record.h"
#include "features/inventory/domain/stock_adjustment_command.h"
#include "features/inventory/presentation/inventory_screen_view_model.h"

#include <qcoro/qcorotask.h>
#include <QObject>

#include <optional>
#include <vector>

namespace quillo {

// One product's stock: its batches with units left (read once, on opening) and its live
// movement history, newest first, and the manual adjustment.
class ProductInventoryScreenViewModel : public QObject {
    Q_OBJECT
public:
    using Services = InventoryScreenViewModel::Services;

    ProductInventoryScreenViewModel(Services services, CatalogProduct product,
                                    QObject* parent = nullptr);

    const CatalogProduct& product() const { return product_; }
    LiveListModel<InventoryMovement>* movements() const { return movements_; }
    // Empty until the read arrives, and when no batch has units left.
    const std::vector<ProductBatchRecord>& batches() const { return batches_; }
    // Stock on hand: the sum of the movements once they have arrived, the figure the product was
    // opened with until then. It follows every new movement.
    qint64 stockOnHand() const;
    bool isLowStock() const;
    // "Reorder at 3"; empty when no reorder level is set.
    QString reorderText() const;

    void start();
    // The refusal, as it prints; nothing on success (the history shows the new row by itself).
    QCoro::Task<std::optional<Notice>> adjust(StockAdjustmentCommand command);

    // "Expires in 12 days", "Expired 3d ago" ("Expired 0d ago" on the day itself).
    static QString expiryText(const ProductBatchRecord& batch, const QDateTime& now);
    // "ADJUSTMENT: +5", "OUT: -2", "OUT: 0".
    static QString movementTitle(const InventoryMovement& movement);
    // The reason, else the reference type.
    static QString movementSubtitle(const InventoryMovement& movement);
    // Local time, "2026-03-14 09:30:15.000".
    static QString movementTime(const InventoryMovement& movement);

signals:
    void batchesChanged();
    void stockChanged();

private:
    QCoro::Task<> readBatches();

    Services services_;
    CatalogProduct product_;
    LiveListModel<InventoryMovement>* movements_;
    std::vector<ProductBatchRecord> batches_;
};

}  // namespace quillo
