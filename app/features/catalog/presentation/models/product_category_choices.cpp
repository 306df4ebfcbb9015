/*
 * Keeps the category names the product dialogs suggest. load() reads them from the repository and
 * add() extends them. changed fires after each update so suggestion fields can refresh.
 */
#include "features/catalog/presentation/models/product_category_choices.h"

#include "core/domain/log.h"
#include "features/catalog/application/category_repository.h"

#include <qcoro/qcorofuture.h>
#include <QPointer>

namespace quillo {

ProductCategoryChoices::ProductCategoryChoices(CategoryRepository& repository, QObject* parent)
    : QObject(parent), repository_(repository) {}

// Matches the typed text anywhere in a name, ignoring case by lower-casing both sides. No text
// returns every name in stored order.
QStringList ProductCategoryChoices::suggestions(const QString& typed) const {
    const QString query = typed.toLower();
    if (query.isEmpty()) return names_;
    QStringList out;
    for (const QString& name : names_)
        if (name.toLower().contains(query)) out << name;
    return out;
}

QCoro::Task<> ProductCategoryChoices::load() {
    // The object may be deleted while the read is pending, so self is checked after the await.
    QPointer<ProductCategoryChoices> self(this);
    auto reading = repository_.getCategories();
    try {
        const std::vector<Category> categories = co_await reading;
        if (!self) co_return;
        QStringList names;
        for (const Category& category : categories) names << category.name;
        // The list is replaced only after a successful read; an exception leaves the earlier names
        // as they were.
        names_ = names;
        emit changed();
    } catch (const std::exception& e) {
        qCWarning(lcQuillo) << "categories for the product dialog not read:" << e.what();
    }
}

void ProductCategoryChoices::add(const QString& name) {
    // A name already present is not added again. The list is still re-sorted and changed emitted,
    // so "Tea" sorts before "sugar".
    if (!names_.contains(name)) names_ << name;
    names_.sort(Qt::CaseSensitive);
    emit changed();
}

}  // namespace quillo
