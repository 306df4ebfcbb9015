/*
 * Tests the customer display host against a fake launcher and real loopback sockets. The fixture
 * builds a host whose launcher records each port and token and hands back a FakeDisplayProcess.
 * Its timers come from a FakeTimerFactory that the tests advance by hand. A test opens the host,
 * connects a TestDisplay that presents the last launched token, and waits until the host counts
 * it. It then calls show or showThanks and compares the JSON lines the display receives. Every
 * wait is made with pumpUntil on socket state or host counters, between the host calls.
 */
#include "features/customer_display/application/customer_display_host.h"

#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "support/await.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>

#include <algorithm>

#include <memory>

namespace quillo {
namespace {

using namespace std::chrono_literals;
using test::pumpUntil;

// kill only records the request and leaves the process alive; exitByItself is the only way it
// ends, reporting a normal exit with code 0.
class FakeDisplayProcess final : public CustomerDisplayProcess {
public:
    void kill() override { killed = true; }
    qint64 processId() const override { return 0; }
    void exitByItself() { emit exited(0, true); }
    bool killed = false;
};

// Record of every launch the host asks for. ports and tokens get an entry on each call, refused
// ones included, while processes gets one only when the launch succeeds. A QPointer entry becomes
// null once the host deletes that process.
struct Launches {
    std::vector<QPointer<FakeDisplayProcess>> processes;
    std::vector<quint16> ports;
    std::vector<QByteArray> tokens;
    bool refuse = false;
};

QCoro::Task<std::unique_ptr<CustomerDisplayProcess>> fakeLaunch(Launches* launches, quint16 port,
                                                                QByteArray token) {
    launches->ports.push_back(port);
    launches->tokens.push_back(token);
    // Port and token are recorded before the throw, so a test can still read the port a failed
    // open used.
    if (launches->refuse) throw StateError(QStringLiteral("Process failed to start: denied"));
    auto process = std::make_unique<FakeDisplayProcess>();
    // The host owns the process through the returned unique_ptr; the QPointer only watches it.
    launches->processes.emplace_back(process.get());
    co_return process;
}

// A display as the host sees it: a loopback connection that presents the token of the display
// launched last (or the one given) and whose received lines are collected.
class TestDisplay {
public:
    // Needs at least one launch, since tokens.back() on an empty vector is undefined.
    TestDisplay(quint16 port, const Launches& launches)
        : TestDisplay(port, launches.tokens.back()) {}
    TestDisplay(quint16 port, const QByteArray& token) {
        socket_.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
        // A host that refuses the connection may close it before it shows as connected here.
        pumpUntil([&] {
            return socket_.state() == QAbstractSocket::ConnectedState ||
                   socket_.state() == QAbstractSocket::UnconnectedState;
        });
        // The host reads the token as one newline-terminated line.
        socket_.write(token + '\n');
    }
    // Every complete line so far.
    QList<QByteArray> lines() {
        // received_ is never cleared, so each call returns every line since the connection opened,
        // not just the new ones.
        received_ += socket_.readAll();
        QList<QByteArray> out = received_.split('\n');
        // Split always leaves one element after the last newline, e.g. "a\nb\nc" gives a, b, c and
        // c is dropped until its newline arrives.
        out.removeLast();  // the unfinished rest
        return out;
    }
    QList<QByteArray> awaitLines(qsizetype count) {
        // Returns all lines, which may be more than count.
        pumpUntil([&] { return lines().size() >= count; });
        return lines();
    }
    // Lets anything in flight arrive, so that a test can say nothing more came.
    QList<QByteArray> settledLines() {
        // Twenty rounds of at most 5 ms each, with no condition to stop on.
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return lines();
    }
    void hangUp() { socket_.disconnectFromHost(); }
    // Whether the host closed the connection.
    bool awaitClosed() {
        pumpUntil([&] { return socket_.state() == QAbstractSocket::UnconnectedState; });
        // Reports the state once the wait is over, so the caller's expectation decides the
        // outcome.
        return socket_.state() == QAbstractSocket::UnconnectedState;
    }
    // Reads no more than a byte at a time into its buffer, and that buffer is never emptied.
    void stopReading() { socket_.setReadBufferSize(1); }

private:
    QTcpSocket socket_;
    QByteArray received_;
};

// Mode is left at its default, with only the store name set.
CustomerDisplayState idle(const QString& store = QStringLiteral("Corner Shop")) {
    CustomerDisplayState state;
    state.storeName = store;
    return state;
}

// One line of two loaves priced at half the total each, e.g. 5000 gives 2 at 2500; the tax and
// discount figures are fixed whatever the total.
CustomerDisplayState sale(qint64 totalKobo) {
    CustomerDisplayState state;
    state.mode = CustomerDisplayMode::sale;
    state.storeName = QStringLiteral("Corner Shop");
    state.lines = {{QStringLiteral("Bread"), 2, totalKobo / 2}};
    state.subtotalKobo = totalKobo;
    state.discountKobo = 100;
    state.vatKobo = 75;
    state.salesTaxKobo = 30;
    state.vatRatePercent = 5;
    state.salesTaxRatePercent = 2;
    state.salesTaxLabel = QStringLiteral("Levy");
    state.totalKobo = totalKobo;
    state.customerName = QStringLiteral("Bola");
    return state;
}

class CustomerDisplayHostTest : public ::testing::Test {
protected:
    // The launcher lambda keeps a pointer to launches_, which is declared before host_ and so is
    // built before it and destroyed after it.
    CustomerDisplayHostTest()
        : timers_(std::make_shared<FakeTimerFactory>()),
          host_(std::make_unique<CustomerDisplayHost>(
              [this](quint16 port, QByteArray token) {
                  return fakeLaunch(&launches_, port, std::move(token));
              },
              timers_)) {}

