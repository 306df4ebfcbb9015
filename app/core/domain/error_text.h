#pragma once

#include <QString>

#include <exception>

namespace quillo {

// What staff read about a failure: its message alone, without the kind that displayText puts
// before it ("Bad state: ", "FormatException: "). The kind belongs in the log, through
// displayTextOf (errors.h).
QString staffTextOf(const std::exception& error);

// A failure's text kept from before this rule (a stored status), without the kind it was
// written with; any other text is returned as it is.
QString withoutKind(const QString& text);

}  // namespace quillo
