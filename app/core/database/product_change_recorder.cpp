/*
 * Builds the product.upserted payload from a Product and appends it to the sync outbox through the
 * caller's connection, with a fresh id and the current UTC time. recordProductChange reads the
 * product again by id, so the payload shows the row as it stands after the caller's write.
 */
#include "core/database/product_change_recorder.h"

#include "core/database/sync_outbox_store.h"
#include "core/domain/iso_time.h"

namespace quillo {
namespace {

// An empty optional becomes JSON null. A QString is converted with toStdString; any other type is
// stored as is.
template <typename T>
nlohmann::ordered_json orNull(const std::optional<T>& v) {
    if (!v) return nullptr;
    if constexpr (std::is_same_v<T, QString>)
        return v->toStdString();
    else
        return *v;
}

}  // namespace

nlohmann::ordered_json ProductChangeRecorder::productSyncPayload(const Product& p) {
    nlohmann::ordered_json payload = nlohmann::ordered_json::object();
    payload["id"] = p.id.toStdString();
    payload["barcode"] = orNull(p.barcode);
    payload["name"] = p.name.toStdString();
    payload["categoryName"] = orNull(p.categoryName);
    payload["costPriceKobo"] = p.costPriceKobo;
    payload["sellingPriceKobo"] = p.sellingPriceKobo;
    payload["wholesalePriceKobo"] = orNull(p.wholesalePriceKobo);
    payload["productType"] = p.productType.toStdString();
    payload["isTaxable"] = p.isTaxable;
    payload["reorderLevel"] = p.reorderLevel;
    payload["isActive"] = p.isActive;
    payload["updatedAt"] = isoUtcMillis(p.updatedAt).toStdString();
    return payload;
}

void ProductChangeRecorder::recordProductChange(Conn& conn, const QString& productId) const {
    const std::optional<Product> product = conn.findById<Product>(productId);
    if (!product) return;
    // The clock's time is converted to UTC before it is stored with the event.
    const QDateTime now = clock_.now().toUTC();
    SyncOutboxStore::append(conn, ids_.next(), kEventType, product->id,
                            productSyncPayload(*product), now);
}

}  // namespace quillo
