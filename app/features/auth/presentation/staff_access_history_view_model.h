#pragma once

#include "core/models/live_list_model.h"
#include "features/auth/application/staff_repository.h"

#include <QHash>
#include <QObject>
#include <QString>

namespace quillo {

// The access history: the newest staff access events, live, each read with the full names of
// the accounts listed when the history was opened (an id no listed account has stays raw).
class StaffAccessHistoryViewModel : public QObject {
    Q_OBJECT
public:
    enum class Showing { Loading, Failed, Empty, List };

    static inline const QString kTitle = QStringLiteral("Staff access history");
    static inline const QString kLoadFailed = QStringLiteral("Could not load access history.");
    static inline const QString kEmpty = QStringLiteral("No staff access changes yet.");
    static inline const QString kDetails = QStringLiteral("View change details");
    static inline const QString kDetailsTitle = QStringLiteral("Change details");

    StaffAccessHistoryViewModel(StaffRepository& staff, QHash<QString, QString> namesById,
                                QObject* parent = nullptr);

    LiveListModel<StaffAccessEvent>* events() const { return events_; }
    Showing showing() const;
    // The text shown in place of the list, or empty while the list shows.
    QString stateText() const;

    // "<target> · <action>".
    QString headline(const StaffAccessEvent& event) const;
    // "By <actor> · yyyy-MM-dd HH:mm:ss", in local time.
    QString byline(const StaffAccessEvent& event) const;

signals:
    void changed();

private:
    QString nameOf(const QString& id) const;

    QHash<QString, QString> names_;
    LiveListModel<StaffAccessEvent>* events_;
};

}  // namespace quillo
