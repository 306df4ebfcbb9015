#pragma once

#include "core/backup/auto_backup_scheduler.h"
#include "core/backup/backup_maintenance.h"
#include "core/backup/local_backup_service.h"
#include "core/idle/user_activity.h"
#include "features/settings/application/store_settings_repository.h"
#include "features/settings/presentation/settings_screen_view_model.h"
#include "support/await.h"
#include "support/fake_file_dialogs.h"
#include "support/fake_sound.h"
#include "support/test_store.h"

#include <QDir>
#include <QFile>
#include <QFuture>

#include <nlohmann/json.hpp>

#include <optional>

namespace quillo::test {

inline QCoro::Task<> countGuardedCall(int* calls) {
    ++*calls;
    co_return;
}

// What the settings screen is given, over a real store in a throwaway folder. The repository's
// access guard records every guarded call (each save and reset runs it first) and lets it pass.
struct SettingsServices {
    TestStore store;
    Broadcaster<StoreConfig> changes;
    StoreSettingsRepository settings{store.db(), changes, store.folder()};
    BackupMaintenance maintenance;
    LocalBackupService backups{
        store.db(), maintenance,
        [folder = store.folder()] { return QtFuture::makeReadyFuture(folder); },
        [](const nlohmann::ordered_json&) { return QString(); }};
    UserActivity activity;
    AutoBackupScheduler scheduler{activity, backups};
    FakeSound sound;
    FakeFileDialogs fileDialogs;
    // "Find printers" answers with these names and counts its calls.
    QStringList discoveredPrinters;
    QList<PrinterConnection> discoveries;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    int guardedCalls = 0;

    SettingsServices() {
        settings.accessGuard = [this] { return countGuardedCall(&guardedCalls); };
    }

    SettingsScreenViewModel::Services services() {
        return {
            .settings = settings,
            .backups = backups,
            .scheduler = scheduler,
            .sound = sound,
            .fileDialogs = fileDialogs,
            .discoverPrinters =
                [this](PrinterConnection connection) {
                    discoveries.append(connection);
                    return QtFuture::makeReadyFuture(discoveredPrinters);
                },
            .printerTransports = {},
            .clock = clock,
        };
    }

    // Stores the configuration as the till would, through a repository of its own, so that the
    // screen's repository reads it from the file.
    void storeConfig(const StoreConfig& config) {
        StoreSettingsRepository other(store.db(), changes, store.folder());
        await(other.saveConfig(config));
    }
    // The configuration file as a JSON object, or none while there is no file.
    std::optional<nlohmann::ordered_json> configFile() const {
        QFile file(QDir(store.folder()).filePath(StoreSettingsRepository::kConfigFileName));
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        const QByteArray bytes = file.readAll();
        return nlohmann::ordered_json::parse(bytes.begin(), bytes.end());
    }
    // The configuration a fresh repository reads from the store.
    StoreConfig storedConfig() {
        StoreSettingsRepository fresh(store.db(), changes, store.folder());
        return await(fresh.loadConfig());
    }
};

}  // namespace quillo::test
