#pragma once

#include "core/database/conn.h"
#include "features/auth/domain/cart_void_entry.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace quillo {

// The cart voids that the staff access-event log holds, read inside a caller's job: the till
// audit lists them, a shift's Z report counts them.
class CartVoidLog {
public:
    // Every bound is optional: start included, end excluded; the shift is matched after parsing.
    struct Filter {
        std::optional<QDateTime> start{};
        std::optional<QDateTime> end{};
        std::optional<QString> shiftId{};
    };

    // Newest first; events that give no entry are left out.
    static std::vector<CartVoidEntry> voids(Conn& conn, const Filter& filter);

    // Narrows a query of staff access events to those whose details text may name the shift:
    // every event whose parsed details hold "shiftId" equal to it is kept, so the caller's
    // check after parsing still decides, over far fewer rows.
    static void narrowToShift(QString& where, SqlParams& params, const QString& shiftId);
};

}  // namespace quillo
