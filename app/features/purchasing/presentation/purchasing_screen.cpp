#include "features/purchasing/presentation/purchasing_screen.h"

#include "core/domain/money.h"
#include "core/models/live_list_model.h"
#include "core/theme/app_theme.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/messenger.h"
#include "core/widgets/money_field.h"
#include "core/widgets/row_list_view.h"
#include "core/widgets/task_launcher.h"
#include "features/purchasing/application/purchasing_repository.h"

#include <qcoro/qcorofuture.h>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quillo {

namespace {

constexpr int kOrderRowHeight = 78;
constexpr int kSupplierRowHeight = 64;
constexpr int kAddressRowHeight = 84;
constexpr int kDialogWidth = 560;

using form_parts::actionRow;
using form_parts::button;
using form_parts::field;
using form_parts::label;

// "Add New Supplier": closes only with a company name.
QWidget* supplierDialog(DialogResult<SupplierForm> result) {
    QVBoxLayout* column = nullptr;
    QFrame* card =
        form_parts::dialogCard(QStringLiteral("addSupplierDialog"),
                               QStringLiteral("Add New Supplier"), kDialogWidth, &column);
    QLineEdit* name = field(card, column, QStringLiteral("supplierName"),
                            QStringLiteral("Supplier Company Name *"));
    QLineEdit* contact = field(card, column, QStringLiteral("supplierContact"),
                               QStringLiteral("Contact Person Name"));
    QLineEdit* phone = field(card, column, QStringLiteral("supplierPhone"),
                             QStringLiteral("Phone Number"), {}, Qt::ImhDialableCharactersOnly);
    QLineEdit* email = field(card, column, QStringLiteral("supplierEmail"),
                             QStringLiteral("Email Address"), {}, Qt::ImhEmailCharactersOnly);
    QLineEdit* address = field(card, column, QStringLiteral("supplierAddress"),
                               QStringLiteral("Warehouse / Office Address"));
    QLineEdit* notes =
        field(card, column, QStringLiteral("supplierNotes"), QStringLiteral("Notes"));
    auto* cancel = button(QStringLiteral("Cancel"), QStringLiteral("supplierCancel"),
                          QStringLiteral("text"), card);
    auto* save = button(QStringLiteral("Save Supplier"), QStringLiteral("supplierSave"),
                        QStringLiteral("filled"), card);
    save->setDefault(true);
    column->addSpacing(6);
    column->addLayout(actionRow(cancel, save));
    QObject::connect(cancel, &QPushButton::clicked, card, [result] { result.dismiss(); });
    QObject::connect(save, &QPushButton::clicked, card, [=] {
        if (!PurchasingScreenViewModel::canSaveSupplier(name->text())) return;
        result.complete({name->text(), contact->text(), phone->text(), email->text(),
                         address->text(), notes->text()});
    });
    return card;
}

// "Create Purchase Order (PO)": binds the fields and the lines to the order's model.
QWidget* newOrderDialog(NewPurchaseOrderChoices choices, DialogResult<PlacedPurchaseOrder> result) {
    QVBoxLayout* column = nullptr;
    QFrame* card =
        form_parts::dialogCard(QStringLiteral("newOrderDialog"),
                               QStringLiteral("Create Purchase Order (PO)"), kDialogWidth, &column);
    card->setFixedWidth(680);
    auto* model = new NewPurchaseOrderViewModel(std::move(choices.suppliers),
                                                std::move(choices.products), card);

    column->addWidget(label(QStringLiteral("Select Supplier *"), QStringLiteral("hint"), card));
    auto* supplier = new QComboBox(card);
    supplier->setObjectName(QStringLiteral("orderSupplier"));
    supplier->setAccessibleName(QStringLiteral("Select Supplier *"));
    for (const Supplier& s : model->suppliers()) supplier->addItem(s.name);
    column->addWidget(supplier);

    auto* entry = new QGridLayout;
    entry->setHorizontalSpacing(8);
    entry->addWidget(label(QStringLiteral("Product"), QStringLiteral("hint"), card), 0, 0);
    entry->addWidget(label(QStringLiteral("Qty"), QStringLiteral("hint"), card), 0, 1);
    entry->addWidget(label(QStringLiteral("Unit Cost (₦)"), QStringLiteral("hint"), card), 0, 2);
    auto* product = new QComboBox(card);
    product->setObjectName(QStringLiteral("orderProduct"));
    product->setAccessibleName(QStringLiteral("Product"));
    for (const CatalogProduct& p : model->products()) product->addItem(p.name);
    auto* quantity = new QLineEdit(model->quantityText(), card);
    quantity->setObjectName(QStringLiteral("orderQuantity"));
    quantity->setAccessibleName(QStringLiteral("Qty"));
    quantity->setInputMethodHints(Qt::ImhDigitsOnly);
    quantity->setFixedWidth(80);
    auto* cost = new MoneyField(card);
    cost->edit()->setObjectName(QStringLiteral("orderUnitCost"));
    cost->edit()->setAccessibleName(QStringLiteral("Unit Cost (₦)"));
    cost->setText(model->unitCostText());
    cost->setFixedWidth(140);
    auto* add =
        button(QStringLiteral("+"), QStringLiteral("orderAddLine"), QStringLiteral("filled"), card);
    add->setAccessibleName(QStringLiteral("Add item"));
    entry->addWidget(product, 1, 0);
    entry->addWidget(quantity, 1, 1);
    entry->addWidget(cost, 1, 2, Qt::AlignTop);
    entry->addWidget(add, 1, 3, Qt::AlignTop);
    entry->setColumnStretch(0, 1);
    column->addLayout(entry);

    column->addWidget(label(QStringLiteral("Order Items:"), QStringLiteral("body"), card));
    auto* scroll = new QScrollArea(card);
    scroll->setObjectName(QStringLiteral("orderLines"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMinimumHeight(160);
    auto* linesHolder = new QWidget(scroll);
    auto* lines = new QVBoxLayout(linesHolder);
    lines->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(linesHolder);
    column->addWidget(scroll, 1);

    auto* totals = new QHBoxLayout;
    auto* count = label({}, QStringLiteral("body"), card);
    count->setObjectName(QStringLiteral("orderCount"));
    count->setAccessibleName(QStringLiteral("Items ordered"));
    auto* total = label({}, QStringLiteral("title"), card);
    total->setObjectName(QStringLiteral("orderTotal"));
    total->setAccessibleName(QStringLiteral("Order total"));
    totals->addWidget(count);
    totals->addStretch(1);
    totals->addWidget(total);
    column->addLayout(totals);

    auto* cancel = button(QStringLiteral("Cancel"), QStringLiteral("orderCancel"),
                          QStringLiteral("text"), card);
    auto* place = button(QStringLiteral("Place Purchase Order"), QStringLiteral("orderPlace"),
                         QStringLiteral("filled"), card);
    column->addLayout(actionRow(cancel, place));

    auto refresh = [=] {
        while (QLayoutItem* item = lines->takeAt(0)) {
            if (item->widget()) item->widget()->deleteLater();
            delete item;
        }
        if (model->lines().empty()) {
            auto* empty = label(QStringLiteral("Add products above to include in this order."),
                                QStringLiteral("hint"), linesHolder);
            empty->setObjectName(QStringLiteral("orderLinesEmpty"));
            lines->addWidget(empty);
        }
        for (int i = 0; i < int(model->lines().size()); ++i) {
            const PurchaseOrderLineDraft& line = model->lines()[std::size_t(i)];
            auto* row = new QFrame(linesHolder);
            row->setObjectName(QStringLiteral("orderLine%1").arg(i));
            auto* across = new QHBoxLayout(row);
            across->setContentsMargins(0, 2, 0, 2);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(0);
            texts->addWidget(label(line.productName, QStringLiteral("body"), row));
            texts->addWidget(
                label(NewPurchaseOrderViewModel::lineDetail(line), QStringLiteral("hint"), row));
            across->addLayout(texts, 1);
            across->addWidget(
                label(Money::formatNaira(line.quantity * line.unitCostKobo), {}, row));
            auto* remove =
                button(QStringLiteral("Remove"), QStringLiteral("orderRemoveLine%1").arg(i),
                       QStringLiteral("destructive"), row);
            remove->setAccessibleName(QStringLiteral("Remove line %1").arg(i + 1));
            QObject::connect(remove, &QPushButton::clicked, model,
                             [model, i] { model->removeLine(i); });
            across->addWidget(remove);
            lines->addWidget(row);
        }
        lines->addStretch(1);
        count->setText(model->countText());
        total->setText(model->totalText());
        place->setEnabled(model->canPlace());
        if (quantity->text() != model->quantityText()) quantity->setText(model->quantityText());
        if (cost->text() != model->unitCostText()) cost->setText(model->unitCostText());
    };
    refresh();
    QObject::connect(model, &NewPurchaseOrderViewModel::changed, card, refresh);
    QObject::connect(supplier, &QComboBox::currentIndexChanged, model,
                     [model](int index) { model->selectSupplier(index); });
    QObject::connect(product, &QComboBox::currentIndexChanged, model,
                     [model](int index) { model->selectProduct(index); });
    QObject::connect(quantity, &QLineEdit::textEdited, model,
                     [model](const QString& text) { model->setQuantityText(text); });
    QObject::connect(cost, &MoneyField::textEdited, model,
                     [model](const QString& text) { model->setUnitCostText(text); });
    QObject::connect(add, &QPushButton::clicked, model, [model] { model->addLine(); });
    QObject::connect(cancel, &QPushButton::clicked, card, [result] { result.dismiss(); });
    QObject::connect(place, &QPushButton::clicked, card, [model, result] {
        if (model->canPlace()) result.complete(model->placed());
    });
    return card;
}

// The goods-received note: the lines arriving and whether their costs become the catalogue's.
QWidget* receiveDialog(const GoodsReceivedNote& note, DialogResult<bool> result) {
    QVBoxLayout* column = nullptr;
    QFrame* card = form_parts::dialogCard(QStringLiteral("receiveDialog"),
                                          PurchasingScreenViewModel::receiptTitle(note.order),
                                          kDialogWidth, &column);
    auto* text =
        label(PurchasingScreenViewModel::receiptText(note.order), QStringLiteral("body"), card);
    text->setWordWrap(true);
    column->addWidget(text);
    column->addWidget(
        label(QStringLiteral("Items in this shipment:"), QStringLiteral("body"), card));
    auto* scroll = new QScrollArea(card);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMaximumHeight(200);
    auto* holder = new QWidget(scroll);
    auto* lines = new QVBoxLayout(holder);
    lines->setContentsMargins(0, 0, 0, 0);
    for (const PurchaseOrderLine& line : note.lines) {
        auto* row = new QHBoxLayout;
        row->addWidget(label(line.productName, {}, holder), 1);
        row->addWidget(label(PurchasingScreenViewModel::receiptQuantity(line),
                             QStringLiteral("success"), holder));
        lines->addLayout(row);
    }
    lines->addStretch(1);
    scroll->setWidget(holder);
    column->addWidget(scroll);
    auto* updateCosts = new QCheckBox(
        QStringLiteral("Update product catalog cost prices with PO unit costs"), card);
    updateCosts->setObjectName(QStringLiteral("receiveUpdateCosts"));
    updateCosts->setChecked(true);
    column->addWidget(updateCosts);
    auto* cancel = button(QStringLiteral("Cancel"), QStringLiteral("receiveCancel"),
                          QStringLiteral("text"), card);
    auto* confirm = button(QStringLiteral("Confirm Receipt into Stock"),
                           QStringLiteral("receiveConfirm"), QStringLiteral("success"), card);
    column->addLayout(actionRow(cancel, confirm));
    QObject::connect(cancel, &QPushButton::clicked, card, [result] { result.dismiss(); });
    QObject::connect(confirm, &QPushButton::clicked, card,
                     [result, updateCosts] { result.complete(updateCosts->isChecked()); });
    return card;
}

// Where a pending order's "Receive (GRN)" button is drawn inside its row.
QRect receiveButtonRect(const QRect& row) {
    return QRect(row.right() - 16 - 130, row.bottom() - 10 - 28, 130, 28);
}

// One purchase order per row, painted: status icon, number, status chip, supplier and date on
// the left; total and its receipt date or the receive button on the right.
class OrderDelegate : public QStyledItemDelegate {
public:
    OrderDelegate(const LiveListModel<PurchaseOrder>* rows, std::function<void(int)> receive,
                  QObject* parent)
        : QStyledItemDelegate(parent), rows_(rows), receive_(std::move(receive)) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(0, kOrderRowHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const AppTheme& theme = AppTheme::lightTheme();
        const PurchaseOrder& order = rows_->rowAt(index.row());
        const bool received = PurchasingScreenViewModel::isReceived(order);
        const QRect r = option.rect;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillRect(r, theme.surface);
        painter->setPen(theme.border);
        painter->drawLine(r.bottomLeft(), r.bottomRight());

        const QColor accent = received ? theme.success : theme.primary;
        const QRect icon(r.left() + 16, r.center().y() - 20, 40, 40);
        QColor tint = accent;
        tint.setAlpha(36);
        painter->setPen(Qt::NoPen);
        painter->setBrush(tint);
        painter->drawEllipse(icon);
        painter->setPen(accent);
        QFont font = option.font;
        font.setBold(true);
        painter->setFont(font);
        painter->drawText(icon, Qt::AlignCenter,
                          received ? QStringLiteral("✓") : QStringLiteral("…"));

        const int left = icon.right() + 16;
        const QFontMetrics bold(font);
        const QRect number(left, r.top() + 12, bold.horizontalAdvance(order.orderNumber), 22);
        painter->setPen(theme.text);
        painter->drawText(number, Qt::AlignLeft | Qt::AlignVCenter, order.orderNumber);

        QFont small = option.font;
        small.setPointSizeF(small.pointSizeF() * 0.85);
        small.setBold(true);
        const QFontMetrics smallMetrics(small);
        const QColor chipColour = received ? theme.success : theme.warning;
        const QRect chip(number.right() + 10, number.top() + 2,
                         smallMetrics.horizontalAdvance(order.status) + 16, 18);
        QColor chipTint = chipColour;
        chipTint.setAlpha(40);
        painter->setPen(Qt::NoPen);
        painter->setBrush(chipTint);
        painter->drawRoundedRect(chip, 9, 9);
        painter->setPen(chipColour.darker(130));
        painter->setFont(small);
        painter->drawText(chip, Qt::AlignCenter, order.status);

        painter->setFont(option.font);
        painter->setPen(theme.hint);
        painter->drawText(QRect(left, r.top() + 40, r.width() - left - 180, 22),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          PurchasingScreenViewModel::orderDetail(order));

        painter->setFont(font);
        painter->setPen(theme.text);
        painter->drawText(QRect(r.right() - 216, r.top() + 10, 200, 22),
                          Qt::AlignRight | Qt::AlignVCenter,
                          Money::formatNaira(order.totalAmountKobo));
        painter->setFont(option.font);
        if (received) {
            painter->setPen(theme.hint);
            painter->drawText(QRect(r.right() - 216, r.top() + 40, 200, 22),
                              Qt::AlignRight | Qt::AlignVCenter,
                              PurchasingScreenViewModel::receivedText(order));
        } else {
            const QRect pressed = receiveButtonRect(r);
            painter->setPen(theme.primary);
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(pressed, 6, 6);
            painter->drawText(pressed, Qt::AlignCenter, QStringLiteral("Receive (GRN)"));
        }
        painter->restore();
    }

    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (event->type() != QEvent::MouseButtonRelease) return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (PurchasingScreenViewModel::isReceived(rows_->rowAt(index.row()))) return false;
        if (!receiveButtonRect(option.rect).contains(mouse->position().toPoint())) return false;
        receive_(index.row());
        return true;
    }

private:
    const LiveListModel<PurchaseOrder>* rows_;
    std::function<void(int)> receive_;
};

// One supplier per row: the initial in a round badge, the name, the contact line and the
// address when there is one.
class SupplierDelegate : public QStyledItemDelegate {
public:
    SupplierDelegate(const LiveListModel<Supplier>* rows, QObject* parent)
        : QStyledItemDelegate(parent), rows_(rows) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const Supplier& supplier = rows_->rowAt(index.row());
        const bool address = supplier.address && !supplier.address->isEmpty();
        return QSize(0, address ? kAddressRowHeight : kSupplierRowHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const AppTheme& theme = AppTheme::lightTheme();
        const Supplier& supplier = rows_->rowAt(index.row());
        const QRect r = option.rect;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillRect(r, theme.surface);
        painter->setPen(theme.border);
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        const QRect badge(r.left() + 16, r.top() + 12, 40, 40);
        painter->setPen(Qt::NoPen);
        painter->setBrush(theme.primaryContainer);
        painter->drawEllipse(badge);
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(theme.primary);
        painter->drawText(badge, Qt::AlignCenter,
                          PurchasingScreenViewModel::supplierInitial(supplier));
        const int left = badge.right() + 16;
        const int width = r.right() - left - 16;
        painter->setPen(theme.text);
        painter->drawText(QRect(left, r.top() + 10, width, 22), Qt::AlignLeft | Qt::AlignVCenter,
                          supplier.name);
        painter->setFont(option.font);
        painter->setPen(theme.hint);
        painter->drawText(QRect(left, r.top() + 34, width, 20), Qt::AlignLeft | Qt::AlignVCenter,
                          PurchasingScreenViewModel::supplierContact(supplier));
        if (supplier.address && !supplier.address->isEmpty())
            painter->drawText(QRect(left, r.top() + 56, width, 20),
                              Qt::AlignLeft | Qt::AlignVCenter, *supplier.address);
        painter->restore();
    }

private:
    const LiveListModel<Supplier>* rows_;
};

QWidget* tabPage(const QString& heading, QPushButton* action, QWidget* content) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 16, 20, 16);
    auto* top = new QHBoxLayout;
    top->addWidget(label(heading, QStringLiteral("title"), page));
    top->addStretch(1);
    top->addWidget(action);
    column->addLayout(top);
    column->addWidget(content, 1);
    return page;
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

