#pragma once

#include "features/transfers/domain/stock_transfer_record.h"

#include <QString>

#include <optional>
#include <vector>

namespace quillo {

// The texts of one transfer card on the transfers screen, from the stored record.
struct TransferCardModel {
    struct Line {
        // "• 5x Peak Milk 400g".
        QString text;
        // " (3 lost)", only for a line with units lost.
        std::optional<QString> lostText;
        QString valueText;
    };

    QString number;
    TransferStatus status = TransferStatus::draft;
    // The status label in capitals, as the chip shows it.
    QString statusText;
    // The dispatch time, else the creation time, as "05 Mar 2026 14:07" in local time.
    QString dateText;
    QString fromText;
    QString toText;
    // Only for a transfer with a driver.
    std::optional<QString> driverText;
    QString unitsText;
    QString valueText;
    // Only for a transfer with units lost.
    std::optional<QString> lossText;
    std::vector<Line> lines;

    static TransferCardModel of(const StockTransferRecord& transfer);
    // The whole card as one sentence, for screen readers.
    QString spokenText() const;
};

}  // namespace quillo
