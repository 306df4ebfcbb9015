/*
 * Converts the quick-float chip amounts between kobo and the texts the dialog shows, and handles
 * the submit. submit reads the typed float and awaits the repository's openShift with the member's
 * id and name. It reports the result through changed and then, on success, through opened.
 */
#include "features/register/presentation/open_shift_view_model.h"

#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/domain/money.h"
#include "core/domain/strict_amount.h"

#include <QPointer>

namespace quillo {

const QList<qint64>& OpenShiftViewModel::chipFloatsKobo() {
    // Amounts are in kobo at 100 per naira, so these are 5,000, 10,000, 20,000 and 50,000 naira.
    static const QList<qint64> floats{500'000, 1'000'000, 2'000'000, 5'000'000};
    return floats;
}

QString OpenShiftViewModel::chipLabel(qint64 kobo) {
    // The integer division drops any kobo, which suits the chips because their amounts are whole
    // naira.
    return QStringLiteral("\u20A6") + Money::formatInt(kobo / 100);
}

QString OpenShiftViewModel::plainDigits(qint64 kobo) {
    // For example, 1,000,000 gives "10000", which is also the text the field starts with.
    return QString::number(kobo / 100);
}

OpenShiftViewModel::OpenShiftViewModel(RegisterShiftRepository& shifts, StaffUser staff,
                                       QObject* parent)
    : QObject(parent), shifts_(shifts), staff_(std::move(staff)) {}

QString OpenShiftViewModel::buttonLabel() const {
    return busy_ ? QStringLiteral("Opening Shift\u2026")
                 : QStringLiteral("Open Shift & Start Sales");
}

QCoro::Task<> OpenShiftViewModel::submit(QString floatText) {
    // This guard stops a double tap from opening two shifts.
    if (busy_) co_return;
    const std::optional<StrictAmount> amount = readStrictAmount(floatText);
    // Unreadable or negative text is refused with the error placed under the float field; zero is
    // accepted.
    if (!amount || amount->naira < 0) {
        error_ = kInvalidFloat;
        errorField_ = Field::Float;
        emit changed();
        co_return;
    }
    QPointer<OpenShiftViewModel> self(this);
    busy_ = true;
    error_.reset();
    emit changed();

    std::optional<RegisterShift> shift;
    std::optional<QString> failure;
    try {
        QCoro::Task<RegisterShift> opening =
            shifts_.openShift(staff_.id, staff_.fullName, amount->kobo);
        shift = co_await opening;
    } catch (const std::exception& error) {
        qCWarning(lcQuillo) << "shift not opened:" << error.what();
        failure = staffTextOf(error);
    }
    // The view model may have been deleted during the await, so nothing is touched after that.
    if (!self) co_return;
    busy_ = false;
    error_ = failure;
    errorField_ = Field::Form;
    emit changed();
    // opened comes after changed, so the button has already been re-enabled when the result is
    // handled.
    if (shift) emit opened(*shift);
}

}  // namespace quillo
