#include "features/catalog/presentation/add_product_view_model.h"

#include "core/domain/money.h"
#include "core/domain/typed_amount.h"
#include "features/catalog/domain/naira_text.h"
#include "features/catalog/domain/typed_count.h"
#include "features/catalog/presentation/product_category_choices.h"

#include <QRandomGenerator>

namespace quillo {

namespace {

using Field = AddProductViewModel::Field;

bool isMoney(Field field) {
    return field == Field::Cost || field == Field::Selling || field == Field::Wholesale;
}

bool isCount(Field field) {
    return field == Field::OpeningStock || field == Field::ReorderLevel;
}

bool isRequired(Field field) {
    return field == Field::Name || field == Field::Selling;
}

std::optional<QString> blankAsNone(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

}  // namespace

AddProductViewModel::AddProductViewModel(CategoryRepository& categories, RandomInt random,
                                         QObject* parent)
    : QObject(parent),
      random_(random ? std::move(random) : defaultRandom()),
      choices_(new ProductCategoryChoices(categories, this)) {
    texts_[Field::Cost] = QStringLiteral("0.00");
    texts_[Field::OpeningStock] = QStringLiteral("0");
    texts_[Field::ReorderLevel] = QStringLiteral("5");
    connect(choices_, &ProductCategoryChoices::changed, this, &AddProductViewModel::changed);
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
    return {};
}

AddProductViewModel::RandomInt AddProductViewModel::defaultRandom() {
    return
        [](qint64 low, qint64 high) { return QRandomGenerator::global()->bounded(low, high + 1); };
}

QString AddProductViewModel::text(Field field) const {
    const auto found = texts_.find(field);
    return found == texts_.end() ? QString() : found->second;
}

void AddProductViewModel::setText(Field field, const QString& text) {
    if (this->text(field) == text) return;
    texts_[field] = text;
    emit changed();
}

void AddProductViewModel::setTaxable(bool taxable) {
    if (taxable == taxable_) return;
    taxable_ = taxable;
    emit changed();
}

void AddProductViewModel::setImagePath(std::optional<QString> path) {
    imagePath_ = std::move(path);
    emit changed();
}

std::optional<QString> AddProductViewModel::error(Field field) const {
    const auto found = errors_.find(field);
    if (found == errors_.end()) return std::nullopt;
    return found->second;
}

std::optional<AddProductViewModel::MarginCard> AddProductViewModel::marginCard() const {
    const qint64 cost = nairaTextToKobo(text(Field::Cost)).value_or(0);
    const qint64 selling = nairaTextToKobo(text(Field::Selling)).value_or(0);
    if (cost == 0 && selling == 0) return std::nullopt;
    // Nothing to compare a cost with yet: a card here would read as a profit.
    if (selling == 0) return std::nullopt;
    const double margin = double(selling - cost) / double(selling) * 100.0;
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
    setText(Field::Barcode, QStringLiteral("200") + QString::number(random_(10000000, 99999999)));
}

void AddProductViewModel::categoryCreated(const Category& category) {
    texts_[Field::Category] = category.name;
    choices_->add(category.name);
}

std::optional<QString> AddProductViewModel::check(Field field, const QString& text) {
    const bool blank = text.trimmed().isEmpty();
    if (isRequired(field) && blank) return label(field) + QStringLiteral(" is required.");
    if (blank) return std::nullopt;
    if (isMoney(field) && !nairaTextToKobo(text))
        return QStringLiteral("Enter a valid ") + label(field) + QLatin1Char('.');
    if (isCount(field) && !typedCount(text))
        return QStringLiteral("Enter a valid ") + label(field) + QLatin1Char('.');
    return std::nullopt;
}

std::optional<CreateProductCommand> AddProductViewModel::submit() {
    errors_.clear();
    for (Field field : {Field::Name, Field::Category, Field::Barcode, Field::Cost, Field::Selling,
                        Field::Wholesale, Field::OpeningStock, Field::ReorderLevel})
        if (std::optional<QString> message = check(field, text(field))) errors_[field] = *message;
    emit changed();
    if (!errors_.empty()) return std::nullopt;

    const qint64 cost = nairaTextToKobo(text(Field::Cost)).value_or(0);
    const qint64 selling = *nairaTextToKobo(text(Field::Selling));
    if (selling < cost) {
        emit notify(kBelowCost);
        return std::nullopt;
    }
    std::optional<qint64> wholesale;
    if (!text(Field::Wholesale).trimmed().isEmpty())
        wholesale = nairaTextToKobo(text(Field::Wholesale));
    return CreateProductCommand{
        .name = text(Field::Name).trimmed(),
        .barcode = blankAsNone(text(Field::Barcode)),
        .imagePath = imagePath_,
        .categoryName = blankAsNone(text(Field::Category)),
        .reorderLevel = typedCount(text(Field::ReorderLevel)).value_or(0),
        .costPriceKobo = cost,
        .sellingPriceKobo = selling,
        .wholesalePriceKobo = wholesale,
        .productType = QStringLiteral("STANDARD"),
        .openingStock = typedCount(text(Field::OpeningStock)).value_or(0),
        .isTaxable = taxable_,
    };
}

}  // namespace quillo
