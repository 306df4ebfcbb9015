/*
 * Builds the till's shared services from one set of inputs and wires the local backup to pause and
 * resume the cloud sync around its work.
 */
#include "shell/till_services.h"

#include "core/backup/backup_maintenance.h"

#include <qcoro/qcorofuture.h>

namespace quillo {

namespace {

// Wraps the sync's pause in a coroutine so pauseSync can hand back a task that finishes when the
// pause does.
QCoro::Task<> pauseSyncForBackup(SyncService* sync) {
    auto pausing = sync->pauseForMaintenance();
    co_await pausing;
}

}  // namespace

TillServices::TillServices(Inputs in)
    : supportFolder(in.supportFolder),
      platform(std::move(in.platform)),
      displayLauncher(std::move(in.displayLauncher)),
      localBackup(
          in.db, in.maintenance,
          [folder = in.supportFolder] { return QtFuture::makeReadyFuture(folder); },
          std::move(in.backupStoreName)),
      sync(in.db, *platform.dataProtection),
      storeSettings(in.db, in.configChanges, in.supportFolder, in.clock),
      autoBackup(userActivity, localBackup, in.clock),
      repositories(in.db, in.newIds, in.clock),
      loyalty(in.db, in.newIds(), in.clock),
      sampleCatalogue(in.db, *platform.http, in.supportFolder, in.newIds(), in.clock),
      zReports(in.db, in.clock) {
    // A backup pauses the cloud sync while it reads the store, whoever starts it.
    localBackup.pauseSync = [this] { return pauseSyncForBackup(&sync); };
    // Resuming is a plain call and is not awaited.
    localBackup.resumeSync = [this] { sync.resumeAfterMaintenance(); };
}

}  // namespace quillo
