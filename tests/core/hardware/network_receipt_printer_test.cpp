/*
 * Drives NetworkReceiptPrinter against local test peers. It trims its host, defaults to a 5000 ms
 * timeout and delivers each print() to the listener as a separate job with its bytes unchanged.
 * Failures surface through the returned QFuture as user-facing texts: one for a peer that cannot
 * be reached, carrying the system's reason, and one for a peer that stops taking data. A job keeps
 * running after the printer object is destroyed.
 */
#include "core/hardware/network_receipt_printer.h"
#include "core/domain/errors.h"

#include "support/await.h"
#include "support/fake_receipt_printer.h"
#include "support/printer_peers.h"

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;
using namespace std::chrono_literals;

namespace {

// All 256 byte values, repeated, so that any translated or dropped byte shows up in the
// comparison; 2048 repeats make 524288 bytes.
QByteArray everyByteValue(int repeat) {
    QByteArray bytes;
    for (int r = 0; r < repeat; ++r)
        for (int v = 0; v < 256; ++v) bytes.append(static_cast<char>(v));
    return bytes;
}

QString where(quint16 port) {
    // Matches the "host:port" form used in the printer's error messages.
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

}  // namespace

TEST(NetworkReceiptPrinterTest, DeliversTheExactBytesToATrimmedHost) {
    RecordingListener listener;
    // Large enough to leave the socket in several writes.
    const QByteArray job = everyByteValue(2048);
    NetworkReceiptPrinter printer(QStringLiteral("  127.0.0.1 "), listener.port());
    EXPECT_EQ(printer.host(), "127.0.0.1");
    EXPECT_EQ(printer.timeout(), 5000ms);

    // Each job is awaited before the next is sent, so the listener must get them in this order.
    await(printer.print(job));
    await(printer.print(QByteArray("\x1b@", 2)));

    const QList<QByteArray> jobs = listener.awaitJobs(2);
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(jobs[0], job);
    EXPECT_EQ(jobs[1], QByteArray("\x1b@", 2));
}

TEST(NetworkReceiptPrinterTest, AnEmptyJobConnectsAndClosesCleanly) {
    RecordingListener listener;
    NetworkReceiptPrinter printer(QStringLiteral("127.0.0.1"), listener.port());
    // Even with no bytes the listener records one job, an empty one.
    await(printer.print(QByteArray()));
    EXPECT_EQ(listener.awaitJobs(1), QList<QByteArray>{QByteArray()});
}

TEST(NetworkReceiptPrinterTest, AClosedPortFailsWithTheSystemsReason) {
    const quint16 port = closedPort();
    NetworkReceiptPrinter printer(QStringLiteral("127.0.0.1"), port, 2000ms);
    // The system's reason appears in parentheses inside the fixed message.
    EXPECT_EQ(failureOf(printer.print(QByteArray("x"))),
              "Could not reach the receipt printer at " + where(port) +
                  " (Connection refused). Check that it is switched on and on the same network.");
}

TEST(NetworkReceiptPrinterTest, AConnectionNobodyAnswersTimesOut) {
    SilentListener listener;
    NetworkReceiptPrinter printer(QStringLiteral("127.0.0.1"), listener.port(), 300ms);
    // The 300 ms timeout ends the wait for a connection and reports it in the same message as a
    // refused one.
    EXPECT_EQ(failureOf(printer.print(QByteArray("x"))),
              "Could not reach the receipt printer at " + where(listener.port()) +
                  " (Connection timed out). Check that it is switched on and on the same "
                  "network.");
}

TEST(NetworkReceiptPrinterTest, APeerThatStopsReadingDidNotRespondInTime) {
    StalledListener listener;
    NetworkReceiptPrinter printer(QStringLiteral("127.0.0.1"), listener.port(), 300ms);
    // Far more than the loopback buffers of both ends can hold.
    const QByteArray job(64 * 1024 * 1024, 'x');
    // A peer that stops reading gives a different message, without a system reason.
    EXPECT_EQ(failureOf(printer.print(job)),
              "The receipt printer at " + where(listener.port()) + " did not respond in time.");
}

TEST(NetworkReceiptPrinterTest, AJobOutlivesItsPrinterObject) {
    RecordingListener listener;
    QFuture<void> job;
    {
        NetworkReceiptPrinter printer(QStringLiteral("127.0.0.1"), listener.port());
        // The future outlives the printer destroyed at the closing brace and still delivers its
        // bytes.
        job = printer.print(QByteArray("kept"));
    }
    await(job);
    EXPECT_EQ(listener.awaitJobs(1), QList<QByteArray>{QByteArray("kept")});
}
