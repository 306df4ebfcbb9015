#pragma once

#include <QString>

namespace quillo {

// Folds any text to the 95 printable ASCII characters (32 to 126), the only ones that every
// receipt printer shows alike without a code page. Known symbols and accented Latin letters get
// their nearest ASCII form; tabs become a space; other control characters vanish, so no data text
// can carry a printer command; anything else becomes "?". Never fails.
QString printableAscii(const QString& text);

}  // namespace quillo
