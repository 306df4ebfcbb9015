/*
 * Holds a new purchase order's choices and draft lines while its dialog is open. The dialog reads
 * the lists, indices and texts through the getters, and redraws on changed(). Picking a supplier
 * or product, and adding or removing a line, emit changed(); the two text setters only store the
 * typed text. addLine turns that text into numbers when it is pressed, and placed() hands the
 * selected supplier's id and the lines back.
 */
#include "features/purchasing/presentation/new_purchase_order_view_model.h"

#include "core/domain/money.h"
#include "core/domain/typed_amount.h"

namespace quillo {

NewPurchaseOrderViewModel::NewPurchaseOrderViewModel(std::vector<Supplier> suppliers,
                                                     std::vector<CatalogProduct> products,
                                                     QObject* parent)
    : QObject(parent), suppliers_(std::move(suppliers)), products_(std::move(products)) {
    // The unit cost starts at the first product's cost, matching productIndex_ starting at 0;
    // 150049 kobo gives "1500".
    if (!products_.empty()) unitCostText_ = wholeNairaText(products_.front().costPriceKobo);
}

void NewPurchaseOrderViewModel::selectSupplier(int index) {
    // Picking the supplier already selected emits nothing.
    if (index < 0 || index >= int(suppliers_.size()) || index == supplierIndex_) return;
    supplierIndex_ = index;
    emit changed();
}

void NewPurchaseOrderViewModel::selectProduct(int index) {
    if (index < 0 || index >= int(products_.size())) return;
    productIndex_ = index;
    // Replaces whatever unit cost was typed.
    unitCostText_ = wholeNairaText(products_[std::size_t(index)].costPriceKobo);
    emit changed();
}

void NewPurchaseOrderViewModel::setQuantityText(const QString& text) {
    quantityText_ = text;
}

void NewPurchaseOrderViewModel::setUnitCostText(const QString& text) {
    unitCostText_ = text;
}

bool NewPurchaseOrderViewModel::addLine() {
    const qint64 quantity = readQuantity(quantityText_);
    const qint64 unitCost = readUnitCostKobo(unitCostText_);
    // Text such as "abc" or "-2" reads as at most 0 and is refused; the empty-products check keeps
    // productIndex_ from indexing an empty list.
    if (quantity <= 0 || unitCost <= 0 || products_.empty()) return false;
    const CatalogProduct& product = products_[std::size_t(productIndex_)];
    lines_.push_back({product.id, product.name, quantity, unitCost});
    // The unit cost is kept for the next line, and only the quantity returns to "10".
    quantityText_ = kDefaultQuantity;
    emit changed();
    return true;
}

void NewPurchaseOrderViewModel::removeLine(int index) {
    if (index < 0 || index >= int(lines_.size())) return;
    lines_.erase(lines_.begin() + index);
    emit changed();
}

QString NewPurchaseOrderViewModel::countText() const {
    return QStringLiteral("%1 items ordered").arg(lines_.size());
}

QString NewPurchaseOrderViewModel::totalText() const {
    qint64 total = 0;
    // Each line adds quantity × unit cost, so 3 units at 150000 kobo add 450000.
    for (const PurchaseOrderLineDraft& line : lines_) total += line.quantity * line.unitCostKobo;
    return QStringLiteral("Total: ") + Money::formatNaira(total);
}

PlacedPurchaseOrder NewPurchaseOrderViewModel::placed() const {
    return {suppliers_.at(std::size_t(supplierIndex_)).id, lines_};
}

QString NewPurchaseOrderViewModel::lineDetail(const PurchaseOrderLineDraft& line) {
    return QStringLiteral("%1 units @ %2")
        .arg(line.quantity)
        .arg(Money::formatNaira(line.unitCostKobo));
}

QString NewPurchaseOrderViewModel::wholeNairaText(qint64 kobo) {
    // Floor division of kobo + 50, so that halves go up for any sign.
    const qint64 shifted = kobo + 50;
    qint64 naira = shifted / 100;
    // Division truncates toward zero, so negative non-multiples step down one: -151 gives shifted
    // -101, -101/100 = -1, remainder -1, result -2; 149950 gives 1500 and 149949 gives 1499.
    if (shifted % 100 != 0 && shifted < 0) --naira;
    return QString::number(naira);
}

qint64 NewPurchaseOrderViewModel::readQuantity(const QString& text) {
    bool ok = false;
    const qint64 quantity = text.trimmed().toLongLong(&ok);
    return ok ? quantity : 0;
}

qint64 NewPurchaseOrderViewModel::readUnitCostKobo(const QString& text) {
    return typedAmountKobo(text).value_or(0);
}

}  // namespace quillo
