#pragma once

#include "core/database/app_database.h"
#include "core/domain/clock.h"
#include "core/domain/id_generator.h"
#include "core/domain/permission_enforcement.h"
#include "features/catalog/domain/category_with_product_count.h"

#include <qcoro/qcorotask.h>
#include <QFuture>

#include <memory>
#include <optional>
#include <vector>

namespace quillo {

// The store's product categories. Products name their category by text, so counts, renames
// and the delete refusal all go by name. Nothing here reaches the sync outbox.
class CategoryRepository : public PermissionEnforcement {
public:
    CategoryRepository(AppDatabase& db, std::unique_ptr<IdGenerator> ids,
                       std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>());

    // Every category, active or not, with its active products counted by name regardless of
    // surrounding spaces and ASCII letter case.
    Stream<std::vector<CategoryWithProductCount>> watchCategoriesWithCounts() const;
    // Active categories by display order, then name.
    QFuture<std::vector<Category>> getCategories() const;
    // Active products whose category name is NULL or empty.
    QFuture<qint64> getUncategorizedProductCount() const;

    // Adds the standard categories that are missing, then one category for every category name
    // that products carry and no category has yet, in one transaction: a failure adds none.
    QCoro::Task<> ensureDefaultCategories();

    QCoro::Task<Category> createCategory(QString name, std::optional<QString> code,
                                         QString colorHex);
    // Products that carry the old name exactly follow a rename.
    QCoro::Task<> updateCategory(QString id, QString name, std::optional<QString> code,
                                 QString colorHex);
    // Refused while active products name the category exactly; an unknown id does nothing.
    QCoro::Task<> deleteCategory(QString id);

private:
    // The check and the inserts, inside that transaction. The ids are drawn here, on the worker,
    // because only the check knows how many are needed.
    void seedMissing(Conn& c, const QDateTime& now);

    AppDatabase& db_;
    std::unique_ptr<IdGenerator> ids_;
    std::shared_ptr<const Clock> clock_;
};

}  // namespace quillo
