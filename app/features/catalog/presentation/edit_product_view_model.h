#pragma once

#include "core/database/rows.h"
#include "core/domain/catalog_product.h"
#include "features/catalog/domain/update_product_command.h"
#include "features/catalog/presentation/product_form.h"

#include <QString>

#include <optional>

namespace quillo {

class CategoryRepository;

enum class EditProductField { Name, Category, Cost, Selling, Wholesale, ReorderLevel };

// The rules of the edit-product dialog: the product's values as texts, their checks when saving,
// the margin panel and the command handed to the catalogue screen.
class EditProductViewModel : public ProductForm<EditProductField> {
    Q_OBJECT
public:
    using Field = EditProductField;

    struct MarginPanel {
        // No panel, only the grey hint: a price is not a valid amount.
        bool valid = false;
        bool loss = false;
        QString caption;
        QString amount;
        QString margin;
        friend bool operator==(const MarginPanel&, const MarginPanel&) = default;
    };

    static inline const QString kEnterValidPrices =
        QStringLiteral("Enter valid prices to preview the margin.");

    EditProductViewModel(CatalogProduct product, CategoryRepository& categories,
                         QObject* parent = nullptr);

    static QString label(Field field);

    const CatalogProduct& product() const { return product_; }
    // The barcode as stored, or "No barcode assigned".
    QString barcodeText() const;

    MarginPanel marginPanel() const;

    // The command to save, or none (see the add dialog's model).
    std::optional<UpdateProductCommand> submit();

private:
    static std::optional<QString> check(Field field, const QString& text);

    CatalogProduct product_;
};

}  // namespace quillo
