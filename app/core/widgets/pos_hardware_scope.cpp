/*
 * Holds a non-owning QPointer to a PosHardware service and a single child in a zero-margin layout.
 * The static lookups walk from a widget up through its parents to the nearest scope, and printerOf
 * falls back to the unavailable printer's shared instance when no service is found.
 */
#include "core/widgets/pos_hardware_scope.h"

#include "core/hardware/unavailable_receipt_printer.h"

#include <QVBoxLayout>

namespace quillo {

PosHardwareScope::PosHardwareScope(PosHardware* hardware, QWidget* parent)
    : QWidget(parent), hardware_(hardware) {
    setObjectName(QStringLiteral("posHardwareScope"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void PosHardwareScope::setHardware(PosHardware* hardware) {
    if (hardware_ == hardware) return;
    hardware_ = hardware;
    emit hardwareChanged(hardware);
}

void PosHardwareScope::setChild(QWidget* child) {
    if (child_ == child) return;
    // The previous child is deleted, which also takes it out of the layout.
    if (child_) delete child_.data();
    child_ = child;
    if (child) layout()->addWidget(child);
}

PosHardware* PosHardwareScope::maybeOf(const QWidget* context) {
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        // Stops at the nearest scope even when its hardware is null; scopes higher up are not
        // consulted.
        if (auto* scope = qobject_cast<const PosHardwareScope*>(w)) return scope->hardware();
    }
    return nullptr;
}

std::shared_ptr<ReceiptPrinter> PosHardwareScope::printerOf(const QWidget* context) {
    if (PosHardware* hardware = maybeOf(context)) return hardware->printer();
    return UnavailableReceiptPrinter::instance();
}

}  // namespace quillo
