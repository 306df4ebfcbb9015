#pragma once

#include "features/catalog/domain/barcode_label_item.h"
#include "features/catalog/domain/label_sheet_layout.h"

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <vector>

namespace quillo {

// Shelf labels laid out on A4 sticker sheets: each cell falls exactly on a sticker when the
// sheet is printed at actual size.
class LabelSheetPdf {
public:
    // Every item repeated by its copies, in item order.
    static std::vector<BarcodeLabelItem> expand(const std::vector<BarcodeLabelItem>& items);
    static int sheetCount(const std::vector<BarcodeLabelItem>& items,
                          const LabelSheetLayout& layout);
    static QString barcodeValueFor(const BarcodeLabelItem& item) { return item.labelCode(); }

    // The document's bytes, painted on a worker thread. Fails with "Choose at least one label to
    // print." when no label is left after expanding.
    static QFuture<QByteArray> build(std::vector<BarcodeLabelItem> items, LabelSheetLayout layout,
                                     QString storeName);
    // The same on the calling thread.
    static QByteArray buildNow(const std::vector<BarcodeLabelItem>& items,
                               const LabelSheetLayout& layout, const QString& storeName);
};

}  // namespace quillo
