#include "features/checkout/presentation/cart_panel.h"

#include "core/domain/log.h"
#include "core/domain/money.h"
#include "core/theme/app_theme.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/messenger.h"
#include "core/widgets/page_navigator.h"
#include "core/widgets/progress_spinner.h"
#include "core/widgets/task_launcher.h"
#include "core/widgets/toggle_switch.h"
#include "features/checkout/presentation/checkout_session.h"
#include "features/checkout/presentation/held_orders_modal.h"
#include "features/checkout/presentation/hold_order_dialog.h"
#include "features/checkout/presentation/split_payment_modal.h"
#include "features/customers/presentation/customer_picker_dialog.h"

#include <QCheckBox>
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

constexpr int kWidth = 430;

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

}  // namespace

CartPanel::CartPanel(Services services, QWidget* parent)
    : QFrame(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("cartPanel"));
    setAccessibleName(QStringLiteral("Cart"));
    setFixedWidth(kWidth);
    model_ = new CartPanelModel(services_.session, services_.holdCarts, *this,
                                services_.clock ? services_.clock : std::make_shared<SystemClock>(),
                                this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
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
    lines_->addStretch(1);
    linesArea_->setWidget(linesHost);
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
    column->addWidget(emptyState_, 1);

    column->addWidget(buildSummary());

    tenders_ = new ChipRow(this);
    tenders_->setObjectName(QStringLiteral("tenderChooser"));
    tenders_->setAccessibleName(QStringLiteral("Payment method"));
    connect(tenders_, &ChipRow::selectionChanged, this, [this](const QString& key) {
        if (const std::optional<PaymentMethod> method = PaymentMethod::fromName(key))
            launch(tenders_, "choose tender", *model_, &CartPanelModel::selectTender, *method);
    });
    column->addWidget(tenders_);

    splitSummary_ = new QFrame(this);
    splitSummary_->setObjectName(QStringLiteral("splitSummary"));
    splitSummary_->setProperty("chip", true);
    auto* splitRow = new QHBoxLayout(splitSummary_);
    splitRow->setContentsMargins(8, 4, 8, 4);
    splitSummaryText_ = form_parts::label(QString(), {}, splitSummary_);
    splitSummaryText_->setObjectName(QStringLiteral("splitSummaryText"));
    splitSummaryText_->setAccessibleDescription(QStringLiteral("Split tenders"));
    splitSummaryText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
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
    charge_->setMinimumHeight(52);
    connect(charge_, &QPushButton::clicked, this, [this] { startCharge(); });
    chargeSpinner_ = new ProgressSpinner(20, 3, this);
    chargeSpinner_->setObjectName(QStringLiteral("chargeSpinner"));
    chargeSpinner_->setAccessibleName(QStringLiteral("Completing sale"));
    chargeSpinner_->setColor(AppTheme::lightTheme().primary);
    chargeRow->addWidget(chargeSpinner_);
    chargeRow->addWidget(charge_, 1);
    column->addLayout(chargeRow);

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
        launch(clear_, "clear cart", services_.session, &CheckoutSession::clearCart);
    });
    row->addWidget(heldChip_);
    row->addWidget(hold_);
    row->addWidget(clear_);
    return header;
}

QWidget* CartPanel::buildCustomerBar() {
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("cartCustomerBar"));
    bar->setProperty("card", true);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 6, 8, 6);
    customerIcon_ = new QLabel(bar);
    row->addWidget(customerIcon_);
    auto* text = new QVBoxLayout;
    text->setSpacing(0);
    customerName_ =
        form_parts::button(QString(), QStringLiteral("customerName"), QStringLiteral("text"), bar);
    customerName_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    customerName_->setStyleSheet(QStringLiteral("text-align: left; padding-left: 0;"));
    connect(customerName_, &QPushButton::clicked, this, [this] {
        launch(customerName_, "pick customer", *model_, &CartPanelModel::pickCustomer);
    });
    customerDetail_ = form_parts::label(QString(), QStringLiteral("hint"), bar);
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
    connect(detachCustomer_, &QPushButton::clicked, this, [this] { model_->detachCustomer(); });
    row->addWidget(selectCustomer_);
    row->addWidget(detachCustomer_);
    return bar;
}

