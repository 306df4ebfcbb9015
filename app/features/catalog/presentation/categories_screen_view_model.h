#pragma once

#include "core/domain/message_kind.h"
#include "core/models/live_list_model.h"
#include "core/models/predicate_filter_model.h"
#include "features/catalog/domain/category_with_product_count.h"

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>

#include <optional>

namespace quillo {

class CategoryRepository;

// The rules of the categories screen: the live list and its search, the three figures, the row
// texts, and the outcomes of create, edit, delete and seeding. The uncategorised figure is read
// when the screen opens and again only after one of those writes succeeded.
class CategoriesScreenViewModel : public QObject {
    Q_OBJECT
public:
    enum class EmptyState { None, NoCategories, NoMatches };

    struct Services {
        CategoryRepository& categories;
    };
    // What the delete button leads to for a row.
    struct DeletePrompt {
        bool inUse = false;
        QString title;
        QString text;
    };

    explicit CategoriesScreenViewModel(Services services, QObject* parent = nullptr);

    CategoryRepository& repository() const { return services_.categories; }
    LiveListModel<CategoryWithProductCount>* rows() const { return rows_; }
    // The rows the search lets through, in the list's order.
    PredicateFilterModel* shown() const { return shown_; }

    // Starts the live list and reads the uncategorised figure.
    void start();
    bool hasLoaded() const;

    const QString& searchText() const { return searchText_; }
    void setSearchText(const QString& text);

    int totalCategories() const;
    qint64 assignedProducts() const;
    qint64 uncategorizedCount() const { return uncategorizedCount_; }
    QString uncategorizedCaption() const;
    bool uncategorizedNeedsAttention() const { return uncategorizedCount_ >= 1; }
    QString showingText() const;
    EmptyState emptyState() const;

    static bool matches(const CategoryWithProductCount& row, const QString& search);
    // "Order #3 • Created 2026-03-02", the date in local time.
    static QString orderLine(const Category& category);
    static QString productChip(qint64 count);
    static QString deleteTooltip(qint64 count);
    static DeletePrompt deletePrompt(const CategoryWithProductCount& row);

    QCoro::Task<> reloadUncategorized();
    QCoro::Task<> seed();
    // The dialog returned a category: the figure is read again and the success is told.
    QCoro::Task<> created(Category category);
    QCoro::Task<> updated(Category category);
    // Deletes a category nothing names any more; a refusal is told in red, as it prints.
    QCoro::Task<> remove(Category category);

signals:
    void changed();
    void notify(const QString& text, MessageKind kind);

private:
    Services services_;
    LiveListModel<CategoryWithProductCount>* rows_;
    PredicateFilterModel* shown_;
    QString searchText_;
    qint64 uncategorizedCount_ = 0;
};

}  // namespace quillo
