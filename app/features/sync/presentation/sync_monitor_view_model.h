#pragma once

#include "core/database/rows.h"
#include "core/domain/notice.h"
#include "core/domain/stream.h"
#include "core/models/live_list_model.h"
#include "core/sync/sync_models.h"
#include "core/theme/tone.h"

#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace quillo {

class SyncService;

// What the sync monitor shows and does: the four figures from the sync status, the newest outbox
// rows, the linked address and the manual run behind the access check.
class SyncMonitorViewModel : public QObject {
    Q_OBJECT
public:
    // Throws the guard's refusal when the signed-in staff member may not sync.
    using AccessCheck = std::function<QCoro::Task<>()>;

    enum class StatusIcon { cloudDone, cloudUpload, sync, cloudOff, error, linkOff };

    struct Chip {
        QString text;
        Tone tone = Tone::muted;
        bool operator==(const Chip&) const = default;
    };
    struct StatusCard {
        QString label;
        Tone tone = Tone::success;
        StatusIcon icon = StatusIcon::cloudDone;
        bool operator==(const StatusCard&) const = default;
    };

    static inline const QString kNeverSynced = QStringLiteral("Never");
    static inline const QString kNotLinkedFooter =
        QStringLiteral("This till is not linked to the cloud service yet.");

    SyncMonitorViewModel(SyncService& sync, AccessCheck accessCheck, QObject* parent = nullptr);

    // The latest status, or the defaults ("All Synced", 0, 0, "Never") until one has come.
    const SyncStatusSnapshot& snapshot() const { return snapshot_; }
    static StatusCard statusCard(SyncConnectionStatus status);
    static Tone pendingTone(qint64 pending);
    // Local "HH:mm", or "Never".
    static QString lastSyncedText(const std::optional<QDateTime>& at);

    // The event type with blanks for "_", coloured by what it names (the tests are
    // case-sensitive, so the dotted lower-case types stay grey).
    static Chip eventChip(const QString& eventType);
    // "Acknowledged", "Set aside" for a row the sync leaves out (given its reason), or
    // "Pending (x…)".
    static Chip deliveryChip(const SyncOutboxData& row,
                             const std::optional<QString>& setAsideReason = std::nullopt);
    // Why the sync leaves this row out, while it does.
    std::optional<QString> setAsideReason(const SyncOutboxData& row) const;
    static QString idText(const SyncOutboxData& row);
    static QString recordedText(const SyncOutboxData& row);

    // The events the sync leaves out because their data cannot be read, with the reason; empty
    // when there are none.
    static QString setAsideText(const SyncStatusSnapshot& snapshot);

    LiveListModel<SyncOutboxData>* outbox() const { return outbox_; }
    // Asks for the recent outbox again, after a failed read.
    void reloadOutbox();
    // "Cloud Sync Target: " and the address, or the not-linked note.
    QString footerText() const;
    bool isRunning() const { return running_; }

    // The manual run: the access check, then a run. The notice to show: green on success, red on
    // a failed run, the refusal or error in the default colour. None when the monitor went away.
    QCoro::Task<std::optional<Notice>> syncNow();

signals:
    void changed();

private:
    SyncService& sync_;
    AccessCheck accessCheck_;
    SyncStatusSnapshot snapshot_;
    std::optional<CloudLink> link_;
    bool running_ = false;
    LiveListModel<SyncOutboxData>* outbox_;
    Subscription statusSubscription_;
    Subscription linkSubscription_;
};

}  // namespace quillo
