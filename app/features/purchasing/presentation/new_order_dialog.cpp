#include "features/purchasing/presentation/new_order_dialog.h"

#include "core/domain/money.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/money_field.h"
#include "features/purchasing/presentation/purchasing_dialog_parts.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillo {

namespace {

using form_parts::actionRow;
using form_parts::button;
using form_parts::label;
using purchasing_dialog_parts::kDialogWidth;

}  // namespace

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

}  // namespace quillo
