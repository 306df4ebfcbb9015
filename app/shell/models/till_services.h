#pragma once

#include "core/backup/auto_backup_scheduler.h"
#include "core/backup/backup_codec.h"
#include "core/backup/local_backup_service.h"
#include "core/domain/clock.h"
#include "core/domain/stream.h"
#include "core/idle/user_activity.h"
#include "core/platform/platform_services.h"
#include "core/sync/sync_service.h"
#include "features/auth/application/signed_in_staff.h"
#include "features/catalog/application/catalog_sample_data.h"
#include "features/customer_display/application/customer_display_host.h"
#include "features/loyalty/application/loyalty_service.h"
#include "features/register/application/z_report_service.h"
#include "features/settings/application/store_settings_repository.h"
#include "features/settings/domain/store_config.h"
#include "shell/models/till_repositories.h"

#include <QString>

#include <memory>

namespace quillo {

class AppDatabase;
class BackupMaintenance;

// Every repository and long-lived service of a running till, in one record. The composition
// root builds it once (test fixtures build the same one) and hands it to the shell by reference;
// each screen takes its own small Services struct of what it uses, filled from here where it is
// opened. Adding a repository to the program means adding it here (or to TillRepositories), its
// guard row if it has one, and to the screens that use it.
class TillServices {
public:
    struct Inputs {
        AppDatabase& db;
        BackupMaintenance& maintenance;
        Broadcaster<StoreConfig>& configChanges;
        QString supportFolder;
        std::shared_ptr<const Clock> clock;
        TillRepositories::IdGenerators newIds;
        // The platform's services; the data protection and HTTP must be set.
        PlatformServices platform;
        // Reads the store's name out of a configuration, for the backup file's summary.
        BackupCodec::StoreConfigReader backupStoreName;
        CustomerDisplayHost::Launcher displayLauncher = CustomerDisplayHost::defaultLauncher();
    };

    explicit TillServices(Inputs inputs);
    TillServices(const TillServices&) = delete;
    TillServices& operator=(const TillServices&) = delete;

    // Where the store and its files (product pictures among them) live.
    const QString supportFolder;
    PlatformServices platform;
    CustomerDisplayHost::Launcher displayLauncher;
    // Who is signed in at the till; the selling screen keeps it current, the guards read it.
    SignedInStaff signedIn;

    LocalBackupService localBackup;
    SyncService sync;
    StoreSettingsRepository storeSettings;
    UserActivity userActivity;
    AutoBackupScheduler autoBackup;
    TillRepositories repositories;
    LoyaltyService loyalty;
    CatalogSampleData sampleCatalogue;
    ZReportService zReports;
};

}  // namespace quillo
