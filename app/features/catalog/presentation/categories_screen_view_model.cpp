/*
 * Holds the categories screen's state. A live list model keyed by category id supplies rows with
 * one column whose display and accessible text are the name and a product-count chip; a predicate
 * filter over it applies the search. Every structural, data or state change of the rows is re-sent
 * as `changed`, which the screen renders. The uncategorised figure is kept separately: read from
 * the repository on start and after each successful write, with failures only logged. Write
 * outcomes reach the screen through `notify`.
 */
#include "features/catalog/presentation/categories_screen_view_model.h"

#include "core/domain/log.h"
#include "core/domain/notice.h"
#include "features/catalog/application/category_repository.h"

#include <qcoro/qcorofuture.h>
#include <QPointer>

namespace quillo {

namespace {

QString quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

}  // namespace

CategoriesScreenViewModel::CategoriesScreenViewModel(Services services, QObject* parent)
    : QObject(parent),
      services_(services),
      rows_(new LiveListModel<CategoryWithProductCount>(
          [](const CategoryWithProductCount& row) { return row.category.id; },
          {{QStringLiteral("Category"),
            [](const CategoryWithProductCount& row, int role) -> QVariant {
                // Only the display and accessible roles carry text; other roles give an empty
                // QVariant.
                if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
                // For example, a category named Drinks with one product reads "Drinks, 1 product".
                return row.category.name + QStringLiteral(", ") + productChip(row.productCount);
            }}},
          this)),
      shown_(new PredicateFilterModel(this)) {
    shown_->setSourceModel(rows_);
    // All six signals lead to `changed`, so the figures and the showing text are recomputed after
    // any kind of change to the rows.
    connect(rows_, &QAbstractItemModel::modelReset, this, &CategoriesScreenViewModel::changed);
    connect(rows_, &QAbstractItemModel::layoutChanged, this, &CategoriesScreenViewModel::changed);
    connect(rows_, &QAbstractItemModel::rowsInserted, this, &CategoriesScreenViewModel::changed);
    connect(rows_, &QAbstractItemModel::rowsRemoved, this, &CategoriesScreenViewModel::changed);
    connect(rows_, &QAbstractItemModel::dataChanged, this, &CategoriesScreenViewModel::changed);
    connect(rows_, &KeyedListModel::stateChanged, this, &CategoriesScreenViewModel::changed);
}

void CategoriesScreenViewModel::start() {
    rows_->listen(services_.categories.watchCategoriesWithCounts());
    reloadUncategorized();
}

// Any state other than Loading counts as loaded, including a failed one.
bool CategoriesScreenViewModel::hasLoaded() const {
    return rows_->state() != KeyedListModel::State::Loading;
}

void CategoriesScreenViewModel::setSearchText(const QString& text) {
    // Compared untrimmed, so "tea " differs from "tea" here even though both filter the same.
    if (text == searchText_) return;
    searchText_ = text;
    const QString search = text.trimmed();
    // A blank or whitespace-only search removes the predicate and shows every row.
    if (search.isEmpty())
        shown_->setPredicate({});
    else
        shown_->setPredicate(rows_->rowPredicate(
            [search](const CategoryWithProductCount& row) { return matches(row, search); }));
    // Emitted here because changing the filter moves no signal of the rows model, yet the shown
    // count and the empty state can change.
    emit changed();
}

int CategoriesScreenViewModel::totalCategories() const {
    return int(rows_->rows().size());
}

qint64 CategoriesScreenViewModel::assignedProducts() const {
    qint64 sum = 0;
    // Summed in qint64, so a large total across categories stays exact.
    for (const CategoryWithProductCount& row : rows_->rows()) sum += row.productCount;
    return sum;
}

QString CategoriesScreenViewModel::uncategorizedCaption() const {
    return uncategorizedNeedsAttention() ? QStringLiteral("Needs category assignment")
                                         : QStringLiteral("All items categorized");
}

QString CategoriesScreenViewModel::showingText() const {
    // For example "Showing 2 of 10 categories" when the search lets 2 of 10 rows through.
    return QStringLiteral("Showing %1 of %2 categories")
        .arg(shown_->rowCount())
        .arg(totalCategories());
}

CategoriesScreenViewModel::EmptyState CategoriesScreenViewModel::emptyState() const {
    // Checked before the filter, so an empty catalogue counts as NoCategories even while a search
    // text is set.
    if (totalCategories() == 0) return EmptyState::NoCategories;
    if (shown_->rowCount() == 0) return EmptyState::NoMatches;
    return EmptyState::None;
}

bool CategoriesScreenViewModel::matches(const CategoryWithProductCount& row,
                                        const QString& search) {
    // A case-insensitive substring match on name or code; for example "bev" matches "Beverages". A
    // category without a code is compared against an empty string, which no non-empty query
    // matches.
    const QString query = search.trimmed().toLower();
    if (query.isEmpty()) return true;
    return row.category.name.toLower().contains(query) ||
           row.category.code.value_or(QString()).toLower().contains(query);
}

QString CategoriesScreenViewModel::orderLine(const Category& category) {
    return QStringLiteral("Order #") + QString::number(category.displayOrder) +
           QStringLiteral(" • Created ") +
           category.createdAt.toLocalTime().date().toString(Qt::ISODate);
}

// For example 1 gives "1 product" and 0 gives "0 products".
QString CategoriesScreenViewModel::productChip(qint64 count) {
    return QString::number(count) +
           (count == 1 ? QStringLiteral(" product") : QStringLiteral(" products"));
}

QString CategoriesScreenViewModel::deleteTooltip(qint64 count) {
    // For example 0 gives "Delete Category" and 3 gives "In use (3 products)".
    if (count == 0) return QStringLiteral("Delete Category");
    return QStringLiteral("In use (") + QString::number(count) + QStringLiteral(" products)");
}

CategoriesScreenViewModel::DeletePrompt CategoriesScreenViewModel::deletePrompt(
    const CategoryWithProductCount& row) {
    const QString name = quoted(row.category.name);
    // Any count of one or more makes the prompt an in-use notice instead of a confirmation.
    if (row.productCount >= 1)
        return {.inUse = true,
                .title = QStringLiteral("Category In Use"),
                .text = QStringLiteral("Cannot delete ") + name +
                        QStringLiteral(" because it has ") + QString::number(row.productCount) +
                        QStringLiteral(" active product(s) assigned to it.\n\nPlease reassign or "
                                       "remove these products from the catalogue first, or "
                                       "deactivate this category instead.")};
    return {.inUse = false,
            .title = QStringLiteral("Delete Category"),
            .text = QStringLiteral("Are you sure you want to delete ") + name +
                    QStringLiteral("? This action cannot be undone.")};
}

// The count is stored only if this object survived the await; on failure the warning is logged and
// the previous count stays.
QCoro::Task<> CategoriesScreenViewModel::reloadUncategorized() {
    QPointer<CategoriesScreenViewModel> self(this);
    auto counted = services_.categories.getUncategorizedProductCount();
    try {
        const qint64 count = co_await counted;
        if (!self) co_return;
        uncategorizedCount_ = count;
        emit changed();
    } catch (const std::exception& e) {
        qCWarning(lcQuillo) << "uncategorised products not counted:" << e.what();
    }
}

// A failed seed returns before the figure is re-read; only a successful seed from a still-living
// object reloads it.
QCoro::Task<> CategoriesScreenViewModel::seed() {
    QPointer<CategoriesScreenViewModel> self(this);
    try {
        auto seeding = services_.categories.ensureDefaultCategories();
        co_await seeding;
    } catch (const std::exception& e) {
        // Seeding is offered again by the empty list; a failure shows nothing.
        qCWarning(lcQuillo) << "standard categories not seeded:" << e.what();
        co_return;
    }
    if (!self) co_return;
    auto reload = reloadUncategorized();
    co_await reload;
}

QCoro::Task<> CategoriesScreenViewModel::created(Category category) {
    QPointer<CategoriesScreenViewModel> self(this);
    // The reload is started before the success message is sent and awaited after it.
    auto reload = reloadUncategorized();
    emit notify(QStringLiteral("Category ") + quoted(category.name) +
                    QStringLiteral(" created successfully."),
                MessageKind::Success);
    co_await reload;
}

QCoro::Task<> CategoriesScreenViewModel::updated(Category category) {
    auto reload = reloadUncategorized();
    emit notify(QStringLiteral("Category ") + quoted(category.name) +
                    QStringLiteral(" updated successfully."),
                MessageKind::Success);
    co_await reload;
}

// A failed delete is turned into a notice by failureNotice and sent only if this object still
// exists; a successful one re-reads the figure and sends a plain message.
QCoro::Task<> CategoriesScreenViewModel::remove(Category category) {
    QPointer<CategoriesScreenViewModel> self(this);
    try {
        auto deleting = services_.categories.deleteCategory(category.id);
        co_await deleting;
    } catch (const std::exception& e) {
        const Notice failure =
            failureNotice(e, lcQuillo(), QStringLiteral("category not deleted:"));
        if (self) emit notify(failure.text, failure.kind);
        co_return;
    }
    if (!self) co_return;
    auto reload = reloadUncategorized();
    emit notify(QStringLiteral("Category ") + quoted(category.name) + QStringLiteral(" deleted."),
                MessageKind::Default);
    co_await reload;
}

}  // namespace quillo
