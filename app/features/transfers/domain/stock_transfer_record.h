/*
 * Holds one transfer header, with both branch names copied into it, together with its lines. The
 * four totals are computed from the lines on each call, so they always agree with the lines held.
 */
#pragma once

#include "features/transfers/domain/stock_transfer_line_record.h"
#include "features/transfers/domain/transfer_status.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace quillo {

// One transfer between branches with its lines, as the screens and the waybill show it.
struct StockTransferRecord {
    QString id;
    QString transferNumber;
    QString sourceBranchId;
    QString sourceBranchName;
    QString destinationBranchId;
    QString destinationBranchName;
    TransferStatus status = TransferStatus::draft;
    std::optional<QDateTime> dispatchedAt;
    std::optional<QString> dispatchedBy;
    std::optional<QString> courierOrDriver;
    std::optional<QString> vehicleNumber;
    std::optional<QString> notes;
    QDateTime createdAt;
    std::vector<StockTransferLineRecord> lines;

    qint64 totalDispatchedUnits() const;
    qint64 totalValuationKobo() const;
    qint64 totalTransitLossUnits() const;
    qint64 totalLossKobo() const;

    // Defaulted equality compares every field in order, lines included, so two records differ as
    // soon as any one line differs.
    friend bool operator==(const StockTransferRecord&, const StockTransferRecord&) = default;
};

}  // namespace quillo
