/*
 * Lays out and runs the add-product dialog. show asks the window's dialog host to build it, and
 * the constructor builds an identity column and a pricing column in a scrolling body, binding
 * every field to an AddProductViewModel. The view model's changed signal drives render, which
 * copies its state back into the fields, the margin notice, the VAT switch and the picture. Save
 * and close are wired to the view model and the DialogResult through product_dialog_parts.
 * Creating a category opens a nested dialog and hands what it returns to the view model.
 */
#include "features/catalog/presentation/add_product_dialog.h"

#include "core/theme/app_theme.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/task_launcher.h"
#include "core/widgets/toggle_switch.h"
#include "features/catalog/presentation/category_suggestion_field.h"
#include "features/catalog/presentation/create_category_dialog.h"
#include "features/catalog/presentation/models/product_category_choices.h"
#include "features/catalog/presentation/product_dialog_parts.h"
#include "features/catalog/presentation/product_form_field.h"
#include "features/catalog/presentation/product_image_picker_field.h"

#include <qcoro/qcorofuture.h>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillo {

namespace {

using form_parts::button;
using form_parts::label;

constexpr int kSideMargin = 20;
constexpr int kColumnGap = 20;
// The pricing column holds two prices side by side with their captions on one line; the
// identity column takes the rest.
constexpr int kPricingWidth = 300;
// The dialog's width less both side margins, the gap and the fixed pricing column; the identity
// column gets what remains.
constexpr int kIdentityWidth =
    AddProductDialog::kWidth - 2 * kSideMargin - kColumnGap - kPricingWidth;
}  // namespace

QFuture<std::optional<CreateProductCommand>> AddProductDialog::show(
    QWidget* context, ProductDialogServices services, AddProductViewModel::RandomInt random) {
    DialogHost* host = DialogHost::of(context);
    // With no dialog host, the future is ready at once and holds no command.
    if (!host) return QtFuture::makeReadyFuture(std::optional<CreateProductCommand>());
    return host->show<CreateProductCommand>(
        [services, random](DialogResult<CreateProductCommand> result) -> QWidget* {
            return new AddProductDialog(services, random, result);
        },
        DialogHost::Options{.barrierDismissible = false});
}

// The view model is created as a child of this dialog, so Qt destroys it with the dialog.
AddProductDialog::AddProductDialog(ProductDialogServices services,
                                   AddProductViewModel::RandomInt random,
                                   DialogResult<CreateProductCommand> result, QWidget* parent)
    : QFrame(parent),
      services_(services),
      viewModel_(new AddProductViewModel(services.categories, std::move(random), this)),
      result_(result) {
    const product_dialog_parts::Frame frame = product_dialog_parts::build(
        this, {
                  .objectPrefix = QStringLiteral("addProduct"),
                  .icon = &LineIcons::box,
                  .iconName = QStringLiteral("Inventory"),
                  .title = QStringLiteral("Add New Product"),
                  .subtitle =
                      QStringLiteral("Enter catalog details, commercial pricing and opening stock"),
                  .closeName = QStringLiteral("Close"),
                  .saveText = QStringLiteral("Save Product"),
                  .saveName = QStringLiteral("Save Product"),
              });
    setFixedWidth(kWidth);
    auto* columns = new QHBoxLayout(frame.body);
    columns->setContentsMargins(kSideMargin, 4, kSideMargin, 12);
    columns->setSpacing(kColumnGap);
    // Fixed widths: a wide picture row or a long error never narrows the other column.
    QWidget* identity = buildIdentity();
    identity->setFixedWidth(kIdentityWidth);
    QWidget* pricing = buildPricing();
    pricing->setFixedWidth(kPricingWidth);
    // AlignTop keeps the shorter column from being stretched to the height of the taller one.
    columns->addWidget(identity, 0, Qt::AlignTop);
    columns->addWidget(pricing, 0, Qt::AlignTop);
    columns->addStretch(1);
    body_ = frame.body;
    bodyScroll_ = frame.scroll;

    product_dialog_parts::connectActions(this, viewModel_, result_, frame);
    connect(viewModel_, &AddProductViewModel::changed, this, &AddProductDialog::render);
    // Rendered once before any change, so the widgets start from the view model's initial state.
    render();
    // Categories load only after render is connected to changed, so any change their loading
    // causes is shown.
    viewModel_->categories()->load();
    // The name field starts with focus; addField has placed it in fields_ while buildIdentity ran.
    fields_.at(Field::Name)->edit()->setFocus(Qt::OtherFocusReason);
}

