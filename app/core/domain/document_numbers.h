#pragma once

#include <QDateTime>
#include <QString>

namespace quillo {

// The numbers people see on documents. Each is a pure function of the instant (or count) it is
// made from; the callers take that instant from their clock once and use it for the row too.

// "R-" + milliseconds since the epoch in decimal: "R-1748779200000". Text order is time order
// for every instant from 2001 to 2286 (13 digits). Not unique by itself.
QString receiptNumber(const QDateTime& completedAt);

// "PO-" + milliseconds since the epoch in base 36, digits then upper-case letters, no padding:
// "PO-MBDLZEO0".
QString purchaseOrderNumber(const QDateTime& orderedAt);

// "IBT-" + the UTC year + "-" + the milliseconds since the epoch modulo 100000 as five digits:
// "IBT-2025-01234". Repeats every 100 seconds within a year; the column's UNIQUE refuses the
// second of such a pair.
QString transferNumber(const QDateTime& dispatchedAt);

// "RET-" + (returns already stored + 1), zero-padded to at least four digits: "RET-0001",
// "RET-12345". The count must be taken inside the transaction that writes the return.
QString returnNumber(qint64 returnsAlreadyStored);

}  // namespace quillo
