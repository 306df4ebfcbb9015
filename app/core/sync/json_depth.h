#pragma once

#include <QByteArray>

namespace quillo {

// Whether the JSON text opens no more than `limit` objects and arrays inside one another. The
// JSON library parses, copies and prints nested values by recursion, so a text from outside is
// measured before it is parsed.
bool jsonNestedWithin(const QByteArray& text, int limit);

}  // namespace quillo
