/*
 * Holds the state of the pay-in and pay-out dialog: the error text, the place it belongs, and the
 * busy flag. Its submit checks the typed texts and records the movement through
 * RegisterShiftRepository. Each state change emits changed so the dialog redraws, and only a
 * successful record emits recorded.
 */
#include "features/register/presentation/cash_movement_view_model.h"

#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/domain/strict_amount.h"

#include <QPointer>

namespace quillo {

CashMovementViewModel::CashMovementViewModel(RegisterShiftRepository& shifts, RegisterShift shift,
                                             QString type, QObject* parent)
    : QObject(parent), shifts_(shifts), shift_(std::move(shift)), type_(std::move(type)) {}

// The comparison ignores case: "in" and "In" are pay-ins, and "OUT" or any other text is a
// pay-out.
bool CashMovementViewModel::isPayIn() const {
    return type_.toUpper() == QLatin1String("IN");
}

QString CashMovementViewModel::heading() const {
    return isPayIn() ? QStringLiteral("Cash In (Pay-In)") : QStringLiteral("Cash Out (Petty Cash)");
}

QString CashMovementViewModel::reasonHint() const {
    return isPayIn() ? QStringLiteral("e.g. Change top-up from bank")
                     : QStringLiteral("e.g. Fuel for generator, Cleaning supplies");
}

QString CashMovementViewModel::buttonLabel() const {
    return busy_ ? QStringLiteral("Recording\u2026") : QStringLiteral("Record Movement");
}

QCoro::Task<> CashMovementViewModel::submit(QString amountText, QString reason) {
    if (busy_) co_return;
    // The sign is checked on the naira typed: an amount under half a kobo passes here and the
    // shift's own rule refuses it with its message.
    const std::optional<StrictAmount> amount = readStrictAmount(amountText);
    const QString trimmedReason = reason.trimmed();
    std::optional<QString> invalid;
    // The negated test also refuses NaN. Examples: "0" and "-5" fail the sign check, and text that
    // cannot be read gives no amount; both get kInvalidAmount under the amount field.
    if (!amount || !(amount->naira > 0)) {
        invalid = kInvalidAmount;
        errorField_ = Field::Amount;
    } else if (trimmedReason.isEmpty()) {
        invalid = kMissingReason;
        errorField_ = Field::Reason;
    }
    if (invalid) {
        error_ = invalid;
        emit changed();
        co_return;
    }
    // The view model can be deleted with its dialog during the await; the QPointer shows that, so
    // no member is touched afterwards.
    QPointer<CashMovementViewModel> self(this);
    busy_ = true;
    error_.reset();
    emit changed();

    std::optional<QString> failure;
    try {
        QCoro::Task<> recording =
            shifts_.recordCashMovement(shift_.id, type_, amount->kobo, trimmedReason);
        co_await recording;
    } catch (const std::exception& error) {
        qCWarning(lcQuillo) << "cash movement not recorded:" << error.what();
        failure = staffTextOf(error);
    }
    if (!self) co_return;
    busy_ = false;
    error_ = failure;
    // A store failure always shows on the form line. On success the error is empty, so Form hides
    // nothing.
    errorField_ = Field::Form;
    emit changed();
    // recorded follows changed, so the dialog has already seen the idle state.
    if (!failure) emit recorded();
}

}  // namespace quillo
