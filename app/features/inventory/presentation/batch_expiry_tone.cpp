/*
 * Maps each expiry status to the tone used for its badge, with safe, leaving the switch, falling
 * through to success.
 */
#include "features/inventory/presentation/batch_expiry_tone.h"

namespace quillo {

Tone expiryToneOf(BatchExpiryStatus status) {
    switch (status) {
        case BatchExpiryStatus::expired:
            return Tone::expired;
        case BatchExpiryStatus::critical:
            return Tone::expiringSoon;
        case BatchExpiryStatus::nearExpiry:
            return Tone::nearExpiry;
        case BatchExpiryStatus::safe:
            break;
    }
    return Tone::success;
}

}  // namespace quillo
