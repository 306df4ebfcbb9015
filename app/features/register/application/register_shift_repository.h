#pragma once

#include "core/database/app_database.h"
#include "core/domain/clock.h"
#include "core/domain/id_generator.h"
#include "core/domain/permission_enforcement.h"
#include "features/register/domain/shift_sale_totals.h"
#include "features/register/domain/shift_summary.h"

#include <qcoro/qcorotask.h>
#include <QFuture>

#include <memory>
#include <optional>

namespace quillo {

// Opening float, pay-ins and pay-outs, and the closing count of the till's drawer. The three
// writes run the access guard first; reads are never guarded.
class RegisterShiftRepository : public PermissionEnforcement {
public:
    RegisterShiftRepository(AppDatabase& db, std::unique_ptr<IdGenerator> ids,
                            std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>());

    QFuture<std::optional<RegisterShift>> getActiveShift() const;
    Stream<std::optional<RegisterShift>> watchActiveShift() const;

    QCoro::Task<RegisterShift> openShift(QString cashierId, QString cashierName,
                                         qint64 openingFloatKobo);
    QCoro::Task<RegisterShift> closeShift(QString shiftId, qint64 countedCashKobo,
                                          std::optional<QString> closingNotes);
    QCoro::Task<> recordCashMovement(QString shiftId, QString movementType, qint64 amountKobo,
                                     QString reason);

    QFuture<qint64> computeExpectedCash(const QString& shiftId) const;
    QFuture<ShiftSummary> generateShiftSummary(const QString& shiftId) const;

    // Synchronous cores, usable inside another operation's transaction.
    static std::optional<RegisterShift> activeShift(Conn& conn);
    // Float + cash sales + every "IN" − every "OUT"; a missing shift fails with "No element".
    static qint64 expectedCash(Conn& conn, const QString& shiftId);
    // Adds a sale's tenders to the shift's running totals. Only an open shift takes them: one
    // closed meanwhile keeps its reconciled totals.
    static void addSaleTotals(Conn& conn, const QString& shiftId, const ShiftSaleTotals& totals);

private:
    AppDatabase& db_;
    std::unique_ptr<IdGenerator> ids_;
    std::shared_ptr<const Clock> clock_;
};

}  // namespace quillo
