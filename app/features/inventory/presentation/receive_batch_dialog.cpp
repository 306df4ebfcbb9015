/*
 * Implements the form for recording a received product batch: product, batch number, quantity,
 * unit cost, expiry date, and an optional supplier and notes. show opens it through the DialogHost
 * found from the context and resolves with the recorded batch number, or with nothing when
 * dismissed or when no host is found. The constructor starts loading products and then suppliers.
 * Picking a product prefills an empty cost, and the expiry button opens a date picker. Record
 * checks the input, asks the batch repository to create the batch and completes the dialog. A
 * refused save rereads the products to tell a vanished product apart from other refusals.
 */
#include "features/inventory/presentation/receive_batch_dialog.h"

#include "core/domain/clock.h"
#include "core/domain/date_formats.h"
#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/domain/money.h"
#include "core/theme/app_theme.h"
#include "core/widgets/date_picker_dialog.h"
#include "core/widgets/field_error.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/money_field.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/progress_spinner.h"
#include "core/widgets/task_launcher.h"
#include "features/catalog/application/product_repository.h"
#include "features/inventory/application/batch_repository.h"
#include "features/inventory/domain/batch_receipt_input.h"
#include "features/purchasing/application/purchasing_repository.h"

#include <qcoro/qcorofuture.h>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace quillo {

namespace {

// The default expiry offset from the moment the dialog opens. pickExpiry replaces it with the
// picked day.
constexpr qint64 kDefaultShelfDays = 365;

// Adds a caption linked to the field, then the field itself, to the column in that order, with the
// caption styled as a field label.
QLabel* caption(const QString& text, QWidget* field, QVBoxLayout* column, QWidget* parent) {
    QLabel* label = form_parts::fieldCaption(text, field, parent);
    label->setProperty("role", QStringLiteral("fieldLabel"));
    column->addWidget(label);
    column->addWidget(field);
    return label;
}

}  // namespace

QFuture<std::optional<QString>> ReceiveBatchDialog::show(QWidget* context, Services services) {
    DialogHost* host = DialogHost::of(context);
    // With no DialogHost above the context, nothing is shown and the future is ready at once,
    // holding no batch number.
    if (!host) return QtFuture::makeReadyFuture(std::optional<QString>());
    return host->show<QString>(
        [services](DialogResult<QString> result) -> QWidget* {
            return new ReceiveBatchDialog(services, result);
        },
        DialogHost::Options{.barrierDismissible = false});
}

