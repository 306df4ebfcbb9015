#pragma once

#include "core/backup/auto_backup_settings.h"
#include "core/hardware/printer_settings.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace quillo {

// The configuration of one store terminal. This placeholder reads the store name, the printer
// and the automatic-backup settings, and carries every other key of the configuration file
// through unchanged, until the full configuration is built.
class StoreConfig {
public:
    static constexpr const char* kDefaultStoreName = "Orsella Store";

    StoreConfig() = default;

    const QString& storeName() const { return storeName_; }
    const PrinterSettings& printer() const { return printer_; }
    const AutoBackupSettings& autoBackup() const { return autoBackup_; }
    // The keys this placeholder does not read, as they were found.
    const nlohmann::ordered_json& otherKeys() const { return others_; }

    nlohmann::ordered_json toJson() const;
    // Missing or null keys take their defaults. A value of the wrong kind under "storeName",
    // "printer" or "autoBackup" throws FormatError; anything but an object as well.
    static StoreConfig fromJson(const nlohmann::ordered_json& value);

    struct Changes {
        std::optional<QString> storeName;
        std::optional<PrinterSettings> printer;
        std::optional<AutoBackupSettings> autoBackup;
    };
    StoreConfig copyWith(const Changes& changes) const;
    // Sets a key this placeholder does not read.
    StoreConfig withOtherKey(const std::string& key, nlohmann::ordered_json value) const;

    friend bool operator==(const StoreConfig&, const StoreConfig&) = default;

private:
    QString storeName_ = QString::fromLatin1(kDefaultStoreName);
    nlohmann::ordered_json others_ = nlohmann::ordered_json::object();
    PrinterSettings printer_;
    AutoBackupSettings autoBackup_;
};

}  // namespace quillo
