#pragma once

#include "core/database/catalog_product.h"
#include "core/database/rows.h"
#include "features/catalog/domain/update_product_command.h"

#include <QObject>
#include <QString>

#include <map>
#include <optional>

namespace quillo {

class CategoryRepository;
class ProductCategoryChoices;

// The rules of the edit-product dialog: the product's values as texts, their checks when saving,
// the margin panel and the command handed to the catalogue screen.
class EditProductViewModel : public QObject {
    Q_OBJECT
public:
    enum class Field { Name, Category, Cost, Selling, Wholesale, ReorderLevel };

    struct MarginPanel {
        // No panel, only the grey hint: a price is not a valid amount.
        bool valid = false;
        bool loss = false;
        QString caption;
        QString amount;
        QString margin;
        friend bool operator==(const MarginPanel&, const MarginPanel&) = default;
    };

    static inline const QString kBelowCost =
        QStringLiteral("Selling price cannot be lower than cost price.");
    static inline const QString kEnterValidPrices =
        QStringLiteral("Enter valid prices to preview the margin.");

    EditProductViewModel(CatalogProduct product, CategoryRepository& categories,
                         QObject* parent = nullptr);

    static QString label(Field field);

    const CatalogProduct& product() const { return product_; }
    ProductCategoryChoices* categories() const { return choices_; }
    QString text(Field field) const;
    void setText(Field field, const QString& text);
    bool isTaxable() const { return taxable_; }
    void setTaxable(bool taxable);
    const std::optional<QString>& imagePath() const { return imagePath_; }
    void setImagePath(std::optional<QString> path);
    // The barcode as stored, or "No barcode assigned".
    QString barcodeText() const;

    std::optional<QString> error(Field field) const;
    MarginPanel marginPanel() const;
    void categoryCreated(const Category& category);

    // The command to save, or none (see the add dialog's model).
    std::optional<UpdateProductCommand> submit();

signals:
    void changed();
    void notify(const QString& text);

private:
    static std::optional<QString> check(Field field, const QString& text);

    CatalogProduct product_;
    ProductCategoryChoices* choices_;
    std::map<Field, QString> texts_;
    std::map<Field, QString> errors_;
    bool taxable_;
    std::optional<QString> imagePath_;
};

}  // namespace quillo
