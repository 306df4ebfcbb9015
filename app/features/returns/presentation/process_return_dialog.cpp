/*
 * Builds the return dialog: a receipt search row, a stacked area that switches from an empty
 * prompt to the found sale, and a footer holding the submit button. The sale page has the item
 * cards on the left and the refund summary, refund method tiles and notes on the right. Every
 * input goes straight to the ReturnDraftModel, and the model's changed signal drives render(),
 * which redraws all shown state from the model. Item cards are rebuilt only when the model's sale
 * revision differs from the last one shown. A processed return completes the dialog's result and
 * opens the credit note dialog on the same host.
 */
#include "features/returns/presentation/process_return_dialog.h"

#include "core/domain/log.h"
#include "core/domain/money.h"
#include "core/theme/app_theme.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/progress_spinner.h"
#include "features/returns/presentation/credit_note_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quillo {

namespace {

using form_parts::button;
using form_parts::label;

// Shows the icon as a size×size pixmap; the accessible name stands in for the image for screen
// readers.
QLabel* iconLabel(const QIcon& icon, int size, const QString& name, QWidget* parent) {
    auto* shown = new QLabel(parent);
    shown->setPixmap(icon.pixmap(size, size));
    shown->setAccessibleName(name);
    return shown;
}

// Pixels between a column's content and its vertical scroll bar, used only by fitToBar.
constexpr int kGapBeforeBar = 6;

// Sets the room a scrolling column's content leaves at its right. The content runs to the
// column's edge, level with the search row and the footer, and steps back from the scroll bar
// only while the bar shows; with `keepBarRoom` it leaves the bar's room whether or not the bar
// shows, so its lines wrap the same either way.
void fitToBar(QScrollArea* scroll, bool keepBarRoom) {
    QWidget* content = scroll->widget();
    // Without content, or with content that has no layout, there is no margin to set.
    if (!content || !content->layout()) return;
    const QScrollBar* bar = scroll->verticalScrollBar();
    // The bar is needed only when its range is non-empty; minimum 0 and maximum 0 means the
    // content fits.
    const bool scrolls = bar->maximum() > bar->minimum();
    // Only the right margin changes; the layout's other margins stay as they were set.
    QMargins margins = content->layout()->contentsMargins();
    int right = 0;
    // The viewport already narrows by the bar's width when the bar shows. With a bar whose hint is
    // 12 pixels wide, a scrolling column leaves 6. A non-scrolling column with keepBarRoom leaves
    // 6 + 12 = 18, the same line width as while scrolling. Any other column leaves 0.
    if (scrolls)
        right = kGapBeforeBar;
    else if (keepBarRoom)
        right = kGapBeforeBar + bar->sizeHint().width();
    margins.setRight(right);
    content->layout()->setContentsMargins(margins);
}

// A scroll area whose content keeps the area's width and grows downwards (see fitToBar).
QScrollArea* verticalScroll(QWidget* content, const QString& name, bool keepBarRoom,
                            QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    // A resizable widget takes the viewport's width, and with the horizontal bar off the content
    // can only grow downwards.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    // The bar's range changes whenever the content's height changes against the viewport, so the
    // right margin follows the bar as it appears and hides.
    QObject::connect(scroll->verticalScrollBar(), &QScrollBar::rangeChanged, content,
                     [scroll, keepBarRoom] { fitToBar(scroll, keepBarRoom); });
    // The area fills its content with the window's ground; here the dialog's card shows through.
    content->setAutoFillBackground(false);
    return scroll;
}

// A summary row: caption on the left, amount on the right.
QWidget* figureRow(const QString& caption, const QString& name, QLabel** amount, QWidget* parent) {
    // Returns the row and hands the empty amount label out through `amount`, for render() to fill.
    // `amount` must point at the caller's field.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label(caption, QStringLiteral("body"), row));
    layout->addStretch(1);
    *amount = label(QString(), QStringLiteral("body"), row);
    (*amount)->setObjectName(name);
    layout->addWidget(*amount);
    return row;
}

// Gives each refund tile a fixed object name. render() finds a tile's detail label by this name
// plus "Text", so the names must stay distinct. A value outside the three cases gets an empty
// name.
QString objectNameFor(RefundMethod method) {
    switch (method) {
        case RefundMethod::cash:
            return QStringLiteral("refundCash");
        case RefundMethod::storeCredit:
            return QStringLiteral("refundStoreCredit");
        case RefundMethod::cardReversal:
            return QStringLiteral("refundCardReversal");
    }
    return {};
}

}  // namespace

