/*
 * Builds the catalogue page: labelled header buttons, a live product list wrapped in a state view
 * with an empty-state panel, and the coroutines behind each action. Buttons and list rows hand
 * their flows to TaskLauncher, together with the widget that started them and a label. Each flow
 * (add, edit, deactivate, loadSamples) awaits a dialog, then a view-model write. After every await
 * it checks that the page still exists and is still the one shown before touching it or showing
 * the answered notice. The page width decides whether the header buttons keep their text.
 */
#include "features/catalog/presentation/catalog_home.h"

#include "core/theme/app_theme.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/messenger.h"
#include "core/widgets/page_navigator.h"
#include "core/widgets/popup_menu.h"
#include "core/widgets/task_launcher.h"
#include "features/catalog/presentation/add_product_dialog.h"
#include "features/catalog/presentation/catalog_import_screen.h"
#include "features/catalog/presentation/catalogue_list.h"
#include "features/catalog/presentation/categories_screen.h"
#include "features/catalog/presentation/edit_product_dialog.h"

#include <qcoro/qcorofuture.h>
#include <QBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

namespace quillo {

namespace {

// Header labels are kept as constants because applyHeaderWidth removes and restores them as the
// width changes.
const QString kAddProduct = QStringLiteral("Add Product");
const QString kCategories = QStringLiteral("Categories");
const QString kImport = QStringLiteral("Import CSV / Excel");
const QString kLoadSamples = QStringLiteral("Load 45 Sample Products");

}  // namespace

// viewModel_ is built from services_ in the initializer list, which relies on services_ being
// declared before viewModel_ in the class.
CatalogHome::CatalogHome(Services services, QWidget* parent)
    : PageFrame(QStringLiteral("Product Catalogue"), nullptr, parent),
      services_(std::move(services)),
      viewModel_(new CatalogHomeViewModel(
          {.products = services_.products, .sampleCatalogue = services_.sampleCatalogue}, this)) {
    setObjectName(QStringLiteral("catalogHome"));
    setAccessibleName(QStringLiteral("Product Catalogue"));
    setSubtitle(QStringLiteral("Manage products, prices and stock"));

    const AppTheme& theme = AppTheme::lightTheme();
    categories_ = headerButton(QStringLiteral("catalogueCategories"), kCategories,
                               LineIcons::category(theme.primary), QStringLiteral("outlined"));
    import_ = headerButton(QStringLiteral("catalogueImport"), kImport,
                           LineIcons::upload(theme.primary), QStringLiteral("outlined"));
    add_ = headerButton(QStringLiteral("addProduct"), kAddProduct,
                        LineIcons::plus(AppTheme::lightTheme().onFill), QStringLiteral("filled"));
    more_ = new QPushButton(this);
    more_->setObjectName(QStringLiteral("catalogueMoreActions"));
    more_->setProperty("variant", QStringLiteral("icon"));
    more_->setIcon(LineIcons::moreVertical(theme.text));
    more_->setToolTip(QStringLiteral("More actions"));
    more_->setAccessibleName(QStringLiteral("More actions"));
    // Like the labelled buttons it goes through addAction, but it is icon-only from the start and
    // applyHeaderWidth never relabels it.
    addAction(more_);

    connect(categories_, &QPushButton::clicked, this, &CatalogHome::openCategories);
    connect(import_, &QPushButton::clicked, this, &CatalogHome::openImport);
    // The header button passes itself as the starting widget; the empty-state button does the same
    // with its own.
    connect(add_, &QPushButton::clicked, this, [this] { startAdd(add_); });
    connect(more_, &QPushButton::clicked, this, &CatalogHome::openMoreActions);

    // The row callbacks read list_ only when a row action fires, by which time the constructor has
    // assigned it.
    list_ =
        new CatalogueList(viewModel_->entries(),
                          {.http = services_.http,
                           .clock = services_.clock,
                           .urlOpener = services_.urlOpener,
                           .documentFolder = services_.documentFolder},
                          {.onEdit =
                               [this](const CatalogProduct& product) {
                                   TaskLauncher::run(this, list_->list(), &CatalogHome::edit,
                                                     "edit product", product);
                               },
                           .onDeactivate =
                               [this](const CatalogProduct& product) {
                                   TaskLauncher::run(this, list_->list(), &CatalogHome::deactivate,
                                                     "deactivate product", product);
                               }});
    state_ = new ListStateView(list_, viewModel_->entries(), viewModel_->entries());
    state_->setObjectName(QStringLiteral("catalogueBody"));
    state_->setFailurePrefix(CatalogHomeViewModel::kFailurePrefix);
    // Retry starts a fresh listen on the catalogue instead of rebuilding the page.
    state_->setRetry([this] { viewModel_->reload(); });
    state_->setEmptyWidget(buildEmptyState());
    setBody(state_);
    // Called once here so the header matches the starting width before the first resize event.
    applyHeaderWidth();
}

// Each header button gets an object name, a "variant" property for styling and its label as
// accessible name, which still describes it once applyHeaderWidth strips the text.
QPushButton* CatalogHome::headerButton(const QString& name, const QString& label, const QIcon& icon,
                                       const QString& variant) {
    auto* button = new QPushButton(icon, label, this);
    button->setObjectName(name);
    button->setProperty("variant", variant);
    button->setAccessibleName(label);
    addAction(button);
    return button;
}

// The panel goes to the state view; its three buttons sit in a layout named "emptyButtons" so
// applyHeaderWidth can find it and change its direction, and stretches of 1 above and 2 below
// place the content above centre.
QWidget* CatalogHome::buildEmptyState() {
    const AppTheme& theme = AppTheme::lightTheme();
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("catalogueEmpty"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
    auto* icon = new QLabel(box);
    icon->setPixmap(LineIcons::inventory(theme.primary).pixmap(72, 72));
    icon->setAccessibleName(QStringLiteral("Empty catalogue"));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = form_parts::label(QStringLiteral("Your Product Catalogue is Empty"),
                                    QStringLiteral("title"), box);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    auto* text = form_parts::label(
        QStringLiteral(
            "Add products manually, import from Excel/CSV, or load sample products with photos."),
        QStringLiteral("body"), box);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    column->addSpacing(8);

    // Made without a parent; addLayout further down makes column its owner.
    auto* buttons = new QBoxLayout(QBoxLayout::LeftToRight);
    buttons->setObjectName(QStringLiteral("emptyButtons"));
    buttons->setSpacing(12);
    buttons->addStretch(1);
    auto* addManually = new QPushButton(LineIcons::plus(AppTheme::lightTheme().onFill),
                                        QStringLiteral("Add Product Manually"), box);
    addManually->setObjectName(QStringLiteral("emptyAddProduct"));
    addManually->setProperty("variant", QStringLiteral("filled"));
    connect(addManually, &QPushButton::clicked, this,
            [this, addManually] { startAdd(addManually); });
    buttons->addWidget(addManually);
    auto* importFile = new QPushButton(LineIcons::upload(theme.primary),
                                       QStringLiteral("Import Excel / CSV"), box);
    importFile->setObjectName(QStringLiteral("emptyImport"));
    importFile->setProperty("variant", QStringLiteral("outlined"));
    connect(importFile, &QPushButton::clicked, this, &CatalogHome::openImport);
    buttons->addWidget(importFile);
    auto* samples = new QPushButton(LineIcons::sparkle(theme.primary), kLoadSamples, box);
    samples->setObjectName(QStringLiteral("emptyLoadSamples"));
    samples->setProperty("variant", QStringLiteral("tonal"));
    // Samples can also be started from the overflow menu, which passes more_ as the starting
    // widget instead.
    connect(samples, &QPushButton::clicked, this, [this, samples] { startSamples(samples); });
    buttons->addWidget(samples);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(2);
    return box;
}

void CatalogHome::resizeEvent(QResizeEvent* event) {
    PageFrame::resizeEvent(event);
    applyHeaderWidth();
}

void CatalogHome::applyHeaderWidth() {
    // At 800 pixels wide the buttons go icon-only with their labels moved to tooltips; at 950 or
    // more they show text again.
    const bool iconOnly = width() < kLabelledHeaderWidth;
    // Skips the work when the state is unchanged and the first button's text already agrees with
    // it; the text test matters on the first call, when iconOnly_ starts false.
    if (iconOnly == iconOnly_ && categories_->text().isEmpty() == iconOnly) return;
    iconOnly_ = iconOnly;
    const std::pair<QPushButton*, QString> buttons[] = {
        {categories_, kCategories}, {import_, kImport}, {add_, kAddProduct}};
    for (const auto& [button, label] : buttons) {
        button->setText(iconOnly ? QString() : label);
        button->setToolTip(iconOnly ? label : QString());
        button->setProperty("iconOnly", iconOnly);
        // Unpolish then polish makes the stylesheet re-read the changed "iconOnly" property;
        // without it the old styling would stay on screen.
        button->style()->unpolish(button);
        button->style()->polish(button);
    }
    // The empty state's three buttons stack when they no longer fit side by side.
    if (auto* buttons = findChild<QBoxLayout*>(QStringLiteral("emptyButtons")))
        buttons->setDirection(width() < 720 ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

void CatalogHome::openCategories() {
    // Outside a navigator nothing opens.
    if (PageNavigator* navigator = PageNavigator::of(this))
        navigator->push(new CategoriesScreen({.categories = services_.categories}));
}

void CatalogHome::openImport() {
    if (PageNavigator* navigator = PageNavigator::of(this))
        navigator->push(new CatalogImportScreen(
            {.products = services_.products, .fileDialogs = services_.fileDialogs}));
}

void CatalogHome::openMoreActions() {
    const AppTheme& theme = AppTheme::lightTheme();
    // The menu item runs later, so it holds a guarded pointer and does nothing once the page has
    // been destroyed.
    QPointer<CatalogHome> self(this);
    PopupMenu::open(more_, more_->rect(), QStringLiteral("More actions"),
                    {{.name = QStringLiteral("loadSampleProducts"),
                      .text = kLoadSamples,
                      .run =
                          [self] {
                              if (self) self->startSamples(self->more_);
                          },
                      .icon = LineIcons::sparkle(theme.primary)}});
}

void CatalogHome::startAdd(QPushButton* from) {
    TaskLauncher::run(this, from, &CatalogHome::add, "add product");
}

void CatalogHome::startSamples(QPushButton* from) {
    TaskLauncher::run(this, from, &CatalogHome::loadSamples, "load sample products");
}

bool CatalogHome::isStillShown() const {
    // A page outside any navigator counts as shown; inside one it counts only while the navigator
    // shows this page.
    const PageNavigator* navigator = PageNavigator::of(this);
    return !navigator || navigator->isShown(this);
}

void CatalogHome::tell(const std::optional<Notice>& notice) {
    // An empty notice shows nothing, and a notice is also dropped when no messenger is found for
    // the page.
    if (!notice) return;
    if (Messenger* messenger = Messenger::of(this))
        messenger->showMessage(notice->text, notice->kind);
}

QCoro::Task<> CatalogHome::add() {
    // self is tested before isStillShown in every check because isStillShown uses this; a dialog
    // closed without a command ends the flow with no write.
    QPointer<CatalogHome> self(this);
    auto closed = AddProductDialog::show(this, {services_.categories, services_.fileDialogs,
                                                services_.http, services_.supportFolder});
    const std::optional<CreateProductCommand> command = co_await closed;
    if (!self || !isStillShown() || !command) co_return;
    // The write runs to its end even if the user leaves; only its notice is dropped when the page
    // is gone or hidden.
    auto adding = viewModel_->add(*command);
    const std::optional<Notice> notice = co_await adding;
    if (!self || !isStillShown()) co_return;
    tell(notice);
}

QCoro::Task<> CatalogHome::edit(CatalogProduct product) {
    QPointer<CatalogHome> self(this);
    auto closed = EditProductDialog::show(
        this, product,
        {services_.categories, services_.fileDialogs, services_.http, services_.supportFolder});
    const std::optional<UpdateProductCommand> command = co_await closed;
    if (!self || !isStillShown() || !command) co_return;
    auto updating = viewModel_->update(*command);
    const std::optional<Notice> notice = co_await updating;
    if (!self || !isStillShown()) co_return;
    tell(notice);
}

QCoro::Task<> CatalogHome::deactivate(CatalogProduct product) {
    QPointer<CatalogHome> self(this);
    // The confirmation text is built from the product's name by the view model.
    auto asked = ConfirmDialog::show(DialogHost::of(this), CatalogHomeViewModel::kDeactivateTitle,
                                     CatalogHomeViewModel::deactivateText(product),
                                     QStringLiteral("Deactivate"), QStringLiteral("Cancel"));
    const bool confirmed = co_await asked;
    // Cancelling the confirmation ends the flow before any write is made.
    if (!self || !isStillShown() || !confirmed) co_return;
    auto deactivating = viewModel_->deactivate(product);
    const std::optional<Notice> notice = co_await deactivating;
    if (!self || !isStillShown()) co_return;
    tell(notice);
}

QCoro::Task<> CatalogHome::loadSamples() {
    QPointer<CatalogHome> self(this);
    auto asked = ConfirmDialog::show(DialogHost::of(this), CatalogHomeViewModel::kSampleTitle,
                                     CatalogHomeViewModel::kSampleText,
                                     QStringLiteral("Load Sample Products"));
    const bool confirmed = co_await asked;
    if (!self || !isStillShown() || !confirmed) co_return;
    // A spinner message stays up while seeding runs and is hidden just before the result is shown.
    if (Messenger* messenger = Messenger::of(this))
        messenger->showMessage(CatalogHomeViewModel::kGenerating, MessageKind::Default,
                               Messenger::kDefaultDuration, MessageIcon::Spinner);
    auto loading = viewModel_->loadSamples();
    // The view model always answers a Notice here, so the result is shown without an emptiness
    // check.
    const Notice notice = co_await loading;
    if (!self || !isStillShown()) co_return;
    if (Messenger* messenger = Messenger::of(this)) {
        messenger->hideCurrent();
        messenger->showMessage(notice.text, notice.kind);
    }
}

}  // namespace quillo
