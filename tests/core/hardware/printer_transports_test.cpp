/*
 * Checks how receiptPrinterFor turns PrinterSettings into a transport. Settings that cannot name a
 * destination give the shared UnavailableReceiptPrinter instance, and each connection kind gives
 * its own printer type with a trimmed host or queue name. The unavailable printer reports its
 * failure through an already finished future rather than by throwing from print. A spooler passed
 * as the second argument is the one the Windows transport drives.
 */
#include "core/hardware/printer_transports.h"
#include "core/domain/errors.h"
#include "core/hardware/cups_receipt_printer.h"
#include "core/hardware/network_receipt_printer.h"
#include "core/hardware/unavailable_receipt_printer.h"
#include "core/hardware/windows_spooler_receipt_printer.h"

#include "support/await.h"
#include "support/fake_receipt_printer.h"
#include "support/fake_spooler.h"

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;
using namespace std::chrono_literals;

TEST(ReceiptPrinterForTest, UnconfiguredSettingsGiveTheUnavailablePrinter) {
    // Blank or whitespace-only hosts and names, port 0, and a CUPS connection with no queue all
    // count as unconfigured, so each must map to the one shared instance.
    const QList<PrinterSettings> unconfigured = {
        PrinterSettings(),
        PrinterSettings(PrinterConnection::network, {}, QStringLiteral("  "), 9100),
        PrinterSettings(PrinterConnection::network, {}, QStringLiteral("10.0.0.5"), 0),
        PrinterSettings(PrinterConnection::windows, QStringLiteral(" ")),
        PrinterSettings(PrinterConnection::cups),
    };
    for (const PrinterSettings& settings : unconfigured) {
        auto printer = receiptPrinterFor(settings);
        EXPECT_EQ(printer, UnavailableReceiptPrinter::instance());
    }
}

TEST(ReceiptPrinterForTest, TheUnavailablePrinterFailsItsFutureWithoutThrowing) {
    QFuture<void> job = UnavailableReceiptPrinter::instance()->print(QByteArray("x"));
    EXPECT_TRUE(job.isFinished());
    EXPECT_THROW(await(job), PrinterUnavailableException);
    EXPECT_EQ(failureOf(job), "No receipt printer is configured for this terminal.");
}

TEST(ReceiptPrinterForTest, EachConnectionGetsItsTransport) {
    // The host is trimmed, and with no timeout given the network printer uses 5000 ms.
    auto network = std::dynamic_pointer_cast<NetworkReceiptPrinter>(receiptPrinterFor(
        PrinterSettings(PrinterConnection::network, {}, QStringLiteral(" 192.168.1.50 "), 9101)));
    ASSERT_TRUE(network);
    EXPECT_EQ(network->host(), "192.168.1.50");
    EXPECT_EQ(network->port(), 9101);
    EXPECT_EQ(network->timeout(), 5000ms);

    auto spooler = std::make_shared<FakeSpooler>();
    auto windows = std::dynamic_pointer_cast<WindowsSpoolerReceiptPrinter>(receiptPrinterFor(
        PrinterSettings(PrinterConnection::windows, QStringLiteral("  Kitchen ")), spooler));
    ASSERT_TRUE(windows);
    EXPECT_EQ(windows->printerName(), "Kitchen");
    await(windows->print(QByteArray("x")));
    EXPECT_EQ(spooler->calls().value(0), "open Kitchen");

    auto cups = receiptPrinterFor(PrinterSettings(PrinterConnection::cups, QStringLiteral("q")));
    ASSERT_TRUE(std::dynamic_pointer_cast<CupsReceiptPrinter>(cups));
    // The CUPS transport is still chosen, but its print job fails with this message.
    EXPECT_EQ(failureOf(cups->print(QByteArray("x"))), "CUPS queues are not available on Windows.");
}
