/*
 * Builds the cart side of the selling screen once, then redraws it from CartPanelModel and
 * CheckoutSession whenever the model emits its changed signal. Each launched user action goes
 * through launch, which hands the step to TaskLauncher wrapped in follow; the panel then renders
 * again after the step ends and the launcher has given the control back. The panel passes itself
 * to the model, and the methods under Ports supply the dialogs, messages and visibility check. The
 * cart rows and the tender chips are rebuilt only when what they show changes. The price details
 * fold by the user's choice or, without one, by whether the lines fit.
 */
#include "features/checkout/presentation/cart_panel.h"

#include "core/domain/log.h"
#include "core/domain/money.h"
#include "core/theme/app_theme.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/messenger.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/page_navigator.h"
#include "core/widgets/progress_spinner.h"
#include "core/widgets/task_launcher.h"
#include "core/widgets/toggle_switch.h"
#include "features/checkout/presentation/held_orders_modal.h"
#include "features/checkout/presentation/hold_order_dialog.h"
#include "features/checkout/presentation/models/checkout_session.h"
#include "features/checkout/presentation/split_payment_modal.h"
#include "features/checkout/presentation/tender_icons.h"
#include "features/customers/presentation/customer_picker_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace quillo {

namespace {

// The panel's fixed width; the summary card's room below is worked out from it.
constexpr int kWidth = 430;
constexpr int kCartSpacing = 4;
// Pixels a button keeps for its frame when its text is elided.
constexpr int kNameButtonFrame = 8;
// The room inside the summary card, within the panel's and the card's margins and the card's
// border: where the points text and the redeem action stand side by side.
constexpr int kCardRoom = kWidth - 2 * 12 - 2 * 12 - 2;

// Cuts a text that the panel shows on one line with an ellipsis; the whole text stays the
// control's tooltip. A button keeps a little room for its frame.
template <typename Control>
void elideToWidth(Control* control, int frame = 0) {
    // The full text is read from the tooltip, so the caller must set the tooltip first; the cut
    // uses the control's current width, and eventFilter repeats it on every resize.
    const QString whole = control->toolTip();
    control->setText(
        control->fontMetrics().elidedText(whole, Qt::ElideRight, control->width() - frame));
}

void clearGrid(QGridLayout* grid) {
    // Takes item 0 until the grid is empty; widgets are deleted later on the event loop, while the
    // layout items are deleted at once.
    while (QLayoutItem* item = grid->takeAt(0)) {
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
}

}  // namespace

CartPanel::CartPanel(Services services, QWidget* parent)
    : QFrame(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("cartPanel"));
    setAccessibleName(QStringLiteral("Cart"));
    setFixedWidth(kWidth);
    // The panel itself is passed as the model's port; when the services carry no clock a system
    // clock is made, and the model is parented to the panel so it goes with it.
    model_ = new CartPanelModel(services_.session, services_.holdCarts, *this,
                                services_.clock ? services_.clock : std::make_shared<SystemClock>(),
                                this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 6, 12, 6);
    column->setSpacing(kCartSpacing);
    column->addWidget(buildHeader());
    column->addWidget(buildCustomerBar());

    linesArea_ = new QScrollArea(this);
    linesArea_->setObjectName(QStringLiteral("cartLines"));
    linesArea_->setAccessibleName(QStringLiteral("Cart lines"));
    linesArea_->setWidgetResizable(true);
    linesArea_->setFrameShape(QFrame::NoFrame);
    linesArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    linesArea_->setProperty("card", true);
    auto* linesHost = new QWidget(linesArea_);
    // White rows, as the cards above them.
    linesHost->setAutoFillBackground(true);
    QPalette white = linesHost->palette();
    white.setColor(QPalette::Window, AppTheme::lightTheme().surface);
    linesHost->setPalette(white);
    lines_ = new QVBoxLayout(linesHost);
    lines_->setContentsMargins(0, 0, 0, 0);
    lines_->setSpacing(0);
    // The trailing stretch keeps the rows at the top; renderLines always inserts before it and
    // removes every item except it.
    lines_->addStretch(1);
    linesArea_->setWidget(linesHost);
    // The area never shrinks below the height of one line.
    linesArea_->setMinimumHeight(kLineHeight);
    column->addWidget(linesArea_, 1);

