/*
 * Serialises one whole display state to the link's JSON and reads it back. toJson builds an
 * ordered object and hands each cart line to CustomerDisplayLine::toJson; toJsonText dumps that
 * object compactly, so equal states give equal bytes. fromJson reads key by key with the
 * displayJson helpers and throws FormatError at the first key of the wrong kind.
 */
#include "features/customer_display/domain/customer_display_state.h"

#include "features/customer_display/domain/customer_display_json.h"

namespace quillo {

qint64 CustomerDisplayState::itemCount() const {
    // Sums quantities rather than counting lines: lines of 3 and 2 give 5.
    qint64 count = 0;
    for (const CustomerDisplayLine& line : lines) count += line.quantity;
    return count;
}

nlohmann::ordered_json CustomerDisplayState::toJson() const {
    nlohmann::ordered_json lineArray = nlohmann::ordered_json::array();
    for (const CustomerDisplayLine& line : lines) lineArray.push_back(line.toJson());
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    // The mode goes out by name, the same text customerDisplayModeNamed matches when reading.
    object["mode"] = std::string(customerDisplayModeName(mode));
    object["storeName"] = storeName.toStdString();
    object["lines"] = std::move(lineArray);
    object["subtotalKobo"] = subtotalKobo;
    object["discountKobo"] = discountKobo;
    object["vatKobo"] = vatKobo;
    object["salesTaxKobo"] = salesTaxKobo;
    // Stored as doubles, so the text always has a fraction part (7.5, 0.0).
    object["vatRatePercent"] = vatRatePercent;
    object["salesTaxRatePercent"] = salesTaxRatePercent;
    object["salesTaxLabel"] = salesTaxLabel.toStdString();
    object["totalKobo"] = totalKobo;
    // No customer is written as JSON null, which fromJson reads back as no customer.
    object["customerName"] =
        customerName ? nlohmann::ordered_json(customerName->toStdString()) : nullptr;
    return object;
}

QByteArray CustomerDisplayState::toJsonText() const {
    // Indent -1 gives one line with no spaces, ensure_ascii false keeps non-ASCII characters as
    // UTF-8, and replace substitutes invalid UTF-8 rather than throwing.
    const std::string text =
        toJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

CustomerDisplayState CustomerDisplayState::fromJson(const nlohmann::json& object) {
    if (!object.is_object())
        throw FormatError(QStringLiteral("Customer display state: not a JSON object"));
    CustomerDisplayState state;
    const auto mode = object.find("mode");
    // A text that names no known mode falls back to idle; only a mode that is neither text nor
    // null throws.
    if (mode != object.end() && mode->is_string())
        state.mode =
            customerDisplayModeNamed(mode->get<std::string>()).value_or(CustomerDisplayMode::idle);
    else if (mode != object.end() && !mode->is_null())
        throw displayJson::unreadable("mode", "is not a text");
    state.storeName = displayJson::text(object, "storeName", QString());
    const auto lines = object.find("lines");
    if (lines != object.end() && !lines->is_null()) {
        if (!lines->is_array()) throw displayJson::unreadable("lines", "is not a list");
        // List elements that are not objects are skipped, while an object with a bad key still
        // throws from CustomerDisplayLine::fromJson.
        for (const auto& element : *lines)
            if (element.is_object()) state.lines.push_back(CustomerDisplayLine::fromJson(element));
    }
    state.subtotalKobo = displayJson::integer(object, "subtotalKobo");
    state.discountKobo = displayJson::integer(object, "discountKobo");
    state.vatKobo = displayJson::integer(object, "vatKobo");
    state.salesTaxKobo = displayJson::integer(object, "salesTaxKobo");
    // These fallbacks match the member defaults, so a missing key reads the same as a
    // default-built state.
    state.vatRatePercent = displayJson::real(object, "vatRatePercent", 7.5);
    state.salesTaxRatePercent = displayJson::real(object, "salesTaxRatePercent", 0);
    state.salesTaxLabel = displayJson::text(object, "salesTaxLabel", QStringLiteral("Sales Tax"));
    state.totalKobo = displayJson::integer(object, "totalKobo");
    const auto customer = object.find("customerName");
    if (customer != object.end() && !customer->is_null()) {
        if (!customer->is_string()) throw displayJson::unreadable("customerName", "is not a text");
        state.customerName = QString::fromStdString(customer->get<std::string>());
    }
    return state;
}

}  // namespace quillo
