#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace quillo {

// An amount typed where letters must not pass as zero (the shift dialogs, a batch's unit cost):
// the naira figure as read (callers check its sign) and its kobo. Unlike the kit's reader, text
// that is not a number is no amount at all, so letters get the dialog's message.
struct StrictAmount {
    double naira = 0;
    std::int64_t kobo = 0;
};

std::optional<StrictAmount> readStrictAmount(const QString& text);

}  // namespace quillo
