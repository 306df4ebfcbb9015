/*
 * Shows the unknown-barcode card through the DialogHost found above the given widget, and turns
 * the cashier's choice into the future's value. The constructor lays out the scanned code, a note,
 * a drop-down that lists the catalogue in its own order, and two buttons. A drop-down row's index
 * is also the index into catalogue_, so assign() can hand back that product directly. Dismiss, or
 * a tap outside (the barrier is dismissible), ends the dialog with no product.
 */
#include "features/checkout/presentation/unknown_barcode_dialog.h"

#include "core/domain/log.h"
#include "core/domain/optional_text.h"
#include "core/theme/app_theme.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace quillo {

namespace {

// Fixed card width in pixels. The code label ignores its own size hint, so a long code cannot
// widen the card past this.
constexpr int kWidth = 560;

}  // namespace

QFuture<std::optional<CatalogProduct>> UnknownBarcodeDialog::show(QWidget* context, QString code,
                                                                  CatalogueRows catalogue) {
    // Without a host there is nowhere to show the card, so the caller gets an already-finished
    // future that holds no product, as if the cashier had dismissed it.
    DialogHost* host = DialogHost::of(context);
    if (!host) {
        qCWarning(lcQuillo) << "unknown barcode: no dialog host above the screen; not shown";
        return QtFuture::makeReadyFuture(std::optional<CatalogProduct>());
    }
    // The factory takes code and catalogue by move, which is why it is mutable. The DialogResult
    // it is given is the one the dialog later completes or dismisses.
    return host->show<CatalogProduct>(
        [code = std::move(code), catalogue = std::move(catalogue)](
            DialogResult<CatalogProduct> result) mutable -> QWidget* {
            return new UnknownBarcodeDialog(std::move(code), std::move(catalogue), result);
        },
        DialogHost::Options{.barrierDismissible = true});
}

QString UnknownBarcodeDialog::productItemText(const CatalogProduct& product) {
    const QString current = trimmedOrNull(product.barcode).value_or(QStringLiteral("none"));
    // For example, a product named "Rice 5kg" with no barcode reads "Rice 5kg (Current: none)".
    return product.name + QStringLiteral(" (Current: ") + current + QLatin1Char(')');
}

