/*
 * Builds the fixed drawer-kick byte sequence, in which only the connector byte depends on the pin.
 */
#include "core/hardware/cash_drawer.h"

namespace quillo {

QByteArray CashDrawer::kickCommand(int pin) {
    const char connector = pin == 1 ? 1 : 0;
    const char command[] = {27, 112, connector, 25, static_cast<char>(250)};
    return QByteArray(command, sizeof command);
}

}  // namespace quillo
