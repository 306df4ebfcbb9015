#pragma once

namespace quillo {

// How a message reads: red for failures, amber for warnings, green for successes, the theme's teal
// for news in the screen's own colour, and the default dark look for everything else (refused
// access checks among them). View models name it; the message bars and the badges that share these
// colours map it to the theme.
enum class MessageKind { Default, Error, Warning, Success, Accent };

}  // namespace quillo