    emptyState_ = new QWidget(this);
    emptyState_->setObjectName(QStringLiteral("cartEmptyState"));
    auto* emptyColumn = new QVBoxLayout(emptyState_);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(
        form_parts::iconLabel(LineIcons::cart(AppTheme::lightTheme().hint), 56, emptyState_));
    auto* emptyTitle =
        form_parts::label(QStringLiteral("Cart is empty"), QStringLiteral("title"), emptyState_);
    emptyTitle->setAlignment(Qt::AlignCenter);
    auto* emptyHint =
        form_parts::label(QStringLiteral("Tap products or scan barcodes to begin sale"),
                          QStringLiteral("hint"), emptyState_);
    emptyHint->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyTitle);
    emptyColumn->addWidget(emptyHint);
    emptyColumn->addStretch(1);
    // The empty state and the lines area share the stretch; renderLines shows exactly one of the
    // two.
    column->addWidget(emptyState_, 1);

    // Beside the prices it speaks of: a read that failed leaves them priced on what is in hand.
    readNotice_ = new NoticeBox(QStringLiteral("cartReadNotice"), this);
    column->addWidget(readNotice_);

    column->addWidget(buildSummary());

    tenders_ = new ChipRow(this);
    tenders_->setObjectName(QStringLiteral("tenderChooser"));
    tenders_->setAccessibleName(QStringLiteral("Payment method"));
    tenders_->setSharesWidth(true);
    connect(tenders_, &ChipRow::selectionChanged, this, [this](const QString& key) {
        // A key that names no payment method is ignored; a known one goes through the model rather
        // than straight into the chip row's state.
        if (const std::optional<PaymentMethod> method = PaymentMethod::fromName(key))
            launch(tenders_, "choose tender", *model_, &CartPanelModel::selectTender, *method);
    });
    column->addWidget(tenders_);

    splitSummary_ = new QFrame(this);
    splitSummary_->setObjectName(QStringLiteral("splitSummary"));
    splitSummary_->setProperty("chip", true);
    auto* splitRow = new QHBoxLayout(splitSummary_);
    splitRow->setContentsMargins(10, 0, 4, 0);
    splitRow->setSpacing(8);
    splitRow->addWidget(form_parts::iconLabel(TenderIcons::split(AppTheme::lightTheme().primary),
                                              18, splitSummary_));
    splitSummaryText_ = form_parts::label(QString(), {}, splitSummary_);
    splitSummaryText_->setObjectName(QStringLiteral("splitSummaryText"));
    splitSummaryText_->setAccessibleDescription(QStringLiteral("Split tenders"));
    splitSummaryText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Each resize of this label re-elides its text in eventFilter.
    splitSummaryText_->installEventFilter(this);
    auto* editSplit = form_parts::button(QStringLiteral("Edit"), QStringLiteral("editSplitButton"),
                                         QStringLiteral("text"), splitSummary_);
    connect(editSplit, &QPushButton::clicked, this, [this, editSplit] {
        launch(editSplit, "edit split", *model_, &CartPanelModel::editSplit);
    });
    splitRow->addWidget(splitSummaryText_, 1);
    splitRow->addWidget(editSplit);
    column->addWidget(splitSummary_);

    auto* chargeRow = new QHBoxLayout;
    charge_ = form_parts::button(QStringLiteral("Charge"), QStringLiteral("chargeButton"),
                                 QStringLiteral("filled"), this);
    charge_->setMinimumHeight(44);
    connect(charge_, &QPushButton::clicked, this, [this] { startCharge(); });
    chargeSpinner_ = new ProgressSpinner(20, 3, this);
    chargeSpinner_->setObjectName(QStringLiteral("chargeSpinner"));
    chargeSpinner_->setAccessibleName(QStringLiteral("Completing sale"));
    chargeSpinner_->setColor(AppTheme::lightTheme().primary);
    chargeRow->addWidget(chargeSpinner_);
    chargeRow->addWidget(charge_, 1);
    column->addLayout(chargeRow);

    // Every model change redraws the whole panel; the first render sets the initial state before
    // the model has changed anything.
    connect(model_, &CartPanelModel::changed, this, &CartPanel::render);
    render();
}

