/*
 * Converts a StoreConfig to and from JSON, applies partial changes to it, and derives tax rates
 * and receipt header lines. A single field list, visitFields, drives both directions: the Writer
 * puts every field under its key, while the Reader overwrites a field only when its key is present
 * and non-null, checking the JSON kind first. Nested printer and backup settings go through their
 * own toJson and fromJson. Tax rates in percent become integer basis points, with NaN mapped to
 * zero and results clamped to the int range.
 */
#include "features/settings/domain/store_config.h"

#include "core/domain/errors.h"

#include <cmath>
#include <limits>

namespace quillo {
namespace {

using Json = nlohmann::ordered_json;

// Every field with its key, in file order; the one list keeps writing and reading in step.
template <typename Config, typename Visit>
void visitFields(Config& c, Visit&& visit) {
    visit("storeName", c.storeName);
    visit("tagline", c.tagline);
    visit("branchName", c.branchName);
    visit("phone", c.phone);
    visit("email", c.email);
    visit("address", c.address);
    visit("website", c.website);
    visit("cacRcNumber", c.cacRcNumber);
    visit("operatingHours", c.operatingHours);
    visit("logoIcon", c.logoIcon);
    visit("tin", c.tin);
    visit("vatEnabled", c.vatEnabled);
    visit("vatRatePercent", c.vatRatePercent);
    visit("salesTaxEnabled", c.salesTaxEnabled);
    visit("salesTaxRatePercent", c.salesTaxRatePercent);
    visit("salesTaxLabel", c.salesTaxLabel);
    visit("taxInclusiveByDefault", c.taxInclusiveByDefault);
    visit("currencySymbol", c.currencySymbol);
    visit("currencyCode", c.currencyCode);
    visit("showVatBreakdown", c.showVatBreakdown);
    visit("receiptHeader", c.receiptHeader);
    visit("receiptFooter", c.receiptFooter);
    visit("returnPolicyNotice", c.returnPolicyNotice);
    visit("perishableAdvisory", c.perishableAdvisory);
    visit("returnWindowDays", c.returnWindowDays);
    visit("showBarcodeOnReceipt", c.showBarcodeOnReceipt);
    visit("showCashierName", c.showCashierName);
    visit("autoPrintReceipt", c.autoPrintReceipt);
    visit("paperWidthMm", c.paperWidthMm);
    visit("enableScannerSound", c.enableScannerSound);
    visit("promptCustomerOnCheckout", c.promptCustomerOnCheckout);
    visit("requirePinForReturns", c.requirePinForReturns);
    visit("requirePinForDiscounts", c.requirePinForDiscounts);
    visit("requirePinForVoids", c.requirePinForVoids);
    visit("showShortcutBar", c.showShortcutBar);
    visit("openCustomerDisplayOnStart", c.openCustomerDisplayOnStart);
    visit("allowNegativeStock", c.allowNegativeStock);
    visit("lowStockThreshold", c.lowStockThreshold);
    visit("defaultPaymentMethod", c.defaultPaymentMethod);
    visit("autoLockMinutes", c.autoLockMinutes);
    visit("terminalId", c.terminalId);
    visit("stationLocation", c.stationLocation);
    visit("printer", c.printer);
    visit("autoBackup", c.autoBackup);
}

// The message names the key, the expected kind and the JSON type found, for example: Store setting
// "paperWidthMm" must be a whole number, not string.
[[noreturn]] void wrongKind(const char* key, const char* expected, const Json& found) {
    throw FormatError(
        QStringLiteral("Store setting \"%1\" must be %2, not %3.")
            .arg(QLatin1String(key), QLatin1String(expected), QLatin1String(found.type_name())));
}

// The overload is chosen by field type. A field of a new type needs both a Writer and a Reader
// overload, or visitFields will not compile.
struct Writer {
    Json& json;
    void operator()(const char* key, const QString& value) { json[key] = value.toStdString(); }
    void operator()(const char* key, bool value) { json[key] = value; }
    void operator()(const char* key, double value) { json[key] = value; }
    void operator()(const char* key, int value) { json[key] = value; }
    void operator()(const char* key, const PrinterSettings& value) { json[key] = value.toJson(); }
    void operator()(const char* key, const AutoBackupSettings& value) {
        json[key] = value.toJson();
    }
};

// Overwrites a field only for a present, non-null key, so the field's default stands otherwise.
struct Reader {
    const Json& json;

