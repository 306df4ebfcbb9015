#pragma once

#include "core/database/conn.h"
#include "core/domain/clock.h"
#include "core/domain/id_generator.h"

#include <QString>
#include <nlohmann/json.hpp>

namespace quillo {

// Turns the current state of one product into a "product.upserted" outbox event. It opens no
// transaction: callers record after their own write to the product, inside their transaction, so
// the event carries what they have just written and stands or falls with it.
class ProductChangeRecorder {
public:
    static inline const QString kEventType = QStringLiteral("product.upserted");

    ProductChangeRecorder(const Clock& clock, IdGenerator& ids) : clock_(clock), ids_(ids) {}

    // A product id that matches no row records nothing.
    void recordProductChange(Conn& conn, const QString& productId) const;

    // The 12 keys in the order the cloud service reads them; no image path, no creation time.
    static nlohmann::ordered_json productSyncPayload(const Product& product);

private:
    const Clock& clock_;
    IdGenerator& ids_;
};

}  // namespace quillo