QWidget* CartPanel::buildHeader() {
    const AppTheme& theme = AppTheme::lightTheme();
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("cartHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(
        form_parts::label(QStringLiteral("Current Sale"), QStringLiteral("appBarTitle"), header));
    countBadge_ = form_parts::label(QString(), QStringLiteral("countBadge"), header);
    countBadge_->setObjectName(QStringLiteral("cartCountBadge"));
    countBadge_->setAccessibleDescription(QStringLiteral("Items in cart"));
    row->addWidget(countBadge_);
    row->addStretch(1);
    heldChip_ = form_parts::button(QString(), QStringLiteral("heldOrdersChip"),
                                   QStringLiteral("outlined"), header);
    heldChip_->setIcon(LineIcons::pause(theme.primary));
    connect(heldChip_, &QPushButton::clicked, this, [this] {
        launch(heldChip_, "open held orders", *model_, &CartPanelModel::openHeldOrders);
    });
    // Hold and Clear weigh the same: a slip must not wipe the cart.
    hold_ = form_parts::button(QStringLiteral("Hold"), QStringLiteral("holdButton"),
                               QStringLiteral("outlined"), header);
    hold_->setIcon(LineIcons::pause(theme.primary));
    connect(hold_, &QPushButton::clicked, this, [this] { startHold(); });
    clear_ = form_parts::button(QStringLiteral("Clear"), QStringLiteral("clearCartButton"),
                                QStringLiteral("outlinedDestructive"), header);
    clear_->setIcon(LineIcons::trash(theme.error));
    connect(clear_, &QPushButton::clicked, this, [this] {
        // Clearing goes straight to the session, not through the model.
        launch(clear_, "clear cart", services_.session, &CheckoutSession::clearCart);
    });
    row->addWidget(heldChip_);
    row->addWidget(hold_);
    row->addWidget(clear_);
    // Kept so that render can hold the header at the buttons' height.
    header_ = header;
    return header;
}

QWidget* CartPanel::buildCustomerBar() {
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("cartCustomerBar"));
    bar->setProperty("card", true);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 4, 6, 4);
    row->setSpacing(10);
    customerIcon_ = new QLabel(bar);
    row->addWidget(customerIcon_);
    auto* text = new QVBoxLayout;
    text->setSpacing(1);
    // The name reads as a line of text that opens the picker, not as a tall button.
    customerName_ =
        form_parts::button(QString(), QStringLiteral("customerName"), QStringLiteral("link"), bar);
    // Ignored horizontally, so a long name never widens the fixed panel; the elided text follows
    // the width instead.
    customerName_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    customerName_->installEventFilter(this);
    connect(customerName_, &QPushButton::clicked, this, [this] {
        launch(customerName_, "pick customer", *model_, &CartPanelModel::pickCustomer);
    });
    customerDetail_ = form_parts::label(QString(), QStringLiteral("lineNote"), bar);
    customerDetail_->setObjectName(QStringLiteral("customerDetail"));
    customerDetail_->setAccessibleDescription(QStringLiteral("Customer account"));
    text->addWidget(customerName_);
    text->addWidget(customerDetail_);
    row->addLayout(text, 1);
    selectCustomer_ =
        form_parts::button(QStringLiteral("Select"), QStringLiteral("selectCustomerButton"),
                           QStringLiteral("outlined"), bar);
    connect(selectCustomer_, &QPushButton::clicked, this, [this] {
        launch(selectCustomer_, "pick customer", *model_, &CartPanelModel::pickCustomer);
    });
    detachCustomer_ = form_parts::button(QString(), QStringLiteral("detachCustomerButton"),
                                         QStringLiteral("icon"), bar);
    detachCustomer_->setIcon(LineIcons::close(AppTheme::lightTheme().text));
    detachCustomer_->setToolTip(QStringLiteral("Detach customer"));
    detachCustomer_->setAccessibleName(QStringLiteral("Detach customer"));
    // Detaching takes effect at once, with no launcher and no busy state.
    connect(detachCustomer_, &QPushButton::clicked, this, [this] { model_->detachCustomer(); });
    row->addWidget(selectCustomer_);
    row->addWidget(detachCustomer_);
    return bar;
}

