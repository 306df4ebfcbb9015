/*
 * Builds the category management page and keeps it in step with its view model. The figure cards
 * and the search row sit in one wrapper above a list view over the view model's filtered rows; a
 * ListStateView holds the list, its loading and failure states, and an empty panel with create and
 * seed buttons. Buttons start coroutine tasks through TaskLauncher, and search text goes straight
 * to the view model. Every `changed` from the view model calls render, which only reads the view
 * model's figures and texts. Edit and delete arrive as shown-row numbers and are mapped through
 * the filter back to the source rows.
 */
#include "features/catalog/presentation/categories_screen.h"

#include "core/domain/money.h"
#include "core/theme/app_theme.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/figure_card.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/messenger.h"
#include "core/widgets/task_launcher.h"
#include "features/catalog/presentation/category_delegate.h"
#include "features/catalog/presentation/create_category_dialog.h"
#include "features/catalog/presentation/in_use_dialog.h"

#include <qcoro/qcorofuture.h>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

// The view model is created in the initialiser list because buildContent already hands its models
// to the list and the state view, and buildContent must run before the connections that use the
// buttons and the search field it creates.
CategoriesScreen::CategoriesScreen(Services services, QWidget* parent)
    : PageFrame(QStringLiteral("Category Management"), nullptr, parent),
      viewModel_(new CategoriesScreenViewModel(services, this)) {
    setObjectName(QStringLiteral("categoriesScreen"));
    setAccessibleName(QStringLiteral("Category Management"));
    newCategory_ = new QPushButton(QStringLiteral("New Category"), this);
    newCategory_->setObjectName(QStringLiteral("newCategory"));
    newCategory_->setProperty("variant", QStringLiteral("filled"));
    addAction(newCategory_);

    setBody(buildContent());

    // The top button and the empty-panel button both run the same createCategory task, each
    // passing its own button to the launcher.
    connect(newCategory_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, newCategory_, &CategoriesScreen::createCategory, "new category");
    });
    connect(emptyCreate_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, emptyCreate_, &CategoriesScreen::createCategory, "new category");
    });
    connect(seed_, &QPushButton::clicked, this,
            [this] { TaskLauncher::run(this, seed_, &CategoriesScreen::seed, "seed categories"); });
    connect(search_, &QLineEdit::textChanged, viewModel_,
            &CategoriesScreenViewModel::setSearchText);
    // Any change in the view model redraws every figure and text, because render rebuilds them all
    // from the view model's current values.
    connect(viewModel_, &CategoriesScreenViewModel::changed, this, &CategoriesScreen::render);
    connect(viewModel_, &CategoriesScreenViewModel::notify, this,
            [this](const QString& shown, MessageKind kind) {
                // If no Messenger is found for this widget, the message is dropped.
                if (Messenger* messenger = Messenger::of(this)) messenger->showMessage(shown, kind);
            });
    // render runs once after start so the first frame shows the list's starting state; until the
    // list is Ready the figures and the search stay hidden.
    viewModel_->start();
    render();
}

