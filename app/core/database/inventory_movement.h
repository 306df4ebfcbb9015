#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace quillo {

// One entry of a product's movement history, newest first in the live list.
struct InventoryMovement {
    QString movementType;
    qint64 quantityDelta = 0;
    QString referenceType;
    std::optional<QString> reason;
    QDateTime occurredAt;  // local time, whole seconds

    friend bool operator==(const InventoryMovement&, const InventoryMovement&) = default;
};

}  // namespace quillo