QWidget* CartPanel::buildSummary() {
    const AppTheme& theme = AppTheme::lightTheme();
    auto* card = new QFrame(this);
    // Kept for linesFitBesideDetails, which adds the folded details back onto this card's height.
    summaryCard_ = card;
    card->setObjectName(QStringLiteral("cartSummary"));
    card->setProperty("card", true);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 4, 12, 4);
    column->setSpacing(6);

    // The detail rows fold away while the lines need the room; Total Due always shows.
    details_ = new QWidget(card);
    details_->setObjectName(QStringLiteral("summaryDetails"));
    auto* detailColumn = new QVBoxLayout(details_);
    detailColumn->setContentsMargins(0, 0, 0, 0);
    detailColumn->setSpacing(6);
    taxMode_ = new ToggleSwitch(details_);
    taxMode_->setObjectName(QStringLiteral("taxInclusiveSwitch"));
    // The same size as the rows under it; the switch keeps to its track's height.
    QFont rowFont = taxMode_->font();
    rowFont.setPixelSize(14);
    taxMode_->setFont(rowFont);
    taxMode_->setFixedHeight(28);
    // Connected to clicked rather than toggled: the setChecked in renderSummary does not emit
    // clicked, so a redraw never flips the mode.
    connect(taxMode_, &QCheckBox::clicked, this, [this] { model_->toggleTaxInclusive(); });
    detailColumn->addWidget(taxMode_);
    auto* rowsHost = new QWidget(details_);
    summaryRows_ = new QGridLayout(rowsHost);
    summaryRows_->setContentsMargins(0, 0, 0, 0);
    summaryRows_->setVerticalSpacing(6);
    summaryRows_->setHorizontalSpacing(6);
    summaryRows_->setColumnStretch(1, 1);
    detailColumn->addWidget(rowsHost);
    column->addWidget(details_);

    loyaltyStrip_ = new QFrame(card);
    loyaltyStrip_->setObjectName(QStringLiteral("loyaltyStrip"));
    loyaltyStrip_->setProperty("chip", true);
    // A QBoxLayout rather than a fixed row, so that renderSummary can turn it from a row into a
    // column.
    loyaltyRow_ = new QBoxLayout(QBoxLayout::LeftToRight, loyaltyStrip_);
    loyaltyRow_->setContentsMargins(0, 0, 0, 0);
    loyaltyRow_->setSpacing(2);
    loyaltyPoints_ = form_parts::label(QString(), QStringLiteral("summaryRow"), loyaltyStrip_);
    loyaltyPoints_->setObjectName(QStringLiteral("loyaltyPoints"));
    loyaltyToggle_ = form_parts::button(QString(), QStringLiteral("loyaltyToggle"),
                                        QStringLiteral("link"), loyaltyStrip_);
    connect(loyaltyToggle_, &QPushButton::clicked, this, [this] { model_->toggleRedemption(); });
    loyaltyRow_->addWidget(loyaltyPoints_, 1);
    loyaltyRow_->addWidget(loyaltyToggle_, 0, Qt::AlignRight);
    column->addWidget(loyaltyStrip_);
    // What the sale earns follows what the customer holds; it folds with the detail rows.
    earn_ = form_parts::label(QString(), QStringLiteral("savings"), card);
    earn_->setObjectName(QStringLiteral("earnPoints"));
    column->addWidget(earn_);

    // Total Due comes last, right above the tenders that pay it, with the fold's switch.
    auto* totalLine = new QHBoxLayout;
    totalLine->setContentsMargins(0, 0, 0, 0);
    totalLine->setSpacing(4);
    detailsToggle_ = form_parts::button(QString(), QStringLiteral("summaryDetailsToggle"),
                                        QStringLiteral("link"), card);
    detailsToggle_->setIconSize(QSize(18, 18));
    detailsToggle_->setFixedSize(28, 28);
    connect(detailsToggle_, &QPushButton::clicked, this, [this] {
        // The user's choice is the opposite of what shows now, and it overrides the fit test until
        // the cart empties.
        detailsChoice_ = !details_->isVisible();
        updateDetails();
    });
    totalLine->addWidget(detailsToggle_);
    auto* totalHost = new QWidget(card);
    totalRows_ = new QGridLayout(totalHost);
    totalRows_->setContentsMargins(0, 0, 0, 0);
    totalRows_->setColumnStretch(0, 1);
    totalLine->addWidget(totalHost, 1);
    column->addLayout(totalLine);
    detailsToggle_->setIcon(LineIcons::chevronDown(theme.secondaryText));
    return card;
}

