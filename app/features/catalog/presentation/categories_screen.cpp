#include "features/catalog/presentation/categories_screen.h"

#include "core/domain/money.h"
#include "core/theme/app_theme.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/messenger.h"
#include "core/widgets/progress_spinner.h"
#include "core/widgets/task_launcher.h"
#include "features/catalog/domain/category_color.h"
#include "features/catalog/presentation/category_badge.h"
#include "features/catalog/presentation/create_category_dialog.h"

#include <qcoro/qcorofuture.h>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

namespace quillo {

namespace {

constexpr int kRowHeight = 72;
constexpr int kAction = 36;

QLabel* text(const QString& shown, const QString& role, QWidget* parent) {
    auto* label = new QLabel(shown, parent);
    label->setTextFormat(Qt::PlainText);
    if (!role.isEmpty()) label->setProperty("role", role);
    return label;
}

QRect deleteRect(const QRect& row) {
    return {row.right() - 12 - kAction, row.center().y() - kAction / 2, kAction, kAction};
}

QRect editRect(const QRect& row) {
    return deleteRect(row).translated(-kAction - 4, 0);
}

// A small rounded tag: the code, "INACTIVE" or the product count.
QRect drawTag(QPainter* p, QPoint at, const QString& shown, const QColor& color,
              const QFont& font) {
    QFont small = font;
    small.setPointSizeF(font.pointSizeF() * 0.8);
    small.setBold(true);
    const QFontMetrics metrics(small);
    const QRect box(at.x(), at.y(), metrics.horizontalAdvance(shown) + 14, metrics.height() + 4);
    QColor tint = color;
    tint.setAlpha(30);
    p->setPen(Qt::NoPen);
    p->setBrush(tint);
    p->drawRoundedRect(box, 4, 4);
    p->setPen(color);
    p->setFont(small);
    p->drawText(box, Qt::AlignCenter, shown);
    return box;
}

void drawPencil(QPainter* p, const QRect& box, const QColor& color) {
    const QPointF c = QRectF(box).center();
    p->setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p->drawLine(c + QPointF(-6, 6), c + QPointF(5, -5));
    p->drawLine(c + QPointF(3, -7), c + QPointF(7, -3));
    p->drawLine(c + QPointF(-6, 6), c + QPointF(-7, 7));
}

void drawBin(QPainter* p, const QRect& box, const QColor& color) {
    const QPointF c = QRectF(box).center();
    p->setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p->setBrush(Qt::NoBrush);
    p->drawLine(c + QPointF(-7, -5), c + QPointF(7, -5));
    p->drawLine(c + QPointF(-2, -8), c + QPointF(2, -8));
    p->drawRoundedRect(QRectF(c.x() - 5, c.y() - 3, 10, 11), 1.5, 1.5);
}

// One category per row, painted: badge, name with its tags, the order line, and on the right
// the product chip with the edit and delete buttons.
class CategoryDelegate : public QStyledItemDelegate {
public:
    CategoryDelegate(CategoriesScreen* screen, QObject* parent)
        : QStyledItemDelegate(parent), screen_(screen) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {0, kRowHeight};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const AppTheme& theme = AppTheme::lightTheme();
        const CategoryWithProductCount& row = rowOf(index);
        const Category& category = row.category;
        const QRect r = option.rect;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->fillRect(r, theme.surface);
        p->setPen(theme.border);
        if (index.row() > 0) p->drawLine(r.topLeft(), r.topRight());

        const QRect badge(r.left() + 16, r.center().y() - 20, 40, 40);
        CategoryBadge::paint(*p, badge, categoryColor(category.colorHex));

        const int left = badge.right() + 16;
        const QString chip = CategoriesScreenViewModel::productChip(row.productCount);
        QFont chipFont = option.font;
        chipFont.setBold(true);
        const int chipWidth = QFontMetrics(chipFont).horizontalAdvance(chip) + 20;
        const QRect chipBox(editRect(r).left() - 12 - chipWidth, r.center().y() - 13, chipWidth,
                            26);
        const int textRight = chipBox.left() - 16;

