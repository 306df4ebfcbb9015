#pragma once

#include "core/domain/clock.h"
#include "core/domain/timer_factory.h"
#include "core/hardware/barcode_scanner_buffer.h"
#include "features/checkout/presentation/navigation_actions.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QKeyEvent;
class QWindow;

namespace quillo {

class BackupMaintenance;
class CheckoutSession;
class UserActivity;

// The selling screen's one keyboard handler. It watches the key events that reach its window,
// before any widget sees them, so each keystroke is judged once: function keys and Control/Meta
// combinations run the screen's actions from the key table, and the keystrokes of a keyboard-wedge
// scanner are gathered into codes. While a backup or restore runs, or a restore is staged, it
// swallows every key of the process. Nothing here uses widget shortcuts, which would see the same
// keys again.
class CheckoutKeyHandler : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kScanQuiet{350};

    struct Services {
        BackupMaintenance& maintenance;
        UserActivity& userActivity;
        std::shared_ptr<const Clock> clock;
        std::shared_ptr<TimerFactory> timers;
    };

    // Watches the application's key events until it is destroyed. Keys act while the home screen
    // is the topmost page of its window.
    CheckoutKeyHandler(QWidget& home, CheckoutSession& session, NavigationActions actions,
                       Services services);
    ~CheckoutKeyHandler() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the event is consumed.
    bool handle(const QWindow* window, const QKeyEvent& event);
    bool runMappedKey(const QKeyEvent& event);
    void submitScan();
    void cancelScanTimer();
    bool isHomeOnTop(const QWindow* window) const;

    QPointer<QWidget> home_;
    CheckoutSession& session_;
    NavigationActions actions_;
    Services services_;
    BarcodeScannerBuffer scanner_;
    std::unique_ptr<OneShotTimer> scanTimer_;
};

}  // namespace quillo
