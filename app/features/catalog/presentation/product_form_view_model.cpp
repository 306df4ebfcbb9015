/*
 * Holds the state that the add and edit product models share, and reports each change through the
 * one changed signal. The category choices are made as a child of this object, and their own
 * changed signal is forwarded, so a dialog following changed also redraws for category updates.
 */
#include "features/catalog/presentation/product_form_view_model.h"

#include "features/catalog/presentation/models/product_category_choices.h"

namespace quillo {

ProductFormViewModel::ProductFormViewModel(CategoryRepository& categories, bool taxable,
                                           std::optional<QString> imagePath, QObject* parent)
    : QObject(parent),
      choices_(new ProductCategoryChoices(categories, this)),
      taxable_(taxable),
      imagePath_(std::move(imagePath)) {
    connect(choices_, &ProductCategoryChoices::changed, this, &ProductFormViewModel::changed);
}

void ProductFormViewModel::setTaxable(bool taxable) {
    // Setting the same value emits nothing, unlike setImagePath.
    if (taxable == taxable_) return;
    taxable_ = taxable;
    emit changed();
}

void ProductFormViewModel::setImagePath(std::optional<QString> path) {
    imagePath_ = std::move(path);
    emit changed();
}

bool ProductFormViewModel::sellingCoversCost(qint64 costKobo, qint64 sellingKobo) {
    if (sellingKobo >= costKobo) return true;
    emit notify(kBelowCost);
    return false;
}

}  // namespace quillo
