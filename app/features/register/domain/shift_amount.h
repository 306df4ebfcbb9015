#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace quillo {

// An amount typed into a shift dialog: the naira figure as read (the dialogs check its sign) and
// its kobo. Unlike the kit's reader, text that is not a number is no amount at all, so letters
// get the dialog's message instead of passing as zero.
struct ShiftAmount {
    double naira = 0;
    std::int64_t kobo = 0;
};

std::optional<ShiftAmount> readShiftAmount(const QString& text);

}  // namespace quillo
