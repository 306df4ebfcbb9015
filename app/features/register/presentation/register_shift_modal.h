#pragma once

#include "core/database/rows.h"

#include <QFuture>
#include <QString>

#include <optional>

class QWidget;

namespace quillo {

class RegisterShiftRepository;

// The register's three dialogs, shown through the dialog host above `context`. Each future
// completes when its dialog has closed.
class RegisterShiftModal {
public:
    RegisterShiftModal() = delete;

    // The opening float for the signed-in member; a click outside does not close it. Resolves
    // with the opened shift (none only when something else closed the dialog).
    static QFuture<std::optional<RegisterShift>> showOpenShift(QWidget* context, StaffUser staff,
                                                               RegisterShiftRepository& shifts);
    // A pay-in ("IN") or pay-out (any other type) for the open shift.
    static QFuture<void> showCashMovement(QWidget* context, RegisterShift shift,
                                          RegisterShiftRepository& shifts, QString type);
    // Resolves with the closed shift, or none when dismissed.
    static QFuture<std::optional<RegisterShift>> showCloseShift(QWidget* context,
                                                                RegisterShift shift,
                                                                RegisterShiftRepository& shifts);
};

}  // namespace quillo