QWidget* CartPanel::buildSummary() {
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("cartSummary"));
    card->setProperty("card", true);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(4);
    taxMode_ = new ToggleSwitch(card);
    taxMode_->setObjectName(QStringLiteral("taxInclusiveSwitch"));
    // The summary card is tight: the switch keeps to its track's height plus a little.
    taxMode_->setFixedHeight(28);
    connect(taxMode_, &QCheckBox::clicked, this, [this] { model_->toggleTaxInclusive(); });
    column->addWidget(taxMode_);
    auto* rowsHost = new QWidget(card);
    summaryRows_ = new QGridLayout(rowsHost);
    summaryRows_->setContentsMargins(0, 0, 0, 0);
    summaryRows_->setVerticalSpacing(2);
    column->addWidget(rowsHost);

    loyaltyStrip_ = new QFrame(card);
    loyaltyStrip_->setObjectName(QStringLiteral("loyaltyStrip"));
    loyaltyStrip_->setProperty("chip", true);
    auto* loyaltyRow = new QHBoxLayout(loyaltyStrip_);
    loyaltyRow->setContentsMargins(6, 2, 6, 2);
    loyaltyPoints_ = form_parts::label(QString(), {}, loyaltyStrip_);
    loyaltyPoints_->setObjectName(QStringLiteral("loyaltyPoints"));
    // Beside "Redeeming … pts (−…)" the count needs a second line.
    loyaltyPoints_->setWordWrap(true);
    loyaltyToggle_ = form_parts::button(QString(), QStringLiteral("loyaltyToggle"),
                                        QStringLiteral("text"), loyaltyStrip_);
    connect(loyaltyToggle_, &QPushButton::clicked, this, [this] { model_->toggleRedemption(); });
    loyaltyRow->addWidget(loyaltyPoints_, 1);
    loyaltyRow->addWidget(loyaltyToggle_);
    column->addWidget(loyaltyStrip_);

    earn_ = form_parts::label(QString(), QStringLiteral("success"), card);
    earn_->setObjectName(QStringLiteral("earnPoints"));
    column->addWidget(earn_);

    // Total Due comes last, right above the tenders that pay it.
    auto* totalHost = new QWidget(card);
    totalRows_ = new QGridLayout(totalHost);
    totalRows_->setContentsMargins(0, 4, 0, 0);
    column->addWidget(totalHost);
    return card;
}

