#pragma once

#include <QString>

#include <optional>

namespace quillo {

// The restore step of start-up, run before the store database opens.
class RestoreStartup {
public:
    static constexpr const char* kPendingRestoreFile = "pending_restore.json";
    static constexpr const char* kJournalFile = "restore_journal.json";

    // Runs on a background worker. Returns the message for the backup panel, or nothing when no
    // restore was pending; throws when the store must not be opened. No restore can be staged
    // before the backup service exists, so for now there is never anything to apply.
    static std::optional<QString> apply(const QString& supportFolder);

    // Sets a staged restore aside as "cancelled-restore-<uuid v4>.json". Throws StateError
    // "Recovery must finish before cancelling a restore." while a restore journal exists.
    static void cancelUnapplied(const QString& supportFolder);
};

}  // namespace quillo
