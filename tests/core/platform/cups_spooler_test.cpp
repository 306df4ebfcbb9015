/*
 * Runs CupsSpooler against a CUPS server path that cannot exist. It checks that discovery,
 * printing through the Windows-connection transport, and calls on unknown handles each fail in the
 * way the transport code reports.
 */
#include "core/platform/cups_spooler.h"
#include "core/hardware/printer_transports.h"

#include "support/await.h"
#include "support/fake_receipt_printer.h"

#include <cups/ipp.h>

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

// Points libcups at a server that cannot exist, whatever runs on this machine. CUPS reads the
// variable once per thread, so it is set before any test asks CUPS anything.
class NoCupsServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qputenv("CUPS_SERVER", "/nonexistent/quillo-test/cups.sock"); }
};

}  // namespace

TEST_F(NoCupsServer, EnumerationGivesAnEmptyList) {
    auto spooler = std::make_shared<CupsSpooler>();
    EXPECT_ANY_THROW(spooler->enumeratePrinters());
    // enumeratePrinters throws, but discoverPrinters turns that into an empty list.
    EXPECT_EQ(await(discoverPrinters(PrinterConnection::windows, spooler)), QStringList());
}

TEST_F(NoCupsServer, PrintingFailsToOpenThePrinter) {
    auto printer =
        receiptPrinterFor(PrinterSettings(PrinterConnection::windows, QStringLiteral("Kitchen")),
                          std::make_shared<CupsSpooler>());
    // The IPP service-unavailable status becomes the error number in the open-failure message.
    EXPECT_EQ(failureOf(printer->print("x")),
              QStringLiteral("Windows could not open printer \"Kitchen\" (error %1). Check the "
                             "printer name in Settings.")
                  .arg(int(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)));
}

TEST_F(NoCupsServer, CallsOnAnUnknownHandleFailWithoutTouchingCups) {
    CupsSpooler spooler;
    // Starts at 7, so the check below shows that write resets it to 0.
    quint32 written = 7;
    EXPECT_EQ(spooler.startDocument(42, QStringLiteral("QUILLO Receipt"), QStringLiteral("RAW")),
              0u);
    EXPECT_FALSE(spooler.write(42, "x", &written));
    EXPECT_EQ(written, 0u);
    EXPECT_FALSE(spooler.closePrinter(42));
    // Handle 42 was never opened, and the last error is the IPP internal-error status.
    EXPECT_EQ(spooler.lastError(), quint32(IPP_STATUS_ERROR_INTERNAL));
}
