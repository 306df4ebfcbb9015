#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>

#include <memory>

namespace quillo::test {

// A network printer on 127.0.0.1 that reads everything and keeps each connection's bytes.
class RecordingListener {
public:
    RecordingListener();
    quint16 port() const { return server_.serverPort(); }
    // The bytes of each connection the sender has closed, in the order they connected.
    QList<QByteArray> jobs() const;
    // Pumps the event loop until that many connections have been closed by the sender.
    QList<QByteArray> awaitJobs(int count) const;

private:
    struct Connection {
        QByteArray bytes;
        bool closed = false;
    };
    QTcpServer server_;
    QList<std::shared_ptr<Connection>> connections_;
};

// A port on 127.0.0.1 where nothing listens.
quint16 closedPort();

// A peer on 127.0.0.1 that takes the connection but never reads, behind a tiny receive buffer,
// so a large job stalls once the kernel buffers are full.
class StalledListener {
public:
    StalledListener();
    ~StalledListener();
    StalledListener(const StalledListener&) = delete;
    StalledListener& operator=(const StalledListener&) = delete;
    quint16 port() const { return port_; }

private:
    int fd_ = -1;
    quint16 port_ = 0;
};

// A listener whose accept queue is already full, so a further connection attempt is never
// answered and can only time out.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    quint16 port() const { return port_; }

private:
    int fd_ = -1;
    int filler_ = -1;
    quint16 port_ = 0;
};

}  // namespace quillo::test
