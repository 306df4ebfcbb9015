/*
 * Builds the till's long-lived services from one set of inputs, in the order the members are
 * declared. It then wires the local backup so that any backup pauses the cloud sync before it
 * reads the store and resumes it afterwards.
 */
#include "shell/models/till_services.h"

#include "core/backup/backup_maintenance.h"

#include <qcoro/qcorofuture.h>

namespace quillo {

namespace {

// Adapts the sync's pause, awaited as a future through QCoro, to the task that the backup's pause
// hook returns.
QCoro::Task<> pauseSyncForBackup(SyncService* sync) {
    auto pausing = sync->pauseForMaintenance();
    co_await pausing;
}

}  // namespace

// The backup's folder provider answers with a future that is already finished. The scheduler and
// the sample catalogue use the platform's clock and timers where they are set, and otherwise fall
// back to the inputs' clock or a new QtTimerFactory. Loyalty and the sample catalogue take their
// generators after the repositories take theirs.
TillServices::TillServices(Inputs in)
    : supportFolder(in.supportFolder),
      platform(std::move(in.platform)),
      displayLauncher(std::move(in.displayLauncher)),
      localBackup(
          in.db, in.maintenance,
          [folder = in.supportFolder] { return QtFuture::makeReadyFuture(folder); },
          std::move(in.backupStoreName)),
      // Its ids stay off the repositories' generators so that theirs keep their order.
      sync(in.db, *platform.dataProtection,
           SyncService::Dependencies{.ids = std::make_unique<UuidV7Generator>(),
                                     .clock = in.clock,
                                     .timers = platform.timers}),
      storeSettings(in.db, in.configChanges, in.supportFolder, in.clock),
      autoBackup(userActivity, localBackup, platform.clock ? platform.clock : in.clock,
                 platform.timers ? platform.timers : std::make_shared<QtTimerFactory>()),
      repositories(in.db, in.newIds, in.clock),
      loyalty(in.db, in.newIds(), in.clock),
      sampleCatalogue(in.db, *platform.http, in.supportFolder, in.newIds(), in.clock,
                      platform.timers ? platform.timers : std::make_shared<QtTimerFactory>()),
      zReports(in.db, in.clock) {
    // A backup pauses the cloud sync while it reads the store, whoever starts it.
    localBackup.pauseSync = [this] { return pauseSyncForBackup(&sync); };
    // Both hooks capture this, so they hold only while this TillServices lives; copying is deleted
    // so that pointer keeps meaning this object.
    localBackup.resumeSync = [this] { sync.resumeAfterMaintenance(); };
}

}  // namespace quillo