    quint16 open() {
        test::await(host_->open());
        // port() is optional; it is dereferenced on the assumption that open succeeded.
        return *host_->port();
    }

    // Waits until the host has taken the display that presented its token.
    void admitted() {
        pumpUntil([&] { return host_->displayCount() == 1; });
    }

    Launches launches_;
    std::shared_ptr<FakeTimerFactory> timers_;
    std::unique_ptr<CustomerDisplayHost> host_;
};

TEST_F(CustomerDisplayHostTest, EqualStatesAreSentOnceAndReplayedOnceToALateDisplay) {
    host_->show(idle());  // before anything runs: kept as the last line all the same
    const quint16 port = open();
    EXPECT_EQ(launches_.ports, std::vector<quint16>{port});
    TestDisplay early(port, launches_);
    admitted();
    EXPECT_EQ(early.awaitLines(1), QList<QByteArray>{idle().toJsonText()});

    host_->show(sale(5000));
    // The second equal state must send nothing, which settledLines below confirms with exactly two
    // lines.
    host_->show(sale(5000));
    EXPECT_EQ(early.awaitLines(2).size(), 2);

    EXPECT_EQ(early.settledLines(),
              (QList<QByteArray>{idle().toJsonText(), sale(5000).toJsonText()}));
    early.hangUp();
    pumpUntil([&] { return host_->displayCount() == 0; });

    // Only the latest state is replayed to a new display, not the history.
    TestDisplay late(port, launches_);
    admitted();
    EXPECT_EQ(late.awaitLines(1), QList<QByteArray>{sale(5000).toJsonText()});
    // Showing the state already on screen again sends nothing.
    host_->show(sale(5000));
    EXPECT_EQ(late.settledLines().size(), 1);
}

TEST_F(CustomerDisplayHostTest, TheThankYouShowsForSixSecondsThenTheNextState) {
    TestDisplay display(open(), launches_);
    admitted();
    host_->showThanks(sale(5000), idle());
    EXPECT_TRUE(host_->showingThanks());

    // The expected thank-you line is the sale in thanks mode, with its sales tax, rates and label
    // as set here rather than those of the sale passed in.
    CustomerDisplayState thanks = sale(5000);
    thanks.mode = CustomerDisplayMode::thanks;
    thanks.salesTaxKobo = 0;
    thanks.vatRatePercent = 7.5;
    thanks.salesTaxRatePercent = 0;
    thanks.salesTaxLabel = QStringLiteral("Sales Tax");
    EXPECT_EQ(display.awaitLines(1), QList<QByteArray>{thanks.toJsonText()});

    // At 5999 ms the thank-you holds; one more millisecond reaches six seconds and the idle state
    // goes out.
    timers_->advance(5999ms);
    EXPECT_EQ(display.settledLines().size(), 1);
    EXPECT_TRUE(host_->showingThanks());
    timers_->advance(1ms);
    EXPECT_FALSE(host_->showingThanks());
    EXPECT_EQ(display.awaitLines(2), (QList<QByteArray>{thanks.toJsonText(), idle().toJsonText()}));
}

TEST_F(CustomerDisplayHostTest, ANewStateDuringTheThankYouEndsItAndTheNextStateNeverComes) {
    TestDisplay display(open(), launches_);
    admitted();
    host_->showThanks(sale(5000), idle());
    host_->show(sale(800));
    EXPECT_FALSE(host_->showingThanks());
    // The cancelled thank-you's timer must send nothing, leaving exactly the thank-you and
    // sale(800).
    timers_->advance(10s);
    const auto lines = display.awaitLines(2);
    EXPECT_EQ(display.settledLines().size(), 2);
    EXPECT_EQ(lines[1], sale(800).toJsonText());

    host_->showThanks(sale(800), idle());
    // Dispose during a thank-you ends it and leaves no timer pending.
    host_->dispose();
    EXPECT_FALSE(host_->showingThanks());
    EXPECT_EQ(timers_->pendingCount(), 0);
}

TEST_F(CustomerDisplayHostTest, CloseThenOpenUsesTheSamePortAndReplaysTheLastStateFirst) {
    const quint16 port = open();
    auto display = std::make_unique<TestDisplay>(port, launches_);
    admitted();
    host_->show(sale(5000));
    display->awaitLines(1);

    host_->close();
    EXPECT_FALSE(host_->isRunning());
    EXPECT_TRUE(launches_.processes.at(0)->killed);
    EXPECT_EQ(host_->displayCount(), 0);
    // The old display keeps its one line and the host drops it, so close sent nothing more.
    pumpUntil([&] { return display->lines().size() == 1 && !host_->displayCount(); });

    // Reopening launches a new process on the same port, and the last state is replayed to the new
    // display.
    EXPECT_EQ(open(), port);
    EXPECT_EQ(launches_.ports, (std::vector<quint16>{port, port}));
    TestDisplay again(port, launches_);
    admitted();
    EXPECT_EQ(again.awaitLines(1), QList<QByteArray>{sale(5000).toJsonText()});
}

TEST_F(CustomerDisplayHostTest, OpenWhileRunningOrAfterDisposeDoesNothing) {
    open();
    open();
    EXPECT_EQ(launches_.processes.size(), 1u);

    // An earlier process that ends late does not make the host forget the later one.
    QPointer<FakeDisplayProcess> first = launches_.processes.at(0);
    host_->close();
    open();
    ASSERT_EQ(launches_.processes.size(), 2u);
    // first may already be null if the host deleted it; if not, its late exit must not stop the
    // running host.
    if (first) first->exitByItself();
    QCoreApplication::processEvents();
    EXPECT_TRUE(host_->isRunning());

    // A display process that ends by itself is forgotten; the next open starts a new one.
    launches_.processes.at(1)->exitByItself();
    pumpUntil([&] { return !host_->isRunning(); });
    open();
    EXPECT_EQ(launches_.processes.size(), 3u);

    host_->dispose();
    EXPECT_TRUE(launches_.processes.at(2)->killed);
    EXPECT_FALSE(host_->port().has_value());
    // After dispose, open neither launches nor listens.
    test::await(host_->open());
    EXPECT_EQ(launches_.processes.size(), 3u);
    EXPECT_FALSE(host_->isRunning());
}

TEST_F(CustomerDisplayHostTest, OnlyTheLaunchedDisplayIsKeptAndOnlyOneAtATime) {
    const quint16 port = open();
    host_->show(sale(100));
    // A wrong token is closed and hears nothing, even with a state waiting to be sent.
    TestDisplay stranger(port, QByteArray("not-the-token"));
    EXPECT_TRUE(stranger.awaitClosed());
    EXPECT_TRUE(stranger.lines().isEmpty()) << "a stranger hears nothing";
    // A token line twice the allowed length is closed too.
    TestDisplay rambler(port, QByteArray(CustomerDisplayHost::kMaxTokenLineBytes * 2, 'a'));
    EXPECT_TRUE(rambler.awaitClosed());

    TestDisplay display(port, launches_);
    admitted();
    EXPECT_EQ(display.awaitLines(1), QList<QByteArray>{sale(100).toJsonText()});
    // The token again while the display is there: one display is all there is.
    TestDisplay second(port, launches_.tokens.back());
    EXPECT_TRUE(second.awaitClosed());
    host_->show(sale(200));
    EXPECT_EQ(display.awaitLines(2).at(1), sale(200).toJsonText());
    EXPECT_EQ(host_->displayCount(), 1);

    // The display that hangs up may come back while its process runs; after close, not.
    display.hangUp();
    pumpUntil([&] { return host_->displayCount() == 0; });
    TestDisplay back(port, launches_);
    admitted();
    EXPECT_EQ(back.awaitLines(1), QList<QByteArray>{sale(200).toJsonText()});
    // The token of the current launch; after close it no longer admits a display.
    const QByteArray spent = launches_.tokens.back();
    host_->close();
    TestDisplay late(port, spent);
    EXPECT_TRUE(late.awaitClosed());
}

// Counts this process's open descriptors through /proc, so it works only on Linux.
int openDescriptors() {
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::NoDotAndDotDot | QDir::System)
                   .size());
}

