#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <nlohmann/json.hpp>

#include <deque>
#include <utility>
#include <vector>

class QTcpSocket;

namespace quillo::test {

// A stand-in for the cloud service: a small HTTP/1.1 server on the loopback address that
// answers each request on its own connection from a script and records what it received.
class FakeCloudServer : public QObject {
    Q_OBJECT
public:
    enum class Mode {
        Respond,      // the scripted status and body
        Hang,         // reads the request and never answers
        HangInBody,   // sends the head and part of the body, then nothing more
        Close,        // reads the request and closes the connection without an answer
        InvalidUtf8,  // 200 with a body that is not UTF-8
        NotJson,      // 200 with a body that is not JSON
        Redirect,     // 302 to another path of this server
        Huge,         // 200 declaring a body of 1 GiB, and sending it for as long as it is read
        Endless,      // 200 with a chunked body that never ends
    };

    struct Reply {
        Mode mode = Mode::Respond;
        int status = 200;
        QByteArray body;

        static Reply json(int status, const nlohmann::ordered_json& body) {
            return {Mode::Respond, status, QByteArray::fromStdString(body.dump())};
        }
        static Reply of(Mode mode) { return {mode, 200, {}}; }
        // From a script line: {"mode": "hang", "status": 401, "body": {...} or "text"}.
        static Reply fromJson(const nlohmann::ordered_json& line);
    };

    struct Request {
        QByteArray method;
        // The path with its query, as sent.
        QByteArray target;
        // In the order received, names as sent.
        std::vector<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;

        QByteArray header(const QByteArray& name) const;
        // One line of the request log: method, target, headers in order, body.
        QByteArray toJsonLine() const;
    };

    explicit FakeCloudServer(QObject* parent = nullptr);
    ~FakeCloudServer() override;

    // Listens on 127.0.0.1 only; port 0 takes a free port.
    bool listen(quint16 port = 0);
    quint16 port() const;
    // "http://127.0.0.1:<port>/api/v1", an address as the link row stores it.
    QString baseUrl() const;

    // Answers in the order queued; once the queue is empty every request gets the default.
    void enqueue(Reply reply);
    void setDefaultReply(Reply reply) { defaultReply_ = std::move(reply); }

    const std::vector<Request>& requests() const { return requests_; }
    // Body bytes handed to the sockets by the huge and endless answers so far.
    qint64 bytesStreamed() const { return bytesStreamed_; }

signals:
    void requestRecorded(const QByteArray& jsonLine);

private:
    void accept();
    void read(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Request& request);

    QTcpServer server_;
    std::deque<Reply> queue_;
    Reply defaultReply_ = Reply::json(200, {{"success", true}});
    std::vector<Request> requests_;
    QList<QPointer<QTcpSocket>> held_;
    qint64 bytesStreamed_ = 0;
};

}  // namespace quillo::test
