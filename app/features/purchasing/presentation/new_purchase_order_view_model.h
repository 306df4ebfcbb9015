#pragma once

#include "core/database/rows.h"
#include "core/domain/catalog_product.h"
#include "features/purchasing/domain/purchase_order_line_draft.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace quillo {

// The suppliers and catalogue entries a new order chooses from, both non-empty.
struct NewPurchaseOrderChoices {
    std::vector<Supplier> suppliers;
    std::vector<CatalogProduct> products;
};

// What a placed order hands back to the screen: the supplier and the lines in the order shown.
struct PlacedPurchaseOrder {
    QString supplierId;
    std::vector<PurchaseOrderLineDraft> lines;
};

// The rules of the new purchase order dialog: supplier and product choice, the quantity and
// unit-cost fields, and the lines added so far. The same product may be added as several lines.
class NewPurchaseOrderViewModel : public QObject {
    Q_OBJECT
public:
    static inline const QString kDefaultQuantity = QStringLiteral("10");

    // Both lists are non-empty: the screen checks before opening the dialog.
    NewPurchaseOrderViewModel(std::vector<Supplier> suppliers, std::vector<CatalogProduct> products,
                              QObject* parent = nullptr);

    const std::vector<Supplier>& suppliers() const { return suppliers_; }
    const std::vector<CatalogProduct>& products() const { return products_; }
    int supplierIndex() const { return supplierIndex_; }
    int productIndex() const { return productIndex_; }
    const QString& quantityText() const { return quantityText_; }
    const QString& unitCostText() const { return unitCostText_; }
    const std::vector<PurchaseOrderLineDraft>& lines() const { return lines_; }

    void selectSupplier(int index);
    // Also sets the unit cost to the product's cost in whole naira.
    void selectProduct(int index);
    void setQuantityText(const QString& text);
    void setUnitCostText(const QString& text);

    // Adds a line when the quantity and the unit cost are both above 0; otherwise nothing happens.
    bool addLine();
    void removeLine(int index);

    bool canPlace() const { return !lines_.empty(); }
    QString countText() const;
    QString totalText() const;
    PlacedPurchaseOrder placed() const;

    // "3 units @ ₦1,500.00".
    static QString lineDetail(const PurchaseOrderLineDraft& line);
    // A cost in whole naira, halves up, without decimals ("1500").
    static QString wholeNairaText(qint64 kobo);
    // A whole number; unreadable text counts as 0.
    static qint64 readQuantity(const QString& text);
    // Naira as typed, in kobo with halves away from zero; unreadable text counts as 0.
    static qint64 readUnitCostKobo(const QString& text);

signals:
    void changed();

private:
    std::vector<Supplier> suppliers_;
    std::vector<CatalogProduct> products_;
    int supplierIndex_ = 0;
    int productIndex_ = 0;
    QString quantityText_ = kDefaultQuantity;
    QString unitCostText_;
    std::vector<PurchaseOrderLineDraft> lines_;
};

}  // namespace quillo
