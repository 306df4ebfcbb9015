/*
 * Converts one cart line to and from the link's JSON: writing builds an ordered object, and
 * reading goes through the shared displayJson readers, so missing or null keys take defaults and a
 * key of the wrong kind throws FormatError before any line is returned.
 */
#include "features/customer_display/domain/customer_display_line.h"

#include "features/customer_display/domain/customer_display_json.h"

namespace quillo {

nlohmann::ordered_json CustomerDisplayLine::toJson() const {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["name"] = name.toStdString();
    object["quantity"] = quantity;
    object["unitPriceKobo"] = unitPriceKobo;
    return object;
}

CustomerDisplayLine CustomerDisplayLine::fromJson(const nlohmann::json& object) {
    if (!object.is_object())
        throw FormatError(QStringLiteral("CustomerDisplayLine: not a JSON object"));
    CustomerDisplayLine line;
    line.name = displayJson::text(object, "name", QString());
    line.quantity = displayJson::integer(object, "quantity");
    line.unitPriceKobo = displayJson::integer(object, "unitPriceKobo");
    return line;
}

}  // namespace quillo