    connect(viewModel_, &PurchasingScreenViewModel::notify, this,
            [this](const QString& text, MessageKind kind) {
                if (Messenger* messenger = Messenger::of(this)) messenger->showMessage(text, kind);
            });
    orderRows_->listen(services.purchasing.watchPurchaseOrders());
    supplierRows_->listen(services.purchasing.watchSuppliers());
}

PurchasingScreen::~PurchasingScreen() = default;

QWidget* PurchasingScreen::buildOrdersTab() {
    orderRows_ = new LiveListModel<PurchaseOrder>(
        [](const PurchaseOrder& o) { return o.id; },
        {{QStringLiteral("Order"),
          [](const PurchaseOrder& o, int role) -> QVariant {
              if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
              return o.orderNumber + QStringLiteral(", ") + o.status + QStringLiteral(", ") +
                     PurchasingScreenViewModel::orderDetail(o) + QStringLiteral(", ") +
                     Money::formatNaira(o.totalAmountKobo);
          }}},
        this);
    orders_ = makeRowListView(QStringLiteral("purchaseOrderList"),
                              QStringLiteral("Purchase orders"), orderRows_, this);
    orders_->setItemDelegate(new OrderDelegate(
        orderRows_, [this](int row) { startReceipt(row); }, orders_));
    // Enter on a pending order presses its painted "Receive (GRN)" button from the keyboard.
    connect(orders_, &QListView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid() &&
            !PurchasingScreenViewModel::isReceived(orderRows_->rowAt(index.row())))
            startReceipt(index.row());
    });
    auto* state = new ListStateView(orders_, orderRows_, orderRows_);
    state->setEmptyText(QStringLiteral("No purchase orders recorded yet."));
    newOrder_ = button(QStringLiteral("New Purchase Order"), QStringLiteral("newPurchaseOrder"),
                       QStringLiteral("filled"), this);
    connect(newOrder_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, newOrder_, &PurchasingScreen::newOrder, "new purchase order");
    });
    return tabPage(QStringLiteral("Purchase Orders"), newOrder_, state);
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
    auto* state = new ListStateView(suppliers_, supplierRows_, supplierRows_);
    state->setEmptyText(QStringLiteral("No suppliers recorded yet."));
    addSupplier_ = button(QStringLiteral("Add Supplier"), QStringLiteral("addSupplier"),
                          QStringLiteral("filled"), this);
    connect(addSupplier_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, addSupplier_, &PurchasingScreen::addSupplier, "add supplier");
    });
    return tabPage(QStringLiteral("Suppliers & Vendors Directory"), addSupplier_, state);
}

void PurchasingScreen::startReceipt(int row) {
    TaskLauncher::run(this, orders_, &PurchasingScreen::receiveOrder, "receive purchase order",
                      orderRows_->rowAt(row));
}

QCoro::Task<> PurchasingScreen::addSupplier() {
    QPointer<PurchasingScreen> self(this);
    DialogHost* host = DialogHost::of(this);
    if (!host) co_return;
    auto closed = host->show<SupplierForm>(supplierDialog);
    std::optional<SupplierForm> form = co_await closed;
    if (!self || !form) co_return;
    auto saved = viewModel_->createSupplier(std::move(*form));
    co_await saved;
}

QCoro::Task<> PurchasingScreen::newOrder() {
    QPointer<PurchasingScreen> self(this);
    auto prepared = viewModel_->prepareNewOrder();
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
    auto closed = host->show<bool>([note = std::move(*note)](DialogResult<bool> result) {
        return receiveDialog(note, result);
    });
    std::optional<bool> updateCosts = co_await closed;
    if (!self || !updateCosts) co_return;
    auto received = viewModel_->receive(order, *updateCosts);
    co_await received;
}

}  // namespace quillo
