#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace quillo {

// One register shift's drawer cash: what went in and out, what was expected and counted.
struct ShiftDrawerAuditRow {
    QString shiftId{};
    QString cashierName{};
    QDateTime openedAt{};
    std::optional<QDateTime> closedAt{};
    QString status{};
    qint64 openingFloatKobo = 0;
    qint64 cashSalesKobo = 0;
    qint64 cashInKobo = 0;
    qint64 cashOutKobo = 0;
    qint64 expectedCashKobo = 0;
    qint64 countedCashKobo = 0;
    qint64 cashDifferenceKobo = 0;

    bool operator==(const ShiftDrawerAuditRow&) const = default;
};

}  // namespace quillo
