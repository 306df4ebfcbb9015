/*
 * Keeps the edit dialog's values as texts and derives everything the dialog shows or saves from
 * them. The constructor turns the product's kobo amounts into naira text. marginPanel() previews
 * profit from the cost and selling texts, check() validates one field, and submit() checks all
 * fields before building the UpdateProductCommand. The texts live in the ProductForm base, read
 * through text().
 */
#include "features/catalog/presentation/edit_product_view_model.h"

#include "core/domain/money.h"
#include "core/domain/typed_amount.h"
#include "core/domain/typed_count.h"
#include "features/catalog/domain/naira_text.h"

namespace quillo {

namespace {

using Field = EditProductViewModel::Field;

// These fields are parsed with nairaTextToKobo, both in check() and in submit().
bool isMoney(Field field) {
    return field == Field::Cost || field == Field::Selling || field == Field::Wholesale;
}

// Only the name and the selling price must be filled; cost and wholesale may be blank.
bool isRequired(Field field) {
    return field == Field::Name || field == Field::Selling;
}

}  // namespace

EditProductViewModel::EditProductViewModel(CatalogProduct product, CategoryRepository& categories,
                                           QObject* parent)
    : ProductForm(categories, product.isTaxable, product.imagePath, parent),
      product_(std::move(product)) {
    // The form opens with the stored values. A missing category or wholesale price becomes an
    // empty text.
    texts_[Field::Name] = product_.name;
    texts_[Field::Category] = product_.categoryName.value_or(QString());
    texts_[Field::Cost] = koboToNairaText(product_.costPriceKobo);
    texts_[Field::Selling] = koboToNairaText(product_.sellingPriceKobo);
    texts_[Field::Wholesale] =
        product_.wholesalePriceKobo ? koboToNairaText(*product_.wholesalePriceKobo) : QString();
    texts_[Field::ReorderLevel] = QString::number(product_.reorderLevel);
}

// The star in a label marks exactly the fields that isRequired() names.
QString EditProductViewModel::label(Field field) {
    switch (field) {
        case Field::Name:
            return QStringLiteral("Product name *");
        case Field::Category:
            return QStringLiteral("Category");
        case Field::Cost:
            return QStringLiteral("Cost price");
        case Field::Selling:
            return QStringLiteral("Selling price *");
        case Field::Wholesale:
            return QStringLiteral("Wholesale price (optional trade rate)");
        case Field::ReorderLevel:
            return QStringLiteral("Low-stock alert threshold");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

QString EditProductViewModel::barcodeText() const {
    return product_.barcode ? *product_.barcode : QStringLiteral("No barcode assigned");
}

// Example: a cost of 800 and a selling price of 1000 naira give a difference of 20000 kobo, a
// profit, and a margin of 20000 / 100000 * 100 = 20. If the selling price is 1200 and the cost
// 1000, the result is a loss, and the amount is formatted from the positive 20000.
EditProductViewModel::MarginPanel EditProductViewModel::marginPanel() const {
    const std::optional<qint64> cost = nairaTextToKobo(text(Field::Cost));
    const std::optional<qint64> selling = nairaTextToKobo(text(Field::Selling));
    // If either price does not parse, the default panel has valid false, and the dialog shows the
    // hint instead.
    if (!cost || !selling) return {};
    const qint64 difference = *selling - *cost;
    const bool loss = difference < 0;
    return MarginPanel{
        .valid = true,
        .loss = loss,
        .caption = loss ? QStringLiteral("Loss per unit") : QStringLiteral("Profit per unit"),
        .amount = Money::formatNaira(loss ? -difference : difference),
        .margin = QStringLiteral("Gross margin: ") +
                  (*selling < 1 ? QStringLiteral("—")
                                : formatPercent(double(difference) / double(*selling) * 100.0)),
    };
}

// A blank required field is rejected first, so the later checks see text. For example, a name " a
// " trims to one character and gets the length message.
std::optional<QString> EditProductViewModel::check(Field field, const QString& text) {
    const bool blank = text.trimmed().isEmpty();
    if (isRequired(field) && blank) return QStringLiteral("This field is required.");
    if (field == Field::Name && text.trimmed().size() < 2)
        return QStringLiteral("Use at least 2 characters.");
    // A blank optional money field passes; any other money text must parse to kobo.
    if (isMoney(field) && (isRequired(field) || !blank) && !nairaTextToKobo(text))
        return QStringLiteral("Use up to 2 decimal places.");
    if (field == Field::ReorderLevel) {
        const std::optional<qint64> count = typedCount(text);
        if (!count || *count < 0) return QStringLiteral("Enter a whole number of 0 or more.");
    }
    return std::nullopt;
}

std::optional<UpdateProductCommand> EditProductViewModel::submit() {
    if (!passes({Field::Name, Field::Category, Field::Cost, Field::Selling, Field::Wholesale,
                 Field::ReorderLevel},
                &EditProductViewModel::check))
        return std::nullopt;
    // A blank cost counts as 0 kobo. The selling price and reorder level can be dereferenced
    // because the checks above passed.
    const qint64 cost = nairaTextToKobo(text(Field::Cost)).value_or(0);
    const qint64 selling = *nairaTextToKobo(text(Field::Selling));
    const qint64 reorderLevel = *typedCount(text(Field::ReorderLevel));
    // A further base rule comparing selling price with cost can still refuse the save.
    if (!sellingCoversCost(cost, selling)) return std::nullopt;
    const std::optional<QString>& picture = imagePath();
    // A picture counts as new only when one is set and it differs from the stored path.
    const bool changedPicture = picture && picture != product_.imagePath;
    // An unchanged picture sends no path. removeImage is true only when the picture was cleared
    // and the product had one. The category text is sent trimmed and may be empty.
    return UpdateProductCommand{
        .productId = product_.id,
        .name = text(Field::Name).trimmed(),
        .sellingPriceKobo = selling,
        .reorderLevel = reorderLevel,
        .wholesalePriceKobo = optionalKobo(Field::Wholesale),
        .costPriceKobo = cost,
        .categoryName = text(Field::Category).trimmed(),
        .isTaxable = isTaxable(),
        .imagePath = changedPicture ? picture : std::nullopt,
        .removeImage = !picture && product_.imagePath.has_value(),
    };
}

}  // namespace quillo
