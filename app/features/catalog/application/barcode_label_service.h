#pragma once

#include "features/catalog/domain/barcode_label_item.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace quillo {

// Shelf labels for the receipt printer: every copy of every item is one complete label, from
// initialise to cut, so a label never depends on the printer state the one before left. The whole
// batch is one byte string and one print job.
class BarcodeLabelService {
public:
    static QByteArray encodeThermalLabels(const std::vector<BarcodeLabelItem>& items,
                                          const QString& storeName);
};

}  // namespace quillo
