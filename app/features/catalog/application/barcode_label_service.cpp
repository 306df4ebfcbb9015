/*
 * Encodes shelf labels as one byte stream for the receipt printer. For each item with a positive
 * copy count, oneLabel builds the full label once, and the stream repeats it that many times. A
 * label holds the store name in upper case when it is not blank, the item name cut to 28
 * characters, the price after "NGN", a barcode when the code is short enough, and the category in
 * brackets when there is one, followed by feeds and a cut. Text passes through printableAscii
 * before it is turned into Latin-1 bytes.
 */
#include "features/catalog/application/barcode_label_service.h"

#include "core/domain/money.h"
#include "core/hardware/printable_ascii.h"

namespace quillo {
namespace {

constexpr char kLf = 10;
constexpr int kMaxNameLength = 28;
// Code 128 codes longer than this do not fit a label roll; such labels print without a barcode.
constexpr int kMaxBarcodeLength = 24;

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(static_cast<char>(v));
    return out;
}

QByteArray folded(const QString& text) {
    return printableAscii(text).toLatin1();
}

// The limit is counted on the name as typed, before folding can lengthen it ("₦" becomes "NGN").
QString nameLine(const QString& name) {
    // A 30-character name keeps its first 25 characters and adds "...", making exactly 28.
    if (name.size() <= kMaxNameLength) return name;
    return name.left(kMaxNameLength - 3) + QStringLiteral("...");
}

QByteArray oneLabel(const BarcodeLabelItem& item, const QString& storeName) {
    const QString code = item.labelCode();
    QByteArray label = bytes({27, 64, 27, 97, 1});
    // A store name that is empty or only spaces adds no line.
    if (!storeName.trimmed().isEmpty()) {
        label += bytes({27, 69, 1}) + folded(storeName.toUpper()) + kLf + bytes({27, 69, 0});
    }
    label += folded(nameLine(item.name)) + kLf;
    // The price is plain ASCII already.
    const QByteArray price = "NGN " + Money::formatKoboDecimal(item.priceKobo).toLatin1();
    label += bytes({29, 33, 17, 27, 69, 1}) + price + kLf + bytes({29, 33, 0, 27, 69, 0});
    // Empty codes and codes over 24 characters print no barcode. The count byte is the folded
    // code's length plus two, so a 13-character code gives 15.
    if (!code.isEmpty() && code.size() <= kMaxBarcodeLength) {
        const QByteArray data = folded(code);
        label += bytes({29, 104, 50, 29, 119, 2, 29, 72, 2, 29, 107, 73,
                        static_cast<int>(data.size()) + 2, 123, 66}) +
                 data + kLf;
    }
    // Printed only when a category exists and is not empty.
    if (item.categoryName && !item.categoryName->isEmpty()) {
        label += folded(QStringLiteral("[ ") + *item.categoryName + QStringLiteral(" ]")) + kLf;
    }
    label += bytes({kLf, kLf, 29, 86, 1});
    return label;
}

}  // namespace

QByteArray BarcodeLabelService::encodeThermalLabels(const std::vector<BarcodeLabelItem>& items,
                                                    const QString& storeName) {
    QByteArray out;
    for (const BarcodeLabelItem& item : items) {
        // Items with zero or negative copies add nothing. An empty list, or one with no positive
        // copies, gives an empty byte string.
        if (item.copies <= 0) continue;
        const QByteArray label = oneLabel(item, storeName);
        for (int i = 0; i < item.copies; ++i) out += label;
    }
    return out;
}

}  // namespace quillo
