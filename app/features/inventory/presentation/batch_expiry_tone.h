#pragma once

#include "core/theme/tone.h"
#include "features/inventory/domain/batch_expiry_status.h"

namespace quillo {

// The tone of a batch's expiry state: each state keeps its own colour, so it reads without its
// word.
Tone expiryToneOf(BatchExpiryStatus status);

}  // namespace quillo
