/*
 * Tests NetworkHttpGetter against CannedHttpPeer, a loopback TCP server that sends the same fixed
 * bytes in reply to any request. The tests check that a complete answer comes back with its HTTP
 * status whatever that status is. A body past the byte limit throws StateError whether or not a
 * Content-Length announces it. A stalled transfer or a refused connection fails in the same way.
 * The answer helper builds the raw HTTP text, and kLimits holds the limits most calls pass.
 */
#include "core/platform/network_http_getter.h"

#include "core/domain/errors.h"
#include "support/await.h"

#include <gtest/gtest.h>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

using namespace quillo;
using namespace quillo::test;
using namespace std::chrono_literals;

namespace {

// An HTTP peer on the loopback interface that answers every request with fixed bytes and then
// either closes the connection or leaves it hanging.
class CannedHttpPeer {
public:
    CannedHttpPeer(QByteArray answer, bool hangUp) {
        server_.listen(QHostAddress::LocalHost);
        // The socket is the context object of its readyRead handler, so Qt drops the handler when
        // that socket is destroyed.
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this, answer, hangUp] {
            QTcpSocket* socket = server_.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, answer, hangUp] {
                // The request is read and thrown away, since the reply never depends on it.
                socket->readAll();
                socket->write(answer);
                socket->flush();
                // With hangUp false the connection stays open after the bytes go out, which lets
                // the stall test leave a half-sent body waiting.
                if (hangUp) socket->disconnectFromHost();
            });
        });
    }
    QUrl url() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/picture.jpg").arg(server_.serverPort()));
    }

private:
    QTcpServer server_;
};

QByteArray answer(const QByteArray& statusLine, const QByteArray& body, bool withLength = true) {
    QByteArray out = "HTTP/1.1 " + statusLine + "\r\nConnection: close\r\n";
    if (withLength) out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return out + "\r\n" + body;
}

// The byte limit comes first, then the time limit: a body of 1000 bytes fits, and one of 1001
// fails.
const HttpGetLimits kLimits{1000, 2000ms};

}  // namespace

TEST(NetworkHttpGetterTest, ReturnsAnyWholeAnswerWithItsStatus) {
    NetworkHttpGetter getter;
    CannedHttpPeer ok(answer("200 OK", "picture"), true);
    const HttpGetResponse got = await(getter.get(ok.url(), kLimits));
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, QByteArray("picture"));

    CannedHttpPeer missing(answer("404 Not Found", "none"), true);
    EXPECT_EQ(await(getter.get(missing.url(), kLimits)).status, 404);

    // Without a Content-Length the size is known only once the peer closes; exactly 1000 bytes
    // still fits.
    CannedHttpPeer exact(answer("200 OK", QByteArray(1000, 'x'), false), true);
    EXPECT_EQ(await(getter.get(exact.url(), kLimits)).body.size(), 1000);
}

TEST(NetworkHttpGetterTest, FailsOnOversizedBodiesWithOrWithoutALength) {
    NetworkHttpGetter getter;
    for (bool withLength : {true, false}) {
        CannedHttpPeer big(answer("200 OK", QByteArray(1001, 'x'), withLength), true);
        EXPECT_THROW(await(getter.get(big.url(), kLimits)), StateError) << withLength;
    }
}

TEST(NetworkHttpGetterTest, FailsWhenTheTransferStallsOrNobodyListens) {
    NetworkHttpGetter getter;
    QByteArray partial = answer("200 OK", QByteArray(100, 'x'));
    // Chopping 50 bytes leaves a header that promises 100 body bytes but only 50 of them, so the
    // getter waits until the 200 ms limit runs out.
    partial.chop(50);
    CannedHttpPeer stalled(partial, false);
    EXPECT_THROW(await(getter.get(stalled.url(), {1000, 200ms})), StateError);

    // Listening and then closing yields a loopback port that nothing listens on, so connecting is
    // refused.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const QUrl nobody(QStringLiteral("http://127.0.0.1:%1/x.jpg").arg(closed.serverPort()));
    closed.close();
    EXPECT_THROW(await(getter.get(nobody, kLimits)), StateError);
}
