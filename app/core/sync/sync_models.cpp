/*
 * Converts between sync data and the JSON the cloud exchanges. Outbox rows go out as event maps
 * inside a batch request, and product updates come back in through fromJson. Outgoing payloads are
 * parsed through OutboxPayload, so a stored text is depth-checked before it becomes nested JSON.
 * Incoming updates are checked field by field, and a required field that is missing or of the
 * wrong kind throws FormatError.
 */
#include "core/sync/sync_models.h"

#include "core/domain/errors.h"
#include "core/domain/iso_time.h"
#include "core/sync/outbox_payload.h"

#include <cmath>
#include <limits>

namespace quillo {

namespace {

std::string utf8(const QString& text) {
    return text.toStdString();
}

// A JSON number as a whole number, the fraction dropped.
qint64 truncated(const nlohmann::ordered_json& value, const char* key) {
    // Integers keep their exact value; only a non-integer number goes through the double path
    // below.
    if (value.is_number_integer()) return value.get<qint64>();
    const double number = value.get<double>();
    // A qint64 tops out near 9.22e18, so a larger or non-finite double cannot be cast. Within
    // range, truncation goes toward zero: 1234.9 becomes 1234 and -3.7 becomes -3.
    if (!std::isfinite(number) || std::fabs(number) >= 9.2e18)
        throw FormatError(
            QStringLiteral("A product update's %1 is out of range.").arg(QLatin1String(key)));
    return static_cast<qint64>(std::trunc(number));
}

QString text(const nlohmann::ordered_json& value) {
    return QString::fromStdString(value.get<std::string>());
}

[[noreturn]] void wrongKind(const char* key, const char* kind) {
    throw FormatError(QStringLiteral("A product update's %1 is not %2.")
                          .arg(QLatin1String(key), QLatin1String(kind)));
}

}  // namespace

SyncOutboxItem SyncOutboxItem::fromRow(const SyncOutboxData& row) {
    return SyncOutboxItem{
        .id = row.id,
        .eventType = row.eventType,
        .aggregateId = row.aggregateId,
        .payloadJson = row.payloadJson,
        .createdAt = row.createdAt,
        .attemptCount = row.attemptCount,
    };
}

nlohmann::ordered_json SyncOutboxItem::toMap() const {
    // A stored payload is never parsed without the depth bound.
    auto payload = OutboxPayload::parse(payloadJson);
    nlohmann::ordered_json map;
    map["id"] = utf8(id);
    map["eventType"] = utf8(eventType);
    map["aggregateId"] = utf8(aggregateId);
    map["payload"] = std::move(payload);
    map["createdAt"] = utf8(isoLocalMillis(createdAt));
    map["attemptCount"] = attemptCount;
    return map;
}

nlohmann::ordered_json SyncBatchRequest::toJson() const {
    nlohmann::ordered_json json;
    json["deviceHardwareId"] = utf8(deviceHardwareId);
    // An absent store id is written as an explicit JSON null rather than leaving the key out.
    json["storeId"] = storeId ? nlohmann::ordered_json(utf8(*storeId)) : nullptr;
    json["sentAt"] = utf8(isoUtcMillis(sentAt));
    auto list = nlohmann::ordered_json::array();
    for (const SyncOutboxItem& event : events) list.push_back(event.toMap());
    json["events"] = std::move(list);
    return json;
}

ProductPriceUpdate ProductPriceUpdate::fromJson(const nlohmann::ordered_json& json) {
    ProductPriceUpdate update;

    const auto productId = json.find("productId");
    // productId and sellingPriceKobo are required: if either is absent or of another kind, the
    // whole update is refused.
    if (productId == json.end() || !productId->is_string()) wrongKind("productId", "a text");
    update.productId = text(*productId);

    const auto selling = json.find("sellingPriceKobo");
    if (selling == json.end() || !selling->is_number()) wrongKind("sellingPriceKobo", "a number");
    update.sellingPriceKobo = truncated(*selling, "sellingPriceKobo");

    // For optional fields, absent or null leaves the member empty, but a present value of the
    // wrong kind still throws.
    if (const auto cost = json.find("costPriceKobo"); cost != json.end() && !cost->is_null()) {
        if (!cost->is_number()) wrongKind("costPriceKobo", "a number");
        update.costPriceKobo = truncated(*cost, "costPriceKobo");
    }
    if (const auto name = json.find("name"); name != json.end() && !name->is_null()) {
        if (!name->is_string()) wrongKind("name", "a text");
        update.name = text(*name);
    }
    if (const auto at = json.find("updatedAt"); at != json.end() && !at->is_null()) {
        if (!at->is_string()) wrongKind("updatedAt", "a text");
        // An updatedAt that does not read as a time is dropped silently, unlike the other fields,
        // which throw.
        if (const std::optional<QDateTime> parsed = readIsoTime(text(*at)))
            update.updatedAt = *parsed;
    }
    return update;
}

}  // namespace quillo
