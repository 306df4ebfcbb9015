#pragma once

namespace quillo {

// How a line of the X or Z report prints; the preview shows every style as plain text.
enum class ZLineStyle {
    normal,
    // Emphasised.
    bold,
    // Emphasised and double height.
    title,
    // A full-width line of "-"; the text is ignored.
    rule,
};

}  // namespace quillo
