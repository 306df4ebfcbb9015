#pragma once

#include "core/database/app_database.h"
#include "core/domain/clock.h"
#include "core/domain/permission_enforcement.h"
#include "core/domain/stream.h"
#include "features/settings/domain/store_config.h"

#include <QFuture>
#include <QString>

#include <memory>

namespace quillo {

namespace detail {
struct StoreSettingsState;
}

// Loads, saves and announces the store configuration. The configuration proper is the file
// store_settings_config.json in the support folder; store name, tax number, receipt footer and
// the tax-inclusive flag are mirrored in the store_settings row "primary" for the readers of the
// database. The configuration loaded or saved last is cached for the life of the instance.
// Saving and resetting are guarded; loading is not.
class StoreSettingsRepository : public PermissionEnforcement {
public:
    static constexpr const char* kConfigFileName = "store_settings_config.json";

    // `changes` is the application's one broadcaster of saved configurations; copies share it.
    StoreSettingsRepository(AppDatabase& db, Broadcaster<StoreConfig> changes,
                            QString supportFolder,
                            std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>());

    QString configFilePath() const;

    // The cached configuration, or the row's values over the defaults, replaced wholesale by the
    // file when that reads as a configuration. Creates the row on a first start.
    QFuture<StoreConfig> loadConfig();
    // Every configuration saved after the listening began, as saved; nothing is replayed.
    Stream<StoreConfig> watchConfig();
    // Checks, normalises and stores the configuration in the row and the file, then caches and
    // announces it. Refusals are ArgumentErrors; a file that cannot be written is a StateError,
    // and then neither the row nor the file has changed.
    QFuture<void> saveConfig(StoreConfig config);
    // Saves the defaults, keeping this terminal's printer and automatic-backup settings, and
    // returns the configuration as saved.
    QFuture<StoreConfig> resetToDefaults();

private:
    // The guard as installed now, for an operation to keep.
    PermissionEnforcement access() const;

    // Shared with operations still running, so an instance may go away before they finish.
    std::shared_ptr<detail::StoreSettingsState> state_;
};

}  // namespace quillo
