/*
 * Tests PosHardware, which sends jobs through one queue to a transport made by a factory from the
 * current PrinterSettings. Jobs reach the transport one at a time, and a failure fails only its
 * own future. apply() makes a new transport only when the settings differ, while jobs already
 * queued stay with the transport that was current when they were sent. An unconfigured service
 * fails every job with the same message. Drawer kicks, the cash-drawer decision and the test page
 * are checked against fixed bytes.
 */
#include "core/hardware/pos_hardware.h"
#include "core/domain/clock.h"
#include "core/domain/errors.h"
#include "core/hardware/cash_drawer.h"

#include "support/await.h"
#include "support/fake_receipt_printer.h"
#include "support/printer_peers.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

PrinterSettings networkPrinter(quint16 port, int drawerPin = 0, bool openDrawerOnCash = true) {
    // Default pin 0 and drawer opening on cash; the printer name stays empty for a network
    // printer.
    return PrinterSettings(PrinterConnection::network, {}, QStringLiteral("127.0.0.1"), port,
                           openDrawerOnCash, drawerPin);
}

// Default settings for FakeHardware, so a transport exists from construction on.
const PrinterSettings kKitchen(PrinterConnection::windows, QStringLiteral("Kitchen"));

// A service whose transports are fakes, one per settings change, kept for inspection.
struct FakeHardware {
    // The factory appends every transport it makes, so back() is the current one and the index
    // gives the order made; the constructor's transport is index 0.
    std::vector<std::shared_ptr<FakeReceiptPrinter>> transports;
    // Read when the factory runs, so only transports made after it is set hold their jobs.
    bool holdJobs = false;
    // Declared last so that transports and holdJobs are constructed before PosHardware's
    // constructor can call the factory.
    PosHardware hardware;

    explicit FakeHardware(PrinterSettings settings = kKitchen,
                          std::shared_ptr<const Clock> clock = std::make_shared<FakeClock>())
        : hardware(std::move(settings), std::move(clock), [this](const PrinterSettings&) {
              auto transport = std::make_shared<FakeReceiptPrinter>();
              if (holdJobs) transport->holdJobs();
              transports.push_back(transport);
              return transport;
          }) {}
};

QByteArray golden(const QString& name) {
    QFile file(QStringLiteral(QUILLO_TEST_DATA_DIR "/hardware/") + name);
    // Throws rather than returning empty, so a missing file cannot be compared as no bytes.
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("missing golden file");
    return file.readAll();
}

}  // namespace

TEST(PosHardwareTest, JobsReachTheTransportOneAtATimeAndAFailureStopsOnlyItsOwnJob) {
    FakeHardware fake;
    fake.holdJobs = true;
    fake.hardware.apply(networkPrinter(9100));
    FakeReceiptPrinter& transport = *fake.transports.back();

    QFuture<void> first = fake.hardware.send("one");
    QFuture<void> second = fake.hardware.send("two");
    // Jobs sent through printer() join the same queue as send().
    QFuture<void> third = fake.hardware.printer()->print("three");

    // The second job waits for the first to finish before its bytes go anywhere.
    pumpUntil([&] { return transport.received().size() == 1; });
    // Runs pending events once more so that a second job handed over too early would appear before
    // the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(transport.received(), QList<QByteArray>{"one"});

    transport.completeOldest();
    pumpUntil([&] { return transport.received().size() == 2; });
    // The failure of "two" must not stop "three" from being sent.
    transport.failOldest(QStringLiteral("Paper out."));
    pumpUntil([&] { return transport.received().size() == 3; });
    transport.completeOldest();

    // failureOf gives "(succeeded)" for a future that finished without error.
    EXPECT_EQ(failureOf(first), "(succeeded)");
    EXPECT_EQ(failureOf(second), "Paper out.");
    EXPECT_EQ(failureOf(third), "(succeeded)");
    EXPECT_EQ(transport.received(), QList<QByteArray>({"one", "two", "three"}));
}

TEST(PosHardwareTest, ApplyKeepsTheTransportForEqualSettingsAndQueuedJobsKeepTheirs) {
    FakeHardware fake;
    fake.holdJobs = true;
    fake.hardware.apply(networkPrinter(9100));
    auto before = fake.hardware.transport();
    // Equal settings keep the same transport object; the pointer comparison below shows no new one
    // was made.
    fake.hardware.apply(networkPrinter(9100));
    EXPECT_EQ(fake.hardware.transport(), before);

    QFuture<void> a = fake.hardware.send("a");
    QFuture<void> b = fake.hardware.send("b");
    fake.hardware.apply(networkPrinter(9101));
    ASSERT_NE(fake.hardware.transport(), before);
    QFuture<void> c = fake.hardware.send("c");

    // Index 1 came from the first apply(9100); the equal apply made none, so index 2 is from 9101.
    FakeReceiptPrinter& old = *fake.transports[1];
    FakeReceiptPrinter& current = *fake.transports[2];
    // Because jobs go one at a time, the old transport never has more than one pending job; "b"
    // arrives only after "a" completes.
    pumpUntil([&] { return old.pendingJobs() == 1; });
    old.completeOldest();
    pumpUntil([&] { return old.pendingJobs() == 1; });
    old.completeOldest();
    pumpUntil([&] { return current.pendingJobs() == 1; });
    current.completeOldest();
    await(c);

    EXPECT_EQ(old.received(), QList<QByteArray>({"a", "b"}));
    EXPECT_EQ(current.received(), QList<QByteArray>{"c"});
}

