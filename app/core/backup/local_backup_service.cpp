#include "core/backup/local_backup_service.h"

namespace quillo {

LocalBackupService::LocalBackupService(AppDatabase& database, BackupMaintenance& maintenance,
                                       SupportDirectory supportDirectory)
    : database_(&database),
      maintenance_(&maintenance),
      supportDirectory_(std::move(supportDirectory)) {}

}  // namespace quillo