QWidget* CategoriesScreen::buildContent() {
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(14);

    // The figures and the search mean nothing until the list has come: only the list's own
    // state (loading, failed) shows until then.
    aroundList_ = new QWidget(content);
    auto* around = new QVBoxLayout(aroundList_);
    around->setContentsMargins(0, 0, 0, 0);
    around->setSpacing(14);
    auto* cards = new QHBoxLayout;
    cards->setSpacing(14);
    totalCard_ = new FigureCard(QStringLiteral("totalCategories"),
                                QStringLiteral("Total Categories"), aroundList_);
    totalCard_->setIcon(&LineIcons::tag, Tone::accent);
    assignedCard_ = new FigureCard(QStringLiteral("assignedProducts"),
                                   QStringLiteral("Assigned Products"), aroundList_);
    assignedCard_->setIcon(&LineIcons::box, Tone::success);
    uncategorizedCard_ = new FigureCard(QStringLiteral("uncategorizedItems"),
                                        QStringLiteral("Uncategorized Items"), aroundList_);
    uncategorizedCard_->setIcon(&LineIcons::warning, Tone::warning);
    // Each card gets stretch factor 1, so the three cards share the row's width equally.
    for (FigureCard* card : {totalCard_, assignedCard_, uncategorizedCard_})
        cards->addWidget(card, 1);
    around->addLayout(cards);

    auto* searchRow = new QHBoxLayout;
    search_ = new QLineEdit(aroundList_);
    search_->setObjectName(QStringLiteral("categorySearch"));
    search_->setAccessibleName(QStringLiteral("Search categories"));
    search_->setPlaceholderText(QStringLiteral("Search categories by name or code..."));
    search_->setClearButtonEnabled(true);
    searchRow->addWidget(search_, 1);
    showing_ = form_parts::label({}, QStringLiteral("hint"), aroundList_);
    showing_->setObjectName(QStringLiteral("categoryShowing"));
    showing_->setAccessibleName(QStringLiteral("Categories shown"));
    searchRow->addWidget(showing_);
    around->addLayout(searchRow);
    column->addWidget(aroundList_);

    list_ = new QListView(content);
    list_->setObjectName(QStringLiteral("categoryList"));
    list_->setAccessibleName(QStringLiteral("Categories"));
    list_->setModel(viewModel_->shown());
    list_->setItemDelegate(new CategoryDelegate(this, list_));
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setResizeMode(QListView::Adjust);
    // Uniform sizes make the view take every row's height from one row instead of measuring each
    // one, which holds only while the delegate gives all category rows the same height.
    list_->setUniformItemSizes(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tracking makes the view receive mouse moves with no button held, so rows can react to
    // hovering.
    list_->setMouseTracking(true);

    auto* empty = new QWidget(content);
    auto* emptyColumn = new QVBoxLayout(empty);
    // Stretch 1 above and 2 below places the empty title, text and buttons about one third of the
    // way down rather than in the exact centre.
    emptyColumn->addStretch(1);
    emptyTitle_ = form_parts::label({}, QStringLiteral("dialogTitle"), empty);
    emptyTitle_->setObjectName(QStringLiteral("categoryEmptyTitle"));
    emptyTitle_->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyTitle_);
    emptyText_ = form_parts::label({}, QStringLiteral("hint"), empty);
    emptyText_->setObjectName(QStringLiteral("categoryEmptyText"));
    emptyText_->setAlignment(Qt::AlignCenter);
    emptyText_->setWordWrap(true);
    emptyColumn->addWidget(emptyText_);
    auto* emptyButtons = new QHBoxLayout;
    emptyButtons->addStretch(1);
    emptyCreate_ = new QPushButton(QStringLiteral("Create Category"), empty);
    emptyCreate_->setObjectName(QStringLiteral("emptyCreateCategory"));
    emptyCreate_->setProperty("variant", QStringLiteral("filled"));
    emptyButtons->addWidget(emptyCreate_);
    seed_ = new QPushButton(QStringLiteral("Seed Standard Categories"), empty);
    seed_->setObjectName(QStringLiteral("seedCategories"));
    seed_->setProperty("variant", QStringLiteral("outlined"));
    emptyButtons->addWidget(seed_);
    emptyButtons->addStretch(1);
    emptyColumn->addLayout(emptyButtons);
    emptyColumn->addStretch(2);
    // The state view is given both the unfiltered rows and the filtered rows; Retry calls start
    // again, which listens anew and re-reads the uncategorised figure.
    state_ = new ListStateView(list_, viewModel_->rows(), viewModel_->shown(), content);
    state_->setEmptyWidget(empty);
    state_->setRetry([this] { viewModel_->start(); });
    column->addWidget(state_, 1);
    return content;
}

