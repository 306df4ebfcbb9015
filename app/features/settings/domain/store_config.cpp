#include "features/settings/domain/store_config.h"

#include "core/domain/errors.h"

namespace quillo {

nlohmann::ordered_json StoreConfig::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["storeName"] = storeName_.toStdString();
    for (const auto& [key, value] : others_.items()) json[key] = value;
    json["printer"] = printer_.toJson();
    json["autoBackup"] = autoBackup_.toJson();
    return json;
}

StoreConfig StoreConfig::fromJson(const nlohmann::ordered_json& value) {
    if (!value.is_object())
        throw FormatError(QStringLiteral("The store configuration is not a JSON object."));
    StoreConfig config;
    for (const auto& [key, item] : value.items()) {
        if (key == "storeName") {
            if (item.is_null()) continue;
            if (!item.is_string()) throw FormatError(QStringLiteral("storeName must be a text."));
            config.storeName_ = QString::fromStdString(item.get<std::string>());
        } else if (key == "printer") {
            config.printer_ = PrinterSettings::fromJson(item);
        } else if (key == "autoBackup") {
            config.autoBackup_ = AutoBackupSettings::fromJson(item);
        } else {
            config.others_[key] = item;
        }
    }
    return config;
}

StoreConfig StoreConfig::copyWith(const Changes& changes) const {
    StoreConfig copy = *this;
    if (changes.storeName) copy.storeName_ = *changes.storeName;
    if (changes.printer) copy.printer_ = *changes.printer;
    if (changes.autoBackup) copy.autoBackup_ = *changes.autoBackup;
    return copy;
}

StoreConfig StoreConfig::withOtherKey(const std::string& key, nlohmann::ordered_json value) const {
    StoreConfig copy = *this;
    copy.others_[key] = std::move(value);
    return copy;
}

}  // namespace quillo
