#pragma once

#include "core/database/rows.h"
#include "features/catalog/domain/create_product_command.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace quillo {

class CategoryRepository;
class ProductCategoryChoices;

// The rules of the add-product dialog: its fields as typed, their checks when saving, the margin
// card, the generated barcode and the command handed to the catalogue screen.
class AddProductViewModel : public QObject {
    Q_OBJECT
public:
    enum class Field {
        Name,
        Category,
        Barcode,
        Cost,
        Selling,
        Wholesale,
        OpeningStock,
        ReorderLevel
    };
    // A whole number from low to high inclusive.
    using RandomInt = std::function<qint64(qint64 low, qint64 high)>;

    struct MarginCard {
        enum class Kind { Loss, BreakEven, Profit };
        Kind kind;
        QString text;
        friend bool operator==(const MarginCard&, const MarginCard&) = default;
    };

    static inline const QString kBelowCost =
        QStringLiteral("Selling price cannot be lower than cost price.");

    AddProductViewModel(CategoryRepository& categories, RandomInt random,
                        QObject* parent = nullptr);

    static QString label(Field field);
    // An ordinary generator, not a cryptographic one.
    static RandomInt defaultRandom();

    ProductCategoryChoices* categories() const { return choices_; }
    QString text(Field field) const;
    void setText(Field field, const QString& text);
    bool isTaxable() const { return taxable_; }
    void setTaxable(bool taxable);
    const std::optional<QString>& imagePath() const { return imagePath_; }
    void setImagePath(std::optional<QString> path);

    // Errors of the last save, by field; typing does not clear them.
    std::optional<QString> error(Field field) const;
    std::optional<MarginCard> marginCard() const;
    // "200" and eight random digits: eleven characters.
    void generateBarcode();
    // A category made with "New": suggested from now on and put into the field.
    void categoryCreated(const Category& category);

    // The command to save, or none: field errors show under their fields, and a selling price
    // below the cost is told through notify.
    std::optional<CreateProductCommand> submit();

signals:
    void changed();
    void notify(const QString& text);

private:
    static std::optional<QString> check(Field field, const QString& text);

    RandomInt random_;
    ProductCategoryChoices* choices_;
    std::map<Field, QString> texts_;
    std::map<Field, QString> errors_;
    bool taxable_ = true;
    std::optional<QString> imagePath_;
};

}  // namespace quillo
