/*
 * Reads and writes categories, which products reference by name in category_name rather than by
 * id. Product counts join on trimmed, case-insensitive names. ensureDefaultCategories adds the
 * missing defaults, then any name that products already use. Create, update and delete await the
 * access guard, trim and check the name, and look for clashes inside the database call. Renaming a
 * category moves products with the old name to the new one in the same transaction.
 */
#include "features/catalog/application/category_repository.h"

#include "core/domain/errors.h"
#include "features/catalog/domain/default_category.h"

#include <qcoro/qcorofuture.h>
#include <QSet>

namespace quillo {

namespace {

const QString kNameTooShort = QStringLiteral("Category name must be at least 2 characters.");

// Wraps a name in double quotes for error messages.
QString quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// A missing or blank code is stored as null; otherwise it is trimmed and upper-cased, for example
// " ab " gives "AB".
std::optional<QString> preparedCode(const std::optional<QString>& code) {
    if (!code) return std::nullopt;
    const QString prepared = code->trimmed().toUpper();
    if (prepared.isEmpty()) return std::nullopt;
    return prepared;
}

// Only trimmed, with no change of case; a blank colour is stored as null.
std::optional<QString> preparedColor(const QString& colorHex) {
    const QString prepared = colorHex.trimmed();
    if (prepared.isEmpty()) return std::nullopt;
    return prepared;
}

// Counts characters after trimming: " A " becomes "A", length 1, and throws.
QString trimmedNameOrThrow(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.size() < 2) throw ArgumentError(kNameTooShort);
    return trimmed;
}

}  // namespace

CategoryRepository::CategoryRepository(AppDatabase& db, std::unique_ptr<IdGenerator> ids,
                                       std::shared_ptr<const Clock> clock)
    : db_(db), ids_(std::move(ids)), clock_(std::move(clock)) {}

Stream<std::vector<CategoryWithProductCount>> CategoryRepository::watchCategoriesWithCounts()
    const {
    return db_.watch<std::vector<CategoryWithProductCount>>(
        reads<Category, Product>(), [](Conn& c) {
            // The LEFT JOIN keeps categories without active products, and COUNT(p.id) ignores the
            // null rows, giving 0 for them.
            const QueryResult result = c.query(
                QStringLiteral("SELECT ") + columnListSql(Category::table(), QStringLiteral("c")) +
                QStringLiteral(
                    ", COUNT(p.id) AS product_count "
                    "FROM categories c "
                    "LEFT JOIN products p ON LOWER(TRIM(p.category_name)) = LOWER(TRIM(c.name)) "
                    "AND p.is_active = 1 "
                    "GROUP BY c.id "
                    "ORDER BY c.display_order ASC, c.name COLLATE NOCASE ASC"));
            const std::vector<Category> categories =
                readRows<Category>(result, QStringLiteral("c"));
            const int countAt = result.columnIndex(QStringLiteral("product_count"));
            std::vector<CategoryWithProductCount> out;
            out.reserve(categories.size());
            // Reads the count by row index, relying on readRows giving one Category per result row
            // in the same order.
            for (std::size_t i = 0; i < categories.size(); ++i)
                out.push_back({categories[i],
                               sqlToInteger(result.rows()[i][static_cast<std::size_t>(countAt)])});
            return out;
        });
}

QFuture<std::vector<Category>> CategoryRepository::getCategories() const {
    return db_.run([](Conn& c) {
        return c.select<Category>(
            QStringLiteral("WHERE \"is_active\" = 1 ORDER BY \"display_order\" ASC, \"name\" ASC"));
    });
}

QFuture<qint64> CategoryRepository::getUncategorizedProductCount() const {
    return db_.run([](Conn& c) {
        // Only null or empty names count; a name of spaces alone is not counted here.
        return c.queryInteger(
            QStringLiteral("SELECT COUNT(*) FROM products WHERE is_active = 1 AND "
                           "(category_name IS NULL OR category_name = '')"));
    });
}

QCoro::Task<> CategoryRepository::ensureDefaultCategories() {
    const QDateTime now = clock_->now().toUTC();
    // The lambda captures this, so the repository must outlive the transaction.
    QFuture<void> seeding = db_.transaction([this, now](Conn& c) { seedMissing(c, now); });
    co_await seeding;
}

void CategoryRepository::seedMissing(Conn& c, const QDateTime& now) {
    // Every category, active or not, goes into known as its trimmed, lower-cased name.
    const std::vector<Category> existing = c.select<Category>();
    QSet<QString> known;
    for (const Category& category : existing) known.insert(category.name.trimmed().toLower());
    // New rows are numbered from the existing count: with 5 categories, the first one added gets
    // 5, then 6.
    qint64 nextOrder = static_cast<qint64>(existing.size());

    auto add = [&](const QString& name, std::optional<QString> code,
                   std::optional<QString> colorHex) {
        CategoriesCompanion row = CategoriesCompanion::insert({.id = ids_->next(),
                                                               .name = name,
                                                               .displayOrder = nextOrder,
                                                               .createdAt = now,
                                                               .updatedAt = now});
        // Defaults keep their code and colour as given, without the trimming createCategory
        // applies.
        if (code) row.code = code;
        if (colorHex) row.colorHex = colorHex;
        c.insert(row);
        // Recording each added name stops a later default or product name from adding it again.
        known.insert(name.toLower());
        ++nextOrder;
    };
    for (const DefaultCategory& standard : defaultCategories()) {
        const QString name = QString::fromUtf8(standard.name).trimmed();
        if (known.contains(name.toLower())) continue;
        add(name, QString::fromUtf8(standard.code), QString::fromUtf8(standard.colorHex));
    }
    // The first spelling met wins for names that differ only in letter case.
    const QueryResult products = c.query(
        QStringLiteral("SELECT category_name FROM products WHERE category_name IS NOT NULL"));
    for (const auto& row : products.rows()) {
        const QString name = sqlToText(row.front()).trimmed();
        // Blank names and names already known, in any case, are skipped.
        if (name.isEmpty() || known.contains(name.toLower())) continue;
        add(name, std::nullopt, std::nullopt);
    }
}

