#include "printer_peers.h"

#include "await.h"

#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <stdexcept>

namespace quillo::test {

namespace {

// A TCP socket on 127.0.0.1 with a system-chosen port, listening with the given backlog.
int listenOnLoopback(int backlog, int receiveBuffer, quint16* port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket() failed");
    // Set before listen() so that the connections queued on this socket get the small buffer; zero
    // or less keeps the system default.
    if (receiveBuffer > 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    // The zeroed port lets bind() pick a free one; getsockname() then writes the chosen port back
    // into address, which is why length is a variable.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // On any failure the descriptor is closed before throwing, so the caller never holds a
    // half-set-up socket.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(fd, backlog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("could not listen on 127.0.0.1");
    }
    *port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

RecordingListener::RecordingListener() {
    if (!server_.listen(QHostAddress::LocalHost)) throw std::runtime_error("listen failed");
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        // One newConnection signal can stand for several pending sockets, so it takes them all.
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // The record is shared so that it outlives the socket it came from: connections_ and
            // both lambdas hold it.
            auto connection = std::make_shared<Connection>();
            connections_.append(connection);
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [socket, connection] { connection->bytes += socket->readAll(); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, connection] {
                // Reads what is still buffered before marking the connection closed, so jobs()
                // never reports it short of its last bytes.
                connection->bytes += socket->readAll();
                connection->closed = true;
                socket->deleteLater();
            });
        }
    });
}

QList<QByteArray> RecordingListener::jobs() const {
    QList<QByteArray> done;
    for (const auto& connection : connections_) {
        if (connection->closed) done.append(connection->bytes);
    }
    return done;
}

QList<QByteArray> RecordingListener::awaitJobs(int count) const {
    // Waits only on the count of closed connections and returns all of them, which may be more
    // than count.
    pumpUntil([&] { return jobs().size() >= count; });
    return jobs();
}

quint16 closedPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost)) throw std::runtime_error("listen failed");
    // The port was free a moment ago, and nothing listens on it after close().
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

StalledListener::StalledListener() {
    // Backlog 1 and a 1024-byte receive buffer; since nothing ever calls accept, the sender's data
    // piles up unread.
    fd_ = listenOnLoopback(1, 1024, &port_);
}

StalledListener::~StalledListener() {
    ::close(fd_);
}

SilentListener::SilentListener() {
    // A backlog of 0 holds one connection; the filler takes it and is never accepted.
    fd_ = listenOnLoopback(0, 0, &port_);
    filler_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port_);
    if (::connect(filler_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("could not fill the accept queue");
}

SilentListener::~SilentListener() {
    ::close(filler_);
    ::close(fd_);
}

}  // namespace quillo::test
