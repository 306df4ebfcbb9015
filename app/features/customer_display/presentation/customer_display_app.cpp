#include "features/customer_display/presentation/customer_display_app.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpSocket>
#include <QWidget>

namespace quillo {

std::optional<qint64> CustomerDisplayApp::portFromEnvironment(const QByteArray& value) {
    const QByteArray text = value.trimmed();
    if (text.isEmpty()) return std::nullopt;
    const qsizetype digitsFrom = (text.front() == '+' || text.front() == '-') ? 1 : 0;
    if (digitsFrom == text.size()) return std::nullopt;
    for (qsizetype i = digitsFrom; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    bool ok = false;
    const qint64 port = text.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return port;
}

std::optional<qint64> CustomerDisplayApp::portFromEnvironment() {
    return portFromEnvironment(qgetenv("QUILLO_CUSTOMER_DISPLAY_PORT"));
}

CustomerDisplayApp* CustomerDisplayApp::connect(qint64 port, QWidget* window) {
    return new CustomerDisplayApp(
        port, [] { QCoreApplication::exit(0); }, window);
}

CustomerDisplayApp::CustomerDisplayApp(qint64 port, std::function<void()> onDisconnect,
                                       QObject* parent)
    : QObject(parent), onDisconnect_(std::move(onDisconnect)) {
    // A number that is no TCP port cannot be reached; it must not wrap round to another port.
    if (port < 1 || port > 65535) {
        QMetaObject::invokeMethod(this, &CustomerDisplayApp::finish, Qt::QueuedConnection);
        return;
    }
    socket_ = new QTcpSocket(this);
    // Queued: a refused loopback connection can be reported before the event loop runs.
    QObject::connect(socket_, &QTcpSocket::errorOccurred, this, &CustomerDisplayApp::finish,
                     Qt::QueuedConnection);
    QObject::connect(socket_, &QTcpSocket::disconnected, this, &CustomerDisplayApp::finish,
                     Qt::QueuedConnection);
    QObject::connect(socket_, &QTcpSocket::readyRead, this, [this] { socket_->readAll(); });
    socket_->connectToHost(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(port));
}

void CustomerDisplayApp::finish() {
    if (finished_) return;
    finished_ = true;
    if (socket_ != nullptr) socket_->abort();
    onDisconnect_();
}

}  // namespace quillo