        QFont name = option.font;
        name.setBold(true);
        name.setStrikeOut(!category.isActive);
        p->setFont(name);
        p->setPen(category.isActive ? theme.text : theme.hint);
        const QFontMetrics nameMetrics(name);
        const QString shownName =
            nameMetrics.elidedText(category.name, Qt::ElideRight, qMax(40, textRight - left - 160));
        const QRect nameBox(left, r.top() + 14, nameMetrics.horizontalAdvance(shownName), 22);
        p->drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter, shownName);
        int tagX = nameBox.right() + 10;
        if (!category.isActive)
            tagX = drawTag(p, {tagX, nameBox.top() + 1}, QStringLiteral("INACTIVE"), theme.hint,
                           option.font)
                       .right() +
                   6;
        if (category.code && !category.code->isEmpty())
            drawTag(p, {tagX, nameBox.top() + 1}, *category.code, theme.primary, option.font);

        p->setFont(option.font);
        p->setPen(theme.hint);
        p->drawText(QRect(left, r.top() + 40, textRight - left, 20),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    CategoriesScreenViewModel::orderLine(category));

        QColor chipTint = theme.primary;
        chipTint.setAlpha(24);
        p->setPen(Qt::NoPen);
        p->setBrush(chipTint);
        p->drawRoundedRect(chipBox, 13, 13);
        p->setFont(chipFont);
        p->setPen(theme.primary);
        p->drawText(chipBox, Qt::AlignCenter, chip);

        drawPencil(p, editRect(r), theme.primary);
        drawBin(p, deleteRect(r), row.productCount == 0 ? theme.error : theme.hint);
        p->restore();
    }

    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (event->type() != QEvent::MouseButtonRelease) return false;
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (editRect(option.rect).contains(at)) {
            screen_->editRow(index.row());
            return true;
        }
        if (deleteRect(option.rect).contains(at)) {
            screen_->deleteRow(index.row());
            return true;
        }
        return false;
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() == QEvent::ToolTip) {
            QString tip;
            if (editRect(option.rect).contains(event->pos())) tip = QStringLiteral("Edit Category");
            if (deleteRect(option.rect).contains(event->pos()))
                tip = CategoriesScreenViewModel::deleteTooltip(rowOf(index).productCount);
            if (!tip.isEmpty()) {
                QToolTip::showText(event->globalPos(), tip, view);
                return true;
            }
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

private:
    const CategoryWithProductCount& rowOf(const QModelIndex& index) const {
        const auto* vm = screen_->viewModel();
        return vm->rows()->rowAt(vm->shown()->mapToSource(index).row());
    }

    CategoriesScreen* screen_;
};

// "Category In Use": the reason a category cannot go, and one button.
QWidget* inUseDialog(const QString& title, const QString& body, DialogResult<bool> result) {
    const AppTheme& theme = AppTheme::lightTheme();
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("categoryInUseDialog"));
    card->setAccessibleName(title);
    card->setProperty("card", true);
    card->setFixedWidth(440);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(12);
    auto* heading = new QHBoxLayout;
    auto* warning = text(QStringLiteral("⚠"), {}, card);
    warning->setAccessibleName(QStringLiteral("Warning"));
    QPalette pal = warning->palette();
    pal.setColor(QPalette::WindowText, theme.warning);
    warning->setPalette(pal);
    QFont big = warning->font();
    big.setPixelSize(22);
    warning->setFont(big);
    heading->addWidget(warning);
    heading->addWidget(text(title, QStringLiteral("dialogTitle"), card), 1);
    column->addLayout(heading);
    auto* message = text(body, QStringLiteral("body"), card);
    message->setObjectName(QStringLiteral("categoryInUseText"));
    message->setWordWrap(true);
    column->addWidget(message);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), card);
    ok->setObjectName(QStringLiteral("categoryInUseOk"));
    ok->setProperty("variant", QStringLiteral("filled"));
    ok->setDefault(true);
    row->addWidget(ok);
    column->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, card, [result] { result.complete(true); });
    return card;
}

}  // namespace

