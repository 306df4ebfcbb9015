#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace quillo {

// The process-wide maintenance lock: whether a backup or restore is running (busy) or a restore
// has been staged, and the message of the last restore step. Protected work asks
// requireNormalAccess() first; the maintenance overlay and the key handlers follow changed().
// Lives on the UI thread.
class BackupMaintenance : public QObject {
    Q_OBJECT
public:
    explicit BackupMaintenance(QObject* parent = nullptr);

    bool busy() const { return busy_; }
    // Once set it stays set until the process ends.
    bool stagedRestore() const { return stagedRestore_; }
    const std::optional<QString>& message() const { return message_; }
    // Set without a change notification: by the entry point before the first screen shows, and
    // by the backup service right before it finishes a staging.
    void setMessage(std::optional<QString> message) { message_ = std::move(message); }

    // Refuses like requireNormalAccess(), then marks the store busy.
    void begin();
    void finish(bool stagedRestore = false);

    // Throws StateError "Store data is locked for backup/restore. " followed by "Restart the
    // app." once a restore is staged, else "Please wait." while busy.
    void requireNormalAccess() const;

signals:
    void changed();

private:
    bool busy_ = false;
    bool stagedRestore_ = false;
    std::optional<QString> message_;
};

}  // namespace quillo
