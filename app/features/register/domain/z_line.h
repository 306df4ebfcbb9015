#pragma once

#include "features/register/domain/z_line_style.h"

#include <QString>

namespace quillo {

// One fixed-width line of the X or Z report.
struct ZLine {
    QString text;
    ZLineStyle style = ZLineStyle::normal;
    bool centred = false;

    bool operator==(const ZLine&) const = default;
};

}  // namespace quillo