ProductFormField* AddProductDialog::addField(Field field, const QString& name,
                                             ProductFormField::Kind kind) {
    // Passes fields_ so the helper records the field under its key, which render and the
    // constructor's focus call read back.
    return product_dialog_parts::bindField(this, viewModel_, fields_, field, name, kind);
}

QWidget* AddProductDialog::buildIdentity() {
    auto* section = new QWidget(this);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(
        label(QStringLiteral("Product Identity"), QStringLiteral("section"), section));
    column->addWidget(addField(Field::Name, QStringLiteral("productName")));

    QLabel* categoryCaption =
        label(AddProductViewModel::label(Field::Category), QStringLiteral("fieldLabel"), section);
    column->addWidget(categoryCaption);
    auto* categoryRow = new QHBoxLayout;
    category_ = new CategorySuggestionField(viewModel_->categories(), section);
    category_->setObjectName(QStringLiteral("productCategory"));
    category_->setAccessibleName(AddProductViewModel::label(Field::Category));
    // The caption's buddy sends its mnemonic to the category field.
    categoryCaption->setBuddy(category_);
    // A chosen suggestion becomes the Category text in the view model, and render then shows it in
    // the field.
    connect(category_, &CategorySuggestionField::chosen, viewModel_,
            [this](const QString& typed) { viewModel_->setText(Field::Category, typed); });
    categoryRow->addWidget(category_, 1);
    newCategory_ = button(QStringLiteral("New"), QStringLiteral("productNewCategory"),
                          QStringLiteral("outlined"), section);
    newCategory_->setToolTip(QStringLiteral("Create new category"));
    connect(newCategory_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, newCategory_, &AddProductDialog::newCategory, "new category");
    });
    categoryRow->addWidget(newCategory_);
    column->addLayout(categoryRow);

    auto* barcodeRow = new QHBoxLayout;
    barcodeRow->addWidget(addField(Field::Barcode, QStringLiteral("productBarcode")), 1);
    auto* generate = button(QStringLiteral("Generate"), QStringLiteral("productGenerateBarcode"),
                            QStringLiteral("outlined"), section);
    generate->setToolTip(QStringLiteral("Auto-generate 12-digit barcode"));
    // Generate goes straight to the view model; the new barcode reaches the field through render.
    connect(generate, &QPushButton::clicked, viewModel_, &AddProductViewModel::generateBarcode);
    barcodeRow->addWidget(generate, 0, Qt::AlignBottom);
    column->addLayout(barcodeRow);

    // The picker starts with no picture and reports each chosen path through the callback, which
    // holds a QPointer so a path reported after the view model is destroyed is dropped.
    picture_ = new ProductImagePickerField(
        std::nullopt,
        [vm = QPointer<AddProductViewModel>(viewModel_)](std::optional<QString> path) {
            if (vm) vm->setImagePath(std::move(path));
        },
        services_.fileDialogs, services_.http, services_.supportFolder, section);
    picture_->setObjectName(QStringLiteral("productPicture"));
    column->addWidget(picture_);
    return section;
}