QCoro::Task<Category> CategoryRepository::createCategory(QString name, std::optional<QString> code,
                                                         QString colorHex) {
    QCoro::Task<> access = enforceAccess();
    co_await access;
    const QString trimmed = trimmedNameOrThrow(name);
    const QString id = ids_->next();
    const QDateTime now = clock_->now().toUTC();
    const std::optional<QString> storedCode = preparedCode(code);
    const std::optional<QString> storedColor = preparedColor(colorHex);

    QFuture<qint64> writing = db_.run([=](Conn& c) {
        // The clash check is an exact match on the trimmed name, and it throws before anything is
        // written.
        const bool taken =
            c.selectFirst<Category>(QStringLiteral("WHERE \"name\" = ?"), {trimmed}).has_value();
        if (taken)
            throw ArgumentError(QStringLiteral("A category named ") + quoted(trimmed) +
                                QStringLiteral(" already exists."));
        const std::optional<SqlValue> highest =
            c.queryValue(QStringLiteral("SELECT MAX(display_order) FROM categories"));
        // The new category goes after the highest order; an empty table gives 1.
        const qint64 order = highest ? sqlToInteger(*highest) + 1 : 1;
        CategoriesCompanion row = CategoriesCompanion::insert(
            {.id = id, .name = trimmed, .displayOrder = order, .createdAt = now, .updatedAt = now});
        row.code = storedCode;
        row.colorHex = storedColor;
        c.insert(row);
        return order;
    });
    const qint64 displayOrder = co_await writing;
    // Built from the values written, as an active category, without a second read.
    co_return Category{id, trimmed, storedCode, storedColor, displayOrder, true, now, now};
}

QCoro::Task<> CategoryRepository::updateCategory(QString id, QString name,
                                                 std::optional<QString> code, QString colorHex) {
    QCoro::Task<> access = enforceAccess();
    co_await access;
    const QString trimmed = trimmedNameOrThrow(name);
    const QDateTime now = clock_->now().toUTC();
    const std::optional<QString> storedCode = preparedCode(code);
    const std::optional<QString> storedColor = preparedColor(colorHex);

    // Run as a transaction, so the rename and the products that follow it commit together.
    QFuture<void> writing = db_.transaction([=](Conn& c) {
        const std::optional<Category> current = c.findById<Category>(id);
        if (!current) throw ArgumentError(QStringLiteral("Category not found."));
        const QString oldName = current->name;
        // A change of letter case alone is no clash with another category.
        if (QString::compare(oldName, trimmed, Qt::CaseInsensitive) != 0) {
            const bool taken =
                c.selectFirst<Category>(QStringLiteral("WHERE \"name\" = ? AND \"id\" <> ?"),
                                        {trimmed, id})
                    .has_value();
            if (taken)
                throw ArgumentError(QStringLiteral("Another category named ") + quoted(trimmed) +
                                    QStringLiteral(" already exists."));
        }

        CategoriesCompanion change;
        change.name = trimmed;
        change.code = storedCode;
        change.colorHex = storedColor;
        change.updatedAt = now;
        c.updateById(change, id);

        // This also runs for a change of case alone. Only products whose category_name equals the
        // old name exactly are moved.
        if (trimmed != oldName) {
            ProductsCompanion follow;
            follow.categoryName = std::optional<QString>(trimmed);
            follow.updatedAt = now;
            c.update(follow, QStringLiteral("\"category_name\" = ?"), {oldName});
        }
    });
    co_await writing;
}

QCoro::Task<> CategoryRepository::deleteCategory(QString id) {
    QCoro::Task<> access = enforceAccess();
    co_await access;
    QFuture<void> writing = db_.run([id](Conn& c) {
        const std::optional<Category> category = c.findById<Category>(id);
        // An unknown id returns without error.
        if (!category) return;
        // Only active products with exactly this name block the delete; inactive ones do not.
        const qint64 assigned = c.queryInteger(
            QStringLiteral(
                "SELECT COUNT(*) FROM products WHERE is_active = 1 AND category_name = ?"),
            {category->name});
        if (assigned > 0)
            throw StateError(QStringLiteral("Cannot delete ") + quoted(category->name) +
                             QStringLiteral(" because ") + QString::number(assigned) +
                             QStringLiteral(" product(s) are assigned to it. Please reassign or "
                                            "delete the products first, or deactivate the "
                                            "category."));
        c.deleteWhere<Category>(QStringLiteral("\"id\" = ?"), {id});
    });
    co_await writing;
}

}  // namespace quillo
