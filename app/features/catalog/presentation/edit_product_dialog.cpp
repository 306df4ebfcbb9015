/*
 * Builds and runs the edit-product dialog. show() asks the DialogHost that owns the context widget
 * to create it, and the constructor lays out the shared header, scrolling body and footer. Inside
 * the body it places the name field and two cards, details and pricing, in a WrapRow. Edits go
 * into the EditProductViewModel. Its changed signal calls render(), which copies field texts, the
 * margin panel, the taxable switch and the picture back into the widgets. Every widget that
 * render() reads must exist before its first call at the end of the constructor. Making a new
 * category runs as a coroutine that hands the result back to the view model.
 */
#include "features/catalog/presentation/edit_product_dialog.h"

#include "core/theme/app_theme.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/task_launcher.h"
#include "core/widgets/toggle_switch.h"
#include "features/catalog/presentation/category_suggestion_field.h"
#include "features/catalog/presentation/create_category_dialog.h"
#include "features/catalog/presentation/models/product_category_choices.h"
#include "features/catalog/presentation/product_dialog_parts.h"
#include "features/catalog/presentation/product_form_field.h"
#include "features/catalog/presentation/product_image_picker_field.h"

#include <qcoro/qcorofuture.h>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>

namespace quillo {

namespace {

using form_parts::button;
using form_parts::label;

// Pixels allowed for the header and the footer around the scrolling body; sizeHint() adds this to
// the body's own height.
constexpr int kHeaderAndFooter = 170;
// Width from which the details and pricing cards sit side by side; narrower than this, they stack.
constexpr int kSectionsSideBySide = 700;
// Width from which the cost and selling price fields share one row inside the pricing card.
constexpr int kPricesSideBySide = 340;
// Used both for the icon label's fixed size and for the pixmap rendered into it, so the icon is
// never scaled.
constexpr int kMarginIconSize = 24;

// Children side by side from a given width on, else one above the other.
class WrapRow : public QWidget {
public:
    // The layout starts stacked; only a resize switches it to side by side.
    WrapRow(int sideBySideFrom, QWidget* parent)
        : QWidget(parent),
          threshold_(sideBySideFrom),
          layout_(new QBoxLayout(QBoxLayout::TopToBottom, this)) {
        layout_->setContentsMargins(0, 0, 0, 0);
        layout_->setSpacing(16);
    }
    // Stretch 1 gives side-by-side children equal shares of the width, and AlignTop keeps a
    // shorter child from stretching to its neighbour's height.
    void add(QWidget* child) { layout_->addWidget(child, 1, Qt::AlignTop); }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // The base handler runs first. With a threshold of 700, a width of 699 stacks the children
        // and a width of 700 lays them left to right.
        layout_->setDirection(event->size().width() >= threshold_ ? QBoxLayout::LeftToRight
                                                                  : QBoxLayout::TopToBottom);
    }

private:
    int threshold_;
    QBoxLayout* layout_;
};

}  // namespace

// Resolves to the command when the user saves, or to an empty optional when the dialog is closed.
QFuture<std::optional<UpdateProductCommand>> EditProductDialog::show(
    QWidget* context, CatalogProduct product, ProductDialogServices services) {
    DialogHost* host = DialogHost::of(context);
    // Without a host the dialog cannot open, so the caller at once gets the same empty result as a
    // closed dialog.
    if (!host) return QtFuture::makeReadyFuture(std::optional<UpdateProductCommand>());
    return host->show<UpdateProductCommand>(
        [product, services](DialogResult<UpdateProductCommand> result) -> QWidget* {
            return new EditProductDialog(product, services, result);
        },
        DialogHost::Options{.barrierDismissible = false});
}

// viewModel_ is parented to the dialog, so Qt deletes it together with the dialog.
EditProductDialog::EditProductDialog(CatalogProduct product, ProductDialogServices services,
                                     DialogResult<UpdateProductCommand> result, QWidget* parent)
    : QFrame(parent),
      services_(services),
      viewModel_(new EditProductViewModel(std::move(product), services.categories, this)),
      result_(result) {
    const product_dialog_parts::Frame frame = product_dialog_parts::build(
        this, {
                  .objectPrefix = QStringLiteral("editProduct"),
                  .icon = &LineIcons::pencil,
                  .iconName = QStringLiteral("Edit"),
                  .title = QStringLiteral("Edit Product"),
                  .subtitle = QStringLiteral("Update details, pricing and stock rules."),
                  .closeName = QStringLiteral("Close product editor"),
                  .saveText = QStringLiteral("Save Changes"),
                  .saveName = QStringLiteral("Save Changes"),
              });
    // kMaxWidth is also the width that sizeHint() asks for, so the two never disagree.
    setMaximumWidth(kMaxWidth);
    auto* bodyColumn = new QVBoxLayout(frame.body);
    bodyColumn->setContentsMargins(20, 4, 20, 12);
    bodyColumn->setSpacing(14);
    // The name field spans the full width above the two cards.
    bodyColumn->addWidget(addField(Field::Name, QStringLiteral("productName")));
    auto* sections = new WrapRow(kSectionsSideBySide, frame.body);
    sections->add(buildDetails());
    sections->add(buildPricing());
    bodyColumn->addWidget(sections);
    bodyColumn->addStretch(1);
    // Kept so sizeHint() can ask the scrolling body for its height.
    body_ = frame.body;

    product_dialog_parts::connectActions(this, viewModel_, result_, frame);
    // From here on, every change in the view model re-renders the whole dialog.
    connect(viewModel_, &EditProductViewModel::changed, this, &EditProductDialog::render);
    // The first render fills the widgets from the product's starting values before any change
    // signal arrives.
    render();
    // The task is started but not awaited; category suggestions arrive later through the choices'
    // own changed signal.
    viewModel_->categories()->load();
    // fields_ was filled by addField while building, so the name entry is present; at() would
    // throw if it were not.
    fields_.at(Field::Name)->edit()->setFocus(Qt::OtherFocusReason);
}

