/*
 * Runs the customer display as a separate process and feeds it states over a loopback TCP link.
 * open() binds a listener on a system-chosen port, makes a fresh token, and starts the process
 * through the launcher; by default that is this same program, with the port and token in its
 * environment. Incoming connections wait until one presents the token as a line; admitDisplay then
 * makes it the single display and replays the last line sent. send() writes each new state as one
 * line to every admitted display, and showThanks sends a thanks state and schedules the next one.
 * close() ends the process and all connections; dispose() also shuts the listener and blocks later
 * opens.
 */
#include "features/customer_display/application/customer_display_host.h"

#include "core/domain/errors.h"

#include <qcoro/qcoroprocess.h>
#include <QCoreApplication>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace quillo {
namespace {

Q_LOGGING_CATEGORY(lcDisplayHost, "quillo.customer_display.host")

// A display process started by this program.
class LaunchedDisplayProcess final : public CustomerDisplayProcess {
public:
    // Turns QProcess's finished signal into the interface's exited signal. The flag is true only
    // for a normal exit, not a crash.
    LaunchedDisplayProcess() {
        QObject::connect(&process_, &QProcess::finished, this,
                         [this](int exitCode, QProcess::ExitStatus status) {
                             emit exited(exitCode, status == QProcess::NormalExit);
                         });
    }
    QProcess& process() { return process_; }
    void kill() override { process_.kill(); }
    qint64 processId() const override { return process_.processId(); }

private:
    QProcess process_;
};

QCoro::Task<std::unique_ptr<CustomerDisplayProcess>> launchDisplay(QString program, quint16 port,
                                                                   QByteArray token) {
    auto display = std::make_unique<LaunchedDisplayProcess>();
    QProcess& process = display->process();
    // The child inherits the system environment plus the port and token, so neither appears in its
    // arguments.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUILLO_CUSTOMER_DISPLAY_PORT"), QString::number(port));
    environment.insert(QString::fromLatin1(CustomerDisplayHost::kTokenVariable),
                       QString::fromLatin1(token));
    process.setProcessEnvironment(environment);
    process.setProgram(program);
    process.setArguments({});
    // Input and output are forwarded, so the display shares the till's standard streams instead of
    // having them piped back here.
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    // Awaits the start without blocking the event loop. A failed start logs and throws StateError,
    // which reaches open() through the awaited task.
    auto started = qCoro(process).start(QIODevice::ReadOnly);
    const bool ok = co_await started;
    if (!ok) {
        qCWarning(lcDisplayHost) << "display process did not start:" << program
                                 << process.errorString();
        throw StateError(process.errorString());
    }
    co_return display;
}

// 32 random bytes from the system's generator, as hexadecimal text.
QByteArray newToken() {
    // The 32 bytes are filled as eight 32-bit words, and the hexadecimal text comes to 64
    // characters.
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()),
                                          bytes.size() / qsizetype(sizeof(quint32)));
    return bytes.toHex();
}

// Compares in time that does not depend on where the texts differ.
bool sameToken(const QByteArray& presented, const QByteArray& expected) {
    // An empty expected token refuses everything, so nothing is admitted while no token is issued.
    // A length mismatch returns early, which reveals only the length.
    if (expected.isEmpty() || presented.size() != expected.size()) return false;
    // Differences are ORed over every byte with no early exit. For example, "ab" against "ac"
    // leaves 0x01 from the second byte, so the result is non-zero.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < expected.size(); ++i)
        difference |= static_cast<unsigned char>(presented.at(i) ^ expected.at(i));
    return difference == 0;
}

// Cuts every signal link first, so abort() cannot fire the drop handlers. The socket itself is
// deleted once control returns to the event loop.
void closeNow(QTcpSocket* socket) {
    socket->disconnect();
    socket->abort();
    socket->deleteLater();
}

}  // namespace

// By default the display runs as this same executable.
CustomerDisplayHost::Launcher CustomerDisplayHost::defaultLauncher() {
    return launcherFor(QCoreApplication::applicationFilePath());
}

CustomerDisplayHost::Launcher CustomerDisplayHost::launcherFor(QString program) {
    // The program path is copied into the closure; each call starts a new launch with the given
    // port and token.
    return [program](quint16 port, QByteArray token) {
        return launchDisplay(program, port, std::move(token));
    };
}

CustomerDisplayHost::CustomerDisplayHost(Launcher launcher, std::shared_ptr<TimerFactory> timers,
                                         QObject* parent)
    : QObject(parent), launcher_(std::move(launcher)), timers_(std::move(timers)) {}

CustomerDisplayHost::~CustomerDisplayHost() {
    // Kills any display process and closes every socket, so none outlive the host.
    dispose();
}

