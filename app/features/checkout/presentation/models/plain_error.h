#pragma once

#include <QString>

#include <exception>

namespace quillo {

// The failure's text without a leading "Bad state: " (or "Exception: "), for a bar that already
// says what failed.
QString plainErrorText(const std::exception& error);

}  // namespace quillo
