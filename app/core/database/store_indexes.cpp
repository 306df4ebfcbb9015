#include "core/database/store_indexes.h"

#include "core/database/conn.h"

namespace quillo {

const QStringList& StoreIndexes::statements() {
    static const QStringList kStatements = {
        // Stock on hand is the sum of a product's movements, kept for ever: the sale's stock
        // check, the live catalogue and the stock levels read it from the index alone.
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"idx_stock_movements_product_quantity\" "
                       "ON \"stock_movements\" (\"product_id\", \"quantity_delta\")"),
    };
    return kStatements;
}

void StoreIndexes::create(Conn& conn) {
    for (const QString& statement : statements()) conn.executeScript(statement);
}

}  // namespace quillo