void ProcessReturnDialog::show(QWidget* context, ReturnsRepository& returns,
                               std::optional<QString> receiptNumber, std::optional<QString> shiftId,
                               std::optional<QString> cashierName) {
    // Without a dialog host above `context`, only a warning is logged and no dialog appears.
    DialogHost* host = DialogHost::of(context);
    if (!host) {
        qCWarning(lcQuillo) << "no dialog host above the screen; return dialog not shown";
        return;
    }
    // Nobody waits on the outcome: the dialog opens the credit note itself.
    host->show<bool>(
        [&returns, receiptNumber, shiftId, cashierName](DialogResult<bool> result) -> QWidget* {
            // The factory captures `returns` by reference, so the repository must outlive the
            // dialog. The optional strings are captured by copy.
            return new ProcessReturnDialog(returns, receiptNumber, shiftId, cashierName, result);
        },
        DialogHost::Options{.barrierDismissible = false});
}

ProcessReturnDialog::ProcessReturnDialog(ReturnsRepository& returns,
                                         std::optional<QString> receiptNumber,
                                         std::optional<QString> shiftId,
                                         std::optional<QString> cashierName,
                                         DialogResult<bool> result, QWidget* parent)
    : QFrame(parent),
      model_(new ReturnDraftModel(returns, std::move(shiftId), std::move(cashierName), this)),
      result_(std::move(result)),
      receiptNumber_(std::move(receiptNumber)) {
    setObjectName(QStringLiteral("processReturnDialog"));
    setAccessibleName(QStringLiteral("Process Return / Credit Note"));
    setProperty("card", true);
    // Small till screens get less than the full size; the columns scroll instead.
    setMinimumSize(640, 420);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 18, 24, 16);
    column->setSpacing(12);
    column->addWidget(buildHeader());
    column->addWidget(buildSearchRow());
    error_ = new NoticeBox(QStringLiteral("returnSearchError"), this);
    column->addWidget(error_);

    // Page 0 is the empty prompt and page 1 the sale. render() picks between them by index, so
    // this order must hold.
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("returnPages"));
    pages_->addWidget(buildEmptyState());
    pages_->addWidget(buildSalePage());
    column->addWidget(pages_, 1);

    submitError_ = new NoticeBox(QStringLiteral("returnSubmitError"), this);
    column->addWidget(submitError_);
    column->addWidget(buildFooter());

    // Connected before the first render, so every later model change redraws. The first render
    // fills the widgets for the state before any search.
    connect(model_, &ReturnDraftModel::changed, this, &ProcessReturnDialog::render);
    connect(model_, &ReturnDraftModel::processed, this, &ProcessReturnDialog::processed);
    render();
}

QWidget* ProcessReturnDialog::buildHeader() {
    auto* header = new QWidget(this);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    const form_parts::DialogHeading heading = form_parts::dialogHeading(
        header, column, &LineIcons::undo, MessageKind::Accent,
        QStringLiteral("Process Return / Credit Note"),
        QStringLiteral("Select items to return, assign inventory disposition, and issue refund"));
    heading.title->setObjectName(QStringLiteral("returnTitle"));
    heading.close->setObjectName(QStringLiteral("returnClose"));
    // The header's close button and Cancel in the footer both dismiss the result.
    connect(heading.close, &QPushButton::clicked, this, [this] { result_.dismiss(); });
    return header;
}

