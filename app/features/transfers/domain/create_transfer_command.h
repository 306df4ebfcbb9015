#pragma once

#include "features/transfers/domain/create_transfer_line_command.h"

#include <QString>

#include <optional>
#include <vector>

namespace quillo {

// A dispatch from the current store to another branch; the names are copied into the transfer.
struct CreateTransferCommand {
    QString sourceBranchId;
    QString sourceBranchName;
    QString destinationBranchId;
    QString destinationBranchName;
    std::vector<CreateTransferLineCommand> lines;
    std::optional<QString> courierOrDriver;
    std::optional<QString> vehicleNumber;
    std::optional<QString> notes;
    QString dispatchedBy;
};

}  // namespace quillo
