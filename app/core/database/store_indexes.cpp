#include "core/database/store_indexes.h"

#include "core/database/conn.h"

namespace quillo {

const QStringList& StoreIndexes::statements() {
    static const QStringList kStatements = {
        // Stock on hand is the sum of a product's movements, kept for ever: the sale's stock
        // check, the live catalogue and the stock levels read it from the index alone.
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"idx_stock_movements_product_quantity\" "
                       "ON \"stock_movements\" (\"product_id\", \"quantity_delta\")"),
        // Every sale line draws its product's lots down, earliest expiry first; lots are never
        // deleted, so without it each line reads every lot ever received.
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"idx_product_batches_product\" "
                       "ON \"product_batches\" (\"product_id\")"),
    };
    return kStatements;
}

void StoreIndexes::create(Conn& conn) {
    for (const QString& statement : statements()) conn.executeScript(statement);
}

}  // namespace quillo
