#pragma once

#include <QColor>
#include <QIcon>

namespace quillo {

// The line icons of the transfer screens, drawn in the kit's look.
class TransfersIcons {
public:
    // A lorry: dispatching a shipment.
    static QIcon truck(const QColor& colour);
    // A tray with an arrow leaving it: what this store sent.
    static QIcon outbox(const QColor& colour);
    // A tray with an arrow coming in: what this store is sent.
    static QIcon inbox(const QColor& colour);
    // A closed carton: goods taken into stock.
    static QIcon inventory(const QColor& colour);
    static QIcon arrowUp(const QColor& colour);
    static QIcon arrowDown(const QColor& colour);
    static QIcon plus(const QColor& colour);
    static QIcon bin(const QColor& colour);
    static QIcon search(const QColor& colour);
};

}  // namespace quillo
