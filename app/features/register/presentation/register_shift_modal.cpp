/*
 * Shows each register dialog through DialogHost::show. The factory builds the view model and the
 * dialog, and links the view model's signals to the DialogResult. When no host is found above
 * context, the failure is logged and a future that is already finished is returned, holding none
 * where a shift is expected. The cash-movement result is reduced to a void future.
 */
#include "features/register/presentation/register_shift_modal.h"

#include "core/domain/log.h"
#include "core/widgets/dialog_host.h"
#include "features/register/application/register_shift_repository.h"
#include "features/register/presentation/cash_movement_dialog.h"
#include "features/register/presentation/close_shift_dialog.h"
#include "features/register/presentation/open_shift_dialog.h"

namespace quillo {

namespace {

// Looks up the host and logs which dialog could not be shown, so that the three entry points can
// fail in the same way.
DialogHost* hostOf(QWidget* context, const char* what) {
    DialogHost* host = DialogHost::of(context);
    if (!host) qCWarning(lcQuillo) << "no dialog host above the screen;" << what << "not shown";
    return host;
}

}  // namespace

QFuture<std::optional<RegisterShift>> RegisterShiftModal::showOpenShift(
    QWidget* context, StaffUser staff, RegisterShiftRepository& shifts) {
    DialogHost* host = hostOf(context, "opening float");
    // With no host, the caller gets none at once instead of waiting on a dialog that never
    // appears.
    if (!host) return QtFuture::makeReadyFuture(std::optional<RegisterShift>());
    return host->show<RegisterShift>(
        [&](DialogResult<RegisterShift> result) -> QWidget* {
            auto* vm = new OpenShiftViewModel(shifts, std::move(staff));
            auto* dialog = new OpenShiftDialog(vm);
            // The dialog is the connection's context, so the link goes away when the dialog is
            // destroyed.
            QObject::connect(vm, &OpenShiftViewModel::opened, dialog,
                             [result](const RegisterShift& shift) { result.complete(shift); });
            return dialog;
        },
        DialogHost::Options{.barrierDismissible = false});
}

QFuture<void> RegisterShiftModal::showCashMovement(QWidget* context, RegisterShift shift,
                                                   RegisterShiftRepository& shifts, QString type) {
    DialogHost* host = hostOf(context, "cash movement");
    if (!host) return QtFuture::makeReadyFuture();
    QFuture<std::optional<bool>> closed = host->show<bool>(
        [&](DialogResult<bool> result) -> QWidget* {
            auto* vm = new CashMovementViewModel(shifts, std::move(shift), std::move(type));
            // The dialog's cancel path dismisses the result, so the caller's future finishes
            // without a value.
            auto* dialog = new CashMovementDialog(vm, [result] { result.dismiss(); });
            QObject::connect(vm, &CashMovementViewModel::recorded, dialog,
                             [result] { result.complete(true); });
            return dialog;
        },
        DialogHost::Options{.barrierDismissible = true});
    // Whether the movement was recorded or dismissed, the caller only learns that the dialog has
    // closed.
    return closed.then([](const std::optional<bool>&) {});
}

QFuture<std::optional<RegisterShift>> RegisterShiftModal::showCloseShift(
    QWidget* context, RegisterShift shift, RegisterShiftRepository& shifts) {
    DialogHost* host = hostOf(context, "shift reconciliation");
    if (!host) return QtFuture::makeReadyFuture(std::optional<RegisterShift>());
    // The future holds the closed shift when closed fires, or none after a cancel or a click
    // outside.
    return host->show<RegisterShift>(
        [&](DialogResult<RegisterShift> result) -> QWidget* {
            auto* vm = new CloseShiftViewModel(shifts, std::move(shift));
            auto* dialog = new CloseShiftDialog(vm, [result] { result.dismiss(); });
            QObject::connect(
                vm, &CloseShiftViewModel::closed, dialog,
                [result](const RegisterShift& closedShift) { result.complete(closedShift); });
            return dialog;
        },
        DialogHost::Options{.barrierDismissible = true});
}

}  // namespace quillo
