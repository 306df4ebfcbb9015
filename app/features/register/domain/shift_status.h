#pragma once

#include <QString>

namespace quillo {

// register_shifts.status: "OPEN" from opening to closing, then "CLOSED". Compared exactly: a
// shift whose status is not exactly "OPEN" takes no sales totals and cannot be closed.
namespace shift_status {

inline const QString kOpen = QStringLiteral("OPEN");
inline const QString kClosed = QStringLiteral("CLOSED");

}  // namespace shift_status
}  // namespace quillo
