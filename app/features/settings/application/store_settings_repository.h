#pragma once

#include "core/domain/stream.h"
#include "features/auth/application/permission_enforcement.h"
#include "features/settings/domain/store_config.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace quillo {

class AppDatabase;

// Loads and saves the store configuration: the file store_settings_config.json in the
// application-support folder, with four of its fields mirrored in the one store_settings row.
// This placeholder loads, checks and saves what the placeholder configuration carries; the
// repository proper replaces it.
class StoreSettingsRepository : public PermissionEnforcement {
public:
    static constexpr const char* kConfigFileName = "store_settings_config.json";

    // `changes` is the broadcast that watchConfig() listens to; the caller keeps it.
    StoreSettingsRepository(AppDatabase& database, Broadcaster<StoreConfig> changes);

    // The cached configuration, else the row (created when missing) with the defaults, replaced
    // whole by the configuration file when that one can be read. A database failure fails it.
    QCoro::Task<StoreConfig> loadConfig();
    // Every configuration saved through this repository from now on, as saved.
    Stream<StoreConfig> watchConfig() { return changes_.stream(); }
    // Guard, checks (ArgumentError), the row, the file (best effort), the cache, the broadcast.
    QCoro::Task<> saveConfig(StoreConfig config);

private:
    AppDatabase* database_;
    Broadcaster<StoreConfig> changes_;
    std::optional<StoreConfig> cached_;
};

}  // namespace quillo
