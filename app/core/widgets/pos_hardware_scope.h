#pragma once

#include "core/hardware/pos_hardware.h"
#include "core/hardware/receipt_printer.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace quillo {

// The root widget that makes the process's POS hardware service reachable from every screen
// below it: a screen walks up its parents to the nearest scope. The scope does not own the
// service; the composition root does.
class PosHardwareScope : public QWidget {
    Q_OBJECT
public:
    explicit PosHardwareScope(PosHardware* hardware, QWidget* parent = nullptr);

    PosHardware* hardware() const { return hardware_; }
    // Emits hardwareChanged only for a different service object, not for an equal one.
    void setHardware(PosHardware* hardware);

    QWidget* child() const { return child_; }
    // Fills the scope with the given widget, replacing (and deleting) the previous child.
    void setChild(QWidget* child);

    // The service of the nearest scope at or above the widget, or null.
    static PosHardware* maybeOf(const QWidget* context);
    // A printer through that service's queue, or the unavailable printer when there is none.
    static std::shared_ptr<ReceiptPrinter> printerOf(const QWidget* context);

signals:
    void hardwareChanged(PosHardware* hardware);

private:
    QPointer<PosHardware> hardware_;
    QPointer<QWidget> child_;
};

}  // namespace quillo
