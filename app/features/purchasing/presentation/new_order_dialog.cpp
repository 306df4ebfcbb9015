#include "features/purchasing/presentation/new_order_dialog.h"

#include "core/domain/money.h"
#include "core/theme/app_theme.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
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
using purchasing_dialog_parts::addLine;
using purchasing_dialog_parts::clearLines;
using purchasing_dialog_parts::kDialogWidth;
using purchasing_dialog_parts::lineList;

}  // namespace

// Builds the new purchase order dialog as a card wired to a NewPurchaseOrderViewModel. The model
// holds the supplier and product choices, the quantity and cost being typed, and the draft lines.
// Input widgets only pass picks and edits on to the model. The model's changed signal runs one
// refresh that rebuilds the line rows, the count and total, and the Place button's enabled state,
// and rewrites the quantity and cost texts when they differ. Cancel dismisses the result; Place
// completes it with model->placed(), but only while canPlace() holds.
QWidget* newOrderDialog(NewPurchaseOrderChoices choices, DialogResult<PlacedPurchaseOrder> result) {
    // dialogCard sets column to the card's content layout.
    QVBoxLayout* column = nullptr;
    QFrame* card = form_parts::dialogCard(
        QStringLiteral("newOrderDialog"), QStringLiteral("Create Purchase Order (PO)"),
        kDialogWidth, &column, &LineIcons::clipboard, MessageKind::Accent);
    // The width is then fixed at 680, whatever kDialogWidth gave.
    card->setFixedWidth(680);
    // Parented to the card, so the model is destroyed with the dialog; the connections below use
    // the model or the card as context and are dropped with them.
    auto* model = new NewPurchaseOrderViewModel(std::move(choices.suppliers),
                                                std::move(choices.products), card);

    QLabel* supplierCaption =
        label(QStringLiteral("Select Supplier *"), QStringLiteral("fieldLabel"), card);
    column->addWidget(supplierCaption);
    auto* supplier = new QComboBox(card);
    supplier->setObjectName(QStringLiteral("orderSupplier"));
    supplier->setAccessibleName(QStringLiteral("Select Supplier *"));
    // Combo entries are added in the model's order, so a combo index is the model's index; the
    // handlers below pass it through unchanged.
    for (const Supplier& s : model->suppliers()) supplier->addItem(s.name);
    // The buddy sends the caption's mnemonic focus to the combo.
    supplierCaption->setBuddy(supplier);
    column->addWidget(supplier);
    column->addSpacing(4);

    auto* entry = new QGridLayout;
    entry->setHorizontalSpacing(8);
    entry->setVerticalSpacing(6);
    auto* product = new QComboBox(card);
    product->setObjectName(QStringLiteral("orderProduct"));
    product->setAccessibleName(QStringLiteral("Product"));
    for (const CatalogProduct& p : model->products()) product->addItem(p.name);
    auto* quantity = new QLineEdit(model->quantityText(), card);
    quantity->setObjectName(QStringLiteral("orderQuantity"));
    quantity->setAccessibleName(QStringLiteral("Qty"));
    // The hint only guides input methods; it does not limit what can be typed.
    quantity->setInputMethodHints(Qt::ImhDigitsOnly);
    quantity->setFixedWidth(80);
    auto* cost = new MoneyField(card);
    cost->edit()->setObjectName(QStringLiteral("orderUnitCost"));
    cost->edit()->setAccessibleName(QStringLiteral("Unit Cost (₦)"));
    cost->setText(model->unitCostText());
    cost->setFixedWidth(140);
    auto* add = button(QStringLiteral("Add line"), QStringLiteral("orderAddLine"),
                       QStringLiteral("tonal"), card);
    add->setIcon(LineIcons::plus(AppTheme::lightTheme().primary));
    const QList<QPair<QString, QWidget*>> captions = {{QStringLiteral("Product"), product},
                                                      {QStringLiteral("Qty"), quantity},
                                                      {QStringLiteral("Unit Cost (₦)"), cost}};
    // Captions go on row 0, above their fields in columns 0 to 2; the add button in column 3 has
    // no caption.
    for (int c = 0; c < captions.size(); ++c) {
        QLabel* caption = label(captions[c].first, QStringLiteral("fieldLabel"), card);
        caption->setBuddy(captions[c].second);
        entry->addWidget(caption, 0, c);
    }
    // Every field of the row on one line: the money field's hidden error line would otherwise
    // let it ride up to the top of the row.
    entry->addWidget(product, 1, 0, Qt::AlignVCenter);
    entry->addWidget(quantity, 1, 1, Qt::AlignVCenter);
    entry->addWidget(cost, 1, 2, Qt::AlignVCenter);
    entry->addWidget(add, 1, 3, Qt::AlignVCenter);
    // The product column takes all the extra width.
    entry->setColumnStretch(0, 1);
    column->addLayout(entry);
    column->addSpacing(6);

    column->addWidget(label(QStringLiteral("Order Items:"), QStringLiteral("section"), card));
    QVBoxLayout* lines = nullptr;
    QScrollArea* list = lineList(QStringLiteral("orderLines"), card, &lines);
    list->setAccessibleName(QStringLiteral("Order Items"));
    list->setMinimumHeight(160);
    // Stretch 1 lets the line list take the dialog's spare height.
    column->addWidget(list, 1);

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

    // Captures widget pointers and the model by value; all are children of the card, and the
    // connection below uses the card as context.
    auto refresh = [=] {
        const AppTheme& theme = AppTheme::lightTheme();
        // Every refresh rebuilds all line rows from scratch.
        clearLines(lines);
        if (model->lines().empty()) {
            // With no lines, a single placeholder row holds the hint text.
            QFrame* none = addLine(lines, QStringLiteral("orderNoLines"));
            auto* centred = new QVBoxLayout(none);
            auto* empty = label(QStringLiteral("Add products above to include in this order."),
                                QStringLiteral("hint"), none);
            empty->setObjectName(QStringLiteral("orderLinesEmpty"));
            centred->addWidget(empty, 0, Qt::AlignCenter);
        }
        for (int i = 0; i < int(model->lines().size()); ++i) {
            const PurchaseOrderLineDraft& line = model->lines()[std::size_t(i)];
            QFrame* row = addLine(lines, QStringLiteral("orderLine%1").arg(i));
            auto* across = new QHBoxLayout(row);
            across->setContentsMargins(12, 6, 4, 6);
            across->setSpacing(12);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(2);
            QLabel* name = label(line.productName, QStringLiteral("itemName"), row);
            // The Ignored horizontal policy keeps a long product name from widening the dialog.
            name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            texts->addWidget(name);
            texts->addWidget(
                label(NewPurchaseOrderViewModel::lineDetail(line), QStringLiteral("hint"), row));
            across->addLayout(texts, 1);
            // Shows quantity × unit cost, e.g. 3 × 150000 formatted as naira.
            QLabel* amount = label(Money::formatNaira(line.quantity * line.unitCostKobo),
                                   QStringLiteral("itemName"), row);
            across->addWidget(amount);
            auto* remove =
                button({}, QStringLiteral("orderRemoveLine%1").arg(i), QStringLiteral("icon"), row);
            remove->setIcon(LineIcons::trash(theme.error));
            remove->setToolTip(QStringLiteral("Remove line"));
            remove->setAccessibleName(QStringLiteral("Remove line %1").arg(i + 1));
            // i is fixed when the row is built; the rows are rebuilt on each changed signal.
            QObject::connect(remove, &QPushButton::clicked, model,
                             [model, i] { model->removeLine(i); });
            across->addWidget(remove);
        }
        count->setText(model->countText());
        total->setText(model->totalText());
        place->setEnabled(model->canPlace());
        // Texts are written back only when they differ, so typing is not disturbed; setText does
        // not emit textEdited, so this does not loop back into the model.
        if (quantity->text() != model->quantityText()) quantity->setText(model->quantityText());
        if (cost->text() != model->unitCostText()) cost->setText(model->unitCostText());
    };
    // The first fill runs at once, before any changed signal.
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
        // canPlace is checked again on click, so a stale enabled state cannot complete an invalid
        // order.
        if (model->canPlace()) result.complete(model->placed());
    });
    return card;
}

}  // namespace quillo
