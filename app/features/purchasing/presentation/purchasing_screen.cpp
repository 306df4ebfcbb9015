/*
 * Shows the purchasing page as two tabs, purchase orders and suppliers, each a live list model fed
 * by a repository watch, wrapped in a ListStateView with a retry and an empty panel. The app bar
 * holds one action per tab, and only the shown tab's action is visible. New order, add supplier
 * and receive run as coroutines through TaskLauncher: they may ask the view model to prepare data,
 * then show a dialog through DialogHost, await its result and hand it back to the view model to
 * write. After each await a QPointer check stops the task if the screen is gone, and the view
 * model's notify messages go to the Messenger.
 */
#include "features/purchasing/presentation/purchasing_screen.h"

#include "core/domain/money.h"
#include "core/models/live_list_model.h"
#include "core/theme/app_theme.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/messenger.h"
#include "core/widgets/row_button.h"
#include "core/widgets/row_list_view.h"
#include "core/widgets/task_launcher.h"
#include "features/purchasing/application/purchasing_repository.h"
#include "features/purchasing/presentation/new_order_dialog.h"
#include "features/purchasing/presentation/order_delegate.h"
#include "features/purchasing/presentation/receive_dialog.h"
#include "features/purchasing/presentation/supplier_delegate.h"
#include "features/purchasing/presentation/supplier_dialog.h"

#include <qcoro/qcorofuture.h>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quillo {

namespace {

using form_parts::button;

// A tab's page: a small section heading over its list, inset like the other back-office pages;
// the tab's action sits in the title bar.
QWidget* tabPage(const QString& heading, QWidget* content) {
    // Created without a parent; addTab reparents it into the tab widget.
    auto* page = new QWidget;
    page->setAccessibleName(heading);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    column->addWidget(form_parts::label(heading, QStringLiteral("section"), page));
    // Stretch 1 gives the list all the height under the heading.
    column->addWidget(content, 1);
    return page;
}

// An empty tab: the line icon of what the tab lists over its empty text.
QWidget* emptyPanel(const QString& name, const QIcon& icon, const QString& text) {
    auto* panel = new QWidget;
    panel->setObjectName(name);
    auto* column = new QVBoxLayout(panel);
    column->setSpacing(12);
    // Stretches of 1 above and 2 below put the icon and text about a third of the way down.
    column->addStretch(1);
    auto* picture = new QLabel(panel);
    picture->setPixmap(icon.pixmap(48, 48));
    column->addWidget(picture, 0, Qt::AlignHCenter);
    QLabel* shown = form_parts::label(text, QStringLiteral("state"), panel);
    shown->setAlignment(Qt::AlignCenter);
    shown->setWordWrap(true);
    column->addWidget(shown);
    column->addStretch(2);
    return panel;
}

}  // namespace

PurchasingScreen::PurchasingScreen(Services services, QWidget* parent)
    : PageFrame(QStringLiteral("Purchasing, Suppliers & Stock Receiving (GRN)"), nullptr, parent),
      viewModel_(new PurchasingScreenViewModel(services, this)) {
    setObjectName(QStringLiteral("purchasingScreen"));
    setAccessibleName(QStringLiteral("Purchasing, Suppliers & Stock Receiving (GRN)"));
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("purchasingTabs"));
    tabs_->addTab(buildOrdersTab(), QStringLiteral("Purchase Orders"));
    tabs_->addTab(buildSuppliersTab(), QStringLiteral("Suppliers Directory"));
    setBody(tabs_);
    // Each tab's own action sits in the app bar while its tab is shown.
    addAction(newOrder_);
    addAction(addSupplier_);
    addSupplier_->hide();
    // Indices 0 and 1 follow the order of the two addTab calls above.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        newOrder_->setVisible(tab == 0);
        addSupplier_->setVisible(tab == 1);
    });

    connect(viewModel_, &PurchasingScreenViewModel::notify, this,
            [this](const QString& text, MessageKind kind) {
                // Without a Messenger above this screen the message is dropped.
                if (Messenger* messenger = Messenger::of(this)) messenger->showMessage(text, kind);
            });
    // The same lambda does the first load and every retry, so a retry listens to a fresh watch.
    auto listOrders = [this, &repository = services.purchasing] {
        orderRows_->listen(repository.watchPurchaseOrders());
    };
    auto listSuppliers = [this, &repository = services.purchasing] {
        supplierRows_->listen(repository.watchSuppliers());
    };
    // The retries are set before the first listen, so a failing first watch can already be
    // retried.
    ordersState_->setRetry(listOrders);
    suppliersState_->setRetry(listSuppliers);
    // The row models and state views exist here because the two build functions ran inside addTab
    // above.
    listOrders();
    listSuppliers();
}