QWidget* CartPanel::lineRow(const CheckoutLine& line, int amountWidth) {
    const AppTheme& theme = AppTheme::lightTheme();
    const QString id = line.product.id;
    // Created without a parent; it gets one when renderLines inserts it into the lines layout.
    auto* tile = new QFrame;
    tile->setObjectName(QStringLiteral("cartLine_") + id);
    tile->setAccessibleName(line.product.name);
    tile->setFrameShape(QFrame::NoFrame);
    // The theme's narrower steppers and bin: the room goes to the name.
    tile->setProperty("cartLine", true);
    // A name too long for its room wraps, and only its own row grows.
    tile->setMinimumHeight(kLineHeight);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(12, 3, 2, 3);
    row->setSpacing(4);

    auto* text = new QVBoxLayout;
    text->setSpacing(0);
    auto* name = form_parts::label(line.product.name, QStringLiteral("lineName"), tile);
    name->setObjectName(QStringLiteral("lineName"));
    name->setAccessibleName(line.product.name);
    // Whole, never cut: the size at its end is what tells two lines of one brand apart.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name->setWordWrap(true);
    auto* price = form_parts::label(
        Money::formatNaira(line.product.sellingPriceKobo) + QStringLiteral(" each"),
        QStringLiteral("lineNote"), tile);
    price->setObjectName(QStringLiteral("linePrice"));
    price->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    text->addStretch(1);
    text->addWidget(name);
    text->addWidget(price);
    text->addStretch(1);
    row->addLayout(text, 1);

    auto* minus = form_parts::button(QString(), QStringLiteral("decrementButton"),
                                     QStringLiteral("stepper"), tile);
    minus->setIcon(LineIcons::minus(theme.text));
    minus->setAccessibleName(QStringLiteral("One less ") + line.product.name);
    connect(minus, &QPushButton::clicked, this, [this, id, minus] {
        // Passes false, the one-unit removal that the action's name states.
        launch(minus, "remove one unit", services_.session, &CheckoutSession::remove, id, false);
    });
    auto* quantity =
        form_parts::label(Money::formatInt(line.quantity), QStringLiteral("lineName"), tile);
    quantity->setObjectName(QStringLiteral("lineQuantity"));
    quantity->setAccessibleDescription(QStringLiteral("Quantity of ") + line.product.name);
    quantity->setAlignment(Qt::AlignCenter);
    quantity->setMinimumWidth(24);
    auto* plus = form_parts::button(QString(), QStringLiteral("incrementButton"),
                                    QStringLiteral("stepper"), tile);
    plus->setIcon(LineIcons::plus(theme.text));
    plus->setAccessibleName(QStringLiteral("One more ") + line.product.name);
    // The model decides whether one more unit may be added; this is set only when the row is
    // built, and rows are rebuilt only when the cart changes.
    plus->setEnabled(model_->canIncrement(line));
    const CatalogProduct product = line.product;
    // The product is copied into the lambda; a press adds it to the session directly, without the
    // launcher.
    connect(plus, &QPushButton::clicked, this, [this, product] { services_.session.add(product); });
    row->addWidget(minus);
    row->addWidget(quantity);
    row->addWidget(plus);

    // The undiscounted gross, price × quantity: the same figure renderLines measures for the
    // column width.
    auto* amount =
        form_parts::label(Money::formatNaira(line.product.sellingPriceKobo * line.quantity),
                          QStringLiteral("lineAmount"), tile);
    amount->setObjectName(QStringLiteral("lineAmount"));
    amount->setAccessibleDescription(QStringLiteral("Amount of ") + line.product.name);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Every line's amount column is as wide as the widest, so steppers stand in one place.
    amount->setFixedWidth(amountWidth);
    row->addSpacing(4);
    row->addWidget(amount);

    auto* remove = form_parts::button(QString(), QStringLiteral("removeLineButton"),
                                      QStringLiteral("icon"), tile);
    remove->setIcon(LineIcons::trash(theme.error));
    remove->setAccessibleName(QStringLiteral("Remove ") + line.product.name);
    remove->setToolTip(QStringLiteral("Remove"));
    connect(remove, &QPushButton::clicked, this, [this, id, remove] {
        // Passes true, the whole-line removal that the action's name states.
        launch(remove, "remove line", services_.session, &CheckoutSession::remove, id, true);
    });
    row->addWidget(remove);
    return tile;
}