CategoriesScreen::CategoriesScreen(Services services, QWidget* parent)
    : PageFrame(QStringLiteral("Category Management"), nullptr, parent),
      viewModel_(new CategoriesScreenViewModel(services, this)) {
    setObjectName(QStringLiteral("categoriesScreen"));
    setAccessibleName(QStringLiteral("Category Management"));
    newCategory_ = new QPushButton(QStringLiteral("New Category"), this);
    newCategory_->setObjectName(QStringLiteral("newCategory"));
    newCategory_->setProperty("variant", QStringLiteral("filled"));
    addAction(newCategory_);

    pages_ = new QStackedWidget(this);
    auto* loading = new QWidget(pages_);
    auto* loadingLayout = new QVBoxLayout(loading);
    auto* spinner = new ProgressSpinner(36, 4, loading);
    spinner->setAccessibleName(QStringLiteral("Loading categories"));
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    pages_->addWidget(loading);
    pages_->addWidget(buildContent());
    setBody(pages_);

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
    connect(viewModel_, &CategoriesScreenViewModel::changed, this, &CategoriesScreen::render);
    connect(viewModel_, &CategoriesScreenViewModel::notify, this,
            [this](const QString& shown, MessageKind kind) {
                if (Messenger* messenger = Messenger::of(this)) messenger->showMessage(shown, kind);
            });
    viewModel_->start();
    render();
}

QWidget* CategoriesScreen::metricCard(const QString& name, const QString& label,
                                      const QString& glyph, const QColor& color, QLabel** value,
                                      QLabel** caption) {
    auto* card = new QFrame(this);
    card->setObjectName(name);
    card->setAccessibleName(label);
    card->setProperty("card", true);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(4);
    auto* head = new QHBoxLayout;
    head->addWidget(text(label, QStringLiteral("hint"), card), 1);
    auto* icon = text(glyph, {}, card);
    QFont big = icon->font();
    big.setPixelSize(20);
    icon->setFont(big);
    QPalette pal = icon->palette();
    pal.setColor(QPalette::WindowText, color);
    icon->setPalette(pal);
    head->addWidget(icon);
    column->addLayout(head);
    *value = text({}, QStringLiteral("title"), card);
    (*value)->setObjectName(name + QStringLiteral("Value"));
    (*value)->setAccessibleName(label);
    column->addWidget(*value);
    if (caption) {
        // Coloured by its state, so no role colour of the style sheet applies.
        *caption = text({}, {}, card);
        (*caption)->setObjectName(name + QStringLiteral("Caption"));
        (*caption)->setAccessibleName(label + QStringLiteral(" status"));
        column->addWidget(*caption);
    }
    column->addStretch(1);
    return card;
}

QWidget* CategoriesScreen::buildContent() {
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(14);

    const AppTheme& theme = AppTheme::lightTheme();
    auto* cards = new QHBoxLayout;
    cards->setSpacing(14);
    cards->addWidget(metricCard(QStringLiteral("totalCategories"),
                                QStringLiteral("Total Categories"), QStringLiteral("▦"),
                                theme.primary, &totalValue_, nullptr));
    cards->addWidget(metricCard(QStringLiteral("assignedProducts"),
                                QStringLiteral("Assigned Products"), QStringLiteral("▣"),
                                theme.success, &assignedValue_, nullptr));
    cards->addWidget(metricCard(QStringLiteral("uncategorizedItems"),
                                QStringLiteral("Uncategorized Items"), QStringLiteral("⚠"),
                                theme.warning, &uncategorizedValue_, &uncategorizedCaption_));
    column->addLayout(cards);

    auto* searchRow = new QHBoxLayout;
    search_ = new QLineEdit(content);
    search_->setObjectName(QStringLiteral("categorySearch"));
    search_->setAccessibleName(QStringLiteral("Search categories"));
    search_->setPlaceholderText(QStringLiteral("Search categories by name or code..."));
    search_->setClearButtonEnabled(true);
    searchRow->addWidget(search_, 1);
    showing_ = text({}, QStringLiteral("hint"), content);
    showing_->setObjectName(QStringLiteral("categoryShowing"));
    showing_->setAccessibleName(QStringLiteral("Categories shown"));
    searchRow->addWidget(showing_);
    column->addLayout(searchRow);

    listOrEmpty_ = new QStackedWidget(content);
    list_ = new QListView(listOrEmpty_);
    list_->setObjectName(QStringLiteral("categoryList"));
    list_->setAccessibleName(QStringLiteral("Categories"));
    list_->setModel(viewModel_->shown());
    list_->setItemDelegate(new CategoryDelegate(this, list_));
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setResizeMode(QListView::Adjust);
    list_->setUniformItemSizes(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setMouseTracking(true);
    listOrEmpty_->addWidget(list_);

    auto* empty = new QWidget(listOrEmpty_);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    emptyTitle_ = text({}, QStringLiteral("dialogTitle"), empty);
    emptyTitle_->setObjectName(QStringLiteral("categoryEmptyTitle"));
    emptyTitle_->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyTitle_);
    emptyText_ = text({}, QStringLiteral("hint"), empty);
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
    listOrEmpty_->addWidget(empty);
    column->addWidget(listOrEmpty_, 1);
    return content;
}

