/*
 * Formats document numbers from an instant's epoch milliseconds or from a stored count; nothing
 * here reads a clock or the database.
 */
#include "core/domain/document_numbers.h"

namespace quillo {

QString receiptNumber(const QDateTime& completedAt) {
    return QStringLiteral("R-") + QString::number(completedAt.toMSecsSinceEpoch());
}

QString purchaseOrderNumber(const QDateTime& orderedAt) {
    // Base 36 with toUpper gives digits 0-9 then A-Z.
    return QStringLiteral("PO-") + QString::number(orderedAt.toMSecsSinceEpoch(), 36).toUpper();
}

QString transferNumber(const QDateTime& dispatchedAt) {
    const qint64 ms = dispatchedAt.toMSecsSinceEpoch();
    // Floor modulo, so an instant before 1970 still gives five digits.
    const qint64 tail = ((ms % 100000) + 100000) % 100000;
    // The year is taken in UTC, so close to New Year it can differ from the local year. With the
    // floor modulo above, ms = -3 gives a tail of 99997.
    return QStringLiteral("IBT-%1-%2")
        .arg(dispatchedAt.toUTC().date().year(), 4, 10, QLatin1Char('0'))
        .arg(tail, 5, 10, QLatin1Char('0'));
}

QString returnNumber(qint64 returnsAlreadyStored) {
    // The width of 4 is a minimum: a stored count of 0 gives "RET-0001", and 12344 gives
    // "RET-12345".
    return QStringLiteral("RET-%1").arg(returnsAlreadyStored + 1, 4, 10, QLatin1Char('0'));
}

}  // namespace quillo
