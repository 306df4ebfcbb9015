#pragma once

#include "core/domain/timer_factory.h"
#include "features/customer_display/application/customer_display_process.h"
#include "features/customer_display/domain/customer_display_state.h"

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace quillo {

// The selling process's end of the customer display: a loopback listener whose port stays the
// same for the host's life, the display process it starts on that port, and the one connected
// display, to which it sends each new state as one JSON line. It skips repeats, replays the last
// line to a display that connects late, and shows a thank-you for a while after a sale.
//
// Any local process can reach the port, so only the display it launched is kept: each launched
// process gets a token of its own in its environment and must present it as its first line. Any
// other connection, and any beyond the one display, is closed at once, and a display that stops
// reading is dropped once its unsent bytes pass a small bound, so no number of connections
// holds the till's descriptors or memory.
class CustomerDisplayHost : public QObject {
    Q_OBJECT

public:
    // Starts a display process that connects to the port and presents the token; fails when it
    // cannot be started.
    using Launcher = std::function<QCoro::Task<std::unique_ptr<CustomerDisplayProcess>>(
        quint16 port, QByteArray token)>;

    static constexpr std::chrono::milliseconds kThanksDuration{6000};
    // The environment variable that carries the token to the display process.
    static constexpr const char* kTokenVariable = "QUILLO_CUSTOMER_DISPLAY_TOKEN";
    // A connection has this long to present the token.
    static constexpr std::chrono::milliseconds kTokenDeadline{3000};
    // Connections still to present a token; a newer one closes the oldest.
    static constexpr int kMaxWaitingConnections = 4;
    static constexpr qint64 kMaxTokenLineBytes = 128;
    // A display with more than this still to be sent is not reading: it is dropped.
    static constexpr qint64 kMaxUnsentBytes = 256 * 1024;

    // The default launcher starts the program file with no arguments, the parent's environment
    // plus the display port variable, and the parent's standard streams.
    static Launcher defaultLauncher();
    static Launcher launcherFor(QString program);

    explicit CustomerDisplayHost(
        Launcher launcher = defaultLauncher(),
        std::shared_ptr<TimerFactory> timers = std::make_shared<QtTimerFactory>(),
        QObject* parent = nullptr);
    ~CustomerDisplayHost() override;

    // Starts the display process unless one runs (or is being started) or the host is disposed.
    QCoro::Task<> open();
    // Stops the display process and drops every connected display; the listener, the last line
    // and a pending thank-you stay.
    void close();
    // Ends the host for good: later opens do nothing and sends reach no display.
    void dispose();

    // Cancels a pending thank-you and sends the state.
    void show(const CustomerDisplayState& state);
    // Sends the thank-you for the sale now and the next state when the thank-you ends.
    void showThanks(const CustomerDisplayState& sale, const CustomerDisplayState& next);
    bool showingThanks() const;

    bool isRunning() const { return process_ != nullptr; }
    // The listener's port; none before the first open and after dispose.
    std::optional<quint16> port() const;
    int displayCount() const { return static_cast<int>(displays_.size()); }
    // Connections accepted that have not yet presented the token.
    int waitingCount() const { return static_cast<int>(waiting_.size()); }

private:
    void bindServer();
    void acceptDisplays();
    void readToken(QTcpSocket* socket);
    void admitDisplay(QTcpSocket* socket);
    void dropWaiting(QTcpSocket* socket);
    void dropDisplay(QTcpSocket* socket);
    void write(QTcpSocket* socket, const QByteArray& line);
    void send(const CustomerDisplayState& state);
    void cancelThanks();
    void forgetProcess(CustomerDisplayProcess* process);

    Launcher launcher_;
    std::shared_ptr<TimerFactory> timers_;
    QTcpServer* server_ = nullptr;
    std::unique_ptr<CustomerDisplayProcess> process_;
    std::vector<QTcpSocket*> displays_;
    std::vector<QTcpSocket*> waiting_;
    // The token of the display process that runs; empty when none does.
    QByteArray token_;
    std::optional<QByteArray> lastLine_;
    std::unique_ptr<OneShotTimer> thanksTimer_;
    bool starting_ = false;
    bool disposed_ = false;
};

}  // namespace quillo