void CategoriesScreen::render() {
    const AppTheme& theme = AppTheme::lightTheme();
    const CategoriesScreenViewModel& vm = *viewModel_;
    pages_->setCurrentIndex(vm.hasLoaded() ? 1 : 0);
    totalValue_->setText(Money::formatInt(vm.totalCategories()));
    assignedValue_->setText(Money::formatInt(vm.assignedProducts()));
    uncategorizedValue_->setText(Money::formatInt(vm.uncategorizedCount()));
    uncategorizedCaption_->setText(vm.uncategorizedCaption());
    QPalette pal = uncategorizedCaption_->palette();
    pal.setColor(QPalette::WindowText,
                 vm.uncategorizedNeedsAttention() ? theme.warning : theme.hint);
    uncategorizedCaption_->setPalette(pal);
    showing_->setText(vm.showingText());

    const auto empty = vm.emptyState();
    listOrEmpty_->setCurrentIndex(empty == CategoriesScreenViewModel::EmptyState::None ? 0 : 1);
    const bool none = empty == CategoriesScreenViewModel::EmptyState::NoCategories;
    emptyTitle_->setText(none ? QStringLiteral("No Categories Configured")
                              : QStringLiteral("No Matching Categories"));
    emptyText_->setText(none ? QStringLiteral("Create custom categories to organize your products "
                                              "and streamline checkout.")
                             : QStringLiteral("Try adjusting your search query."));
    emptyCreate_->setVisible(none);
    seed_->setVisible(none);
}

std::optional<CategoryWithProductCount> CategoriesScreen::shownAt(int shownRow) const {
    const QModelIndex index = viewModel_->shown()->index(shownRow, 0);
    if (!index.isValid()) return std::nullopt;
    return viewModel_->rows()->rowAt(viewModel_->shown()->mapToSource(index).row());
}

void CategoriesScreen::editRow(int shownRow) {
    if (const std::optional<CategoryWithProductCount> row = shownAt(shownRow))
        TaskLauncher::run(this, list_, &CategoriesScreen::editCategory, "edit category",
                          row->category);
}

void CategoriesScreen::deleteRow(int shownRow) {
    if (const std::optional<CategoryWithProductCount> row = shownAt(shownRow))
        TaskLauncher::run(this, list_, &CategoriesScreen::deleteCategory, "delete category", *row);
}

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
    auto closed = CreateCategoryDialog::show(this, viewModel_->repository(), category);
    std::optional<Category> updated = co_await closed;
    if (!self || !updated) co_return;
    auto told = viewModel_->updated(*updated);
    co_await told;
}

QCoro::Task<> CategoriesScreen::deleteCategory(CategoryWithProductCount row) {
    QPointer<CategoriesScreen> self(this);
    const CategoriesScreenViewModel::DeletePrompt prompt =
        CategoriesScreenViewModel::deletePrompt(row);
    DialogHost* host = DialogHost::of(this);
    if (!host) co_return;
    if (prompt.inUse) {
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

QCoro::Task<> CategoriesScreen::seed() {
    auto seeding = viewModel_->seed();
    co_await seeding;
}

}  // namespace quillo
