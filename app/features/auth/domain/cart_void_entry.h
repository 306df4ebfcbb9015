#pragma once

#include "core/database/rows.h"
#include "features/auth/domain/voided_line.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace quillo {

// One logged cart void: lines taken out of a cart, or a whole cart cleared, before payment.
struct CartVoidEntry {
    QDateTime occurredAt{};
    QString staffName{};
    bool cleared = false;
    std::vector<VoidedLine> lines{};
    std::optional<QString> shiftId{};

    // Both recomputed from the lines; the total the log also stores is not trusted.
    qint64 quantity() const;
    qint64 valueKobo() const;

    // The entry of one "cart.void" access event, or nothing for any other action, for details
    // that are not a JSON object, and for details holding a value of another kind than the void
    // log writes: one bad row must never stop a report.
    static std::optional<CartVoidEntry> fromEvent(const StaffAccessEvent& event);

    bool operator==(const CartVoidEntry&) const = default;
};

}  // namespace quillo
