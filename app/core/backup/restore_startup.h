#pragma once

#include "core/backup/backup_codec.h"

#include <QString>

#include <functional>
#include <optional>

namespace quillo {

// The restore step of start-up, run before the store database opens. A staged restore is
// swapped in under a journal, so a crash at any moment leaves the whole previous store or the
// whole restored one; an interrupted swap is rolled back at the next start.
class RestoreStartup {
public:
    static constexpr const char* kPendingRestoreFile = "pending_restore.json";
    static constexpr const char* kJournalFile = "restore_journal.json";

    // Told after each single move of a swap or a roll-back; lets a test stop the process there.
    using MoveObserver = std::function<void()>;

    // Runs on a background worker. Returns the message for the backup panel, or nothing when no
    // restore was pending; throws when the store must not be opened.
    static std::optional<QString> apply(const QString& supportFolder,
                                        const BackupCodec::StoreConfigReader& readConfig,
                                        const MoveObserver& afterMove = {});

    // Sets a staged restore aside as "cancelled-restore-<uuid v4>.json". Throws StateError
    // "Recovery must finish before cancelling a restore." while a restore journal exists.
    static void cancelUnapplied(const QString& supportFolder);
};

}  // namespace quillo