ReceiveBatchDialog::ReceiveBatchDialog(Services services, DialogResult<QString> result,
                                       QWidget* parent)
    : QFrame(parent),
      services_(services),
      result_(result),
      openedAt_(services.clock.now().toLocalTime()),
      expiry_(openedAt_.addDays(kDefaultShelfDays)) {
    setObjectName(QStringLiteral("receiveBatchDialog"));
    setAccessibleName(QStringLiteral("Receive New Product Batch"));
    setProperty("card", true);
    setFixedWidth(560);
    const AppTheme& theme = AppTheme::lightTheme();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 20);
    outer->setSpacing(10);

    QPushButton* close =
        form_parts::dialogHeading(this, outer, &LineIcons::layers, MessageKind::Accent,
                                  QStringLiteral("Receive New Product Batch"), {})
            .close;
    close->setObjectName(QStringLiteral("receiveClose"));

    error_ = new NoticeBox(QStringLiteral("receiveError"), this);
    error_->textLabel()->setAccessibleName(QStringLiteral("Error"));
    outer->addWidget(error_);

    fields_ = new QWidget(this);
    QWidget* fields = fields_;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    product_ = new QComboBox(fields);
    product_->setObjectName(QStringLiteral("receiveProduct"));
    product_->setPlaceholderText(QStringLiteral("Choose a product"));
    caption(QStringLiteral("Select Product *"), product_, column, fields);
    // Each required field has a FieldError line under it that submit fills. Unit cost instead
    // keeps its error inside MoneyField, set through cost_->setError.
    productError_ = new FieldError(product_, fields);
    column->addWidget(productError_);

    batchNumber_ = new QLineEdit(fields);
    batchNumber_->setObjectName(QStringLiteral("receiveBatchNumber"));
    batchNumber_->setPlaceholderText(QStringLiteral("e.g. LOT-2026-X8"));
    caption(QStringLiteral("Lot / Batch # *"), batchNumber_, column, fields);
    batchNumberError_ = new FieldError(batchNumber_, fields);
    column->addWidget(batchNumberError_);

    auto* pair = new QHBoxLayout;
    pair->setSpacing(12);
    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    quantity_ = new QLineEdit(fields);
    quantity_->setObjectName(QStringLiteral("receiveQuantity"));
    quantity_->setPlaceholderText(QStringLiteral("e.g. 50"));
    // This is only a hint for on-screen keyboards. The text stays free, and checkBatchReceipt
    // judges it.
    quantity_->setInputMethodHints(Qt::ImhDigitsOnly);
    caption(QStringLiteral("Quantity *"), quantity_, left, fields);
    quantityError_ = new FieldError(quantity_, fields);
    left->addWidget(quantityError_);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    cost_ = new MoneyField(fields);
    cost_->setObjectName(QStringLiteral("receiveCost"));
    cost_->edit()->setObjectName(QStringLiteral("receiveCostEdit"));
    QLabel* costCaption =
        form_parts::fieldCaption(QStringLiteral("Unit Cost (₦) *"), cost_->edit(), fields);
    costCaption->setProperty("role", QStringLiteral("fieldLabel"));
    right->addWidget(costCaption);
    right->addWidget(cost_);
    right->addStretch(1);
    pair->addLayout(left, 1);
    pair->addLayout(right, 1);
    column->addLayout(pair);

    expiryButton_ = new QPushButton(fields);
    expiryButton_->setObjectName(QStringLiteral("receiveExpiry"));
    expiryButton_->setProperty("variant", QStringLiteral("outlined"));
    expiryButton_->setIcon(LineIcons::calendar(theme.primary));
    caption(QStringLiteral("Expiry Date *"), expiryButton_, column, fields);

    supplier_ = new QComboBox(fields);
    supplier_->setObjectName(QStringLiteral("receiveSupplier"));
    // The "None" entry carries an empty id, which input turns into no supplier.
    supplier_->addItem(QStringLiteral("None"), QString());
    caption(QStringLiteral("Supplier / Manufacturer Name (Optional)"), supplier_, column, fields);

    notes_ = new QPlainTextEdit(fields);
    notes_->setObjectName(QStringLiteral("receiveNotes"));
    notes_->setTabChangesFocus(true);
    // Room for two lines of text plus 22 pixels of padding.
    notes_->setFixedHeight(QFontMetrics(notes_->font()).lineSpacing() * 2 + 22);
    caption(QStringLiteral("Storage or Batch Notes (Optional)"), notes_, column, fields);

    scroll_ = new QScrollArea(this);
    scroll_->setWidget(fields);
    // The fields stand on the card's white, not the page's grey the scroll area would fill in.
    fields->setAutoFillBackground(false);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setMinimumHeight(160);
    outer->addWidget(scroll_, 1);
    // An error line shown or hidden changes what the fields need: the dialog is measured again.
    fields->installEventFilter(this);
    // The fields keep clear of the scroll bar while it shows.
    connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, column,
            [this, column](int, int most) {
                // When the bar can scroll (maximum above 0), the right margin is the bar's width
                // plus 4, so a 12-pixel bar gives 16. Otherwise the margin is 0.
                const int bar = most > 0 ? scroll_->verticalScrollBar()->sizeHint().width() + 4 : 0;
                column->setContentsMargins(0, 0, bar, 0);
            });

    cancel_ = form_parts::button(QStringLiteral("Cancel"), QStringLiteral("receiveCancel"),
                                 QStringLiteral("text"), this);
    record_ = form_parts::button(QStringLiteral("Record Batch"), QStringLiteral("receiveRecord"),
                                 QStringLiteral("filled"), this);
    record_->setDefault(true);
    spinner_ = new ProgressSpinner(18, 2.5, this);
    spinner_->setAccessibleName(QStringLiteral("Saving batch"));
    spinner_->hide();
    QHBoxLayout* actions = form_parts::actionRow(cancel_, record_);
    // The spinner sits just before Record in the action row.
    actions->insertWidget(actions->indexOf(record_), spinner_);
    outer->addLayout(actions);

    expiryButton_->setText(formatDateWithMonthName(expiry_));
    // Close and Cancel both dismiss, so the future resolves with no batch number.
    connect(close, &QPushButton::clicked, this, [this] { result_.dismiss(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { result_.dismiss(); });
    // activated fires only when the user makes a choice, not on setCurrentIndex. So fillProducts
    // resetting the index to -1 never runs chooseProduct.
    connect(product_, &QComboBox::activated, this, &ReceiveBatchDialog::chooseProduct);
    connect(expiryButton_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, expiryButton_, &ReceiveBatchDialog::pickExpiry, "pick expiry");
    });
    connect(record_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, record_, &ReceiveBatchDialog::submit, "record batch");
    });
    // loadChoices is started without awaiting. Its QPointer guard covers the dialog closing before
    // the reads return.
    loadChoices();
}