PurchasingScreen::~PurchasingScreen() = default;

QWidget* PurchasingScreen::buildOrdersTab() {
    // Rows are keyed by id; the single column's text joins number, status, detail and total with
    // commas, for display and screen readers.
    orderRows_ = new LiveListModel<PurchaseOrder>(
        [](const PurchaseOrder& o) { return o.id; },
        {{QStringLiteral("Order"),
          [](const PurchaseOrder& o, int role) -> QVariant {
              // Other roles get an empty QVariant; the delegate paints the row from the order
              // itself.
              if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
              return o.orderNumber + QStringLiteral(", ") + o.status + QStringLiteral(", ") +
                     PurchasingScreenViewModel::orderDetail(o) + QStringLiteral(", ") +
                     Money::formatNaira(o.totalAmountKobo);
          }}},
        this);
    orders_ = makeRowListView(QStringLiteral("purchaseOrderList"),
                              QStringLiteral("Purchase orders"), orderRows_, this);
    // Parented to the view; a painted-button click goes to the same startReceipt as the keyboard
    // paths.
    orders_->setItemDelegate(new OrderDelegate(
        orderRows_, [this](int row) { startReceipt(row); }, orders_));
    // The painted "Receive (GRN)" of the order in hand is a real button, for Tab and screen
    // readers.
    auto* receiveRow = new RowButton(
        QStringLiteral("Receive (GRN)"), orders_,
        [this](const QModelIndex& index, const QRect& row) {
            // An empty QRect leaves received orders without a button; pending ones get exactly the
            // rectangle the delegate paints.
            return PurchasingScreenViewModel::isReceived(orderRows_->rowAt(index.row()))
                       ? QRect()
                       : OrderDelegate::receiveButton(row);
        },
        [this](const QModelIndex& index) { return orderRows_->rowAt(index.row()).orderNumber; });
    receiveRow->setObjectName(QStringLiteral("orderReceiveRow"));
    receiveRow->setProperty("variant", QStringLiteral("outlined"));
    connect(receiveRow, &RowButton::pressedOn, this,
            [this](const QModelIndex& index) { startReceipt(index.row()); });
    // Enter on a pending order presses its painted "Receive (GRN)" button from the keyboard.
    connect(orders_, &QListView::activated, this, [this](const QModelIndex& index) {
        // Enter on a received order does nothing.
        if (index.isValid() &&
            !PurchasingScreenViewModel::isReceived(orderRows_->rowAt(index.row())))
            startReceipt(index.row());
    });
    auto* state = ordersState_ = new ListStateView(orders_, orderRows_, orderRows_);
    state->setEmptyWidget(emptyPanel(QStringLiteral("ordersEmpty"),
                                     LineIcons::clipboard(AppTheme::lightTheme().secondaryText),
                                     QStringLiteral("No purchase orders recorded yet.")));
    newOrder_ = button(QStringLiteral("New Purchase Order"), QStringLiteral("newPurchaseOrder"),
                       QStringLiteral("filled"), this);
    newOrder_->setIcon(LineIcons::plus(AppTheme::lightTheme().onFill));
    connect(newOrder_, &QPushButton::clicked, this, [this] {
        // The launcher is given the button and a task name alongside the coroutine to run.
        TaskLauncher::run(this, newOrder_, &PurchasingScreen::newOrder, "new purchase order");
    });
    return tabPage(QStringLiteral("Purchase Orders"), state);
}

