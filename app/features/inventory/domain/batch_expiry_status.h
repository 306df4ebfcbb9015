#pragma once

namespace quillo {

// How close a batch is to its expiry date; worked out on reading, stored nowhere.
enum class BatchExpiryStatus { expired, critical, nearExpiry, safe };

}  // namespace quillo
