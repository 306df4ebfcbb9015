#include "features/customer_display/presentation/customer_display_app.h"

#include "support/await.h"

#include <gtest/gtest.h>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace quillo {
namespace {

TEST(CustomerDisplayApp, TheEnvironmentSelectsDisplayModeOnlyForADecimalInteger) {
    struct Case {
        const char* value;
        std::optional<qint64> expected;
    };
    const Case cases[] = {
        {"5000", 5000},
        {" 5000\n", 5000},
        {"+12", 12},
        {"-1", -1},
        {"0", 0},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"+", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CustomerDisplayApp::portFromEnvironment(QByteArray(c.value)), c.expected)
            << '"' << c.value << '"';
}

struct Ends {
    int count = 0;
    std::function<void()> callback() {
        return [this] { ++count; };
    }
};

TEST(CustomerDisplayApp, EndsOnceWhenTheSellingProcessClosesTheLink) {
    QTcpServer seller;
    ASSERT_TRUE(seller.listen(QHostAddress::LocalHost));
    Ends ends;
    CustomerDisplayApp display(seller.serverPort(), ends.callback());

    test::pumpUntil([&] { return seller.hasPendingConnections(); });
    std::unique_ptr<QTcpSocket> link(seller.nextPendingConnection());
    link->write("{\"mode\":\"idle\",\"storeName\":\"Corner Shop\"}\n");
    test::pumpUntil([&] { return link->bytesToWrite() == 0; });
    QCoreApplication::processEvents();
    EXPECT_EQ(ends.count, 0);

    link->disconnectFromHost();
    test::pumpUntil([&] { return ends.count > 0; });
    QCoreApplication::processEvents();
    EXPECT_EQ(ends.count, 1);
}

TEST(CustomerDisplayApp, EndsWhenNothingListens) {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 closedPort = probe.serverPort();
    probe.close();
    Ends ends;
    CustomerDisplayApp display(closedPort, ends.callback());
    EXPECT_EQ(ends.count, 0) << "ends from the event loop, not inside the constructor";
    test::pumpUntil([&] { return ends.count > 0; });
    EXPECT_EQ(ends.count, 1);
}

TEST(CustomerDisplayApp, ANumberThatIsNoPortEndsWithoutConnectingAnywhere) {
    QTcpServer seller;
    ASSERT_TRUE(seller.listen(QHostAddress::LocalHost));
    // The seller's port plus 65536 must not wrap round to the seller.
    for (const qint64 port : {qint64(0), qint64(-1), qint64(seller.serverPort()) + 65536}) {
        Ends ends;
        CustomerDisplayApp display(port, ends.callback());
        test::pumpUntil([&] { return ends.count > 0; });
        EXPECT_EQ(ends.count, 1) << port;
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(seller.hasPendingConnections());
}

}  // namespace
}  // namespace quillo
