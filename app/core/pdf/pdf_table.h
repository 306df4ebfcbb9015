#pragma once

#include <QList>
#include <QStringList>

#include <vector>

namespace quillo {

// A table of a flowing document. Columns count from 0; without headers the first row sets the
// number of columns. Header texts are drawn as given; body cells are folded to printable ASCII.
struct PdfTable {
    QStringList headers{};
    std::vector<QStringList> rows{};
    // Right-aligned columns are as wide as their widest cell; the others share what is left.
    QList<int> rightAligned{};
    QList<int> boldRows{};
    double textSize = 9.0;
};

}  // namespace quillo
