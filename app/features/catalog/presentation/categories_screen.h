#pragma once

#include "core/widgets/page_frame.h"
#include "features/catalog/presentation/categories_screen_view_model.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QIcon;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace quillo {

class FigureCard;
class ListStateView;

// The store's product categories: three figures, the searchable live list, and creating,
// editing, deleting and seeding them. The store hub opens it behind the catalogue permission
// with the one category repository.
class CategoriesScreen : public PageFrame {
    Q_OBJECT
public:
    using Services = CategoriesScreenViewModel::Services;

    explicit CategoriesScreen(Services services, QWidget* parent = nullptr);

    CategoriesScreenViewModel* viewModel() const { return viewModel_; }
    QListView* list() const { return list_; }
    // The row's edit and delete buttons, by the row's place in the shown list.
    void editRow(int shownRow);
    void deleteRow(int shownRow);

private:
    QWidget* buildContent();
    void render();
    std::optional<CategoryWithProductCount> shownAt(int shownRow) const;

    QCoro::Task<> createCategory();
    QCoro::Task<> editCategory(Category category);
    QCoro::Task<> deleteCategory(CategoryWithProductCount row);
    QCoro::Task<> seed();

    CategoriesScreenViewModel* viewModel_;
    QWidget* aroundList_;
    FigureCard* totalCard_;
    FigureCard* assignedCard_;
    FigureCard* uncategorizedCard_;
    QLineEdit* search_;
    QLabel* showing_;
    QListView* list_;
    ListStateView* state_;
    QLabel* emptyTitle_;
    QLabel* emptyText_;
    QPushButton* emptyCreate_;
    QPushButton* seed_;
    QPushButton* newCategory_;
};

}  // namespace quillo
