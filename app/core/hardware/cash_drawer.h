#pragma once

#include <QByteArray>

namespace quillo {

// The cash drawer hangs on the printer's drawer-kick output; it is opened by bytes in a print job.
class CashDrawer {
public:
    // ESC p m 25 250: pulse connector m for 50 ms, then rest 500 ms. Pin 1 means connector pin 5
    // (m = 1); any other value means connector pin 2 (m = 0).
    static QByteArray kickCommand(int pin);
};

}  // namespace quillo
