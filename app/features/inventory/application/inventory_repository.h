#pragma once

#include "core/database/app_database.h"
#include "core/database/stock_queries.h"
#include "core/domain/clock.h"
#include "core/domain/id_generator.h"
#include "core/domain/permission_enforcement.h"
#include "core/domain/stream.h"
#include "features/inventory/domain/stock_adjustment_command.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace quillo {

// Manual stock adjustments and the stock reads of the inventory screens. Stock on hand is never
// stored: it is the sum of a product's movements, so an adjustment is one more movement. The
// access guard (the `inventory` permission) runs before the write, never before a read.
class InventoryRepository : public PermissionEnforcement {
public:
    InventoryRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids,
                        std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>());
    InventoryRepository(const InventoryRepository&) = delete;
    InventoryRepository& operator=(const InventoryRepository&) = delete;

    AppDatabase& database() const { return *database_; }

    // Appends one "ADJUSTMENT" movement; refuses 0, a blank reason, and a result below zero.
    QCoro::Task<> adjustStock(StockAdjustmentCommand command);

    // One product's movements, newest first; emits again after every stock movement.
    Stream<std::vector<InventoryMovement>> watchMovements(const QString& productId) const;
    // Active products by name with their stock on hand.
    Stream<CatalogueRows> watchCatalogue() const;

private:
    AppDatabase* database_;
    std::unique_ptr<IdGenerator> ids_;
    std::shared_ptr<const Clock> clock_;
    StockQueries stock_;
};

}  // namespace quillo
