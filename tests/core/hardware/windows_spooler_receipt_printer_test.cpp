/*
 * Drives WindowsSpoolerReceiptPrinter against a FakeSpooler that records each call as text, so the
 * tests can compare the exact order of open, document, page, write and close calls. A successful
 * job runs seven calls on handle 1. When a step fails, the sequence is cut short, but the printer
 * must still end what it started and close the handle, leaving openHandles at zero.
 * discoverPrinters is checked against the same fake.
 */
#include "core/hardware/windows_spooler_receipt_printer.h"
#include "core/domain/errors.h"
#include "core/hardware/printer_transports.h"

#include "support/await.h"
#include "support/fake_receipt_printer.h"
#include "support/fake_spooler.h"

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;
using Step = FakeSpooler::Step;

namespace {

// Six bytes with the length given explicitly, so the expected written count below is 6.
const QByteArray kJob("\x1b@Hi!\n", 6);

// The full call sequence for one job on handle 1; only the byte count of the write varies.
QStringList jobCalls(int writtenBytes) {
    return {QStringLiteral("open Kitchen"), QStringLiteral("startDocument 1 QUILLO Receipt RAW"),
            QStringLiteral("startPage 1"),  QStringLiteral("write 1 %1").arg(writtenBytes),
            QStringLiteral("endPage 1"),    QStringLiteral("endDocument 1"),
            QStringLiteral("close 1")};
}

}  // namespace

// The name is trimmed before opening, and the spooler must not be called on the UI thread.
TEST(WindowsSpoolerReceiptPrinterTest, SpoolsOneRawDocumentOfOnePageOnAWorker) {
    auto spooler = std::make_shared<FakeSpooler>();
    WindowsSpoolerReceiptPrinter printer(QStringLiteral(" Kitchen  "), spooler);

    await(printer.print(kJob));

    EXPECT_EQ(spooler->calls(), jobCalls(6));
    EXPECT_EQ(spooler->written(), kJob);
    EXPECT_EQ(spooler->openHandles(), 0);
    EXPECT_FALSE(spooler->calledOnUiThread());
}

// An empty job still opens a document and a page, and its write reports 0 bytes.
TEST(WindowsSpoolerReceiptPrinterTest, AnEmptyJobWritesNothingAndSucceeds) {
    auto spooler = std::make_shared<FakeSpooler>();
    WindowsSpoolerReceiptPrinter printer(QStringLiteral("Kitchen"), spooler);
    await(printer.print(QByteArray()));
    EXPECT_EQ(spooler->calls(), jobCalls(0));
}

// Each case fails one step, lists how many calls of the full sequence run, and lists which extra
// calls follow. A failed open leaves nothing to close, and a failed startDocument only closes. A
// failed write still runs endPage (5 calls) before endDocument and close. A failed endDocument
// already has close 1 as its seventh call.
TEST(WindowsSpoolerReceiptPrinterTest, EachFailingStepGivesItsMessageAndClosesWhatItOpened) {
    struct Case {
        Step step;
        quint32 code;
        QString message;
        int callsMade;  // how much of the full sequence runs before the clean-up
        QStringList cleanUp;
    };
    const QList<Case> cases = {
        {Step::open,
         1801,
         "Windows could not open printer \"Kitchen\" (error 1801). Check the printer name in "
         "Settings.",
         1,
         {}},
        {Step::startDocument,
         1804,
         "Printer \"Kitchen\" refused the print job (error 1804). Its driver must accept RAW "
         "data.",
         2,
         {"close 1"}},
        {Step::startPage,
         6,
         "Printer \"Kitchen\" could not start a page (error 6).",
         3,
         {"endDocument 1", "close 1"}},
        {Step::write,
         28,
         "Printer \"Kitchen\" accepted 0 of 6 bytes (error 28).",
         5,
         {"endDocument 1", "close 1"}},
        {Step::endDocument,
         1234,
         "Printer \"Kitchen\" did not accept the finished print job (error 1234).",
         7,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        auto spooler = std::make_shared<FakeSpooler>();
        spooler->failAt(c.step, c.code);
        WindowsSpoolerReceiptPrinter printer(QStringLiteral("Kitchen"), spooler);

        EXPECT_EQ(failureOf(printer.print(kJob)), c.message);
        // For startPage, for example, the first 3 calls plus endDocument and close are expected,
        // with no endPage because no page began.
        EXPECT_EQ(spooler->calls(), jobCalls(6).mid(0, c.callsMade) + c.cleanUp);
        EXPECT_EQ(spooler->openHandles(), 0);
    }
}

// The spooler reports 4 of 6 bytes without an error code, so the message shows error 0, and the
// job still ends and closes in full.
TEST(WindowsSpoolerReceiptPrinterTest, AShortWriteIsAFailure) {
    auto spooler = std::make_shared<FakeSpooler>();
    spooler->acceptOnly(4);
    WindowsSpoolerReceiptPrinter printer(QStringLiteral("Kitchen"), spooler);
    EXPECT_EQ(failureOf(printer.print(kJob)),
              "Printer \"Kitchen\" accepted 4 of 6 bytes (error 0).");
    EXPECT_EQ(spooler->calls(), jobCalls(6));
    EXPECT_EQ(spooler->openHandles(), 0);
}

// Once endDocument has succeeded, the job counts as printed even though closing the handle fails.
TEST(WindowsSpoolerReceiptPrinterTest, AFailingCloseDoesNotHideASuccessfulJob) {
    auto spooler = std::make_shared<FakeSpooler>();
    spooler->failAt(Step::close, 6);
    WindowsSpoolerReceiptPrinter printer(QStringLiteral("Kitchen"), spooler);
    EXPECT_EQ(failureOf(printer.print(kJob)), "(succeeded)");
}

TEST(DiscoverPrintersTest, ListsTheSpoolersPrintersOnAWorker) {
    auto spooler = std::make_shared<FakeSpooler>();
    spooler->setPrinters({QStringLiteral("Kitchen"), QStringLiteral("Bar é")});
    // Names come back in the spooler's order, non-ASCII ones included.
    EXPECT_EQ(await(discoverPrinters(PrinterConnection::windows, spooler)),
              QStringList({"Kitchen", "Bar é"}));
    EXPECT_FALSE(spooler->calledOnUiThread());
}

TEST(DiscoverPrintersTest, NeverFails) {
    auto spooler = std::make_shared<FakeSpooler>();
    spooler->failEnumeration();
    // A failing enumeration gives an empty list, not a failed future.
    EXPECT_EQ(await(discoverPrinters(PrinterConnection::windows, spooler)), QStringList());
}

TEST(DiscoverPrintersTest, OtherConnectionsGiveNothingWithoutAskingTheSpooler) {
    auto spooler = std::make_shared<FakeSpooler>();
    spooler->setPrinters({QStringLiteral("Kitchen")});
    // Only the Windows connection enumerates; the others give an already finished empty list.
    for (PrinterConnection connection :
         {PrinterConnection::none, PrinterConnection::network, PrinterConnection::cups}) {
        QFuture<QStringList> found = discoverPrinters(connection, spooler);
        EXPECT_TRUE(found.isFinished());
        EXPECT_EQ(await(found), QStringList());
    }
    EXPECT_TRUE(spooler->calls().isEmpty());
}
