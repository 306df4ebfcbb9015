#pragma once

namespace quillo::esc_pos {

// The control bytes that start the printer's commands and end its lines.
inline constexpr char kEsc = 27;
inline constexpr char kGs = 29;
inline constexpr char kLf = 10;

}  // namespace quillo::esc_pos