QWidget* AddProductDialog::buildPricing() {
    auto* section = new QWidget(this);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(
        label(QStringLiteral("Pricing & Inventory"), QStringLiteral("section"), section));
    constexpr auto money = ProductFormField::Kind::Money;
    constexpr auto count = ProductFormField::Kind::Count;
    auto* prices = new QHBoxLayout;
    // Stretch 1 each, so cost and selling share the pricing column's width equally.
    prices->addWidget(addField(Field::Cost, QStringLiteral("productCost"), money), 1, Qt::AlignTop);
    prices->addWidget(addField(Field::Selling, QStringLiteral("productSelling"), money), 1,
                      Qt::AlignTop);
    column->addLayout(prices);

    // The notice shows the view model's margin card; render fills it or clears it.
    marginCard_ = new NoticeBox(QStringLiteral("productMarginText"), section);
    marginCard_->setObjectName(QStringLiteral("productMarginCard"));
    marginCard_->textLabel()->setAccessibleName(QStringLiteral("Margin"));
    column->addWidget(marginCard_);

    column->addWidget(addField(Field::Wholesale, QStringLiteral("productWholesale"), money));
    auto* counts = new QHBoxLayout;
    counts->addWidget(addField(Field::OpeningStock, QStringLiteral("productOpeningStock"), count),
                      1, Qt::AlignTop);
    counts->addWidget(addField(Field::ReorderLevel, QStringLiteral("productReorderLevel"), count),
                      1, Qt::AlignTop);
    column->addLayout(counts);

    taxable_ = new ToggleSwitch(QStringLiteral("7.5% Nigerian VAT"), section);
    taxable_->setObjectName(QStringLiteral("productTaxable"));
    // The switch starts from the view model's taxable flag.
    taxable_->setChecked(viewModel_->isTaxable());
    connect(taxable_, &QCheckBox::toggled, viewModel_, &AddProductViewModel::setTaxable);
    column->addWidget(taxable_);
    column->addWidget(
        label(QStringLiteral("Taxable item for VAT calculation"), QStringLiteral("hint"), section));
    return section;
}

QSize AddProductDialog::sizeHint() const {
    // The whole body when the window has room for it, as the edit dialog does; the dialog host
    // bounds it to the window less its margins, and the body scrolls below that.
    // The columns' widths are fixed, so wrapped texts are measured at the width they get.
    const int body =
        body_->hasHeightForWidth() ? body_->heightForWidth(kWidth) : body_->sizeHint().height();
    // The dialog layout's hint less the scroll area's hint leaves the height of the header and
    // footer around the body.
    const int headerAndFooter = layout()->sizeHint().height() - bodyScroll_->sizeHint().height();
    // For example, a body of 600 with a layout hint of 700 and a scroll hint of 200 gives 600 +
    // 500 = 1100.
    return {kWidth, body + headerAndFooter};
}

QCoro::Task<> AddProductDialog::newCategory() {
    // The guard is needed because the dialog may be destroyed while the category dialog is open.
    QPointer<AddProductDialog> self(this);
    auto created = CreateCategoryDialog::show(this, services_.categories);
    std::optional<Category> category = co_await created;
    // Nothing happens when this dialog is gone, its result is already settled, or the category
    // dialog returned nothing.
    if (!self || !result_.isOpen() || !category) co_return;
    viewModel_->categoryCreated(*category);
}

void AddProductDialog::render() {
    // The fields and the category text are filled from the view model through the shared helper.
    product_dialog_parts::showFields(*viewModel_, fields_, category_);
    const std::optional<AddProductViewModel::MarginCard> card = viewModel_->marginCard();
    // No card clears the notice; a loss shows as an error with a warning icon, and any other kind
    // as success with a rising-trend icon.
    if (!card)
        marginCard_->clear();
    else if (card->kind == AddProductViewModel::MarginCard::Kind::Loss)
        marginCard_->setNotice(MessageKind::Error, card->text, &LineIcons::warning);
    else
        marginCard_->setNotice(MessageKind::Success, card->text, &LineIcons::trendUp);
    // Set only when it differs, so after the user toggles, setTaxable and the render that follows
    // find the two equal and leave the switch alone.
    if (taxable_->isChecked() != viewModel_->isTaxable())
        taxable_->setChecked(viewModel_->isTaxable());
    // The picture follows the view model's path on every render, including right after the
    // picker's own callback.
    picture_->setImagePath(viewModel_->imagePath());
}

}  // namespace quillo