QWidget* ProcessReturnDialog::buildSearchRow() {
    const AppTheme& theme = AppTheme::lightTheme();
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    searchField_ = new QLineEdit(box);
    searchField_->setObjectName(QStringLiteral("returnSearchField"));
    searchField_->setAccessibleName(QStringLiteral("Receipt number"));
    searchField_->setPlaceholderText(
        QStringLiteral("Scan receipt barcode or enter Receipt # (e.g. R-172744...)"));
    searchField_->addAction(LineIcons::scanner(theme.secondaryText), QLineEdit::LeadingPosition);
    searchField_->setMinimumHeight(40);
    // Enter in the field and the Find Sale button start the same search.
    connect(searchField_, &QLineEdit::returnPressed, this, &ProcessReturnDialog::search);
    row->addWidget(searchField_, 1);
    // render() shows this only while the model is searching.
    searching_ = new ProgressSpinner(18, 2.5, box);
    searching_->setObjectName(QStringLiteral("returnSearching"));
    searching_->setAccessibleName(QStringLiteral("Searching"));
    searching_->setColor(theme.primary);
    row->addWidget(searching_);
    find_ = button(QStringLiteral("Find Sale"), QStringLiteral("returnFindSale"),
                   QStringLiteral("filled"), box);
    find_->setIcon(LineIcons::search(AppTheme::lightTheme().onFill));
    find_->setMinimumHeight(40);
    connect(find_, &QPushButton::clicked, this, &ProcessReturnDialog::search);
    row->addWidget(find_);
    return box;
}

QWidget* ProcessReturnDialog::buildEmptyState() {
    // Made without a parent; the stack takes it over when it is added.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("returnEmpty"));
    auto* column = new QVBoxLayout(page);
    column->setSpacing(10);
    column->addStretch(1);
    column->addWidget(iconLabel(LineIcons::receipt(AppTheme::lightTheme().hint), 56,
                                QStringLiteral("Receipt"), page),
                      0, Qt::AlignHCenter);
    QLabel* prompt = label(QStringLiteral("Scan or search for a completed receipt above to begin"),
                           QStringLiteral("body"), page);
    prompt->setAlignment(Qt::AlignCenter);
    prompt->setWordWrap(true);
    column->addWidget(prompt);
    QLabel* note = label(QStringLiteral("Returned items will be verified against the original "
                                        "sale to prevent duplicate refunds."),
                         QStringLiteral("hint"), page);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    column->addWidget(note);
    // Stretch 1 above and 2 below sets the prompt at a third of the free height, above the page's
    // middle.
    column->addStretch(2);
    return page;
}

