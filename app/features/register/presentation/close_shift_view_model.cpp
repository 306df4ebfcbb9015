/*
 * Holds the reconciliation figures for one register shift and turns them into summary rows, a live
 * variance and a close request. load fetches the summary and then the expected cash from the
 * repository, and stores both only once both calls have finished. If either call fails, the stored
 * figures keep their default-constructed values, zero expected cash included, and a load error is
 * set. submit refuses while busy, while still loading or after a failed load, checks the counted
 * text and then awaits the repository's close. Every state change is announced with changed so the
 * dialog can re-render from the getters.
 */
#include "features/register/presentation/close_shift_view_model.h"

#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/domain/money.h"
#include "core/domain/strict_amount.h"

#include <qcoro/qcorofuture.h>
#include <QPointer>

namespace quillo {

CloseShiftViewModel::CloseShiftViewModel(RegisterShiftRepository& shifts, RegisterShift shift,
                                         QObject* parent)
    : QObject(parent), shifts_(shifts), shift_(std::move(shift)) {}

// The first four rows come from the shift record itself, while pay-ins, pay-outs and expected cash
// come from load, so before load finishes those three rows show unloaded values.
QList<std::pair<QString, QString>> CloseShiftViewModel::summaryRows() const {
    // The pay-out row gets a minus prefixed to whatever text formatNaira gives for cashOutKobo.
    return {
        {QStringLiteral("Opening Float"), Money::formatNaira(shift_.openingFloatKobo)},
        {QStringLiteral("Cash Sales"), Money::formatNaira(shift_.totalCashSalesKobo)},
        {QStringLiteral("Card / POS Sales"), Money::formatNaira(shift_.totalCardSalesKobo)},
        {QStringLiteral("Bank Transfer Sales"), Money::formatNaira(shift_.totalTransferSalesKobo)},
        {QStringLiteral("Pay-Ins (Cash In)"), Money::formatNaira(summary_.cashInKobo)},
        {QStringLiteral("Pay-Outs (Cash Out)"),
         QLatin1Char('-') + Money::formatNaira(summary_.cashOutKobo)},
        {QStringLiteral("Expected Cash in Drawer"), Money::formatNaira(expectedCashKobo_)},
    };
}

std::optional<CloseShiftViewModel::Variance> CloseShiftViewModel::variance(
    const QString& countedText) const {
    // Text that readStrictAmount cannot read gives no variance. Unlike submit, a negative count is
    // not refused here.
    const std::optional<StrictAmount> counted = readStrictAmount(countedText);
    if (!counted) return std::nullopt;
    // Example: a count of 48,500.00 is 4,850,000 kobo; against 5,000,000 expected this gives
    // -150,000. The magnitude 150,000 is formatted and the shortage label is shown with the
    // critical tone.
    const qint64 difference = counted->kobo - expectedCashKobo_;
    const QString amount = Money::formatNaira(difference < 0 ? -difference : difference);
    if (difference == 0) return Variance{QStringLiteral("Drawer Balanced"), amount, Tone::success};
    if (difference < 0)
        return Variance{QStringLiteral("Cash Shortage (-)"), amount, Tone::critical};
    return Variance{QStringLiteral("Cash Overage (+)"), amount, Tone::warning};
}

QString CloseShiftViewModel::buttonLabel() const {
    return busy_ ? QStringLiteral("Closing\u2026") : QStringLiteral("Close & Reconcile Shift");
}

QCoro::Task<> CloseShiftViewModel::load() {
    // The coroutine can outlive the view model while it waits, so the guard is checked before any
    // member is touched after the awaits.
    QPointer<CloseShiftViewModel> self(this);
    // The id is copied so the repository calls never read from shift_ across a suspension.
    const QString shiftId = shift_.id;
    std::optional<QString> failure;
    ShiftSummary summary;
    qint64 expected = 0;
    try {
        QFuture<ShiftSummary> summarising = shifts_.generateShiftSummary(shiftId);
        summary = co_await summarising;
        // Expected cash is requested only after the summary succeeds; a throw from either call
        // skips the rest.
        QFuture<qint64> computing = shifts_.computeExpectedCash(shiftId);
        expected = co_await computing;
    } catch (const std::exception& error) {
        qCWarning(lcQuillo) << "shift" << shiftId << "reconciliation not loaded:" << error.what();
        failure = staffTextOf(error);
    }
    if (!self) co_return;
    // Loading ends even on failure, so the dialog leaves its loading state and can show the error
    // instead.
    loading_ = false;
    loadError_ = failure;
    summary_ = summary;
    expectedCashKobo_ = expected;
    emit changed();
}

QCoro::Task<> CloseShiftViewModel::submit(QString countedText, QString notes) {
    // A second tap while closing, or a submit before the figures exist, does nothing.
    if (busy_ || loading_ || loadError_) co_return;
    const std::optional<StrictAmount> counted = readStrictAmount(countedText);
    // Zero is accepted and negatives are refused; the error is shown under the counted-cash field.
    if (!counted || counted->naira < 0) {
        error_ = kInvalidCount;
        errorField_ = Field::Counted;
        emit changed();
        co_return;
    }
    QPointer<CloseShiftViewModel> self(this);
    // busy_ is set and the old error cleared before the await, so the re-render disables the
    // button at once.
    busy_ = true;
    error_.reset();
    emit changed();

    const QString trimmed = notes.trimmed();
    // Notes that are blank after trimming are sent as none.
    const std::optional<QString> closingNotes =
        trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    std::optional<RegisterShift> closedShift;
    std::optional<QString> failure;
    try {
        QCoro::Task<RegisterShift> closing =
            shifts_.closeShift(shift_.id, counted->kobo, closingNotes);
        closedShift = co_await closing;
    } catch (const std::exception& error) {
        qCWarning(lcQuillo) << "shift not closed:" << error.what();
        failure = staffTextOf(error);
    }
    if (!self) co_return;
    busy_ = false;
    // A success clears the error because failure is empty; a repository refusal goes to the form
    // as a whole.
    error_ = failure;
    errorField_ = Field::Form;
    emit changed();
    // changed is emitted first, so the dialog re-renders before the listener of closed acts on the
    // result.
    if (closedShift) emit closed(*closedShift);
}

}  // namespace quillo
