/*
 * Computes sticker rectangles on a sheet and lists the preset sheets.
 */
#include "features/catalog/domain/label_sheet_layout.h"

namespace quillo {

QRectF LabelSheetLayout::cellMm(int position) const {
    // Position 4 on a three-column sheet is column 1 of row 1; on a4-21 that gives left 7.21 +
    // (63.5 + 2.54) = 73.25 mm and top 15.15 + 38.1 = 53.25 mm.
    const int column = position % columns;
    const int row = position / columns;
    return {leftMm + column * (widthMm + columnGapMm), topMm + row * (heightMm + rowGapMm), widthMm,
            heightMm};
}

const std::vector<LabelSheetLayout>& LabelSheetLayout::presets() {
    static const std::vector<LabelSheetLayout> kPresets{
        {QStringLiteral("a4-24"), QStringLiteral("A4, 24 labels (70 × 37 mm)"), 3, 8, 70.0, 37.0,
         0.5, 0.0, 0.0, 0.0},
        {QStringLiteral("a4-21"), QStringLiteral("A4, 21 labels (63.5 × 38.1 mm)"), 3, 7, 63.5,
         38.1, 15.15, 7.21, 2.54, 0.0},
    };
    return kPresets;
}

}  // namespace quillo