// Returns at once when the host is disposed, already has a process, or is mid-launch, so repeated
// calls start at most one process.
QCoro::Task<> CustomerDisplayHost::open() {
    if (disposed_ || process_ || starting_) co_return;
    bindServer();
    // The listener is bound before the launch so the port exists to pass on. bindServer throws if
    // it cannot bind.
    const quint16 port = server_->serverPort();
    // Tells, after the await, whether the host was destroyed while the launch was in progress.
    QPointer<CustomerDisplayHost> self(this);
    starting_ = true;
    // A fresh token for each launch, so an earlier display's token no longer admits anyone.
    token_ = newToken();
    std::unique_ptr<CustomerDisplayProcess> started;
    try {
        auto launching = launcher_(port, token_);
        started = co_await launching;
    } catch (...) {
        if (self) {
            starting_ = false;
            token_.clear();
        }
        throw;
    }
    // The host is gone, so the new process has no owner and is killed.
    if (!self) {
        started->kill();
        co_return;
    }
    starting_ = false;
    if (disposed_) {
        // Disposed while the process was starting: it must not outlive the host's intent.
        started->kill();
        CustomerDisplayProcess* orphan = started.release();
        // Parented to the host and deleted when it exits, so it is kept only until it has ended.
        orphan->setParent(this);
        connect(orphan, &CustomerDisplayProcess::exited, orphan, &QObject::deleteLater);
        co_return;
    }
    process_ = std::move(started);
    CustomerDisplayProcess* remembered = process_.get();
    // On exit, forgetProcess clears state only if this is still the current process.
    connect(remembered, &CustomerDisplayProcess::exited, this,
            [this, remembered] { forgetProcess(remembered); });
}

void CustomerDisplayHost::bindServer() {
    if (server_) return;
    auto* server = new QTcpServer(this);
    // Port 0 lets the system pick a free loopback port. On failure the server is deleted and
    // StateError carries the reason.
    if (!server->listen(QHostAddress(QHostAddress::LocalHost), 0)) {
        const QString reason = server->errorString();
        delete server;
        qCWarning(lcDisplayHost) << "display listener did not bind:" << reason;
        throw StateError(reason);
    }
    server_ = server;
    connect(server_, &QTcpServer::newConnection, this, &CustomerDisplayHost::acceptDisplays);
}

void CustomerDisplayHost::acceptDisplays() {
    while (server_ && server_->hasPendingConnections()) {
        QTcpSocket* socket = server_->nextPendingConnection();
        // Parented to the host, so every socket goes when the host does.
        socket->setParent(this);
        // Nobody is expected, or the one display is already there.
        if (token_.isEmpty() || !displays_.empty()) {
            closeNow(socket);
            continue;
        }
        // At most kMaxWaitingConnections wait at once; a new arrival pushes out the oldest.
        if (waiting_.size() == std::size_t(kMaxWaitingConnections)) dropWaiting(waiting_.front());
        waiting_.push_back(socket);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readToken(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { dropWaiting(socket); });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] { dropWaiting(socket); });
        // Each waiting socket has kTokenDeadline to present its token. The timer's context is the
        // socket, so it dies with the socket, and dropWaiting ignores a socket already admitted or
        // dropped.
        QTimer::singleShot(kTokenDeadline, socket, [this, socket] { dropWaiting(socket); });
    }
}

void CustomerDisplayHost::readToken(QTcpSocket* socket) {
    // Waits for a complete line. Without one, more than kMaxTokenLineBytes already buffered means
    // no valid token is coming.
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxTokenLineBytes) dropWaiting(socket);
        return;
    }
    // readLine takes at most its limit minus one bytes, so up to kMaxTokenLineBytes. Trimming
    // removes the newline before the comparison.
    const QByteArray line = socket->readLine(kMaxTokenLineBytes + 1).trimmed();
    if (!sameToken(line, token_)) {
        qCInfo(lcDisplayHost) << "closed a display connection without the display's token";
        dropWaiting(socket);
        return;
    }
    admitDisplay(socket);
}

void CustomerDisplayHost::admitDisplay(QTcpSocket* socket) {
    waiting_.erase(std::find(waiting_.begin(), waiting_.end(), socket));
    // The deadline timer may still fire later; dropWaiting then finds no entry and does nothing.
    socket->disconnect(this);
    // The one display is here; whoever still waits has no business here.
    for (QTcpSocket* other : std::exchange(waiting_, {})) closeNow(other);
    displays_.push_back(socket);
    // A display never speaks after its token; whatever arrives is dropped unread.
    socket->readAll();
    // Later bytes are read and thrown away so they cannot pile up in the socket's buffer.
    connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { dropDisplay(socket); });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] { dropDisplay(socket); });
    // A newly admitted display gets the latest state at once instead of waiting for the next
    // change.
    if (lastLine_) write(socket, *lastLine_ + '\n');
}

