/*
 * Maps each selling-screen bar kind to the message bar's look of the same name.
 */
#pragma once

#include "core/widgets/messenger.h"
#include "features/checkout/presentation/checkout_ports.h"

namespace quillo {

// The message bar's look for a selling-screen bar kind.
inline MessageKind messageKindOf(CheckoutPorts::Bar bar) {
    switch (bar) {
        case CheckoutPorts::Bar::Error:
            return MessageKind::Error;
        case CheckoutPorts::Bar::Warning:
            return MessageKind::Warning;
        case CheckoutPorts::Bar::Success:
            return MessageKind::Success;
        case CheckoutPorts::Bar::Default:
            break;
    }
    // Default leaves the switch and lands here, and so does any value outside the listed
    // enumerators.
    return MessageKind::Default;
}

}  // namespace quillo