QWidget* CartPanel::lineTile(const CheckoutLine& line) {
    const AppTheme& theme = AppTheme::lightTheme();
    const QString id = line.product.id;
    auto* tile = new QFrame;
    tile->setObjectName(QStringLiteral("cartLine_") + id);
    tile->setAccessibleName(line.product.name);
    tile->setFrameShape(QFrame::NoFrame);
    auto* grid = new QGridLayout(tile);
    grid->setContentsMargins(12, 8, 8, 8);
    grid->setVerticalSpacing(2);
    auto* name = form_parts::label(line.product.name, {}, tile);
    name->setObjectName(QStringLiteral("lineName"));
    QFont nameFont = name->font();
    nameFont.setWeight(QFont::DemiBold);
    name->setFont(nameFont);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* price = form_parts::label(
        Money::formatNaira(line.product.sellingPriceKobo) + QStringLiteral(" each"),
        QStringLiteral("hint"), tile);
    auto* remove = form_parts::button(QString(), QStringLiteral("removeLineButton"),
                                      QStringLiteral("icon"), tile);
    remove->setIcon(LineIcons::trash(theme.error));
    remove->setAccessibleName(QStringLiteral("Remove ") + line.product.name);
    remove->setToolTip(QStringLiteral("Remove"));
    connect(remove, &QPushButton::clicked, this, [this, id, remove] {
        launch(remove, "remove line", services_.session, &CheckoutSession::remove, id, true);
    });
    auto* minus = form_parts::button(QString(), QStringLiteral("decrementButton"),
                                     QStringLiteral("stepper"), tile);
    minus->setIcon(LineIcons::minus(theme.text));
    minus->setAccessibleName(QStringLiteral("One less ") + line.product.name);
    connect(minus, &QPushButton::clicked, this, [this, id, minus] {
        launch(minus, "remove one unit", services_.session, &CheckoutSession::remove, id, false);
    });
    auto* quantity = form_parts::label(Money::formatInt(line.quantity), {}, tile);
    quantity->setObjectName(QStringLiteral("lineQuantity"));
    quantity->setAccessibleDescription(QStringLiteral("Quantity of ") + line.product.name);
    quantity->setAlignment(Qt::AlignCenter);
    quantity->setMinimumWidth(36);
    auto* plus = form_parts::button(QString(), QStringLiteral("incrementButton"),
                                    QStringLiteral("stepper"), tile);
    plus->setIcon(LineIcons::plus(theme.text));
    plus->setAccessibleName(QStringLiteral("One more ") + line.product.name);
    plus->setEnabled(model_->canIncrement(line));
    const CatalogProduct product = line.product;
    connect(plus, &QPushButton::clicked, this, [this, product] { services_.session.add(product); });
    auto* amount = form_parts::label(
        Money::formatNaira(line.product.sellingPriceKobo * line.quantity), {}, tile);
    QFont strong = amount->font();
    strong.setBold(true);
    amount->setFont(strong);
    amount->setObjectName(QStringLiteral("lineAmount"));
    amount->setAccessibleDescription(QStringLiteral("Amount of ") + line.product.name);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A fixed column for the amount keeps every line's steppers in one place.
    amount->setMinimumWidth(
        amount->fontMetrics().horizontalAdvance(QStringLiteral("₦9,999,999.99")));

    grid->addWidget(name, 0, 0, 1, 4);
    grid->addWidget(remove, 0, 4);
    grid->addWidget(price, 1, 0);
    grid->addWidget(minus, 1, 1);
    grid->addWidget(quantity, 1, 2);
    grid->addWidget(plus, 1, 3);
    grid->addWidget(amount, 1, 4);
    grid->setColumnStretch(0, 1);
    return tile;
}

void CartPanel::render() {
    const AppTheme& theme = AppTheme::lightTheme();
    const CheckoutSession& session = services_.session;
    const bool hasLines = model_->hasLines();

    countBadge_->setText(Money::formatInt(model_->itemCount()));
    countBadge_->setVisible(model_->itemCount() > 0);
    const QString held = model_->heldChipText();
    heldChip_->setText(held);
    heldChip_->setAccessibleName(held);
    heldChip_->setVisible(!held.isEmpty());
    hold_->setVisible(hasLines);
    clear_->setVisible(hasLines);

    const bool attached = session.customer().has_value();
    customerIcon_->setPixmap(
        LineIcons::person(attached ? theme.primary : theme.hint).pixmap(24, 24));
    customerName_->setText(model_->customerTitle());
    customerName_->setAccessibleName(QStringLiteral("Customer: ") + model_->customerTitle());
    customerDetail_->setText(model_->customerDetail());
    selectCustomer_->setVisible(!attached);
    detachCustomer_->setVisible(attached);

    renderLines();
    renderSummary();

    // The chips are made again only when the offer changes: a chip may be the one being pressed.
    QList<ChipRow::Chip> chips;
    QStringList keys;
    for (const CartPanelModel::Tender& tender : model_->tenders()) {
        chips.push_back({tender.method.name(), tender.label});
        keys << tender.method.name();
    }
    if (keys != shownTenders_) {
        shownTenders_ = keys;
        tenders_->setChips(chips);
    }
    tenders_->setSelectedKey(model_->selectedTender().name());

    const QString split = model_->splitSummary();
    splitSummaryText_->setText(split);
    splitSummaryText_->setToolTip(split);
    splitSummary_->setVisible(!split.isEmpty());

    charge_->setText(model_->chargeText());
    charge_->setIcon(hasLines && !model_->isProcessing() ? LineIcons::check(theme.surface)
                                                         : QIcon());
    if (!TaskLauncher::isBusy(charge_)) charge_->setEnabled(model_->chargeEnabled());
    chargeSpinner_->setVisible(model_->isProcessing());
}