    const Json* present(const char* key) const {
        const auto it = json.find(key);
        // A key holding null counts as absent, so the field keeps its default.
        return it == json.end() || it->is_null() ? nullptr : &*it;
    }
    void operator()(const char* key, QString& field) const {
        const Json* value = present(key);
        if (!value) return;
        if (!value->is_string()) wrongKind(key, "a text", *value);
        field = QString::fromStdString(value->get<std::string>());
    }
    void operator()(const char* key, bool& field) const {
        const Json* value = present(key);
        if (!value) return;
        if (!value->is_boolean()) wrongKind(key, "a boolean", *value);
        field = value->get<bool>();
    }
    // Rates may be written as whole numbers (8 reads as 8.0).
    void operator()(const char* key, double& field) const {
        const Json* value = present(key);
        if (!value) return;
        if (!value->is_number()) wrongKind(key, "a number", *value);
        // get<double> also converts integer JSON values, so whole numbers are accepted here.
        field = value->get<double>();
    }
    // Whole numbers only: 58.0 is refused. Values beyond int stay beyond every range the save
    // checks, instead of wrapping into one of them.
    void operator()(const char* key, int& field) const {
        const Json* value = present(key);
        if (!value) return;
        if (!value->is_number_integer()) wrongKind(key, "a whole number", *value);
        // The parser stores non-negative integers as unsigned, so 3000000000 takes this branch and
        // becomes 2147483647, which the save then refuses as an auto-lock time. A value of -5 goes
        // to the signed branch and stays -5.
        if (value->is_number_unsigned()) {
            const auto n = value->get<std::uint64_t>();
            field = n > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                        ? std::numeric_limits<int>::max()
                        : static_cast<int>(n);
            return;
        }
        const auto n = value->get<std::int64_t>();
        field = static_cast<int>(std::clamp<std::int64_t>(n, std::numeric_limits<int>::min(),
                                                          std::numeric_limits<int>::max()));
    }
    // Unlike the scalar overloads, a null value is still handed to PrinterSettings::fromJson,
    // which decides whether it accepts it.
    void operator()(const char* key, PrinterSettings& field) const {
        const auto it = json.find(key);
        if (it != json.end()) field = PrinterSettings::fromJson(*it);
    }
    void operator()(const char* key, AutoBackupSettings& field) const {
        const auto it = json.find(key);
        if (it != json.end()) field = AutoBackupSettings::fromJson(*it);
    }
};

// With the tax off the rate is ignored and the result is 0. Otherwise 7.5% becomes 750, and 0.125%
// becomes round(12.5) = 13.
int basisPoints(bool enabled, double ratePercent) {
    if (!enabled) return 0;
    const double points = std::round(ratePercent * 100.0);  // halves away from zero
    // A NaN rate gives 0; infinities are clamped to the int limits instead of overflowing the
    // cast.
    if (std::isnan(points)) return 0;
    return static_cast<int>(std::clamp<double>(points, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

// Overwrites the field only when the optional holds a value.
template <typename T>
void replaceIf(T& field, const std::optional<T>& value) {
    if (value) field = *value;
}

}  // namespace

// Only the ten fields in Changes can be replaced; every other field is copied unchanged from this.
StoreConfig StoreConfig::copyWith(const Changes& changes) const {
    StoreConfig copy = *this;
    replaceIf(copy.address, changes.address);
    replaceIf(copy.autoBackup, changes.autoBackup);
    replaceIf(copy.email, changes.email);
    replaceIf(copy.phone, changes.phone);
    replaceIf(copy.printer, changes.printer);
    replaceIf(copy.receiptFooter, changes.receiptFooter);
    replaceIf(copy.salesTaxLabel, changes.salesTaxLabel);
    replaceIf(copy.storeName, changes.storeName);
    replaceIf(copy.terminalId, changes.terminalId);
    replaceIf(copy.tin, changes.tin);
    return copy;
}

nlohmann::ordered_json StoreConfig::toJson() const {
    Json json = Json::object();
    visitFields(*this, Writer{json});
    return json;
}

// Only the listed keys are looked up, so unknown keys in the object are ignored.
StoreConfig StoreConfig::fromJson(const nlohmann::ordered_json& object) {
    if (!object.is_object())
        throw FormatError(QStringLiteral("The store configuration must be a JSON object, not %1.")
                              .arg(QLatin1String(object.type_name())));
    StoreConfig config;
    visitFields(config, Reader{object});
    // Trims the sales tax label and falls back to the default when it is blank, matching the
    // normalisation a save applies.
    config.salesTaxLabel = config.salesTaxLabel.trimmed();
    if (config.salesTaxLabel.isEmpty())
        config.salesTaxLabel = QString::fromLatin1(kDefaultSalesTaxLabel);
    return config;
}

int StoreConfig::effectiveVatBasisPoints() const {
    return basisPoints(vatEnabled, vatRatePercent);
}

int StoreConfig::effectiveSalesTaxBasisPoints() const {
    return basisPoints(salesTaxEnabled, salesTaxRatePercent);
}

QStringList StoreConfig::receiptHeaderLines() const {
    // Address and phone are always included, even when blank. The tax number and till are added,
    // with their prefixes, only when non-blank after trimming, so a terminal id of " " adds no
    // Till line.
    QStringList lines{address, phone};
    const QString shownTin = tin.trimmed();
    if (!shownTin.isEmpty()) lines << QStringLiteral("TIN: ") + shownTin;
    const QString till = terminalId.trimmed();
    if (!till.isEmpty()) lines << QStringLiteral("Till: ") + till;
    lines << receiptHeader;
    return lines;
}

}  // namespace quillo