// 400 connections that never send a token must not each keep a host-side descriptor open.
TEST_F(CustomerDisplayHostTest, ManyLocalConnectionsHoldNoDescriptorsOfTheHost) {
    const quint16 port = open();
    const int before = openDescriptors();
    constexpr int kConnections = 400;
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 0; i < kConnections; ++i) {
        silent.push_back(std::make_unique<QTcpSocket>());
        silent.back()->connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    }
    pumpUntil([&] {
        return std::all_of(silent.begin(), silent.end(), [](const auto& socket) {
            return socket->state() == QAbstractSocket::ConnectedState ||
                   socket->state() == QAbstractSocket::UnconnectedState;
        });
    });
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_LE(host_->waitingCount(), CustomerDisplayHost::kMaxWaitingConnections);
    // The connections' own ends are ours too; of the host's ends only the few waiting stay open.
    EXPECT_LE(openDescriptors() - before,
              kConnections + CustomerDisplayHost::kMaxWaitingConnections + 4);

    TestDisplay display(port, launches_);
    admitted();
    host_->show(sale(300));
    EXPECT_EQ(display.awaitLines(1), QList<QByteArray>{sale(300).toJsonText()});
    pumpUntil([&] { return host_->waitingCount() == 0; });
    // Admitting the display closes every connection still waiting.
    EXPECT_EQ(host_->waitingCount(), 0) << "the display's arrival closes the rest";
}

