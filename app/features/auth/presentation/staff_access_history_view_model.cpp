/*
 * Wraps the repository's live access-event stream in a keyed list model and turns its state into
 * what the history dialog shows. Rows are keyed by event id. Their display and accessible text
 * joins headline and byline, both read through the id-to-name table given at construction. State
 * changes, insertions, removals and resets of the list all re-emit changed, so one signal drives
 * every redraw.
 */
#include "features/auth/presentation/staff_access_history_view_model.h"

#include "core/domain/date_formats.h"

namespace quillo {

StaffAccessHistoryViewModel::StaffAccessHistoryViewModel(StaffRepository& staff,
                                                         QHash<QString, QString> namesById,
                                                         QObject* parent)
    : QObject(parent), names_(std::move(namesById)) {
    // One column titled kTitle; it answers only the display and accessible-text roles and returns
    // an empty QVariant for every other role.
    events_ = new LiveListModel<StaffAccessEvent>(
        [](const StaffAccessEvent& e) { return e.id; },
        {{kTitle,
          [this](const StaffAccessEvent& e, int role) -> QVariant {
              if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
              return headline(e) + QStringLiteral(", ") + byline(e);
          }}},
        this);
    connect(events_, &KeyedListModel::stateChanged, this, &StaffAccessHistoryViewModel::changed);
    connect(events_, &QAbstractItemModel::rowsInserted, this,
            &StaffAccessHistoryViewModel::changed);
    connect(events_, &QAbstractItemModel::rowsRemoved, this, &StaffAccessHistoryViewModel::changed);
    connect(events_, &QAbstractItemModel::modelReset, this, &StaffAccessHistoryViewModel::changed);
    // Listening starts only after the connections, so changes the model reports from then on reach
    // changed.
    events_->listen(staff.watchAccessEvents());
}

StaffAccessHistoryViewModel::Showing StaffAccessHistoryViewModel::showing() const {
    switch (events_->state()) {
        case KeyedListModel::State::Loading:
            return Showing::Loading;
        case KeyedListModel::State::Failed:
            return Showing::Failed;
        case KeyedListModel::State::Ready:
            break;
    }
    // Ready with zero rows is Empty; Ready with any rows is List.
    return events_->rowCount() == 0 ? Showing::Empty : Showing::List;
}

QString StaffAccessHistoryViewModel::stateText() const {
    switch (showing()) {
        case Showing::Failed:
            return kLoadFailed;
        case Showing::Empty:
            return kEmpty;
        case Showing::Loading:
        case Showing::List:
            break;
    }
    return {};
}

QString StaffAccessHistoryViewModel::headline(const StaffAccessEvent& event) const {
    return nameOf(event.targetId) + QStringLiteral(" · ") + event.action;
}

QString StaffAccessHistoryViewModel::byline(const StaffAccessEvent& event) const {
    return QStringLiteral("By ") + nameOf(event.actorId) + QStringLiteral(" · ") +
           formatTimestamp(event.occurredAt);
}

QString StaffAccessHistoryViewModel::nameOf(const QString& id) const {
    // Falls back to the raw id when the table has no entry; for example, an unlisted id "u7" shows
    // as "u7".
    return names_.value(id, id);
}

}  // namespace quillo