void CartPanel::render() {
    const AppTheme& theme = AppTheme::lightTheme();
    const CheckoutSession& session = services_.session;
    const bool hasLines = model_->hasLines();

    // The badge shows the model's item count and hides at zero.
    countBadge_->setText(Money::formatInt(model_->itemCount()));
    countBadge_->setVisible(model_->itemCount() > 0);
    const QString held = model_->heldChipText();
    heldChip_->setText(held);
    heldChip_->setAccessibleName(held);
    // The chip hides whenever the model gives it no text.
    heldChip_->setVisible(!held.isEmpty());
    hold_->setVisible(hasLines);
    clear_->setVisible(hasLines);
    // The row keeps the buttons' height while they are hidden, so the first item of a sale does
    // not move the column under it. Measured here: the theme sizes them once they are polished.
    hold_->ensurePolished();
    header_->setMinimumHeight(hold_->sizeHint().height());

    const bool attached = session.customer().has_value();
    customerIcon_->setPixmap(
        (attached ? LineIcons::personFilled(theme.primary) : LineIcons::person(theme.hint))
            .pixmap(24, 24));
    customerName_->setToolTip(model_->customerTitle());
    // The tooltip is set first because elideToWidth reads the full text from it.
    elideToWidth(customerName_, kNameButtonFrame);
    customerName_->setAccessibleName(QStringLiteral("Customer: ") + model_->customerTitle());
    customerDetail_->setText(model_->customerDetail());
    selectCustomer_->setVisible(!attached);
    detachCustomer_->setVisible(attached);

    renderLines();
    readNotice_->setNotice(MessageKind::Warning, model_->readNotice());
    renderSummary();

    // The chips are made again only when the offer changes: a chip may be the one being pressed.
    QList<ChipRow::Chip> chips;
    QStringList keys;
    for (const CartPanelModel::Tender& tender : model_->tenders()) {
        chips.push_back({tender.method.name(), tender.label});
        keys << tender.method.name();
    }
    // Compared by key only: the chips are rebuilt when the set or the order of the tenders
    // changes.
    if (keys != shownTenders_) {
        shownTenders_ = keys;
        tenders_->setChips(chips);
        for (const CartPanelModel::Tender& tender : model_->tenders()) {
            // The chosen chip's icon takes the chip's own accent, as its label does.
            QIcon icon;
            // Each chip icon carries an off pixmap and an on pixmap, drawn at twice the 16×16 size
            // for high-density screens.
            for (const auto& [state, colour] :
                 {std::pair{QIcon::Off, theme.text}, std::pair{QIcon::On, theme.primary}})
                icon.addPixmap(TenderIcons::of(tender.method, colour).pixmap(QSize(16, 16), 2.0),
                               QIcon::Normal, state);
            tenders_->setChipIcon(tender.method.name(), icon);
        }
    }
    // Set on every render, so the selection always follows the model's tender, whatever chip was
    // pressed.
    tenders_->setSelectedKey(model_->selectedTender().name());

    const QString split = model_->splitSummary();
    splitSummaryText_->setToolTip(split);
    elideToWidth(splitSummaryText_);
    // The split row shows only when the model gives a summary.
    splitSummary_->setVisible(!split.isEmpty());

    charge_->setText(model_->chargeText());
    // No tick while the cart is empty or a sale is in progress.
    charge_->setIcon(hasLines && !model_->isProcessing() ? LineIcons::check(theme.surface)
                                                         : QIcon());
    // While the launcher holds the button busy, its enabled state is left to the launcher, so a
    // redraw in the middle of a sale cannot enable it again.
    if (!TaskLauncher::isBusy(charge_)) charge_->setEnabled(model_->chargeEnabled());
    // The spinner shows only while the model reports a sale in progress.
    chargeSpinner_->setVisible(model_->isProcessing());
    // Called last, because the fold test measures the rows that were just filled.
    updateDetails();
}