QSize ReceiveBatchDialog::sizeHint() const {
    QSize hint = QFrame::sizeHint();
    // The layout counted the scroll area at its own (capped) hint; count the whole form instead.
    const int counted = scroll_->sizeHint().expandedTo(scroll_->minimumSize()).height();
    // The frame's hint is increased by the part of the form the scroll area was not counted for. A
    // hint of 400 with the area counted at 160 and a form wanting 520 gives 760. A form shorter
    // than the counted height adds nothing.
    hint.rheight() += std::max(0, fields_->sizeHint().height() - counted);
    return hint;
}

bool ReceiveBatchDialog::eventFilter(QObject* watched, QEvent* event) {
    // A layout request on the fields means an error line appeared or disappeared. updateGeometry
    // makes the parent ask for sizeHint again.
    if (watched == fields_ && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QFrame::eventFilter(watched, event);
}

// Products are read before suppliers. If either read fails, the refusal shows at the top and
// anything already filled stays.
QCoro::Task<> ReceiveBatchDialog::loadChoices() {
    QPointer self(this);
    try {
        auto productsRead = services_.products.allProducts();
        std::vector<Product> products = co_await productsRead;
        if (!self) co_return;
        fillProducts(std::move(products));
        auto suppliersRead = services_.purchasing.getSuppliers();
        std::vector<Supplier> suppliers = co_await suppliersRead;
        if (!self) co_return;
        // Each supplier's id is stored as item data, where input reads it back.
        for (const Supplier& s : suppliers) supplier_->addItem(s.name, s.id);
    } catch (const std::exception& error) {
        if (!self) co_return;
        qCWarning(lcQuillo) << "receive batch choices failed:" << error.what();
        showRefusal(staffTextOf(error));
    }
}

// Combo row i matches products_[i], which input and chooseProduct both rely on. A product without
// a category is labelled "General".
void ReceiveBatchDialog::fillProducts(std::vector<Product> products) {
    products_ = std::move(products);
    product_->clear();
    for (const Product& p : products_)
        product_->addItem(p.name + QStringLiteral(" (") +
                          p.categoryName.value_or(QStringLiteral("General")) + QStringLiteral(")"));
    // An index of -1 leaves nothing chosen, so the placeholder shows and the product has to be
    // picked again.
    product_->setCurrentIndex(-1);
}

// Empty text goes through the same path, and submit uses that to clear an earlier refusal before
// saving.
void ReceiveBatchDialog::showRefusal(const QString& text) {
    error_->setNotice(MessageKind::Error, text);
    error_->textLabel()->setAccessibleDescription(text);
}

// An index outside the product list, including -1, gives no product id. An empty supplier id gives
// no supplier. The other texts are passed as typed, for checkBatchReceipt and readBatchReceipt to
// judge.
BatchReceiptInput ReceiveBatchDialog::input() const {
    const int chosen = product_->currentIndex();
    return {
        .productId = chosen >= 0 && chosen < int(products_.size())
                         ? std::optional<QString>(products_[std::size_t(chosen)].id)
                         : std::nullopt,
        .batchNumber = batchNumber_->text(),
        .quantity = quantity_->text(),
        .unitCost = cost_->text(),
        .expiry = expiry_,
        .supplierId = supplier_->currentData().toString().isEmpty()
                          ? std::nullopt
                          : std::optional<QString>(supplier_->currentData().toString()),
        .notes = notes_->toPlainText(),
    };
}

void ReceiveBatchDialog::chooseProduct(int index) {
    // Ignores indexes outside products_, so a stale or empty list cannot be read past its end.
    if (index < 0 || index >= int(products_.size())) return;
    // A cost already typed is kept: staff may have it from the delivery note.
    if (cost_->text().trimmed().isEmpty())
        cost_->setText(Money::formatKoboDecimal(products_[std::size_t(index)].costPriceKobo));
    // Choosing a product clears its error at once instead of waiting for the next submit.
    productError_->setError({});
}

QCoro::Task<> ReceiveBatchDialog::pickExpiry() {
    QPointer self(this);
    // The picker allows dates from one year before today to ten years after, and opens on the
    // current expiry.
    const QDate today = services_.clock.now().toLocalTime().date();
    auto picking = DatePickerDialog::pickDay(
        this, QStringLiteral("Expiry Date"),
        {.firstDay = today.addDays(-365), .lastDay = today.addDays(3650)}, expiry_.date());
    std::optional<QDate> picked = co_await picking;
    if (!self || !picked) co_return;
    // The picked day at midnight replaces the preset, which had kept the time the dialog opened.
    expiry_ = QDateTime(*picked, QTime(0, 0));
    expiryButton_->setText(formatDateWithMonthName(expiry_));
}

void ReceiveBatchDialog::setSaving(bool saving) {
    // While saving, Cancel and Record are disabled, so the save cannot be dismissed through Cancel
    // or sent twice through Record.
    cancel_->setEnabled(!saving);
    record_->setEnabled(!saving);
    record_->setText(saving ? QStringLiteral("Saving...") : QStringLiteral("Record Batch"));
    spinner_->setVisible(saving);
}

QCoro::Task<> ReceiveBatchDialog::submit() {
    QPointer self(this);
    // Every field's message is set, and empty ones clear earlier messages. If readBatchReceipt
    // then yields no command, submit stops with those messages shown.
    const BatchReceiptErrors errors = checkBatchReceipt(input());
    productError_->setError(errors.product);
    batchNumberError_->setError(errors.batchNumber);
    quantityError_->setError(errors.quantity);
    cost_->setError(errors.unitCost);
    FieldError::recheck(this);
    const std::optional<CreateBatchCommand> command = readBatchReceipt(input());
    if (!command) co_return;

    setSaving(true);
    showRefusal({});
    std::optional<QString> refusal;
    try {
        auto creating = services_.batches.createBatch(*command);
        co_await creating;
    } catch (const std::exception& error) {
        qCWarning(lcQuillo) << "record batch failed:" << error.what();
        refusal = staffTextOf(error);
    }
    // The guard follows the await on both the success and the refusal path.
    if (!self) co_return;
    if (!refusal) {
        // The dialog resolves with the batch number taken from the command that was saved.
        result_.complete(command->batchNumber);
        co_return;
    }
    // A product removed since the list was read is the refusal staff can mend here: the list is
    // read again and the product asked for anew, as when none was chosen.
    bool productGone = false;
    try {
        auto reading = services_.products.allProducts();
        std::vector<Product> products = co_await reading;
        if (!self) co_return;
        // The product counts as gone when no product in the fresh list has the submitted id. Only
        // then is the combo refilled, which also clears the choice.
        productGone = std::none_of(products.begin(), products.end(),
                                   [&](const Product& p) { return p.id == command->productId; });
        if (productGone) fillProducts(std::move(products));
    } catch (const std::exception& error) {
        if (!self) co_return;
        qCWarning(lcQuillo) << "receive batch products read failed:" << error.what();
    }
    // With the product gone, checking the now-empty choice supplies the product message, as when
    // nothing was chosen. The save refusal itself is not shown in that case.
    if (productGone)
        productError_->setError(checkBatchReceipt(input()).product);
    else
        showRefusal(*refusal);
    // The saving state is cleared after either refusal path. The success path has already returned
    // above.
    setSaving(false);
}

}  // namespace quillo
