#pragma once

#include "core/database/rows.h"
#include "features/catalog/domain/create_product_command.h"
#include "features/catalog/presentation/product_form.h"

#include <QString>

#include <functional>
#include <optional>

namespace quillo {

class CategoryRepository;

enum class AddProductField {
    Name,
    Category,
    Barcode,
    Cost,
    Selling,
    Wholesale,
    OpeningStock,
    ReorderLevel
};

// The rules of the add-product dialog: its fields as typed, their checks when saving, the margin
// card, the generated barcode and the command handed to the catalogue screen.
class AddProductViewModel : public ProductForm<AddProductField> {
    Q_OBJECT
public:
    using Field = AddProductField;
    // A whole number from low to high inclusive.
    using RandomInt = std::function<qint64(qint64 low, qint64 high)>;

    struct MarginCard {
        enum class Kind { Loss, BreakEven, Profit };
        Kind kind;
        QString text;
        friend bool operator==(const MarginCard&, const MarginCard&) = default;
    };

    AddProductViewModel(CategoryRepository& categories, RandomInt random,
                        QObject* parent = nullptr);

    static QString label(Field field);
    // An ordinary generator, not a cryptographic one.
    static RandomInt defaultRandom();

    std::optional<MarginCard> marginCard() const;
    // "200" and eight random digits: eleven characters.
    void generateBarcode();

    // The command to save, or none: field errors show under their fields, and a selling price
    // below the cost is told through notify.
    std::optional<CreateProductCommand> submit();

private:
    static std::optional<QString> check(Field field, const QString& text);

    RandomInt random_;
};

}  // namespace quillo
