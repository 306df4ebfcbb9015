#pragma once

#include "core/backup/backup_maintenance.h"

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace quillo {

// Covers the application while a backup or restore runs or once a restore is staged. While
// busy it shows a spinner and swallows every pointer and key event meant for its window;
// once a restore is staged it offers only "Close app", which runs the exit action.
class MaintenanceOverlay : public QWidget {
    Q_OBJECT
public:
    // Ends the process; the root supplies one that closes the store and the instance lock first.
    using ExitAction = std::function<QCoro::Task<>()>;

    MaintenanceOverlay(BackupMaintenance& maintenance, QWidget* child, ExitAction onExit,
                       QWidget* parent = nullptr);
    ~MaintenanceOverlay() override;

    QWidget* child() const { return child_; }
    bool isCovering() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Panel;

    void rebuild();
    void runExit();
    bool isInWindow(QObject* object) const;

    BackupMaintenance* maintenance_;
    QPointer<QWidget> child_;
    ExitAction onExit_;
    Panel* panel_;
    QWidget* busyContent_;
    QWidget* stagedContent_;
    QLabel* message_;
    QPointer<QWidget> focusBefore_;
    QPushButton* closeButton_;
    bool swallowingKeys_ = false;
    bool exiting_ = false;
};

}  // namespace quillo
