/*
 * Implements the add-product form's rules on top of ProductForm: the seeded defaults, field
 * labels, per-field checks, the margin card and the generated barcode. Texts are kept as typed.
 * marginCard reads them live and treats anything unparseable as zero. submit first runs check on
 * every field through passes, then compares cost with selling, and only then parses the texts into
 * a CreateProductCommand with kobo amounts and blank optionals turned into none.
 */
#include "features/catalog/presentation/add_product_view_model.h"

#include "core/domain/money.h"
#include "core/domain/typed_amount.h"
#include "core/domain/typed_count.h"
#include "features/catalog/domain/naira_text.h"

#include <QRandomGenerator>

namespace quillo {

namespace {

using Field = AddProductViewModel::Field;

// Money fields go through nairaTextToKobo. Cost is not required, so a blank cost passes check and
// counts as zero kobo in submit.
bool isMoney(Field field) {
    return field == Field::Cost || field == Field::Selling || field == Field::Wholesale;
}

bool isCount(Field field) {
    return field == Field::OpeningStock || field == Field::ReorderLevel;
}

// Only these two fields reject blank text. Every other field skips its format check when it is
// blank.
bool isRequired(Field field) {
    return field == Field::Name || field == Field::Selling;
}

// Whitespace-only text becomes none. A barcode of "  " is stored as no barcode rather than an
// empty string.
std::optional<QString> blankAsNone(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

}  // namespace

// An empty RandomInt is replaced with defaultRandom, so generateBarcode can always call random_.
AddProductViewModel::AddProductViewModel(CategoryRepository& categories, RandomInt random,
                                         QObject* parent)
    : ProductForm(categories, true, std::nullopt, parent),
      random_(random ? std::move(random) : defaultRandom()) {
    // Selling is left unseeded. With cost "0.00" and no selling price, both values are zero, so
    // marginCard stays hidden until a price is typed.
    texts_[Field::Cost] = QStringLiteral("0.00");
    texts_[Field::OpeningStock] = QStringLiteral("0");
    texts_[Field::ReorderLevel] = QStringLiteral("5");
}

QString AddProductViewModel::label(Field field) {
    switch (field) {
        case Field::Name:
            return QStringLiteral("Product Name *");
        case Field::Category:
            return QStringLiteral("Category (e.g. Beverages, Groceries)");
        case Field::Barcode:
            return QStringLiteral("Barcode (optional)");
        case Field::Cost:
            return QStringLiteral("Cost Price (₦)");
        case Field::Selling:
            return QStringLiteral("Selling Price (₦) *");
        case Field::Wholesale:
            return QStringLiteral("Wholesale Price (₦) [Optional Trade Price]");
        case Field::OpeningStock:
            return QStringLiteral("Opening Stock");
        case Field::ReorderLevel:
            return QStringLiteral("Reorder Level");
    }
    // Reached only for a value outside the named cases, and gives an empty label.
    return {};
}

AddProductViewModel::RandomInt AddProductViewModel::defaultRandom() {
    // QRandomGenerator::bounded excludes its upper bound. Passing high + 1 makes the range
    // inclusive, as RandomInt promises.
    return
        [](qint64 low, qint64 high) { return QRandomGenerator::global()->bounded(low, high + 1); };
}

std::optional<AddProductViewModel::MarginCard> AddProductViewModel::marginCard() const {
    // Blank or invalid text counts as zero here, while submit refuses invalid text.
    const qint64 cost = nairaTextToKobo(text(Field::Cost)).value_or(0);
    const qint64 selling = nairaTextToKobo(text(Field::Selling)).value_or(0);
    if (cost == 0 && selling == 0) return std::nullopt;
    // Nothing to compare a cost with yet: a card here would read as a profit.
    if (selling == 0) return std::nullopt;
    // Margin is taken over the selling price. For cost 8000 kobo and selling 10000 kobo, (10000 −
    // 8000) / 10000 × 100 gives 20, so the card is a Profit card on 2000 kobo.
    const double margin = double(selling - cost) / double(selling) * 100.0;
    // For cost 12000 and selling 10000, the margin is −20 and the card warns of a 2000 kobo loss.
    if (selling < cost)
        return MarginCard{MarginCard::Kind::Loss,
                          QStringLiteral("Loss Warning: Selling price is ") +
                              Money::formatNaira(cost - selling) + QStringLiteral(" below cost (") +
                              formatPercent(margin) + QStringLiteral(" margin).")};
    if (selling == cost)
        return MarginCard{MarginCard::Kind::BreakEven,
                          QStringLiteral("Break-even: Selling at cost (0% margin)")};
    return MarginCard{MarginCard::Kind::Profit,
                      QStringLiteral("+") + Money::formatNaira(selling - cost) +
                          QStringLiteral(" profit / unit • ") + formatPercent(margin) +
                          QStringLiteral(" gross margin")};
}

void AddProductViewModel::generateBarcode() {
    // Both inclusive bounds have eight digits, so the number never needs zero padding to keep its
    // length.
    setText(Field::Barcode, QStringLiteral("200") + QString::number(random_(10000000, 99999999)));
}

std::optional<QString> AddProductViewModel::check(Field field, const QString& text) {
    // Blankness is judged on trimmed text. A blank Name therefore reads "Product Name * is
    // required.", built from label().
    const bool blank = text.trimmed().isEmpty();
    if (isRequired(field) && blank) return label(field) + QStringLiteral(" is required.");
    if (blank) return std::nullopt;
    // Only money and count fields have a format check. Name, Category and Barcode accept any text
    // that is not blank.
    if (isMoney(field) && !nairaTextToKobo(text))
        return QStringLiteral("Enter a valid ") + label(field) + QLatin1Char('.');
    if (isCount(field) && !typedCount(text))
        return QStringLiteral("Enter a valid ") + label(field) + QLatin1Char('.');
    return std::nullopt;
}

std::optional<CreateProductCommand> AddProductViewModel::submit() {
    // All eight fields are listed so that each goes through check before any text is parsed below.
    if (!passes({Field::Name, Field::Category, Field::Barcode, Field::Cost, Field::Selling,
                 Field::Wholesale, Field::OpeningStock, Field::ReorderLevel},
                &AddProductViewModel::check))
        return std::nullopt;
    const qint64 cost = nairaTextToKobo(text(Field::Cost)).value_or(0);
    // Selling is required and format-checked above, so its parse has a value here. Cost may be
    // blank and then falls back to zero.
    const qint64 selling = *nairaTextToKobo(text(Field::Selling));
    // Every field can be valid and the save can still stop here when the selling price is below
    // cost. The header says this case is told through notify rather than as a field error.
    if (!sellingCoversCost(cost, selling)) return std::nullopt;
    return CreateProductCommand{
        .name = text(Field::Name).trimmed(),
        .barcode = blankAsNone(text(Field::Barcode)),
        .imagePath = imagePath(),
        .categoryName = blankAsNone(text(Field::Category)),
        .reorderLevel = typedCount(text(Field::ReorderLevel)).value_or(0),
        .costPriceKobo = cost,
        .sellingPriceKobo = selling,
        .wholesalePriceKobo = optionalKobo(Field::Wholesale),
        .productType = QStringLiteral("STANDARD"),
        .openingStock = typedCount(text(Field::OpeningStock)).value_or(0),
        .isTaxable = isTaxable(),
    };
}

}  // namespace quillo