// bindField both records the new field in fields_ and returns it, so render() and the focus step
// can find it by Field.
ProductFormField* EditProductDialog::addField(Field field, const QString& name,
                                              ProductFormField::Kind kind) {
    return product_dialog_parts::bindField(this, viewModel_, fields_, field, name, kind);
}

// The details card holds the category caption with a "New category" button, the suggestion field,
// the barcode as selectable read-only text, and the photo picker.
QWidget* EditProductDialog::buildDetails() {
    auto* section = new QFrame(this);
    section->setProperty("card", true);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    column->addWidget(label(QStringLiteral("Product details"), QStringLiteral("section"), section));

    auto* categoryHead = new QHBoxLayout;
    QLabel* categoryCaption =
        label(QStringLiteral("Category"), QStringLiteral("fieldLabel"), section);
    categoryHead->addWidget(categoryCaption, 1);
    newCategory_ = button(QStringLiteral("New category"), QStringLiteral("productNewCategory"),
                          QStringLiteral("text"), section);
    // A click runs newCategory() through TaskLauncher, which is given the button and a name for
    // the task.
    connect(newCategory_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, newCategory_, &EditProductDialog::newCategory, "new category");
    });
    categoryHead->addWidget(newCategory_);
    column->addLayout(categoryHead);
    category_ = new CategorySuggestionField(viewModel_->categories(), section);
    category_->setObjectName(QStringLiteral("productCategory"));
    category_->setAccessibleName(QStringLiteral("Category"));
    // Making the field the caption's buddy lets the caption's shortcut move focus to the field.
    categoryCaption->setBuddy(category_);
    category_->setPlaceholderText(QStringLiteral("Choose or type a category"));
    category_->setText(viewModel_->text(Field::Category));
    // Only a chosen suggestion or entry writes the category into the view model. Using viewModel_
    // as the context ends the connection when the view model goes.
    connect(category_, &CategorySuggestionField::chosen, viewModel_,
            [this](const QString& typed) { viewModel_->setText(Field::Category, typed); });
    column->addWidget(category_);

    column->addWidget(label(QStringLiteral("Barcode"), QStringLiteral("fieldLabel"), section));
    auto* barcode = label(viewModel_->barcodeText(), QStringLiteral("body"), section);
    barcode->setObjectName(QStringLiteral("productBarcode"));
    barcode->setAccessibleName(QStringLiteral("Barcode"));
    barcode->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(barcode);

    column->addWidget(
        label(QStringLiteral("Product photo"), QStringLiteral("fieldLabel"), section));
    picture_ = new ProductImagePickerField(
        viewModel_->imagePath(),
        [vm = QPointer<EditProductViewModel>(viewModel_)](std::optional<QString> path) {
            if (vm) vm->setImagePath(std::move(path));
        },
        services_.fileDialogs, services_.http, services_.supportFolder, section);
    picture_->setObjectName(QStringLiteral("productPicture"));
    column->addWidget(picture_);
    return section;
}