QWidget* ProcessReturnDialog::buildSalePage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("returnSale"));
    auto* columns = new QHBoxLayout(page);
    columns->setContentsMargins(0, 0, 0, 0);
    // The columns share the width 7 to 5: the sale box and its item cards on the left, and the
    // refund column on the right.
    columns->setSpacing(16);

    auto* left = new QVBoxLayout;
    left->setSpacing(10);
    auto* saleBox = new QFrame(page);
    saleBox->setObjectName(QStringLiteral("returnSaleBox"));
    saleBox->setProperty("card", true);
    saleBox->setProperty("muted", true);
    auto* saleRow = new QHBoxLayout(saleBox);
    saleRow->setContentsMargins(14, 10, 14, 10);
    auto* saleText = new QVBoxLayout;
    saleText->setSpacing(2);
    saleNumber_ = label(QString(), QStringLiteral("section"), saleBox);
    saleNumber_->setObjectName(QStringLiteral("returnSaleNumber"));
    saleText->addWidget(saleNumber_);
    saleCustomer_ = label(QString(), QStringLiteral("hint"), saleBox);
    saleCustomer_->setObjectName(QStringLiteral("returnSaleCustomer"));
    saleCustomer_->setWordWrap(true);
    saleText->addWidget(saleCustomer_);
    saleRow->addLayout(saleText, 1);
    saleTotal_ = label(QString(), QStringLiteral("body"), saleBox);
    saleTotal_->setObjectName(QStringLiteral("returnSaleTotal"));
    saleRow->addWidget(saleTotal_, 0, Qt::AlignTop);
    left->addWidget(saleBox);

    auto* items = new QWidget;
    items->setObjectName(QStringLiteral("returnItems"));
    itemColumn_ = new QVBoxLayout(items);
    itemColumn_->setContentsMargins(0, 0, 0, 0);
    itemColumn_->setSpacing(8);
    // The stretch stays last. rebuildItems inserts cards at indexes 0 to n-1 ahead of it, so the
    // cards pack at the top.
    itemColumn_->addStretch(1);
    // The items keep one width, so a sale's cards read the same whether or not they scroll.
    itemScroll_ = verticalScroll(items, QStringLiteral("returnItemScroll"), true, page);
    left->addWidget(itemScroll_, 1);
    columns->addLayout(left, 7);

    auto* right = new QWidget;
    right->setObjectName(QStringLiteral("returnRefund"));
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(8);
    rightColumn->addWidget(buildSummary(right));
    rightColumn->addSpacing(4);
    rightColumn->addWidget(
        form_parts::sectionHeading(QStringLiteral("Refund Payment Method"), right));
    // One checkable tile per refund method. Auto-exclusive is off, so Qt never unchecks the other
    // tiles by itself. render() checks the tile of the model's method and unchecks all the rest.
    for (const RefundMethod::Value value : RefundMethod::values()) {
        const RefundMethod method(value);
        auto* tile = new QPushButton(right);
        tile->setObjectName(objectNameFor(method));
        tile->setProperty("tile", true);
        tile->setCheckable(true);
        tile->setAutoExclusive(false);
        auto* text = new QVBoxLayout(tile);
        text->setContentsMargins(14, 8, 14, 8);
        text->setSpacing(2);
        QLabel* title = label(model_->methodTitle(method), QStringLiteral("tileTitle"), tile);
        QLabel* detail = label(QString(), QStringLiteral("hint"), tile);
        detail->setObjectName(tile->objectName() + QStringLiteral("Text"));
        detail->setWordWrap(true);
        for (QLabel* part : {title, detail}) {
            // Clicks pass through the two labels to the tile button beneath.
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
            text->addWidget(part);
        }
        connect(tile, &QPushButton::clicked, this, [this, value] {
            model_->setRefundMethod(value);
            // A press on the chosen or a refused tile changes nothing: show the model's choice.
            render();
        });
        // Pairs each method with its tile, so render() can set checked, enabled and text from the
        // model.
        tiles_.emplace_back(method, tile);
        rightColumn->addWidget(tile);
    }
    rightColumn->addSpacing(4);
    notes_ = new QPlainTextEdit(right);
    notes_->setObjectName(QStringLiteral("returnNotes"));
    notes_->setAccessibleName(QStringLiteral("Return Notes (Optional)"));
    notes_->setPlaceholderText(QStringLiteral("Enter reason or manager approval note..."));
    // Tab moves focus out of the notes instead of typing a tab character.
    notes_->setTabChangesFocus(true);
    const int lineHeight = notes_->fontMetrics().lineSpacing();
    // Room for two lines plus 24 pixels; a line spacing of 17 gives 2 × 17 + 24 = 58 pixels.
    notes_->setFixedHeight(2 * lineHeight + 24);
    // Each edit copies the whole text into the model.
    connect(notes_, &QPlainTextEdit::textChanged, this,
            [this] { model_->setNotes(notes_->toPlainText()); });
    rightColumn->addWidget(
        form_parts::fieldCaption(QStringLiteral("Return Notes (Optional)"), notes_, right));
    rightColumn->addWidget(notes_);
    rightColumn->addStretch(1);
    // The refund column keeps no room for the bar, so its content runs full width until it
    // scrolls.
    columns->addWidget(verticalScroll(right, QStringLiteral("returnRefundScroll"), false, page), 5);
    return page;
}

