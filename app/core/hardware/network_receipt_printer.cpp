/*
 * Sends one print job's bytes to a printer over raw TCP, as a coroutine on the caller's event
 * loop. sendOverTcp connects, writes and disconnects in turn. Between checks of the socket state
 * it waits in nextEvent, which resumes on any socket signal relayed by SocketWatch or when the
 * phase deadline passes. A failure or time-out aborts the socket and throws a PrinterException
 * that ends the coroutine.
 */
#include "core/hardware/network_receipt_printer.h"

#include "core/domain/errors.h"
#include "core/domain/task_future.h"

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>
#include <QDeadlineTimer>
#include <QNetworkProxy>
#include <QTcpSocket>

#include <memory>

namespace quillo {

namespace {

// Wakes the sending coroutine on anything the socket does, so a refused connection or a reset
// is seen at once instead of after the time-out.
class SocketWatch : public QObject {
    Q_OBJECT
public:
    explicit SocketWatch(QTcpSocket* socket) {
        connect(socket, &QAbstractSocket::stateChanged, this, &SocketWatch::stirred);
        connect(socket, &QAbstractSocket::errorOccurred, this, &SocketWatch::stirred);
        connect(socket, &QIODevice::bytesWritten, this, &SocketWatch::stirred);
    }

signals:
    void stirred();
};

// The same wording serves refused, reset and timed-out connections; reason carries the socket's
// own error text.
PrinterException unreachable(const QString& where, const QString& reason) {
    return PrinterException(QStringLiteral("Could not reach the receipt printer at ") + where +
                            QStringLiteral(" (") + reason +
                            QStringLiteral("). Check that it is switched on and on the same "
                                           "network."));
}

PrinterException unresponsive(const QString& where) {
    return PrinterException(QStringLiteral("The receipt printer at ") + where +
                            QStringLiteral(" did not respond in time."));
}

// Resolves true when the socket stirred before the deadline and false once it has passed; callers
// recheck the socket state either way.
QCoro::Task<bool> nextEvent(SocketWatch* watch, QDeadlineTimer deadline) {
    if (deadline.hasExpired()) co_return false;
    // Rounded up, so a remainder below one millisecond still waits 1 ms instead of 0.
    const auto remaining =
        std::chrono::ceil<std::chrono::milliseconds>(deadline.remainingTimeAsDuration());
    auto stirring = qCoro(watch, &SocketWatch::stirred, remaining);
    const auto stirred = co_await stirring;
    co_return stirred.has_value();
}

// Takes everything by value: the printer object may be replaced while a job is under way.
QCoro::Task<> sendOverTcp(QString host, quint16 port, std::chrono::milliseconds timeout,
                          QByteArray bytes) {
    const QString where = host + QLatin1Char(':') + QString::number(port);
    // Both live in the coroutine frame, and the watch is declared after the socket so it is
    // destroyed first.
    QTcpSocket socket;
    // A printer on the shop's network is never reached through a proxy.
    socket.setProxy(QNetworkProxy::NoProxy);
    SocketWatch watch(&socket);

    socket.connectToHost(host, port);
    QDeadlineTimer deadline(timeout);
    // A wake only prompts a fresh check; a move to UnconnectedState becomes the error on the next
    // pass.
    while (socket.state() != QAbstractSocket::ConnectedState) {
        if (socket.state() == QAbstractSocket::UnconnectedState) {
            throw unreachable(where, socket.errorString());
        }
        QCoro::Task<bool> waiting = nextEvent(&watch, deadline);
        // A time-out that races with the connection completing is not an error; the loop then ends
        // normally.
        if (!co_await waiting && socket.state() != QAbstractSocket::ConnectedState) {
            socket.abort();
            throw unreachable(where, QStringLiteral("Connection timed out"));
        }
    }

    socket.write(bytes);
    // Each phase gets a fresh full time-out, so one job can take up to three times timeout.
    deadline = QDeadlineTimer(timeout);
    while (socket.bytesToWrite() > 0) {
        if (socket.state() != QAbstractSocket::ConnectedState) {
            // The error text is captured before abort, so the message reports the cause.
            const QString reason = socket.errorString();
            socket.abort();
            throw unreachable(where, reason);
        }
        QCoro::Task<bool> waiting = nextEvent(&watch, deadline);
        if (!co_await waiting && socket.bytesToWrite() > 0) {
            socket.abort();
            throw unresponsive(where);
        }
    }

    socket.disconnectFromHost();
    deadline = QDeadlineTimer(timeout);
    // The job succeeds only once the close has completed.
    while (socket.state() != QAbstractSocket::UnconnectedState) {
        QCoro::Task<bool> waiting = nextEvent(&watch, deadline);
        if (!co_await waiting && socket.state() != QAbstractSocket::UnconnectedState) {
            socket.abort();
            throw unresponsive(where);
        }
    }
}

}  // namespace

NetworkReceiptPrinter::NetworkReceiptPrinter(QString host, int port,
                                             std::chrono::milliseconds timeout)
    : host_(host.trimmed()), port_(port), timeout_(timeout) {}

QFuture<void> NetworkReceiptPrinter::print(QByteArray bytes) {
    // The coroutine owns its frame and finishes on its own; the future is how callers follow it.
    return taskToFuture(
        sendOverTcp(host_, static_cast<quint16>(port_), timeout_, std::move(bytes)));
}

}  // namespace quillo

#include "network_receipt_printer.moc"
