/*
 * Runs a loopback HTTP/1.1 server for tests. accept() gives each connection a buffer that collects
 * bytes until the blank line and Content-Length body bytes have arrived. It then records the
 * request, emits it as one JSON line and hands the socket to answer(). answer() takes the next
 * queued Reply, or the default once the queue is empty, and writes a normal response, a malformed
 * one, a redirect, a streamed flood, or nothing. Sockets left open on purpose go into held_
 * instead of being disconnected, and each connection serves exactly one request.
 */
#include "fake_cloud/fake_cloud_server.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace quillo::test {

namespace {

// Gives the reason phrase for the status line; any code not listed gets the generic "Status",
// which clients only see as text.
QByteArray reasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

// Builds the status line and headers of a JSON response. extra must already end in CRLF because it
// is spliced in before the Connection header. Example: head(404, 2) gives "HTTP/1.1 404 Not
// Found", Content-Length 2, then "Connection: close" and the blank line.
QByteArray head(int status, qint64 contentLength, const QByteArray& extra = {}) {
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonOf(status) +
           "\r\nContent-Type: application/json\r\nContent-Length: " +
           QByteArray::number(contentLength) + "\r\n" + extra + "Connection: close\r\n\r\n";
}

// Copies bytes into a std::string for nlohmann::json without checking UTF-8, so invalid bytes are
// left to the dump in toJsonLine.
std::string text(const QByteArray& bytes) {
    return bytes.toStdString();
}

}  // namespace

// A missing "mode" means respond, and any other name must match an entry of kModes exactly or
// invalid_argument is thrown. A missing "status" means 200. A string body is used as its raw text
// and any other JSON body as its compact dump, so {"body":{"a":1}} yields the bytes {"a":1}.
FakeCloudServer::Reply FakeCloudServer::Reply::fromJson(const nlohmann::ordered_json& line) {
    static const std::pair<const char*, Mode> kModes[] = {
        {"respond", Mode::Respond},          {"hang", Mode::Hang},
        {"hang-in-body", Mode::HangInBody},  {"close", Mode::Close},
        {"invalid-utf8", Mode::InvalidUtf8}, {"not-json", Mode::NotJson},
        {"redirect", Mode::Redirect},        {"huge", Mode::Huge},
        {"endless", Mode::Endless},
    };
    Reply reply;
    const std::string mode = line.value("mode", std::string("respond"));
    bool known = false;
    for (const auto& [name, value] : kModes) {
        if (mode == name) {
            reply.mode = value;
            known = true;
        }
    }
    if (!known) throw std::invalid_argument("unknown reply mode: " + mode);
    reply.status = line.value("status", 200);
    if (const auto body = line.find("body"); body != line.end())
        reply.body =
            QByteArray::fromStdString(body->is_string() ? body->get<std::string>() : body->dump());
    return reply;
}

// Linear, case-insensitive scan that returns the first match; a missing header gives an empty
// array, which looks the same as a header sent empty.
QByteArray FakeCloudServer::Request::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

QByteArray FakeCloudServer::Request::toJsonLine() const {
    nlohmann::ordered_json line;
    line["method"] = text(method);
    line["target"] = text(target);
    auto list = nlohmann::ordered_json::array();
    // Headers go out as an array of [name, value] pairs rather than an object, so their order and
    // any repeated names survive.
    for (const auto& [key, value] : headers) list.push_back({text(key), text(value)});
    line["headers"] = std::move(list);
    // Bytes that are not UTF-8 are replaced, so that every line stays JSON.
    line["body"] = text(body);
    // Indent -1 dumps without line breaks, so each request is exactly one line of the log.
    return QByteArray::fromStdString(
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

FakeCloudServer::FakeCloudServer(QObject* parent) : QObject(parent) {
    // The listening server is a member, so it stops with this object; each newConnection signal
    // runs accept().
    connect(&server_, &QTcpServer::newConnection, this, &FakeCloudServer::accept);
}

FakeCloudServer::~FakeCloudServer() = default;

bool FakeCloudServer::listen(quint16 port) {
    return server_.listen(QHostAddress::LocalHost, port);
}

quint16 FakeCloudServer::port() const {
    return server_.serverPort();
}

QString FakeCloudServer::baseUrl() const {
    // Reads port(), so it is only meaningful after listen() succeeded; before that the port is 0.
    return QStringLiteral("http://127.0.0.1:%1/api/v1").arg(port());
}

void FakeCloudServer::enqueue(Reply reply) {
    queue_.push_back(std::move(reply));
}

void FakeCloudServer::accept() {
    // Drains every pending connection, since one signal can stand for several. Each socket deletes
    // itself after disconnecting, and the shared buffer lives as long as the handler that captured
    // it.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            // Until the head is complete, partial data stays in the buffer and the next readyRead
            // appends more.
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0) return;
            Request request;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            // The request line splits on spaces into method and target; value() gives empty arrays
            // for missing parts instead of failing.
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.target = first.value(1);
            qint64 length = 0;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                // Skips lines with no colon or an empty name; the trailing \r of each line is
                // removed by trimmed().
                if (colon <= 0) continue;
                QByteArray name = lines[i].left(colon).trimmed();
                QByteArray value = lines[i].mid(colon + 1).trimmed();
                if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                    length = value.toLongLong();
                request.headers.emplace_back(std::move(name), std::move(value));
            }
            // Waits for the whole body. For a head ending at offset 100 with Content-Length 20,
            // the buffer must hold 124 bytes; any bytes past that are ignored, and without
            // Content-Length the body is empty.
            if (buffer->size() < end + 4 + length) return;
            request.body = buffer->mid(end + 4, length);
            // One request per connection.
            disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
            // The request is stored and signalled before answering, so a test sees it even when
            // the answer hangs or closes.
            requests_.push_back(request);
            emit requestRecorded(request.toJsonLine());
            answer(socket, request);
        });
    }
}

