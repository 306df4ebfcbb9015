/*
 * Implements the maintenance lock's transitions: begin() refuses while busy or staged and then
 * sets busy, finish() clears busy and records staging, and each change emits changed().
 */
#include "core/backup/backup_maintenance.h"

#include "core/domain/errors.h"

namespace quillo {

BackupMaintenance::BackupMaintenance(QObject* parent) : QObject(parent) {}

void BackupMaintenance::begin() {
    requireNormalAccess();
    busy_ = true;
    emit changed();
}

void BackupMaintenance::finish(bool stagedRestore) {
    busy_ = false;
    stagedRestore_ = stagedRestore;
    emit changed();
}

void BackupMaintenance::requireNormalAccess() const {
    if (!busy_ && !stagedRestore_) return;
    // When both flags are set, the staged-restore message wins over the busy one.
    throw StateError(
        QStringLiteral("Store data is locked for backup/restore. ") +
        (stagedRestore_ ? QStringLiteral("Restart the app.") : QStringLiteral("Please wait.")));
}

}  // namespace quillo
