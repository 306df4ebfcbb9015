#pragma once

#include "core/hardware/receipt_print_document.h"

#include <QByteArray>

namespace quillo {

// Turns one sale receipt into the complete ESC/POS byte stream of a thermal printer: initialise,
// optional drawer kick, centred header, left-aligned items and totals, centred barcode and
// footer, feed and cut. Every text passes through printableAscii, so no code page is selected
// and no data text can carry a printer command. Stateless apart from the line width.
class EscPosReceiptEncoder {
public:
    static constexpr int kWideColumns = 42;
    static constexpr int kNarrowColumns = 32;

    explicit EscPosReceiptEncoder(int columns = kWideColumns) : columns_(columns) {}

    // 58 mm paper and narrower hold 32 characters a line, wider paper 42.
    static EscPosReceiptEncoder forPaperWidth(int paperWidthMm);

    int columns() const { return columns_; }

    // drawerKick is copied in unchanged right after the initialise command, so the drawer opens
    // as printing starts; pass an empty array for no kick.
    QByteArray encode(const ReceiptPrintDocument& document,
                      const QByteArray& drawerKick = {}) const;

private:
    int columns_;
};

}  // namespace quillo