void FakeCloudServer::answer(QTcpSocket* socket, const Request&) {
    // The default is copied rather than moved, so it keeps serving every request after the queue
    // runs out.
    Reply reply = defaultReply_;
    if (!queue_.empty()) {
        reply = std::move(queue_.front());
        queue_.pop_front();
    }
    switch (reply.mode) {
        case Mode::Respond:
            // The break leads to disconnectFromHost below, which lets the written bytes go out
            // before closing.
            socket->write(head(reply.status, reply.body.size()) + reply.body);
            break;
        case Mode::Hang:
            // Returns without disconnecting; held_ keeps a guarded pointer to the socket, which
            // stays open with no answer.
            held_.append(socket);
            return;
        case Mode::HangInBody: {
            const QByteArray part = "{\"success\":";
            // Declares 100 body bytes more than the fragment it sends, so the client waits for a
            // body that never completes.
            socket->write(head(200, part.size() + 100) + part);
            held_.append(socket);
            return;
        }
        case Mode::Close:
            // Drops the connection without writing any response bytes.
            socket->close();
            return;
        case Mode::InvalidUtf8: {
            const QByteArray body = "{\"success\":true,\"message\":\"caf\xc3\"}";
            socket->write(head(200, body.size()) + body);
            break;
        }
        case Mode::NotJson: {
            const QByteArray body = "<html>Service moved</html>";
            socket->write(head(200, body.size()) + body);
            break;
        }
        case Mode::Huge:
        case Mode::Endless: {
            // Huge declares 1073741824 bytes through Content-Length. Endless uses chunked encoding
            // and never sends a closing zero-length chunk.
            const bool chunked = reply.mode == Mode::Endless;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n" +
                          (chunked ? QByteArray("Transfer-Encoding: chunked\r\n")
                                   : QByteArray("Content-Length: 1073741824\r\n")) +
                          "\r\n");
            // Blanks, 64 KiB at a time, whenever the last ones have nearly gone out.
            auto* feed = new QTimer(socket);
            // The timer is a child of the socket and is deleted with it.
            connect(feed, &QTimer::timeout, socket, [this, socket, chunked] {
                // Skips a tick when the socket is gone or more than 262144 bytes still wait to be
                // written, so a slow reader keeps the buffer bounded.
                if (socket->state() != QAbstractSocket::ConnectedState ||
                    socket->bytesToWrite() > (qint64(256) << 10))
                    return;
                const QByteArray blanks(64 << 10, ' ');
                bytesStreamed_ += blanks.size();
                // In chunked mode each 65536-byte chunk is preceded by its size in hex ("10000")
                // and followed by CRLF; bytesStreamed_ counts only the blanks.
                socket->write(chunked
                                  ? QByteArray::number(blanks.size(), 16) + "\r\n" + blanks + "\r\n"
                                  : blanks);
            });
            // An interval of 0 fires each time the event loop has nothing else to do.
            feed->start(0);
            held_.append(socket);
            return;
        }
        case Mode::Redirect: {
            // Points back at this same server, on a path outside /api/v1, with an empty body.
            const QByteArray location = "Location: http://127.0.0.1:" + QByteArray::number(port()) +
                                        "/elsewhere/sync/push\r\n";
            socket->write(head(302, 0, location));
            break;
        }
    }
    // Only the modes that wrote a complete answer reach here; the socket closes after its pending
    // bytes are written, matching the Connection: close header.
    socket->disconnectFromHost();
}

}  // namespace quillo::test
