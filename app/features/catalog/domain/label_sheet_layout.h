#pragma once

#include <QRectF>
#include <QString>

#include <vector>

namespace quillo {

// One kind of ready-cut A4 sticker sheet, in millimetres from the sheet's top-left corner.
struct LabelSheetLayout {
    QString id;
    QString label;
    int columns = 0;
    int rows = 0;
    double widthMm = 0;
    double heightMm = 0;
    double topMm = 0;
    double leftMm = 0;
    double columnGapMm = 0;
    double rowGapMm = 0;

    int labelsPerSheet() const { return columns * rows; }
    // The sticker at `position` on a sheet, filled row by row from the top-left, in millimetres.
    QRectF cellMm(int position) const;

    // The sheets on offer, the default first.
    static const std::vector<LabelSheetLayout>& presets();
};

}  // namespace quillo
