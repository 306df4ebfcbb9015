#pragma once

#include "core/domain/message_kind.h"

namespace quillo {

// What a text, mark or box means. Screens and view models name a tone; only the theme turns it
// into colours, so one meaning looks the same on every screen.
enum class Tone {
    neutral,       // ordinary text
    muted,         // secondary: a note, a date, nothing to act on
    accent,        // the store's own colour: a selection, a pointer to act
    info,          // information: goods on the road, an event among others
    success,       // done, balanced, paid, in stock
    warning,       // needs a look soon: low stock, a sale left to send
    critical,      // wrong or refused: an error, a shortage, a loss, out of stock
    expired,       // a batch past its expiry date
    expiringSoon,  // a batch close to its expiry date: sell it first
    nearExpiry,    // a batch whose expiry date draws near
};

// Every tone, for the theme's rules that draw each of them.
inline constexpr Tone kTones[] = {
    Tone::neutral, Tone::muted,    Tone::accent,  Tone::info,         Tone::success,
    Tone::warning, Tone::critical, Tone::expired, Tone::expiringSoon, Tone::nearExpiry};

// The tone's word for the "ink" property of a label, which the theme's style sheet matches.
constexpr const char* toneKey(Tone tone) {
    switch (tone) {
        case Tone::neutral:
            return "neutral";
        case Tone::muted:
            return "muted";
        case Tone::accent:
            return "accent";
        case Tone::info:
            return "info";
        case Tone::success:
            return "success";
        case Tone::warning:
            return "warning";
        case Tone::critical:
            return "critical";
        case Tone::expired:
            return "expired";
        case Tone::expiringSoon:
            return "expiringSoon";
        case Tone::nearExpiry:
            return "nearExpiry";
    }
    return "neutral";
}

// A notice's kind as a tone: a message bar and a box of the same kind look alike.
constexpr Tone toneOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::Error:
            return Tone::critical;
        case MessageKind::Warning:
            return Tone::warning;
        case MessageKind::Success:
            return Tone::success;
        case MessageKind::Accent:
            return Tone::accent;
        case MessageKind::Default:
            break;
    }
    return Tone::neutral;
}

}  // namespace quillo