void CartPanel::renderLines() {
    const std::vector<CheckoutLine>& cart = services_.session.cart();
    linesArea_->setVisible(!cart.empty());
    emptyState_->setVisible(cart.empty());
    if (shownLines_ && *shownLines_ == cart) return;
    shownLines_ = cart;
    while (lines_->count() > 1) {
        QLayoutItem* item = lines_->takeAt(0);
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    int at = 0;
    for (const CheckoutLine& line : cart) {
        if (at > 0) {
            auto* divider = new QFrame;
            divider->setFrameShape(QFrame::HLine);
            divider->setFrameShadow(QFrame::Plain);
            lines_->insertWidget(at++, divider);
        }
        lines_->insertWidget(at++, lineTile(line));
    }
}

void CartPanel::renderSummary() {
    const AppTheme& theme = AppTheme::lightTheme();
    // A button reads "&" as a mnemonic mark: doubled, it shows.
    taxMode_->setText(QString(model_->taxModeText()).replace(u'&', QStringLiteral("&&")));
    taxMode_->setAccessibleName(model_->taxModeText());
    taxMode_->setChecked(services_.session.taxInclusive());

    for (QGridLayout* grid : {summaryRows_, totalRows_}) {
        while (QLayoutItem* item = grid->takeAt(0)) {
            if (QWidget* widget = item->widget()) widget->deleteLater();
            delete item;
        }
    }
    int row = 0;
    for (const CartPanelModel::SummaryRow& r : model_->summaryRows()) {
        const bool total = r.kind == CartPanelModel::RowKind::Total;
        QGridLayout* grid = total ? totalRows_ : summaryRows_;
        const QString role = total ? QStringLiteral("title") : QStringLiteral("body");
        auto* caption = form_parts::label(r.label, role, grid->parentWidget());
        caption->setObjectName(QStringLiteral("summaryLabel_") + r.key);
        auto* value = form_parts::label(r.value, role, grid->parentWidget());
        value->setObjectName(QStringLiteral("summaryValue_") + r.key);
        value->setAccessibleDescription(r.label);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (r.kind == CartPanelModel::RowKind::Discount) {
            setTextColour(caption, theme.success);
            setTextColour(value, theme.success);
        }
        const int at = total ? 0 : row++;
        grid->addWidget(caption, at, 0);
        grid->addWidget(value, at, 1);
    }

    loyaltyStrip_->setVisible(model_->showsLoyalty());
    loyaltyPoints_->setText(model_->loyaltyText());
    loyaltyToggle_->setText(model_->loyaltyAction());
    loyaltyToggle_->setAccessibleName(model_->loyaltyAction());
    earn_->setText(model_->earnText());
    earn_->setVisible(!model_->earnText().isEmpty());
}

// The task launcher gives the control back its state once the action ends: what the action
// changed is shown after that.
void CartPanel::renderAfterAction() {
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
    TaskLauncher::run(this, control, &CartPanel::follow<Target, Params...>, name, &target, step,
                      std::forward<Args>(args)...);
}

template <typename Target, typename... Params>
QCoro::Task<> CartPanel::follow(Target* target, QCoro::Task<> (Target::*step)(Params...),
                                Params... args) {
    QPointer<CartPanel> self(this);
    auto stepping = (target->*step)(std::move(args)...);
    co_await stepping;
    // Drawn even when the step changed nothing: a refused tender's chip goes back to the old one.
    if (self) renderAfterAction();
}

// Ports.

bool CartPanel::isShown() const {
    const PageNavigator* navigator = PageNavigator::of(this);
    return !navigator || navigator->isShown(this);
}

void CartPanel::showMessage(const QString& text, MessageKind kind,
                            std::chrono::milliseconds duration) {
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
