#include "features/customer_display/application/customer_display_client.h"

#include "core/domain/errors.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QTcpSocket>

namespace quillo {
namespace {

// Quiet by default: the display shares the till's standard error.
Q_LOGGING_CATEGORY(lcDisplayClient, "quillo.customer_display.client", QtInfoMsg)

}  // namespace

CustomerDisplayClient::CustomerDisplayClient(qint64 port, QByteArray token, QObject* parent)
    : QObject(parent), port_(port), token_(std::move(token)) {}

void CustomerDisplayClient::start() {
    if (started_) return;
    started_ = true;
    // A number that is no TCP port cannot be reached; it must not wrap round to another port.
    if (port_ < 1 || port_ > 65535) {
        QMetaObject::invokeMethod(this, &CustomerDisplayClient::end, Qt::QueuedConnection);
        return;
    }
    socket_ = new QTcpSocket(this);
    connect(socket_, &QTcpSocket::connected, this, [this] { socket_->write(token_ + '\n'); });
    connect(socket_, &QTcpSocket::readyRead, this, &CustomerDisplayClient::readAvailable);
    // Queued: a refused loopback connection can be reported before the event loop runs, and the
    // bytes that came with the end must be read before it.
    connect(socket_, &QTcpSocket::errorOccurred, this, &CustomerDisplayClient::end,
            Qt::QueuedConnection);
    connect(socket_, &QTcpSocket::disconnected, this, &CustomerDisplayClient::end,
            Qt::QueuedConnection);
    socket_->connectToHost(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(port_));
}

void CustomerDisplayClient::readAvailable() {
    if (ended_) return;
    QStringList lines;
    const bool decoded = reader_.feed(socket_->readAll(), lines);
    readLines(lines);
    if (!decoded) {
        qCInfo(lcDisplayClient) << "the link sent bytes that are not UTF-8";
        end();
    }
}

void CustomerDisplayClient::readLines(const QStringList& lines) {
    // Newest first: the first readable state is the one to show.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QString& line = *it;
        if (ended_) return;
        const QByteArray bytes = line.toUtf8();
        const nlohmann::json value = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr,
                                                           /*allow_exceptions=*/false);
        if (!value.is_object()) continue;  // not JSON, or JSON that is no object
        std::optional<CustomerDisplayState> state;
        try {
            state = CustomerDisplayState::fromJson(value);
        } catch (const FormatError& error) {
            qCDebug(lcDisplayClient) << "skipped an unreadable state:" << error.message();
            continue;
        }
        qCDebug(lcDisplayClient) << "showing a state of mode"
                                 << customerDisplayModeName(state->mode).data();
        emit stateReceived(*state);
        return;
    }
}

void CustomerDisplayClient::end() {
    if (ended_) return;
    if (socket_ != nullptr && socket_->bytesAvailable() > 0) readAvailable();
    if (ended_) return;
    QStringList lines;
    if (socket_ != nullptr && reader_.finish(lines)) readLines(lines);
    ended_ = true;
    if (socket_ != nullptr) socket_->abort();
    emit ended();
}

}  // namespace quillo
