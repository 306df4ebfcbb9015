/*
 * Turns the sync service's three streams into what the monitor shows: a status snapshot, the cloud
 * link and a live list of recent outbox rows. Each subscription stores its latest value and emits
 * changed, and the modal answers that signal by rendering. reloadOutbox fills the outbox model,
 * whose accessible text is built from the same chip and text helpers the painted rows use. The
 * static helpers map statuses, counts and rows to labels and tones, while setAsideReason matches a
 * row against the snapshot's set-aside map. syncNow runs the access check and then the push,
 * turning the outcome into a notice and keeping running_ true in between.
 */
#include "features/sync/presentation/sync_monitor_view_model.h"

#include "core/domain/date_formats.h"
#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/sync/sync_service.h"

#include <qcoro/qcorotask.h>
#include <QPointer>

namespace quillo {

// Outbox rows are keyed by their id.
SyncMonitorViewModel::SyncMonitorViewModel(SyncService& sync, AccessCheck accessCheck,
                                           QObject* parent)
    : QObject(parent),
      sync_(sync),
      accessCheck_(std::move(accessCheck)),
      outbox_(new LiveListModel<SyncOutboxData>(
          [](const SyncOutboxData& row) { return row.id; },
          {{QStringLiteral("Event"),
            [this](const SyncOutboxData& row, int role) -> QVariant {
                // What a screen reader says for a painted row.
                if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
                // The spoken text is the event, id, recorded and delivery texts, then the reason
                // for a set-aside row, all joined by commas.
                const std::optional<QString> reason = setAsideReason(row);
                QStringList parts{eventChip(row.eventType).text, idText(row), recordedText(row),
                                  deliveryChip(row, reason).text};
                if (reason) parts << *reason;
                return parts.join(QStringLiteral(", "));
            }}},
          this)) {
    statusSubscription_ = sync_.watchSyncStatus().listen(
        this,
        [this](const SyncStatusSnapshot& snapshot) {
            // This must be compared before snapshot_ is overwritten. When the set-aside map
            // changes, every row is reported as changed, because each row's delivery text reads
            // that map through setAsideReason.
            const bool setAsideMoved = snapshot.setAsideRows != snapshot_.setAsideRows;
            snapshot_ = snapshot;
            // A row's words ("Set aside" or its delivery) follow the service's set-aside rows.
            if (setAsideMoved && outbox_->rowCount() > 0)
                emit outbox_->dataChanged(outbox_->index(0, 0),
                                          outbox_->index(outbox_->rowCount() - 1, 0));
            // Emitted on every snapshot, even one equal to the last.
            emit changed();
        },
        [](std::exception_ptr) { qCWarning(lcQuillo) << "The sync monitor lost its status."; });
    linkSubscription_ = sync_.watchCloudLink().listen(
        this,
        [this](const std::optional<CloudLink>& link) {
            link_ = link;
            emit changed();
        },
        [](std::exception_ptr) { qCWarning(lcQuillo) << "The sync monitor lost the cloud link."; });
    // Called last, once both subscriptions exist; the list's retry calls it again later.
    reloadOutbox();
}

void SyncMonitorViewModel::reloadOutbox() {
    outbox_->listen(sync_.watchRecentOutbox());
}

// notLinked, and any value the switch does not list, fall through to the "Not Linked" card.
SyncMonitorViewModel::StatusCard SyncMonitorViewModel::statusCard(SyncConnectionStatus status) {
    using S = SyncConnectionStatus;
    switch (status) {
        case S::synced:
            return {QStringLiteral("All Synced"), Tone::success, StatusIcon::cloudDone};
        case S::pending:
            return {QStringLiteral("Pending"), Tone::warning, StatusIcon::cloudUpload};
        case S::syncing:
            return {QStringLiteral("Syncing…"), Tone::accent, StatusIcon::sync};
        case S::offline:
            return {QStringLiteral("Offline"), Tone::muted, StatusIcon::cloudOff};
        case S::error:
            return {QStringLiteral("Error"), Tone::critical, StatusIcon::error};
        case S::notLinked:
            break;
    }
    return {QStringLiteral("Not Linked"), Tone::muted, StatusIcon::linkOff};
}

Tone SyncMonitorViewModel::pendingTone(qint64 pending) {
    // Zero or a negative count gives the success tone.
    return pending > 0 ? Tone::warning : Tone::success;
}

// Local hours and minutes, zero padded, such as "09:05". The date is dropped, so a sync from an
// earlier day shows only its time of day.
QString SyncMonitorViewModel::lastSyncedText(const std::optional<QDateTime>& at) {
    if (!at) return kNeverSynced;
    const QTime local = at->toLocalTime().time();
    return QString::asprintf("%02d:%02d", local.hour(), local.minute());
}

// Underscores become spaces for the text. The tone comes from the first match in the order SALE,
// CUSTOMER, then PURCHASE or SUPPLIER, so "CUSTOMER_SALE" gets the accent tone. The match is
// case-sensitive, and a type matching none of them is muted.
SyncMonitorViewModel::Chip SyncMonitorViewModel::eventChip(const QString& eventType) {
    QString text = eventType;
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    const Tone tone = eventType.contains(QLatin1String("SALE"))       ? Tone::accent
                      : eventType.contains(QLatin1String("CUSTOMER")) ? Tone::info
                      : eventType.contains(QLatin1String("PURCHASE")) ||
                              eventType.contains(QLatin1String("SUPPLIER"))
                          ? Tone::warning
                          : Tone::muted;
    return {text, tone};
}

SyncMonitorViewModel::Chip SyncMonitorViewModel::deliveryChip(
    const SyncOutboxData& row, const std::optional<QString>& setAsideReason) {
    // An acknowledgement wins over any set-aside reason.
    if (row.acknowledgedAt) return {QStringLiteral("Acknowledged"), Tone::success};
    // Not waiting for another try: no push will take it until its data can be read.
    if (setAsideReason) return {QStringLiteral("Set aside"), Tone::critical};
    // For example, three attempts read "Pending (x3)".
    return {QStringLiteral("Pending (x%1)").arg(row.attemptCount), Tone::warning};
}

std::optional<QString> SyncMonitorViewModel::setAsideReason(const SyncOutboxData& row) const {
    // An acknowledged row never counts as set aside, even if its id is still in the snapshot's
    // map.
    if (row.acknowledgedAt) return std::nullopt;
    const auto found = snapshot_.setAsideRows.constFind(row.id);
    if (found == snapshot_.setAsideRows.constEnd()) return std::nullopt;
    return *found;
}

QString SyncMonitorViewModel::idText(const SyncOutboxData& row) {
    return QStringLiteral("ID: ") + row.aggregateId;
}

QString SyncMonitorViewModel::recordedText(const SyncOutboxData& row) {
    return QStringLiteral("Recorded: ") + formatTimestamp(row.createdAt);
}

QString SyncMonitorViewModel::setAsideText(const SyncStatusSnapshot& snapshot) {
    // With no set-aside events the text is empty. With three it reads "3 events cannot be sent and
    // are set aside. The first: " followed by the reason, and a missing reason leaves that part
    // empty.
    if (snapshot.setAside <= 0) return {};
    const QString reason = snapshot.setAsideReason.value_or(QString());
    if (snapshot.setAside == 1)
        return QStringLiteral("1 event cannot be sent and is set aside: ") + reason;
    return QStringLiteral("%1 events cannot be sent and are set aside. The first: ")
               .arg(snapshot.setAside) +
           reason;
}

QString SyncMonitorViewModel::footerText() const {
    if (!link_) return kNotLinkedFooter;
    return QStringLiteral("Cloud Sync Target: ") + link_->apiBaseUrl;
}

// running_ is set and changed is emitted before the access check, so the button disables at once.
// If the view model is destroyed during either await, the task returns nothing without touching
// its members.
QCoro::Task<std::optional<Notice>> SyncMonitorViewModel::syncNow() {
    QPointer<SyncMonitorViewModel> self(this);
    running_ = true;
    emit changed();
    std::optional<Notice> notice;
    try {
        QCoro::Task<> checking = accessCheck_();
        co_await checking;
        if (!self) co_return std::nullopt;
        QCoro::Task<SyncPushResult> running = sync_.syncNow();
        const SyncPushResult result = co_await running;
        if (!self) co_return std::nullopt;
        if (result.success) {
            // The count is the number of acknowledged ids, and zero gives the up-to-date message
            // instead.
            const qsizetype sent = result.acknowledgedIds.size();
            notice = Notice{sent > 0 ? QStringLiteral("Successfully synchronized %1 event(s) to "
                                                      "cloud.")
                                           .arg(sent)
                                     : QStringLiteral("Cloud sync up-to-date. All records synced."),
                            MessageKind::Success};
        } else {
            // A missing or empty message is shown as "Unknown error".
            const bool explained = result.message && !result.message->isEmpty();
            notice = Notice{QStringLiteral("Sync failed: ") +
                                (explained ? *result.message : QStringLiteral("Unknown error")),
                            MessageKind::Error};
        }
    } catch (const std::exception& error) {
        if (!self) co_return std::nullopt;
        // An exception from the access check or the push becomes a Default-kind notice; running_
        // is then reset just as on a normal finish.
        notice = Notice{staffTextOf(error), MessageKind::Default};
    }
    running_ = false;
    emit changed();
    co_return notice;
}

}  // namespace quillo
