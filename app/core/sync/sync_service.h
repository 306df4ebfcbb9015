#pragma once

#include <QFuture>
#include <QObject>

namespace quillo {

class AppDatabase;

// The cloud sync service. This placeholder holds the database until sync is built: it is never
// linked to a cloud service, so runs finish at once and nothing is sent.
class SyncService : public QObject {
    Q_OBJECT
public:
    explicit SyncService(AppDatabase& database, QObject* parent = nullptr);

    QFuture<void> syncNow();
    void startPeriodicSync();
    QFuture<void> pauseForMaintenance();
    void resumeAfterMaintenance();
    bool isPausedForMaintenance() const { return paused_; }

private:
    AppDatabase* database_;
    bool paused_ = false;
};

}  // namespace quillo
