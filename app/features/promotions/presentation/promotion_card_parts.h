#pragma once

namespace quillo {

// The measures of a promotion card that the screen and the card's painter share.
namespace promotion_card_parts {

// The space above and below each card inside its row.
constexpr int kGap = 6;

}  // namespace promotion_card_parts

}  // namespace quillo
