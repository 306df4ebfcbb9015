/*
 * Checks the two PIN entries locally, then asks the StaffRepository to change the member's own
 * PIN, passing the current PIN, the new PIN and the row's id. Every state change is followed by
 * changed, which the dialog renders. Success is reported only through saved.
 */
#include "features/auth/presentation/change_pin_view_model.h"

#include "core/domain/error_text.h"
#include "core/domain/errors.h"

#include <qcoro/qcorofuture.h>
#include <QLoggingCategory>
#include <QPointer>

#include <exception>

namespace quillo {

namespace {

Q_LOGGING_CATEGORY(lcChangePin, "quillo.auth.pin")

}  // namespace

ChangePinViewModel::ChangePinViewModel(StaffRepository& staff, StaffUser row, QString currentPin,
                                       QObject* parent)
    : QObject(parent), staff_(staff), row_(std::move(row)), currentPin_(std::move(currentPin)) {}

void ChangePinViewModel::edited() {
    if (!error_) return;
    error_.reset();
    emit changed();
}

QCoro::Task<> ChangePinViewModel::save(QString newPin, QString confirmation) {
    // A second press during a save returns at once, so only one change request is in flight at a
    // time.
    if (saving_) co_return;
    const QString pin = newPin.trimmed();
    // The PIN is trimmed first, so " 1234 " passes, and the confirmation gets the same trim. A
    // malformed PIN is reported under the first field before the two entries are compared.
    if (!DefaultStaffPins::isWellFormed(pin)) {
        error_ = kNotFourDigits;
        errorPlace_ = ErrorPlace::newPin;
        emit changed();
        co_return;
    }
    if (pin != confirmation.trimmed()) {
        error_ = kMismatch;
        errorPlace_ = ErrorPlace::confirmation;
        emit changed();
        co_return;
    }
    saving_ = true;
    error_.reset();
    emit changed();
    // The QPointer lets each path after the await check whether the view model was destroyed
    // meanwhile, before it touches any member.
    QPointer<ChangePinViewModel> self(this);
    try {
        QFuture<StaffUser> changing = staff_.changeOwnPin(currentPin_, pin, row_.id);
        const StaffUser updated = co_await changing;
        if (!self) co_return;
        // Saving stays set while the dialog closes.
        emit saved(updated);
        co_return;
    } catch (const ArgumentError& e) {
        // A refused PIN is the staff's own slip, not a fault for the log.
        if (!self) co_return;
        error_ = e.message();
        errorPlace_ = ErrorPlace::form;
    } catch (const std::exception& e) {
        // Other failures are logged and shown with staffTextOf's text. saving_ is cleared only on
        // failure paths, so the form can be tried again.
        if (!self) co_return;
        qCWarning(lcChangePin) << "own PIN change failed:" << e.what();
        error_ = staffTextOf(e);
        errorPlace_ = ErrorPlace::form;
    }
    saving_ = false;
    emit changed();
}

}  // namespace quillo