QWidget* PurchasingScreen::buildSuppliersTab() {
    supplierRows_ = new LiveListModel<Supplier>(
        [](const Supplier& s) { return s.id; },
        {{QStringLiteral("Supplier"),
          [](const Supplier& s, int role) -> QVariant {
              if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
              return s.name + QStringLiteral(", ") + PurchasingScreenViewModel::supplierContact(s);
          }}},
        this);
    suppliers_ = makeRowListView(QStringLiteral("supplierList"), QStringLiteral("Suppliers"),
                                 supplierRows_, this);
    suppliers_->setItemDelegate(new SupplierDelegate(supplierRows_, suppliers_));
    auto* state = suppliersState_ = new ListStateView(suppliers_, supplierRows_, supplierRows_);
    state->setEmptyWidget(emptyPanel(QStringLiteral("suppliersEmpty"),
                                     LineIcons::truck(AppTheme::lightTheme().secondaryText),
                                     QStringLiteral("No suppliers recorded yet.")));
    addSupplier_ = button(QStringLiteral("Add Supplier"), QStringLiteral("addSupplier"),
                          QStringLiteral("filled"), this);
    addSupplier_->setIcon(LineIcons::plus(AppTheme::lightTheme().onFill));
    connect(addSupplier_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, addSupplier_, &PurchasingScreen::addSupplier, "add supplier");
    });
    return tabPage(QStringLiteral("Suppliers & Vendors Directory"), state);
}

void PurchasingScreen::startReceipt(int row) {
    // The order is copied into receiveOrder's by-value parameter, so the task keeps it even if the
    // list changes while it waits.
    TaskLauncher::run(this, orders_, &PurchasingScreen::receiveOrder, "receive purchase order",
                      orderRows_->rowAt(row));
}

QCoro::Task<> PurchasingScreen::addSupplier() {
    // Catches the screen being destroyed while the coroutine is suspended.
    QPointer<PurchasingScreen> self(this);
    DialogHost* host = DialogHost::of(this);
    if (!host) co_return;
    auto closed = host->show<SupplierForm>(supplierDialog);
    std::optional<SupplierForm> form = co_await closed;
    // An empty form means the dialog closed without a result, and nothing is saved.
    if (!self || !form) co_return;
    auto saved = viewModel_->createSupplier(std::move(*form));
    // Awaited last, so the task, and the launcher running it, last until the save finishes.
    co_await saved;
}

QCoro::Task<> PurchasingScreen::newOrder() {
    QPointer<PurchasingScreen> self(this);
    auto prepared = viewModel_->prepareNewOrder();
    // An empty optional from the view model ends the task before any dialog opens.
    std::optional<NewPurchaseOrderChoices> choices = co_await prepared;
    if (!self || !choices) co_return;
    DialogHost* host = DialogHost::of(this);
    if (!host) co_return;
    auto closed = host->show<PlacedPurchaseOrder>(
        [choices = std::move(*choices)](DialogResult<PlacedPurchaseOrder> result) {
            return newOrderDialog(choices, result);
        });
    std::optional<PlacedPurchaseOrder> placed = co_await closed;
    if (!self || !placed) co_return;
    // The view model only runs once the screen is known to exist and the dialog gave an order.
    auto written = viewModel_->placeOrder(std::move(*placed));
    co_await written;
}

QCoro::Task<> PurchasingScreen::receiveOrder(PurchaseOrder order) {
    QPointer<PurchasingScreen> self(this);
    auto prepared = viewModel_->prepareReceipt(order);
    std::optional<GoodsReceivedNote> note = co_await prepared;
    if (!self || !note) co_return;
    DialogHost* host = DialogHost::of(this);
    if (!host) co_return;
    // The note moves into the factory the same way as the order choices.
    auto closed = host->show<bool>([note = std::move(*note)](DialogResult<bool> result) {
        return receiveDialog(note, result);
    });
    // The bool is whether costs are updated on receipt; an empty result means the dialog closed
    // without confirming.
    std::optional<bool> updateCosts = co_await closed;
    if (!self || !updateCosts) co_return;
    // Receives the order as it was when the receipt started, with the cost choice from the dialog.
    auto received = viewModel_->receive(order, *updateCosts);
    co_await received;
}

}  // namespace quillo
