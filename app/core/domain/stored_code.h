#pragma once

#include <QLatin1String>
#include <QString>

#include <span>
#include <type_traits>

namespace quillo {

// One entry of an enumeration's code list. A value may appear more than once: its first entry
// holds the code that is written, later ones aliases that are only read.
template <typename E>
struct StoredCode {
    const char* code;
    E value;
};

// Reads a stored code as the readers of the store do: the text is upper-cased and compared with
// each code exactly, so "store_credit" reads as "STORE_CREDIT". Anything unmatched, the empty
// text included, is `fallback`; a bad code in an old row never fails a read.
template <typename E>
E readStoredCode(const QString& text, std::span<const StoredCode<std::type_identity_t<E>>> codes,
                 E fallback) {
    const QString upper = text.toUpper();
    for (const StoredCode<E>& entry : codes)
        if (upper == QLatin1String(entry.code)) return entry.value;
    return fallback;
}

// The code written for `value`: its first entry in the list.
template <typename E>
QString storedCodeOf(E value, std::span<const StoredCode<std::type_identity_t<E>>> codes) {
    for (const StoredCode<E>& entry : codes)
        if (entry.value == value) return QLatin1String(entry.code);
    return {};
}

}  // namespace quillo
