#pragma once

#include <QLoggingCategory>

namespace quillo {

// The program's one logging category: technical detail (SQL errors, errno, stack of causes) goes
// here with qCWarning(lcQuillo) and friends, never to a screen.
Q_DECLARE_LOGGING_CATEGORY(lcQuillo)

}  // namespace quillo