UnknownBarcodeDialog::UnknownBarcodeDialog(QString code, CatalogueRows catalogue,
                                           DialogResult<CatalogProduct> result, QWidget* parent)
    : QFrame(parent), catalogue_(std::move(catalogue)), result_(std::move(result)) {
    using form_parts::label;
    // Used below for the hint colour of the Assign button's disabled icon.
    const AppTheme& theme = AppTheme::lightTheme();
    const QString title = QStringLiteral("Unknown Barcode Scanned");
    setObjectName(QStringLiteral("unknownBarcodeDialog"));
    setAccessibleName(title);
    setProperty("card", true);
    setFixedWidth(kWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);

    form_parts::dialogHeading(this, column, &LineIcons::scanner, MessageKind::Warning, title, {})
        .title->setObjectName(QStringLiteral("unknownBarcodeTitle"));

    auto* codeRow = new QHBoxLayout;
    codeRow->setSpacing(0);
    codeRow->addWidget(label(QStringLiteral("Scanned Code: "), QStringLiteral("body"), this));
    QLabel* codeLabel = label(code, QString(), this);
    codeLabel->setObjectName(QStringLiteral("unknownBarcodeCode"));
    codeLabel->setAccessibleName(QStringLiteral("Scanned Code"));
    // Selectable so the code can be copied, but not a tab stop: the drop-down takes the focus.
    codeLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A fixed-width face, so each character of the code takes the same width.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(16);
    mono.setBold(true);
    codeLabel->setFont(mono);
    // A very long code is cut at the card's edge rather than widening the card off the screen.
    codeLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    codeRow->addWidget(codeLabel, 1);
    column->addLayout(codeRow);

    QLabel* note = label(
        QStringLiteral("This barcode is not linked to any product in your inventory.\n"
                       "Would you like to assign this barcode to an existing item right now?"),
        QStringLiteral("body"), this);
    note->setObjectName(QStringLiteral("unknownBarcodeNote"));
    note->setWordWrap(true);
    column->addWidget(note);

    product_ = new QComboBox(this);
    product_->setObjectName(QStringLiteral("unknownBarcodeProduct"));
    const QString productCaption = QStringLiteral("Select Product to Link");
    product_->setAccessibleName(productCaption);
    // A catalogue of many thousands: sized without measuring every line, rows of one height.
    product_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    product_->setMinimumContentsLength(20);
    product_->setMaxVisibleItems(8);
    // With uniform row heights the list does not measure each row. The cast is checked because
    // view() is only declared as a QAbstractItemView.
    if (auto* list = qobject_cast<QListView*>(product_->view())) list->setUniformItemSizes(true);
    // All item texts are built into one list and added in a single call, rather than one addItem
    // per product.
    QStringList items;
    items.reserve(static_cast<qsizetype>(catalogue_.size()));
    for (const CatalogProduct& p : catalogue_) items << productItemText(p);
    product_->addItems(items);
    product_->setPlaceholderText(QStringLiteral("Choose a product"));
    // Index -1 leaves no product chosen, so the placeholder shows and Assign stays disabled until
    // a real pick is made.
    product_->setCurrentIndex(-1);
    auto* field = new QVBoxLayout;
    field->setSpacing(6);
    field->addWidget(form_parts::fieldCaption(productCaption, product_, this));
    field->addWidget(product_);
    column->addSpacing(8);
    column->addLayout(field);
    column->addSpacing(8);

    auto* dismiss =
        form_parts::button(QStringLiteral("Dismiss"), QStringLiteral("unknownBarcodeDismiss"),
                           QStringLiteral("text"), this);
    // Dismiss ends the dialog with no product.
    connect(dismiss, &QPushButton::clicked, this, [this] { result_.dismiss(); });
    const QString assignText = QStringLiteral("Assign & Add to Cart");
    // A single "&" would mark a shortcut letter instead of showing.
    assign_ =
        form_parts::button(QString(assignText).replace(QLatin1Char('&'), QStringLiteral("&&")),
                           QStringLiteral("unknownBarcodeAssign"), QStringLiteral("filled"), this);
    assign_->setAccessibleName(assignText);
    // The enabled icon uses the fill's foreground colour. A 24px pixmap in the hint colour is
    // added for the disabled state, so a greyed-out button also shows a greyed-out icon.
    QIcon linkIcon = LineIcons::link(AppTheme::lightTheme().onFill);
    linkIcon.addPixmap(LineIcons::link(theme.hint).pixmap(QSize(24, 24)), QIcon::Disabled);
    assign_->setIcon(linkIcon);
    // Not the default button: a scanner's digits typed into the drop-down pick a product by its
    // first letters, and its Enter must not then link the code to that product.
    assign_->setEnabled(false);
    // Any chosen row (index 0 or above) enables Assign; going back to -1 disables it again.
    connect(product_, &QComboBox::currentIndexChanged, this,
            [this](int index) { assign_->setEnabled(index >= 0); });
    connect(assign_, &QPushButton::clicked, this, &UnknownBarcodeDialog::assign);
    column->addLayout(form_parts::actionRow(dismiss, assign_));
}

// Reads the current row and completes the dialog with the catalogue entry at the same index.
void UnknownBarcodeDialog::assign() {
    const int index = product_->currentIndex();
    // An index of -1, or one past the end of the catalogue, completes nothing and leaves the
    // dialog open.
    if (index < 0 || static_cast<std::size_t>(index) >= catalogue_.size()) return;
    result_.complete(catalogue_[static_cast<std::size_t>(index)]);
}

}  // namespace quillo