// The pricing card holds the cost and selling fields, the margin hint or panel, the wholesale and
// reorder fields, and the taxable switch.
QWidget* EditProductDialog::buildPricing() {
    auto* section = new QFrame(this);
    section->setProperty("card", true);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    column->addWidget(
        label(QStringLiteral("Pricing & inventory"), QStringLiteral("section"), section));
    // Cost, selling and wholesale use the Money kind; the reorder level uses Count.
    constexpr auto money = ProductFormField::Kind::Money;
    auto* prices = new WrapRow(kPricesSideBySide, section);
    prices->add(addField(Field::Cost, QStringLiteral("productCost"), money));
    prices->add(addField(Field::Selling, QStringLiteral("productSelling"), money));
    column->addWidget(prices);

    // The hint starts with the invalid-prices text; render() shows either this hint or the margin
    // panel, never both.
    marginHint_ = label(EditProductViewModel::kEnterValidPrices, QStringLiteral("hint"), section);
    marginHint_->setObjectName(QStringLiteral("productMarginHint"));
    column->addWidget(marginHint_);
    marginPanel_ = new QFrame(section);
    marginPanel_->setObjectName(QStringLiteral("productMarginPanel"));
    marginPanel_->setProperty("card", true);
    auto* panelRow = new QHBoxLayout(marginPanel_);
    panelRow->setContentsMargins(12, 10, 12, 10);
    // The icon label stays empty until render() gives it a profit or loss pixmap.
    marginIcon_ = label({}, {}, marginPanel_);
    marginIcon_->setFixedSize(kMarginIconSize, kMarginIconSize);
    panelRow->addWidget(marginIcon_, 0, Qt::AlignTop);
    auto* panelText = new QVBoxLayout;
    panelText->setSpacing(2);
    marginCaption_ = label({}, QStringLiteral("hint"), marginPanel_);
    marginCaption_->setObjectName(QStringLiteral("productMarginCaption"));
    panelText->addWidget(marginCaption_);
    marginAmount_ = label({}, {}, marginPanel_);
    marginAmount_->setObjectName(QStringLiteral("productMarginAmount"));
    marginAmount_->setAccessibleName(QStringLiteral("Margin per unit"));
    // The per-unit amount is drawn at 22 pixels in bold, so it stands out from the caption and
    // percentage beside it.
    QFont large = marginAmount_->font();
    large.setPixelSize(22);
    large.setBold(true);
    marginAmount_->setFont(large);
    panelText->addWidget(marginAmount_);
    marginPercent_ = label({}, QStringLiteral("hint"), marginPanel_);
    marginPercent_->setObjectName(QStringLiteral("productMarginPercent"));
    marginPercent_->setAccessibleName(QStringLiteral("Gross margin"));
    panelText->addWidget(marginPercent_);
    panelRow->addLayout(panelText, 1);
    column->addWidget(marginPanel_);

    column->addWidget(addField(Field::Wholesale, QStringLiteral("productWholesale"), money));
    column->addWidget(addField(Field::ReorderLevel, QStringLiteral("productReorderLevel"),
                               ProductFormField::Kind::Count));
    auto* thresholdHelp =
        label(QStringLiteral("Flag this product when stock reaches this quantity."),
              QStringLiteral("hint"), section);
    thresholdHelp->setWordWrap(true);
    column->addWidget(thresholdHelp);

    taxable_ = new ToggleSwitch(QStringLiteral("Taxable product"), section);
    taxable_->setObjectName(QStringLiteral("productTaxable"));
    taxable_->setChecked(viewModel_->isTaxable());
    // The switch writes straight into the view model, and render() reads the value back.
    connect(taxable_, &QCheckBox::toggled, viewModel_, &EditProductViewModel::setTaxable);
    column->addWidget(taxable_);
    column->addWidget(label(QStringLiteral("Use the store’s configured VAT rate."),
                            QStringLiteral("hint"), section));
    return section;
}

// For example, a body that asks for 500 pixels gives a hint of 880 by 670.
QSize EditProductDialog::sizeHint() const {
    // The whole body when the window has room for it; the dialog host bounds it otherwise.
    return {kMaxWidth, body_->sizeHint().height() + kHeaderAndFooter};
}

QCoro::Task<> EditProductDialog::newCategory() {
    // The dialog may be destroyed while the category dialog is open, so self is checked after the
    // await.
    QPointer<EditProductDialog> self(this);
    auto created = CreateCategoryDialog::show(this, services_.categories);
    std::optional<Category> category = co_await created;
    // Nothing happens when the dialog is gone, when its result is already settled, or when the
    // category dialog was cancelled.
    if (!self || !result_.isOpen() || !category) co_return;
    viewModel_->categoryCreated(*category);
}

// Pushes the view model's whole state into the widgets; it is safe to repeat, because it only sets
// values.
void EditProductDialog::render() {
    const AppTheme& theme = AppTheme::lightTheme();
    product_dialog_parts::showFields(*viewModel_, fields_, category_);
    const EditProductViewModel::MarginPanel panel = viewModel_->marginPanel();
    // Exactly one of the hint and the panel is visible, chosen by whether both prices parse.
    marginHint_->setVisible(!panel.valid);
    marginPanel_->setVisible(panel.valid);
    if (panel.valid) {
        // A loss gets a downward icon in the theme's error colour; a profit or zero gets an upward
        // icon in the primary colour.
        const QIcon icon =
            panel.loss ? LineIcons::trendDown(theme.error) : LineIcons::trendUp(theme.primary);
        marginIcon_->setPixmap(icon.pixmap(kMarginIconSize, kMarginIconSize));
        marginIcon_->setAccessibleName(panel.loss ? QStringLiteral("Loss")
                                                  : QStringLiteral("Profit"));
        marginCaption_->setText(panel.caption);
        marginAmount_->setText(panel.amount);
        form_parts::setInk(marginAmount_, panel.loss ? Tone::critical : Tone::accent);
        marginPercent_->setText(panel.margin);
    }
    // The switch is set only when it disagrees with the view model. Setting it emits toggled,
    // which is connected back to setTaxable.
    if (taxable_->isChecked() != viewModel_->isTaxable())
        taxable_->setChecked(viewModel_->isTaxable());
    // Keeps the picker in step when the view model's image path changes from elsewhere.
    picture_->setImagePath(viewModel_->imagePath());
}

}  // namespace quillo
