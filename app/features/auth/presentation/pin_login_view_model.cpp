/*
 * Runs the PIN check behind the pad. One coroutine sends a complete PIN to the sign-in or approval
 * check held in Checks. It ends by emitting signedIn or approved, or by a refusal that sets the
 * error line and tells the keypad to drop its digits. The busy flag goes up before the first await
 * and blocks a second check. Each success path clears it and returns early; every other path falls
 * through to clear it and emit changed once. After every await, a QPointer and the closed flag
 * decide whether the model may still be touched.
 */
#include "features/auth/presentation/pin_login_view_model.h"

#include "core/domain/error_text.h"
#include "core/domain/errors.h"

#include <qcoro/qcorofuture.h>
#include <QLoggingCategory>
#include <QPointer>

#include <exception>

namespace quillo {

namespace {

Q_LOGGING_CATEGORY(lcPinLogin, "quillo.auth.pin")

}  // namespace

// The lambdas capture the repository by reference, so it must outlive every Checks made here and
// every model holding one.
PinLoginViewModel::Checks PinLoginViewModel::Checks::of(StaffRepository& staff) {
    return Checks{
        .authenticate = [&staff](QString pin) { return staff.authenticate(std::move(pin)); },
        .approve =
            [&staff](StaffPermission permission, QString pin, QString requesterId) {
                return staff.approveWithPin(permission, std::move(pin), std::move(requesterId));
            },
        .usesDefaultPin = [&staff](const StaffUser& row) { return staff.usesDefaultPin(row); },
    };
}

// The ask followed by the subject, giving "An authorized supervisor or manager must approve:
// <label>.".
QString PinLoginViewModel::approvalPrompt(StaffPermission permission) {
    return kApprovalAsk + approvalSubject(permission);
}

QString PinLoginViewModel::approvalSubject(StaffPermission permission) {
    return permission.label() + QLatin1Char('.');
}

PinLoginViewModel::PinLoginViewModel(Checks checks, QString title, QString prompt,
                                     ChangePin changePin, QObject* parent)
    : PinLoginViewModel(std::move(checks), Mode::SignIn, std::move(title), std::move(prompt),
                        std::nullopt, QString(), std::move(changePin), parent) {}

PinLoginViewModel::PinLoginViewModel(Checks checks, StaffPermission permission, QString requesterId,
                                     QObject* parent)
    : PinLoginViewModel(std::move(checks), Mode::Approval, kApprovalTitle,
                        approvalPrompt(permission), permission, std::move(requesterId), {},
                        parent) {}

// Both public constructors delegate here. Sign-in leaves permission_ empty and requesterId_ blank;
// approval leaves changePin_ empty.
PinLoginViewModel::PinLoginViewModel(Checks checks, Mode mode, QString title, QString prompt,
                                     std::optional<StaffPermission> permission, QString requesterId,
                                     ChangePin changePin, QObject* parent)
    : QObject(parent),
      checks_(std::move(checks)),
      mode_(mode),
      title_(std::move(title)),
      prompt_(std::move(prompt)),
      permission_(permission),
      requesterId_(std::move(requesterId)),
      changePin_(std::move(changePin)) {}

// Emits only when an error was actually cleared and no check runs, so ordinary keystrokes cost no
// redraw.
void PinLoginViewModel::edited() {
    if (busy_ || !error_) return;
    error_.reset();
    emit changed();
}

// Emits no changed and leaves busy set; check falls through afterwards to clear busy and emit
// changed once.
void PinLoginViewModel::refuse(const QString& text) {
    error_ = text;
    emit digitsCleared();
}

QCoro::Task<> PinLoginViewModel::check(QString pin) {
    // A PIN arriving while busy or after close is dropped without any signal.
    if (busy_ || closed_) co_return;
    busy_ = true;
    error_.reset();
    emit changed();
    // Detects deletion while suspended. Both it and closed_ are checked after each await before
    // any member is touched.
    QPointer<PinLoginViewModel> self(this);
    try {
        if (mode_ == Mode::Approval) {
            // Dereferences permission_, which only the approval constructor sets; the result is
            // the approving row or none.
            QCoro::Task<std::optional<StaffUser>> approving =
                checks_.approve(*permission_, pin, requesterId_);
            const std::optional<StaffUser> approver = co_await std::move(approving);
            if (!self || closed_) co_return;
            if (approver) {
                // Busy is cleared before the signal so handlers already see an idle model.
                busy_ = false;
                emit approved();
                co_return;
            }
            refuse(kNotAuthorized);
        } else {
            QCoro::Task<std::optional<StaffUser>> signingIn = checks_.authenticate(pin);
            const std::optional<StaffUser> row = co_await std::move(signingIn);
            if (!self || closed_) co_return;
            if (!row) {
                refuse(kIncorrectPin);
            } else if (checks_.usesDefaultPin(*row)) {
                // A published PIN may open the till only long enough to replace it.
                QFuture<std::optional<StaffUser>> changing =
                    changePin_ ? changePin_(pin, *row)
                               : QtFuture::makeReadyFuture(std::optional<StaffUser>());
                // With no changePin_ the future is ready and empty, so a default PIN always ends
                // in kChooseNewPin. With one, the row signed in is the updated row it returns, not
                // the original.
                const std::optional<StaffUser> updated = co_await changing;
                if (!self || closed_) co_return;
                if (!updated) {
                    refuse(kChooseNewPin);
                } else {
                    busy_ = false;
                    emit signedIn(*updated);
                    co_return;
                }
            } else {
                busy_ = false;
                emit signedIn(*row);
                co_return;
            }
        }
    } catch (const std::exception& e) {
        // An exception from any check is logged and its staff text shown; a closed or deleted
        // model ignores it.
        if (!self || closed_) co_return;
        qCInfo(lcPinLogin) << "PIN check refused:" << e.what();
        refuse(staffTextOf(e));
    }
    // Reached after every refusal: busy drops and one changed signal redraws the error line.
    busy_ = false;
    emit changed();
}

}  // namespace quillo