void CategoriesScreen::render() {
    const CategoriesScreenViewModel& vm = *viewModel_;
    // Shown only in the Ready state, so loading and failed lists hide the figures and the search.
    aroundList_->setVisible(vm.rows()->state() == KeyedListModel::State::Ready);
    totalCard_->setValue(Money::formatInt(vm.totalCategories()));
    assignedCard_->setValue(Money::formatInt(vm.assignedProducts()));
    uncategorizedCard_->setValue(Money::formatInt(vm.uncategorizedCount()));
    uncategorizedCard_->setNote(vm.uncategorizedCaption(),
                                vm.uncategorizedNeedsAttention() ? Tone::warning : Tone::muted);
    showing_->setText(vm.showingText());

    const auto empty = vm.emptyState();
    // Only an empty catalogue counts as "none"; every other state gets the no-match texts, and the
    // create and seed buttons appear only when there are no categories at all.
    const bool none = empty == CategoriesScreenViewModel::EmptyState::NoCategories;
    emptyTitle_->setText(none ? QStringLiteral("No Categories Configured")
                              : QStringLiteral("No Matching Categories"));
    emptyText_->setText(none ? QStringLiteral("Create custom categories to organize your products "
                                              "and streamline checkout.")
                             : QStringLiteral("Try adjusting your search query."));
    emptyCreate_->setVisible(none);
    seed_->setVisible(none);
}

// A shown row is an index into the filtered model; it is mapped to the source row before the data
// is read. For example, with a search showing 2 of 10 categories, shown row 1 may be source row 7.
// An out-of-range shown row gives an invalid index and so nullopt.
std::optional<CategoryWithProductCount> CategoriesScreen::shownAt(int shownRow) const {
    const QModelIndex index = viewModel_->shown()->index(shownRow, 0);
    if (!index.isValid()) return std::nullopt;
    return viewModel_->rows()->rowAt(viewModel_->shown()->mapToSource(index).row());
}

void CategoriesScreen::editRow(int shownRow) {
    // The category is passed by value, so the task keeps its own copy even if the list changes
    // while the dialog is open.
    if (const std::optional<CategoryWithProductCount> row = shownAt(shownRow))
        TaskLauncher::run(this, list_, &CategoriesScreen::editCategory, "edit category",
                          row->category);
}

void CategoriesScreen::deleteRow(int shownRow) {
    if (const std::optional<CategoryWithProductCount> row = shownAt(shownRow))
        TaskLauncher::run(this, list_, &CategoriesScreen::deleteCategory, "delete category", *row);
}

// The QPointer is checked after the await because the screen may be destroyed while the dialog is
// open; a closed dialog without a category (nullopt) ends the task too.
QCoro::Task<> CategoriesScreen::createCategory() {
    QPointer<CategoriesScreen> self(this);
    auto closed = CreateCategoryDialog::show(this, viewModel_->repository());
    std::optional<Category> created = co_await closed;
    if (!self || !created) co_return;
    auto told = viewModel_->created(*created);
    co_await told;
}

QCoro::Task<> CategoriesScreen::editCategory(Category category) {
    QPointer<CategoriesScreen> self(this);
    // The same dialog as creation, given the existing category to edit.
    auto closed = CreateCategoryDialog::show(this, viewModel_->repository(), category);
    std::optional<Category> updated = co_await closed;
    if (!self || !updated) co_return;
    auto told = viewModel_->updated(*updated);
    co_await told;
}

// A row with products gets only an information dialog and the task ends without deleting, whatever
// it returns; a row with none gets a confirmation, and only a confirmed answer from a still-living
// screen deletes. Without a DialogHost nothing is shown.
QCoro::Task<> CategoriesScreen::deleteCategory(CategoryWithProductCount row) {
    QPointer<CategoriesScreen> self(this);
    const CategoriesScreenViewModel::DeletePrompt prompt =
        CategoriesScreenViewModel::deletePrompt(row);
    DialogHost* host = DialogHost::of(this);
    if (!host) co_return;
    if (prompt.inUse) {
        // The prompt is captured by value so the dialog builder owns its title and text.
        auto shown = host->show<bool>([prompt](DialogResult<bool> result) {
            return inUseDialog(prompt.title, prompt.text, result);
        });
        co_await shown;
        co_return;
    }
    auto asked = ConfirmDialog::show(host, prompt.title, prompt.text, QStringLiteral("Delete"),
                                     QStringLiteral("Cancel"), true);
    const bool confirmed = co_await asked;
    if (!self || !confirmed) co_return;
    auto removing = viewModel_->remove(row.category);
    co_await removing;
}

// No pointer guard here: the view model's seed catches failures itself and guards its own
// lifetime.
QCoro::Task<> CategoriesScreen::seed() {
    auto seeding = viewModel_->seed();
    co_await seeding;
}

}  // namespace quillo