void CartPanel::renderLines() {
    const std::vector<CheckoutLine>& cart = services_.session.cart();
    // The visibility is set before the early return, so it stays right even when the rows are not
    // rebuilt.
    linesArea_->setVisible(!cart.empty());
    emptyState_->setVisible(cart.empty());
    // An unchanged cart keeps its existing rows and their widgets.
    if (shownLines_ && *shownLines_ == cart) return;
    shownLines_ = cart;
    // Removes every row and divider and leaves the trailing stretch.
    while (lines_->count() > 1) {
        QLayoutItem* item = lines_->takeAt(0);
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    // The amounts' font, as the theme gives it to them.
    QFont amountFont = font();
    amountFont.setPixelSize(14);
    amountFont.setBold(true);
    const QFontMetrics amounts(amountFont);
    // Starts from the width of "₦0.00" so the column has a floor, then widens it to the largest
    // line amount.
    int amountWidth = amounts.horizontalAdvance(QStringLiteral("₦0.00"));
    for (const CheckoutLine& line : cart)
        amountWidth = qMax(amountWidth, amounts.horizontalAdvance(Money::formatNaira(
                                            line.product.sellingPriceKobo * line.quantity)));
    int at = 0;
    for (const CheckoutLine& line : cart) {
        // A divider goes before every line except the first: three lines make five items, with the
        // stretch still last.
        if (at > 0) {
            auto* divider = new QFrame;
            divider->setFrameShape(QFrame::HLine);
            divider->setFrameShadow(QFrame::Plain);
            lines_->insertWidget(at++, divider);
        }
        // Two pixels of slack over the measured width.
        lines_->insertWidget(at++, lineRow(line, amountWidth + 2));
    }
}

void CartPanel::renderSummary() {
    const AppTheme& theme = AppTheme::lightTheme();
    // A button reads "&" as a mnemonic mark: doubled, it shows.
    taxMode_->setText(QString(model_->taxModeText()).replace(u'&', QStringLiteral("&&")));
    taxMode_->setAccessibleName(model_->taxModeText());
    // The switch shows the session's mode, not the user's last click.
    taxMode_->setChecked(services_.session.taxInclusive());

    // Both grids are emptied and filled again on every render.
    clearGrid(summaryRows_);
    clearGrid(totalRows_);
    int row = 0;
    for (const CartPanelModel::SummaryRow& r : model_->summaryRows()) {
        const bool total = r.kind == CartPanelModel::RowKind::Total;
        const bool discount = r.kind == CartPanelModel::RowKind::Discount;
        // A Total row goes to the total grid beside the fold switch; every other row goes to the
        // detail grid in the model's order.
        QGridLayout* grid = total ? totalRows_ : summaryRows_;
        QWidget* host = grid->parentWidget();
        const QString role = total      ? QStringLiteral("totalDue")
                             : discount ? QStringLiteral("savings")
                                        : QStringLiteral("summaryRow");
        auto* caption = form_parts::label(r.label, role, host);
        caption->setObjectName(QStringLiteral("summaryLabel_") + r.key);
        auto* value = form_parts::label(r.value, role, host);
        value->setObjectName(QStringLiteral("summaryValue_") + r.key);
        value->setAccessibleDescription(r.label);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (total) {
            totalRows_->addWidget(caption, 0, 0);
            totalRows_->addWidget(value, 0, 1);
            continue;
        }
        // Savings carry the offer icon before their label.
        if (discount) {
            auto* icon = new QLabel(host);
            icon->setObjectName(QStringLiteral("summaryIcon_") + r.key);
            icon->setPixmap(LineIcons::percent(theme.success).pixmap(16, 16));
            summaryRows_->addWidget(icon, row, 0);
        }
        // A discount's caption sits in column 1 after its icon, other captions span columns 0 and
        // 1, and every value stands in column 2.
        summaryRows_->addWidget(caption, row, discount ? 1 : 0, 1, discount ? 1 : 2);
        summaryRows_->addWidget(value, row, 2);
        ++row;
    }

    loyaltyStrip_->setVisible(model_->showsLoyalty());
    loyaltyPoints_->setText(model_->loyaltyText());
    loyaltyToggle_->setText(model_->loyaltyAction());
    loyaltyToggle_->setAccessibleName(model_->loyaltyAction());
    // One line across the card while both fit; otherwise the action goes under the points,
    // never squeezing them onto two lines.
    // Measured in the theme's font, which a label takes when it is polished.
    loyaltyPoints_->ensurePolished();
    loyaltyToggle_->ensurePolished();
    const int wanted = loyaltyPoints_->sizeHint().width() + loyaltyToggle_->sizeHint().width() +
                       loyaltyRow_->spacing();
    // With kCardRoom at 380, points text of 250 and an action of 100 plus a spacing of 2 need 352
    // and share one row; 260 and 120 need 382 and stack.
    loyaltyRow_->setDirection(wanted <= kCardRoom ? QBoxLayout::LeftToRight
                                                  : QBoxLayout::TopToBottom);
    earn_->setText(model_->earnText());
}

bool CartPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        // Only the two controls this panel filters reach this code, the split summary text and the
        // customer name; each is re-elided at its new width, and the button keeps its frame room.
        if (auto* label = qobject_cast<QLabel*>(watched))
            elideToWidth(label);
        else if (auto* button = qobject_cast<QPushButton*>(watched))
            elideToWidth(button, kNameButtonFrame);
    }
    // The event is passed on unhandled, so the controls still resize as usual.
    return QFrame::eventFilter(watched, event);
}

void CartPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // A new height can change whether the lines fit beside the details.
    updateDetails();
}

bool CartPanel::linesFitBesideDetails() const {
    const std::size_t count = services_.session.cart().size();
    // An empty cart counts as fitting.
    if (count == 0) return true;
    // The constructor's column, whose items are walked in order.
    const auto* column = static_cast<const QVBoxLayout*>(layout());
    const QMargins margins = column->contentsMargins();
    int taken = margins.top() + margins.bottom();
    int shown = 0;
    for (int i = 0; i < column->count(); ++i) {
        QLayoutItem* item = column->itemAt(i);
        // The lines area and the empty state count toward the spacing but not toward the height
        // taken.
        if (item->widget() == linesArea_ || item->widget() == emptyState_) {
            ++shown;
            continue;
        }
        // Hidden items add neither height nor spacing.
        if (item->isEmpty()) continue;
        ++shown;
        taken += item->sizeHint().height();
        // While the details are folded, their height is added back, and so is the earn line's when
        // it has text; the test therefore asks whether the lines fit with the details open, and
        // the answer does not change just because they fold.
        if (item->widget() == summaryCard_ && details_->isHidden()) {
            const int spacing = summaryCard_->layout()->spacing();
            taken += details_->sizeHint().height() + spacing;
            if (!earn_->text().isEmpty()) taken += earn_->sizeHint().height() + spacing;
        }
    }
    // One spacing between each pair of shown items: five shown items add four spacings.
    taken += column->spacing() * qMax(0, shown - 1);
    // The rows, a long name's taller than the rest, and the dividers between them.
    const int needed = linesArea_->widget()->layout()->totalHeightForWidth(linesArea_->width());
    // E.g. a 700-pixel panel with 520 taken leaves 180; three 60-pixel rows with two 1-pixel
    // dividers need 182, so the details fold.
    return needed <= height() - taken;
}