TEST_F(CustomerDisplayHostTest, ADisplayThatStopsReadingIsDropped) {
    TestDisplay display(open(), launches_);
    admitted();
    host_->show(sale(1));
    display.awaitLines(1);
    // With a one-byte read buffer the display stops draining, so the host's unsent data builds up.
    display.stopReading();
    CustomerDisplayState big = sale(2);
    big.lines.front().name = QString(16 * 1024, u'x');
    // Each state carries a 16K-character name and a different total, so none is skipped as equal;
    // the loop ends once the host drops the display, or after 4000 tries.
    for (int i = 0; i < 4'000 && host_->displayCount() == 1; ++i) {
        big.totalKobo = i;
        host_->show(big);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    EXPECT_EQ(host_->displayCount(), 0);
}

TEST_F(CustomerDisplayHostTest, AFailedStartFailsOpenAndKeepsTheListenerForTheNextTry) {
    launches_.refuse = true;
    try {
        test::await(host_->open());
        FAIL() << "open succeeded";
    } catch (const StateError& error) {
        // The staff text of the launcher's error is expected to be carried unchanged into the
        // message.
        EXPECT_EQ(QStringLiteral("Customer display did not open: ") + staffTextOf(error),
                  QStringLiteral("Customer display did not open: Process failed to start: denied"));
    }
    EXPECT_FALSE(host_->isRunning());
    // The refused launch still recorded the port, which the next open must reuse.
    const quint16 port = launches_.ports.at(0);
    launches_.refuse = false;
    EXPECT_EQ(open(), port);
    EXPECT_TRUE(host_->isRunning());
}

}  // namespace
}  // namespace quillo
