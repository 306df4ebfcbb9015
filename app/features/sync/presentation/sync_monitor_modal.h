#pragma once

#include "core/widgets/dialog_host.h"
#include "features/sync/presentation/sync_monitor_view_model.h"

#include <qcoro/qcorotask.h>
#include <QFrame>
#include <QFuture>
#include <QMap>

class QLabel;
class QListView;
class QPushButton;

namespace quillo {

class FigureCard;
class ListStateView;
class NoticeBox;
class ProgressSpinner;
class SyncService;

// The sync monitor: where the till stands with the cloud, the newest outbox events, the linked
// address, and a run started by hand.
class SyncMonitorModal : public QFrame {
    Q_OBJECT
public:
    static constexpr QSize kMaxSize{680, 600};

    // Opens the monitor over the screen; finishes when it is closed. `accessCheck` runs before
    // every manual run.
    static QFuture<void> show(QWidget* context, SyncService& sync,
                              SyncMonitorViewModel::AccessCheck accessCheck);

    SyncMonitorModal(SyncService& sync, SyncMonitorViewModel::AccessCheck accessCheck,
                     DialogResult<bool> result, QWidget* parent = nullptr);

    SyncMonitorViewModel* viewModel() const { return viewModel_; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    QCoro::Task<> syncNow();

    SyncMonitorViewModel* viewModel_;
    DialogResult<bool> result_;
    FigureCard* status_;
    FigureCard* pending_;
    FigureCard* total_;
    FigureCard* lastSynced_;
    QPushButton* syncButton_;
    ProgressSpinner* syncSpinner_;
    QListView* outboxList_;
    ListStateView* outboxState_;
    QLabel* footer_;
    NoticeBox* setAside_;
    QMap<QString, QString> shownSetAside_;
};

}  // namespace quillo
