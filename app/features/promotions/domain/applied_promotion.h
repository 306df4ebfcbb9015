#pragma once

#include <QString>

namespace quillo {

// One discount that pricing granted, by the label staff see and the sale's notes keep.
struct AppliedPromotion {
    QString label;

    friend bool operator==(const AppliedPromotion&, const AppliedPromotion&) = default;
};

}  // namespace quillo
