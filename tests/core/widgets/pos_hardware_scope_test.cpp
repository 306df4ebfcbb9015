/*
 * Checks how PosHardwareScope passes the PosHardware of the nearest scope above a widget down to
 * that widget. Outside any scope, the shared unavailable printer is returned instead. A change is
 * signalled only when a different hardware object is set.
 */
#include "core/widgets/pos_hardware_scope.h"
#include "core/hardware/unavailable_receipt_printer.h"

#include "support/await.h"
#include "support/fake_receipt_printer.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

// A printer reached by Windows name "Kitchen", shared by every test here.
const PrinterSettings kKitchen(PrinterConnection::windows, QStringLiteral("Kitchen"));

}  // namespace

TEST(PosHardwareScopeTest, ScreensFindTheNearestScopeAboveThem) {
    auto transport = std::make_shared<FakeReceiptPrinter>();
    PosHardware hardware(kKitchen, std::make_shared<FakeClock>(),
                         [transport](const PrinterSettings&) { return transport; });
    PosHardware other;

    PosHardwareScope root(&hardware);
    auto* home = new QWidget;
    root.setChild(home);
    auto* panel = new QWidget(home);
    auto* screen = new QWidget(panel);
    EXPECT_EQ(root.child(), home);
    EXPECT_EQ(PosHardwareScope::maybeOf(screen), &hardware);
    // A scope also answers for itself, not only for the widgets below it.
    EXPECT_EQ(PosHardwareScope::maybeOf(&root), &hardware);

    auto* inner = new PosHardwareScope(&other, panel);
    // A scope nested under panel hides the outer one from every widget below it.
    EXPECT_EQ(PosHardwareScope::maybeOf(new QWidget(inner)), &other);

    // printerOf resolves through the scope to the hardware's printer, so the bytes reach the fake.
    await(PosHardwareScope::printerOf(screen)->print("receipt"));
    EXPECT_EQ(transport->received(), QList<QByteArray>{"receipt"});
}

TEST(PosHardwareScopeTest, OutsideAnyScopeThePrinterIsUnavailable) {
    QWidget loose;
    EXPECT_EQ(PosHardwareScope::maybeOf(&loose), nullptr);
    EXPECT_EQ(PosHardwareScope::maybeOf(nullptr), nullptr);
    auto printer = PosHardwareScope::printerOf(&loose);
    // Outside any scope the same shared instance is returned, and its print fails with the message
    // below.
    EXPECT_EQ(printer, UnavailableReceiptPrinter::instance());
    EXPECT_EQ(failureOf(printer->print("x")),
              "No receipt printer is configured for this terminal.");
}

TEST(PosHardwareScopeTest, ChangeIsSignalledOnlyForAnotherServiceObject) {
    PosHardware first(kKitchen);
    PosHardware equal(kKitchen);
    PosHardwareScope scope(&first);
    QSignalSpy changed(&scope, &PosHardwareScope::hardwareChanged);

    scope.setHardware(&first);
    EXPECT_EQ(changed.count(), 0);
    // equal has the same settings as first but is a different object, and that alone is enough to
    // signal.
    scope.setHardware(&equal);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(scope.hardware(), &equal);
}