TEST(PosHardwareTest, QueueOrderHoldsAcrossApplyOnARealPrinter) {
    RecordingListener printer;
    const quint16 deadPort = closedPort();
    PosHardware hardware(networkPrinter(printer.port()));

    // With real sockets, job B is tied to the dead port although it runs after A, and C goes back
    // to the live printer, so the listener gets only A and C.
    QFuture<void> a = hardware.send("job A");
    hardware.apply(networkPrinter(deadPort));
    QFuture<void> b = hardware.send("job B");
    hardware.apply(networkPrinter(printer.port()));
    QFuture<void> c = hardware.send("job C");

    EXPECT_EQ(failureOf(a), "(succeeded)");
    EXPECT_EQ(failureOf(b), QStringLiteral("Could not reach the receipt printer at 127.0.0.1:%1 "
                                           "(Connection refused). Check that it is switched on "
                                           "and on the same network.")
                                .arg(deadPort));
    EXPECT_EQ(failureOf(c), "(succeeded)");
    EXPECT_EQ(printer.awaitJobs(2), QList<QByteArray>({"job A", "job C"}));
}

TEST(PosHardwareTest, AnUnconfiguredServiceFailsEveryJobAndKeepsGoing) {
    PosHardware hardware;
    // A default-constructed service holds default settings and no transport.
    EXPECT_FALSE(hardware.isConfigured());
    EXPECT_EQ(hardware.settings(), PrinterSettings());
    // Repeated sends show that one failure does not block the queue for the next.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(failureOf(hardware.send("x")),
                  "No receipt printer is configured for this terminal.");
    }
    // openDrawer reports the missing printer by exception when awaited, not by a message check.
    EXPECT_THROW(await(hardware.openDrawer()), PrinterUnavailableException);
}

TEST(PosHardwareTest, DrawerKickFollowsTheConfiguredPin) {
    // Pin 1 changes one byte of the command; pin 0 and an unknown value such as 7 give the same
    // bytes.
    EXPECT_EQ(CashDrawer::kickCommand(1), QByteArray("\x1b\x70\x01\x19\xfa", 5));
    EXPECT_EQ(CashDrawer::kickCommand(0), QByteArray("\x1b\x70\x00\x19\xfa", 5));
    EXPECT_EQ(CashDrawer::kickCommand(7), QByteArray("\x1b\x70\x00\x19\xfa", 5));

    FakeHardware fake(networkPrinter(9100, 1));
    await(fake.hardware.openDrawer());
    EXPECT_EQ(fake.transports.back()->received(),
              QList<QByteArray>{QByteArray("\x1b\x70\x01\x19\xfa", 5)});
}

// Opens only for the exact lower-case "cash" method, or "split" with a "cash" tender, and only
// with a configured printer and the flag on. The case checks are case sensitive, so "Cash" and
// "CASH" do not open.
TEST(PosHardwareTest, ShouldOpenDrawerOnlyForCashWithAConfiguredPrinterAndTheFlagOn) {
    struct Case {
        PrinterSettings settings;
        QString method;
        QStringList tenders;
        bool opens;
    };
    const QList<Case> cases = {
        {networkPrinter(9100), "cash", {}, true},
        {networkPrinter(9100), "split", {"card", "cash"}, true},
        {networkPrinter(9100), "split", {"card", "transfer"}, false},
        {networkPrinter(9100), "card", {}, false},
        {networkPrinter(9100), "Cash", {"CASH"}, false},
        {networkPrinter(9100, 0, false), "cash", {"cash"}, false},
        {PrinterSettings(), "cash", {"cash"}, false},
    };
    for (const Case& c : cases) {
        FakeHardware fake(c.settings);
        EXPECT_EQ(fake.hardware.shouldOpenDrawerFor(c.method, c.tenders), c.opens)
            << c.method.toStdString() << " " << c.tenders.join(',').toStdString();
    }
}

TEST(PosHardwareTest, TestPageMatchesForAFixedClock) {
    // A fixed clock keeps the time printed on the page the same on every run.
    auto clock = std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3)));
    struct Case {
        PrinterSettings settings;
        QString golden;
    };
    const QList<Case> cases = {
        {PrinterSettings(PrinterConnection::windows, QStringLiteral(" Comptoir \u00e9 ")),
         "test_page_windows_pin2.bin"},
        // The drawer kicks on the test page even when cash sales do not open it.
        {PrinterSettings(PrinterConnection::network, {}, QStringLiteral("192.168.1.50"), 9100,
                         false, 1),
         "test_page_network_pin5.bin"},
    };
    for (const Case& c : cases) {
        FakeHardware fake(c.settings, clock);
        await(fake.hardware.printTestPage());
        EXPECT_EQ(fake.transports.back()->received(), QList<QByteArray>{golden(c.golden)})
            << c.golden.toStdString();
    }
}

TEST(PosHardwareTest, AQueuedPrinterOutlivingItsServiceIsUnavailable) {
    std::shared_ptr<ReceiptPrinter> printer;
    {
        FakeHardware fake;
        // The shared printer outlives its service and then fails with the not-configured message
        // instead of reaching a freed queue.
        printer = fake.hardware.printer();
    }
    EXPECT_EQ(failureOf(printer->print("x")),
              "No receipt printer is configured for this terminal.");
}
