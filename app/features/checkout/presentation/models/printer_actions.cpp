/*
 * Carries out the two printer actions taken between sales, each as a coroutine that checks, awaits
 * and records in order. Both refuse during maintenance first. Each then checks the printer and the
 * staff member's right to act, performs the hardware step, and records who did it with the shift.
 * Success or the failure's staff text is reported through the ports. After every await the object
 * is checked to still exist, so a destroyed object stops silently. Any exception, including the
 * guards' own refusals, ends as a single error message.
 */
#include "features/checkout/presentation/models/printer_actions.h"

#include "core/backup/backup_maintenance.h"
#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "core/hardware/pos_hardware.h"
#include "features/auth/application/staff_repository.h"
#include "features/checkout/presentation/checkout_ports.h"
#include "features/checkout/presentation/models/staff_session.h"
#include "features/sales/application/receipt_printing_service.h"
#include "features/sales/application/sales_repository.h"

#include <qcoro/qcorofuture.h>
#include <QPointer>

namespace quillo {

namespace {}  // namespace

PrinterActions::PrinterActions(Host& till, CheckoutPorts& ports, StaffSession& staffSession,
                               BackupMaintenance& maintenance, StaffRepository& staff,
                               SalesRepository& sales)
    : till_(till),
      ports_(ports),
      staffSession_(staffSession),
      maintenance_(maintenance),
      staff_(staff),
      sales_(sales) {}

QCoro::Task<> PrinterActions::reprintLastReceipt() {
    QPointer<PrinterActions> self(this);
    try {
        // The maintenance lock is checked before anything else, so a locked till refuses before
        // any permission check or sale lookup.
        maintenance_.requireNormalAccess();
        if (!till_.currentStaff())
            throw StateError(QStringLiteral("Sign in to reprint a receipt."));
        // Reprinting hands out a copy of a sale: the same permission as selling.
        auto permitted =
            staff_.requirePermission(till_.currentStaff()->id, StaffPermission::checkout);
        co_await permitted;
        if (!self) co_return;
        // The hardware is read only after the permission await returns, so it reflects the ports
        // at that point.
        PosHardware* hardware = ports_.hardware();
        if (!hardware || !hardware->isConfigured())
            throw StateError(QStringLiteral(
                "No receipt printer is set up. Configure it in Store & POS Settings."));
        // The shift and staff id are taken before the sale lookup and printing. The reprint record
        // then names who asked and in which shift, even if either changes during the awaits.
        const std::optional<QString> shift = till_.shiftId();
        const QString staff = till_.currentStaff()->id;
        auto finding = sales_.latestSale(shift);
        const std::optional<Sale> sale = co_await finding;
        if (!self) co_return;
        // The wording depends on whether a shift is open: with a shift it speaks of this shift,
        // and without one it speaks of any receipt.
        if (!sale)
            throw StateError(
                shift
                    ? QStringLiteral("No sales in this shift yet, so there is nothing to reprint.")
                    : QStringLiteral("There is no receipt to reprint yet."));
        // A printing service is built for each call from the current printer and the session's
        // configuration loader.
        const ReceiptPrintingService printing(sales_, hardware->printer(), till_.configLoader());
        auto printingReceipt =
            printing.printReceipt(sale->id, ReceiptPrintOptions{.reprint = true});
        co_await printingReceipt;
        if (!self) co_return;
        // The record is written only after printing succeeds, so a failed print leaves no reprint
        // record.
        auto recording = staff_.recordReceiptReprinted(sale->receiptNumber, sale->id, shift, staff);
        co_await recording;
        if (!self) co_return;
        ports_.showMessage(QStringLiteral("Reprinted receipt %1.").arg(sale->receiptNumber),
                           MessageKind::Success);
    } catch (const std::exception& error) {
        if (!self) co_return;
        ports_.showMessage(QStringLiteral("Not reprinted: ") + staffTextOf(error),
                           MessageKind::Error);
    }
}

QCoro::Task<> PrinterActions::openDrawerNoSale() {
    QPointer<PrinterActions> self(this);
    try {
        maintenance_.requireNormalAccess();
        // The printer is checked before approval is asked for, so no one is prompted to approve a
        // drawer that cannot open.
        PosHardware* hardware = ports_.hardware();
        if (!hardware || !hardware->isConfigured())
            throw StateError(QStringLiteral(
                "No receipt printer is set up. The cash drawer opens through the printer: "
                "configure it in Store & POS Settings."));
        auto approving = staffSession_.requireApproval(StaffPermission::cashDrawer, false);
        co_await approving;
        if (!self) co_return;
        // The staff member and the shift are read only after approval resumes, so the record names
        // whoever is in place at that moment.
        if (!till_.currentStaff()) throw StateError(QStringLiteral("Sign in to open the drawer."));
        const QString staff = till_.currentStaff()->id;
        const std::optional<QString> shift = till_.shiftId();
        // The hardware is read again after the await. If it is gone, the action ends with no
        // message and no record.
        hardware = ports_.hardware();
        if (!hardware) co_return;
        auto opening = hardware->openDrawer();
        co_await opening;
        if (!self) co_return;
        // The no-sale record follows only a drawer that actually opened.
        auto recording = staff_.recordDrawerOpened(shift, staff);
        co_await recording;
        if (!self) co_return;
        ports_.showMessage(QStringLiteral("Cash drawer opened (No Sale recorded)."),
                           MessageKind::Success);
    } catch (const std::exception& error) {
        if (!self) co_return;
        // Unlike the reprint, the failure text is shown without a leading label.
        ports_.showMessage(staffTextOf(error), MessageKind::Error);
    }
}

}  // namespace quillo