void CustomerDisplayHost::dropWaiting(QTcpSocket* socket) {
    const auto it = std::find(waiting_.begin(), waiting_.end(), socket);
    if (it == waiting_.end()) return;
    waiting_.erase(it);
    closeNow(socket);
}

void CustomerDisplayHost::write(QTcpSocket* socket, const QByteArray& line) {
    // A socket that is not connected, or a write that fails, counts as not written.
    const bool written =
        socket->state() == QAbstractSocket::ConnectedState && socket->write(line) >= 0;
    // More than kMaxUnsentBytes still queued after a write means the display has stopped reading.
    // It is dropped, just as one that could not be written to.
    if (written && socket->bytesToWrite() <= kMaxUnsentBytes) return;
    if (written) qCInfo(lcDisplayHost) << "dropped a display that stopped reading";
    dropDisplay(socket);
}

// Sockets not in the list are ignored, so the several drop paths can all fire for the same socket.
void CustomerDisplayHost::dropDisplay(QTcpSocket* socket) {
    const auto it = std::find(displays_.begin(), displays_.end(), socket);
    if (it == displays_.end()) return;
    displays_.erase(it);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void CustomerDisplayHost::send(const CustomerDisplayState& state) {
    QByteArray text = state.toJsonText();
    // Text identical to the last line is not sent again; a display admitted later still gets it
    // from lastLine_.
    if (lastLine_ == text) return;
    lastLine_ = text;
    text.append('\n');
    // Works on a copy because write() may drop a display and erase it from displays_ during the
    // loop.
    const std::vector<QTcpSocket*> snapshot = displays_;
    for (QTcpSocket* socket : snapshot) write(socket, text);
}

void CustomerDisplayHost::show(const CustomerDisplayState& state) {
    // A state shown directly cancels any pending thanks, so the timer cannot later replace it with
    // the older next state.
    cancelThanks();
    send(state);
}

void CustomerDisplayHost::showThanks(const CustomerDisplayState& sale,
                                     const CustomerDisplayState& next) {
    cancelThanks();
    // The thanks state carries the sale's store name, lines, totals and customer name; every other
    // field keeps its default.
    CustomerDisplayState thanks;
    thanks.mode = CustomerDisplayMode::thanks;
    thanks.storeName = sale.storeName;
    thanks.lines = sale.lines;
    thanks.subtotalKobo = sale.subtotalKobo;
    thanks.discountKobo = sale.discountKobo;
    thanks.vatKobo = sale.vatKobo;
    thanks.totalKobo = sale.totalKobo;
    thanks.customerName = sale.customerName;
    send(thanks);
    // After kThanksDuration the next state is sent, unless show, showThanks or dispose cancels the
    // timer first.
    thanksTimer_ = timers_->singleShot(kThanksDuration, [this, next] { send(next); });
}

bool CustomerDisplayHost::showingThanks() const {
    // True only while the timer is still pending; false once it has fired or been cancelled.
    return thanksTimer_ && thanksTimer_->isActive();
}

void CustomerDisplayHost::cancelThanks() {
    if (thanksTimer_) thanksTimer_->cancel();
    thanksTimer_.reset();
}

void CustomerDisplayHost::forgetProcess(CustomerDisplayProcess* process) {
    // An exit from a process that is no longer the current one changes nothing.
    if (process_.get() != process) return;
    // With the token cleared, any new connection is closed at once.
    token_.clear();
    // Destroyed later: this runs inside the process's own signal.
    process_.release()->deleteLater();
}

void CustomerDisplayHost::close() {
    // Clearing the token first means new connections are refused; those still waiting are closed.
    token_.clear();
    for (QTcpSocket* socket : std::exchange(waiting_, {})) closeNow(socket);
    if (process_) {
        CustomerDisplayProcess* stopping = process_.release();
        // Cut off from forgetProcess, so its exit only triggers its own deleteLater.
        stopping->disconnect(this);
        stopping->setParent(this);
        // Kept until it has ended, so that nothing waits for it here.
        connect(stopping, &CustomerDisplayProcess::exited, stopping, &QObject::deleteLater);
        stopping->kill();
    }
    // The displays are taken out of the list first, so the drop handlers find nothing even before
    // they are disconnected below.
    const std::vector<QTcpSocket*> sockets = std::exchange(displays_, {});
    for (QTcpSocket* socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void CustomerDisplayHost::dispose() {
    // Set first, so an open() still awaiting its launch kills the process when it resumes.
    disposed_ = true;
    cancelThanks();
    close();
    if (server_) {
        // Closed at once but deleted from the event loop; server_ is cleared so port() reports
        // none.
        server_->close();
        server_->deleteLater();
        server_ = nullptr;
    }
}

std::optional<quint16> CustomerDisplayHost::port() const {
    // None before the first open or after dispose.
    if (!server_) return std::nullopt;
    return server_->serverPort();
}

}  // namespace quillo