QWidget* ProcessReturnDialog::buildSummary(QWidget* parent) {
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("refundSummary"));
    card->setProperty("card", true);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);
    column->addWidget(form_parts::sectionHeading(QStringLiteral("Refund Summary"), card));
    column->addWidget(figureRow(QStringLiteral("Items Subtotal:"), QStringLiteral("refundSubtotal"),
                                &subtotal_, card));
    // The VAT and sales tax rows are kept as widgets so render() can hide them. Their amount
    // labels come out through figureRow.
    vatRow_ = figureRow(QStringLiteral("VAT Refund:"), QStringLiteral("refundVat"), &vat_, card);
    column->addWidget(vatRow_);
    salesTaxRow_ = figureRow(QStringLiteral("Sales Tax Refund:"), QStringLiteral("refundSalesTax"),
                             &salesTax_, card);
    column->addWidget(salesTaxRow_);
    auto* divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(label(QStringLiteral("Total Refund:"), QStringLiteral("section"), card));
    totalRow->addStretch(1);
    total_ = label(QString(), QStringLiteral("total"), card);
    total_->setObjectName(QStringLiteral("refundTotal"));
    totalRow->addWidget(total_);
    column->addLayout(totalRow);
    return card;
}

QWidget* ProcessReturnDialog::buildFooter() {
    auto* footer = new QWidget(this);
    QPushButton* cancel = button(QStringLiteral("Cancel"), QStringLiteral("returnCancel"),
                                 QStringLiteral("text"), footer);
    connect(cancel, &QPushButton::clicked, this, [this] { result_.dismiss(); });
    submitting_ = new ProgressSpinner(18, 2.5, footer);
    submitting_->setObjectName(QStringLiteral("returnSubmitting"));
    submitting_->setAccessibleName(QStringLiteral("Processing"));
    submitting_->setColor(AppTheme::lightTheme().primary);
    complete_ =
        button(QString(), QStringLiteral("returnComplete"), QStringLiteral("filled"), footer);
    complete_->setIcon(LineIcons::check(AppTheme::lightTheme().onFill));
    complete_->setMinimumHeight(44);
    // Submitting belongs to the model; a stored return comes back through its processed signal to
    // processed().
    connect(complete_, &QPushButton::clicked, this, [this] { model_->submit(); });
    QHBoxLayout* row = form_parts::actionRow(cancel, submitting_, complete_);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(10);
    // The count of items chosen stands at the left, away from the buttons.
    count_ = label(QString(), QStringLiteral("hint"), footer);
    count_->setObjectName(QStringLiteral("returnCount"));
    // Index 0 places the count before everything actionRow put in the row.
    row->insertWidget(0, count_);
    footer->setLayout(row);
    return footer;
}