void CartPanel::updateDetails() {
    const bool hasLines = model_->hasLines();
    // An empty cart forgets the user's choice, so the next sale starts from the fit test.
    if (!hasLines) detailsChoice_.reset();
    // The user's choice wins; without one, the fold follows the fit test.
    const bool open = detailsChoice_.value_or(linesFitBesideDetails());
    details_->setVisible(open);
    earn_->setVisible(open && !earn_->text().isEmpty());
    const AppTheme& theme = AppTheme::lightTheme();
    detailsToggle_->setIcon(open ? LineIcons::chevronDown(theme.secondaryText)
                                 : LineIcons::chevronRight(theme.secondaryText));
    const QString action =
        open ? QStringLiteral("Hide price details") : QStringLiteral("Show price details");
    detailsToggle_->setAccessibleName(action);
    detailsToggle_->setToolTip(action);
    // The fold switch shows only while the cart has lines.
    detailsToggle_->setVisible(hasLines);
}

// The task launcher gives the control back its state once the action ends: what the action
// changed is shown after that.
void CartPanel::renderAfterAction() {
    // A zero-delay timer runs the redraw on the event loop, after the launcher has restored the
    // control.
    QTimer::singleShot(0, this, &CartPanel::render);
}

void CartPanel::startCharge() {
    launch(charge_, "complete sale", services_.session, &CheckoutSession::completeSale);
}

void CartPanel::startHold() {
    launch(hold_, "park cart", *model_, &CartPanelModel::holdCurrentCart);
}

template <typename Target, typename... Params, typename... Args>
void CartPanel::launch(QWidget* control, const char* name, Target& target,
                       QCoro::Task<> (Target::*step)(Params...), Args&&... args) {
    // follow is the coroutine the launcher runs; it awaits the step and then asks for a render.
    TaskLauncher::run(this, control, &CartPanel::follow<Target, Params...>, name, &target, step,
                      std::forward<Args>(args)...);
}

template <typename Target, typename... Params>
QCoro::Task<> CartPanel::follow(Target* target, QCoro::Task<> (Target::*step)(Params...),
                                Params... args) {
    // Guards against the panel being destroyed while the step is awaited.
    QPointer<CartPanel> self(this);
    // The arguments are held by value in this coroutine, so they outlive the frame of the call
    // that launched it.
    auto stepping = (target->*step)(std::move(args)...);
    co_await stepping;
    // Drawn even when the step changed nothing: a refused tender's chip goes back to the old one.
    if (self) renderAfterAction();
}

// Ports.

bool CartPanel::isShown() const {
    // Outside a page navigator the panel counts as shown.
    const PageNavigator* navigator = PageNavigator::of(this);
    return !navigator || navigator->isShown(this);
}

void CartPanel::showMessage(const QString& text, MessageKind kind,
                            std::chrono::milliseconds duration) {
    // Without a message bar, the text goes to the log.
    if (Messenger* messenger = Messenger::of(this))
        messenger->showMessage(text, kind, duration);
    else
        qCWarning(lcQuillo).noquote() << "No message bar for:" << text;
}

QFuture<std::optional<Customer>> CartPanel::pickCustomer(std::optional<Customer> current) {
    return CustomerPickerDialog::show(this, services_.customers, std::move(current));
}

QFuture<std::optional<std::vector<PaymentLine>>> CartPanel::allocateSplit(
    std::optional<Customer> customer, qint64 amountDueKobo) {
    return SplitPaymentModal::show(this, std::move(customer), amountDueKobo)
        .then([](const std::optional<SplitPaymentResult>& result) {
            // Only the tender lines of the split result are handed back; a cancelled dialog gives
            // nullopt.
            return result ? std::optional<std::vector<PaymentLine>>(result->lines) : std::nullopt;
        });
}

QFuture<std::optional<QString>> CartPanel::askHoldLabel(QString defaultLabel) {
    return HoldOrderDialog::show(this, std::move(defaultLabel));
}

QFuture<std::optional<HeldOrderWithLines>> CartPanel::pickHeldOrder() {
    return HeldOrdersModal::show(this, services_.holdCarts);
}

}  // namespace quillo
