/*
 * Stores register shifts and their cash-drawer movements, and works out the cash a drawer should
 * hold. Writes first await the access guard, then take an id and a UTC time from the injected
 * generator and clock before touching the database. Opening and closing run their check and their
 * write inside one transaction. The static cores take an open connection, so callers can run them
 * within their own transactions.
 */
#include "features/register/application/register_shift_repository.h"

#include "features/register/domain/cash_movement_type.h"
#include "features/register/domain/shift_status.h"

#include <qcoro/qcorofuture.h>

namespace quillo {
namespace {

// Adds up the amounts of one movement type for one shift.
qint64 sumOfMovements(Conn& conn, const QString& shiftId, const QString& type) {
    return conn.queryInteger(QStringLiteral("SELECT SUM(amount_kobo) FROM cash_drawer_movements "
                                            "WHERE shift_id = ? AND movement_type = ?"),
                             {shiftId, type});
}

}  // namespace

RegisterShiftRepository::RegisterShiftRepository(AppDatabase& db, std::unique_ptr<IdGenerator> ids,
                                                 std::shared_ptr<const Clock> clock)
    : db_(db), ids_(std::move(ids)), clock_(std::move(clock)) {}

// Finds the first shift whose status is open; openShift refuses to insert a new one while such a
// row exists.
std::optional<RegisterShift> RegisterShiftRepository::activeShift(Conn& conn) {
    return conn.selectFirst<RegisterShift>(QStringLiteral("WHERE \"status\" = ? LIMIT 1"),
                                           {shift_status::kOpen});
}

// For example, a float of 5000, cash sales of 20000, pay-ins of 1000 and pay-outs of 3000 give
// 5000 + 20000 + 1000 − 3000 = 23000 kobo; card, transfer and credit sales are left out.
qint64 RegisterShiftRepository::expectedCash(Conn& conn, const QString& shiftId) {
    const RegisterShift shift = conn.getById<RegisterShift>(shiftId);
    return shift.openingFloatKobo + shift.totalCashSalesKobo +
           sumOfMovements(conn, shiftId, cash_movement_type::kIn) -
           sumOfMovements(conn, shiftId, cash_movement_type::kOut);
}

QFuture<std::optional<RegisterShift>> RegisterShiftRepository::getActiveShift() const {
    return db_.run([](Conn& conn) { return activeShift(conn); });
}

// The same read as getActiveShift, as a live query registered against what reads<RegisterShift>()
// names.
Stream<std::optional<RegisterShift>> RegisterShiftRepository::watchActiveShift() const {
    return db_.watch<std::optional<RegisterShift>>(reads<RegisterShift>(),
                                                   [](Conn& conn) { return activeShift(conn); });
}

QCoro::Task<RegisterShift> RegisterShiftRepository::openShift(QString cashierId,
                                                              QString cashierName,
                                                              qint64 openingFloatKobo) {
    // A throwing guard ends the call before an id is drawn or anything is written.
    QCoro::Task<> access = enforceAccess();
    co_await access;
    const QString id = ids_->next();
    // Times are stored in UTC, taken from the injected clock.
    const QDateTime openedAt = clock_->now().toUTC();
    // The check and the insert share one transaction, so two open shifts can never exist.
    auto stored = db_.transaction([=](Conn& conn) {
        if (const auto open = activeShift(conn)) {
            throw StateError(QStringLiteral("A register shift is already open for ") +
                             open->cashierName + QLatin1Char('.'));
        }
        conn.insert(RegisterShiftsCompanion::insert({.id = id,
                                                     .cashierId = cashierId,
                                                     .cashierName = cashierName,
                                                     .openedAt = openedAt,
                                                     .openingFloatKobo = openingFloatKobo}));
        // The insert names no status or sales totals, so the row is read back to return what was
        // stored.
        return conn.getById<RegisterShift>(id);
    });
    co_return co_await stored;
}

QCoro::Task<RegisterShift> RegisterShiftRepository::closeShift(
    QString shiftId, qint64 countedCashKobo, std::optional<QString> closingNotes) {
    QCoro::Task<> access = enforceAccess();
    co_await access;
    const QDateTime closedAt = clock_->now().toUTC();
    // One transaction: no sale can land between computing the expected cash and closing.
    auto closed = db_.transaction([=](Conn& conn) {
        const RegisterShift shift = conn.getById<RegisterShift>(shiftId);
        // A closed shift is refused, so its counted cash and difference are never overwritten.
        if (shift.status != shift_status::kOpen)
            throw StateError(QStringLiteral("Shift is already closed."));
        const qint64 expected = expectedCash(conn, shiftId);
        RegisterShiftsCompanion close;
        close.closedAt = std::optional<QDateTime>(closedAt);
        close.closingCountedCashKobo = std::optional<qint64>(countedCashKobo);
        close.expectedCashKobo = std::optional<qint64>(expected);
        // Positive means over and negative means short: a count of 22000 against an expected 23000
        // stores -1000.
        close.cashDifferenceKobo = std::optional<qint64>(countedCashKobo - expected);
        close.status = shift_status::kClosed;
        close.closingNotes = closingNotes;
        conn.updateById(close, shiftId);
        return conn.getById<RegisterShift>(shiftId);
    });
    co_return co_await closed;
}

QCoro::Task<> RegisterShiftRepository::recordCashMovement(QString shiftId, QString movementType,
                                                          qint64 amountKobo, QString reason) {
    QCoro::Task<> access = enforceAccess();
    co_await access;
    // Checked after the guard, so zero and negative amounts both fail.
    if (amountKobo < 1)
        throw ArgumentError(QStringLiteral("Must be positive."), QStringLiteral("amountKobo"),
                            amountKobo);
    const QString id = ids_->next();
    const QDateTime occurredAt = clock_->now().toUTC();
    auto stored = db_.run([=](Conn& conn) {
        // The type is upper-cased and the reason trimmed, so "in" is stored as "IN".
        conn.insert(CashDrawerMovementsCompanion::insert({.id = id,
                                                          .shiftId = shiftId,
                                                          .movementType = movementType.toUpper(),
                                                          .amountKobo = amountKobo,
                                                          .reason = reason.trimmed(),
                                                          .occurredAt = occurredAt}));
    });
    co_await stored;
}

QFuture<qint64> RegisterShiftRepository::computeExpectedCash(const QString& shiftId) const {
    return db_.run([shiftId](Conn& conn) { return expectedCash(conn, shiftId); });
}

QFuture<ShiftSummary> RegisterShiftRepository::generateShiftSummary(const QString& shiftId) const {
    return db_.run([shiftId](Conn& conn) {
        // Read only for its failure: a missing shift ends the summary before any sum is taken.
        conn.getById<RegisterShift>(shiftId);
        return ShiftSummary{sumOfMovements(conn, shiftId, cash_movement_type::kIn),
                            sumOfMovements(conn, shiftId, cash_movement_type::kOut)};
    });
}

void RegisterShiftRepository::addSaleTotals(Conn& conn, const QString& shiftId,
                                            const ShiftSaleTotals& totals) {
    const std::optional<RegisterShift> shift = conn.findById<RegisterShift>(shiftId);
    // A missing or closed shift is skipped without an error.
    if (!shift || shift->status != shift_status::kOpen) return;
    RegisterShiftsCompanion change;
    // Each tender adds to its own running total: 10000 of cash sales plus a sale's 2500 becomes
    // 12500.
    change.totalCashSalesKobo = shift->totalCashSalesKobo + totals.cashKobo;
    change.totalCardSalesKobo = shift->totalCardSalesKobo + totals.cardKobo;
    change.totalTransferSalesKobo = shift->totalTransferSalesKobo + totals.transferKobo;
    change.totalCreditSalesKobo = shift->totalCreditSalesKobo + totals.creditKobo;
    conn.updateById(change, shift->id);
}

}  // namespace quillo