// Builds the card for item `index`, and each handler has that index built in, so the cards must be
// rebuilt whenever the model's item list changes. A fully returned item gets only the tick, its
// text and a tag. Its steps, amount and choices are left unset, and renderItem returns before it
// would touch them.
ProcessReturnDialog::ItemRow ProcessReturnDialog::buildItem(
    int index, const ReturnDraftModel::ItemState& state) {
    const AppTheme& theme = AppTheme::lightTheme();
    const OriginalSaleLookupItem& item = state.item;
    const QString key = QStringLiteral("returnItem%1").arg(index);
    ItemRow row;
    // No parent yet; rebuildItems inserts the card into the item column.
    row.card = new QFrame;
    row.card->setObjectName(key);
    row.card->setAccessibleName(item.productName);
    row.card->setProperty("card", true);
    row.card->setProperty("muted", state.isFullyReturned());
    auto* column = new QVBoxLayout(row.card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    row.tick = new QCheckBox(row.card);
    row.tick->setObjectName(key + QStringLiteral("Tick"));
    row.tick->setAccessibleName(QStringLiteral("Return ") + item.productName);
    // clicked fires only on a user's press, not on renderItem's setChecked, so redrawing never
    // writes back into the model.
    connect(row.tick, &QCheckBox::clicked, this,
            [this, index](bool checked) { model_->setSelected(index, checked); });
    top->addWidget(row.tick, 0, Qt::AlignTop);

    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    row.name = label(item.productName, QStringLiteral("itemName"), row.card);
    row.name->setObjectName(key + QStringLiteral("Name"));
    row.name->setWordWrap(true);
    text->addWidget(row.name);
    QLabel* details =
        label(form_parts::keepItemsWhole(
                  {QStringLiteral("Unit Price: ") + Money::formatNaira(item.unitPriceKobo),
                   QStringLiteral("Orig Qty: ") + QString::number(item.quantitySold),
                   QStringLiteral("Already Returned: ") + QString::number(item.quantityReturned)}),
              QStringLiteral("hint"), row.card);
    details->setObjectName(key + QStringLiteral("Details"));
    details->setWordWrap(true);
    text->addWidget(details);
    top->addLayout(text, 1);

    if (state.isFullyReturned()) {
        QLabel* tag = label(QStringLiteral("FULLY RETURNED"), QStringLiteral("tag"), row.card);
        tag->setObjectName(key + QStringLiteral("Tag"));
        top->addWidget(tag, 0, Qt::AlignTop);
        column->addLayout(top);
        return row;
    }

    // The steps and the amount keep their places whatever the quantity.
    auto* steps = new QHBoxLayout;
    steps->setSpacing(6);
    row.minus =
        button(QString(), key + QStringLiteral("Minus"), QStringLiteral("stepper"), row.card);
    row.minus->setIcon(LineIcons::minus(theme.text));
    row.minus->setAccessibleName(QStringLiteral("One less ") + item.productName);
    connect(row.minus, &QPushButton::clicked, this, [this, index] { model_->decrease(index); });
    steps->addWidget(row.minus);
    row.quantity = label(QString(), QStringLiteral("section"), row.card);
    row.quantity->setObjectName(key + QStringLiteral("Quantity"));
    row.quantity->setAlignment(Qt::AlignCenter);
    row.quantity->setMinimumWidth(28);
    steps->addWidget(row.quantity);
    row.plus = button(QString(), key + QStringLiteral("Plus"), QStringLiteral("stepper"), row.card);
    row.plus->setIcon(LineIcons::plus(theme.text));
    row.plus->setAccessibleName(QStringLiteral("One more ") + item.productName);
    connect(row.plus, &QPushButton::clicked, this, [this, index] { model_->increase(index); });
    steps->addWidget(row.plus);
    steps->addSpacing(6);
    row.amount = label(QString(), QStringLiteral("section"), row.card);
    row.amount->setObjectName(key + QStringLiteral("Amount"));
    row.amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    steps->addWidget(row.amount);
    top->addLayout(steps);
    column->addLayout(top);

    // Caption over choice, so each drop-down has the card's whole width: a drop-down cuts its
    // text without an ellipsis, and "Write-off (Damaged / Discard)" must read whole.
    row.choices = new QWidget(row.card);
    auto* choices = new QVBoxLayout(row.choices);
    choices->setContentsMargins(0, 0, 0, 0);
    choices->setSpacing(4);
    // Spacing goes only before the second and later caption: the layout holds nothing before the
    // first pair and two widgets after it.
    const auto choice = [&](const QString& caption, const QString& name) {
        auto* combo = new QComboBox(row.choices);
        combo->setObjectName(key + name);
        combo->setAccessibleName(caption);
        // Never narrower than its longest choice.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        if (choices->count() > 0) choices->addSpacing(4);
        choices->addWidget(form_parts::fieldCaption(caption, combo, row.choices));
        choices->addWidget(combo);
        return combo;
    };
    row.reason = choice(QStringLiteral("Reason for Return"), QStringLiteral("Reason"));
    for (const ReturnReason::Value value : ReturnReason::values())
        row.reason->addItem(ReturnReason(value).label(), int(value));
    // activated fires only for a user's choice, not for renderItem's setCurrentIndex.
    connect(row.reason, &QComboBox::activated, this, [this, index, combo = row.reason](int at) {
        model_->setReason(index, ReturnReason::Value(combo->itemData(at).toInt()));
    });
    row.disposition =
        choice(QStringLiteral("Inventory Disposition"), QStringLiteral("Disposition"));
    for (const RestockAction::Value value : RestockAction::values())
        row.disposition->addItem(RestockAction(value).label(), int(value));
    connect(row.disposition, &QComboBox::activated, this,
            [this, index, combo = row.disposition](int at) {
                model_->setRestockAction(index, RestockAction::Value(combo->itemData(at).toInt()));
            });
    column->addWidget(row.choices);
    return row;
}

void ProcessReturnDialog::rebuildItems() {
    // Deleting a card also removes it from the layout; the trailing stretch stays. Then one card
    // is built for each model item, in order.
    for (const ItemRow& row : rows_) delete row.card;
    rows_.clear();
    const std::vector<ReturnDraftModel::ItemState>& items = model_->items();
    for (int i = 0; i < int(items.size()); ++i) {
        rows_.push_back(buildItem(i, items[i]));
        itemColumn_->insertWidget(i, rows_.back().card);
        // Measured in the theme's font, which the card has only once it is in the dialog.
        if (QLabel* amount = rows_.back().amount) {
            amount->ensurePolished();
            // Reserves the width of the amount for the whole remaining quantity. For example,
            // 1,500 kobo with 3 remaining reserves the width of the text for 4,500 kobo, so the
            // steps don't shift as the quantity grows toward that amount.
            amount->setMinimumWidth(amount->fontMetrics().horizontalAdvance(
                Money::formatNaira(items[i].item.unitPriceKobo * items[i].remaining())));
        }
    }
    // Records the revision these cards show, so render() skips rebuilding until the sale changes.
    shownRevision_ = model_->saleRevision();
}

void ProcessReturnDialog::renderItem(int index) {
    // rows_ and the model's items must be the same length; render() makes sure of this by
    // rebuilding on a new revision before it calls here.
    const ItemRow& row = rows_[index];
    const ReturnDraftModel::ItemState& state = model_->items()[index];
    row.tick->setChecked(state.selected);
    row.tick->setEnabled(!state.isFullyReturned());
    row.name->setEnabled(!state.isFullyReturned());
    if (state.isFullyReturned()) return;
    row.minus->setEnabled(model_->canDecrease(index));
    row.plus->setEnabled(model_->canIncrease(index));
    row.quantity->setText(QString::number(state.quantity));
    row.quantity->setAccessibleName(QStringLiteral("Quantity to return ") +
                                    QString::number(state.quantity));
    row.amount->setText(Money::formatNaira(state.item.unitPriceKobo * state.quantity));
    // A reason and a disposition show only for a selected item.
    row.choices->setVisible(state.selected);
    // findData maps the stored enum value to its entry. It returns -1 when the value isn't listed,
    // and index -1 leaves the drop-down with no current choice.
    row.reason->setCurrentIndex(row.reason->findData(int(state.reason)));
    row.disposition->setCurrentIndex(row.disposition->findData(int(state.restockAction)));
}

// Redraws everything from the model, so it can run after any change and any number of times. Its
// only state of its own is the revision the cards were built from.
void ProcessReturnDialog::render() {
    const ReturnDraftModel& model = *model_;
    searching_->setVisible(model.isSearching());
    // Find is refused while a search or a submit is running.
    find_->setEnabled(!model.isSearching() && !model.isSubmitting());
    find_->setIcon(model.isSearching() ? QIcon()
                                       : LineIcons::search(AppTheme::lightTheme().onFill));

    // With no error, the notice gets an empty text.
    error_->setNotice(MessageKind::Error, model.errorText().value_or(QString()));

    const std::optional<OriginalSaleLookup>& sale = model.foundSale();
    pages_->setCurrentIndex(sale ? 1 : 0);
    // Rebuilding only on a new revision keeps the existing card widgets through ordinary changes
    // such as a quantity step. It must happen before the renderItem loop below.
    if (shownRevision_ != model.saleRevision()) rebuildItems();
    if (sale) {
        saleNumber_->setText(QStringLiteral("Sale: ") + sale->receiptNumber);
        saleCustomer_->setText(QStringLiteral("Customer: ") + model.customerText() +
                               QStringLiteral(" · Paid via ") + sale->paymentMethod);
        saleTotal_->setText(QStringLiteral("Orig. Total: ") + Money::formatNaira(sale->totalKobo));
    }
    for (int i = 0; i < int(rows_.size()); ++i) renderItem(i);

    const ReturnDraftModel::Figures figures = model.figures();
    subtotal_->setText(Money::formatNaira(figures.subtotalKobo));
    // Each tax row shows only when the figures say that tax applies; its amount is set either way.
    vatRow_->setVisible(figures.showsVat());
    vat_->setText(Money::formatNaira(figures.vatKobo));
    salesTaxRow_->setVisible(figures.showsSalesTax());
    salesTax_->setText(Money::formatNaira(figures.salesTaxKobo));
    total_->setText(Money::formatNaira(figures.totalKobo()));
    total_->setAccessibleName(QStringLiteral("Total Refund ") + total_->text());

    for (const auto& [method, tile] : tiles_) {
        tile->setChecked(model.refundMethod() == method);
        tile->setEnabled(model.isMethodEnabled(method) && !model.isSubmitting());
        const QString text = model.methodText(method);
        // Depends on the detail label named after the tile in buildSalePage; if that name changed,
        // findChild would return null here.
        tile->findChild<QLabel*>(tile->objectName() + QStringLiteral("Text"))->setText(text);
        tile->setAccessibleName(model.methodTitle(method) + QStringLiteral(", ") + text);
    }

    submitError_->setNotice(MessageKind::Error, model.submitError().value_or(QString()));
    count_->setVisible(sale.has_value());
    count_->setText(model.countText());
    complete_->setText(model.submitLabel());
    complete_->setAccessibleName(model.submitLabel());
    complete_->setEnabled(model.canSubmit());
    complete_->setIcon(model.isSubmitting() ? QIcon()
                                            : LineIcons::check(AppTheme::lightTheme().onFill));
    submitting_->setVisible(model.isSubmitting());
    // The sale's choices hold still while the return is stored.
    pages_->setEnabled(!model.isSubmitting());
}

void ProcessReturnDialog::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    // The scroll bar has the theme's width only now, in the window.
    fitToBar(itemScroll_, true);
    // showEvent runs on every show, but the search by the given receipt number starts only on the
    // first.
    if (started_) return;
    started_ = true;
    // A missing or blank receipt number only puts focus in the field, ready for a scan.
    if (!receiptNumber_ || receiptNumber_->trimmed().isEmpty()) {
        searchField_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Surrounding spaces are trimmed away, so "  R-1 " is searched as "R-1".
    searchField_->setText(receiptNumber_->trimmed());
    search();
}

void ProcessReturnDialog::search() {
    // The model settles its own failures; the task may be left to run.
    model_->search(searchField_->text());
}

void ProcessReturnDialog::processed(const ReturnRecord& record) {
    // Closed while the return was stored: it is stored, and the voucher is in the sales history.
    if (!result_.isOpen()) return;
    // The host is found through this dialog before the result is completed. The QPointer notices
    // if the host is destroyed before the credit note is shown.
    QPointer<DialogHost> host = DialogHost::of(this);
    result_.complete(true);
    if (host) CreditNoteDialog::show(host, record);
}

}  // namespace quillo
