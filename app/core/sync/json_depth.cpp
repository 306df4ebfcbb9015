/*
 * Scans the JSON text once and counts open brackets that fall outside strings. It returns false at
 * the first bracket that goes past the limit, and it parses nothing.
 */
#include "core/sync/json_depth.h"

namespace quillo {

bool jsonNestedWithin(const QByteArray& text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // A backslash inside a string skips the next character, so an escaped quote does not
            // end the string and hide brackets from the count.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > limit) return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

}  // namespace quillo
