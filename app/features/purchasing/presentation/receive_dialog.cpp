/*
 * Builds the goods-received dialog card for one order. Its title and body come from the view
 * model's texts. A height-capped scrolling list holds one row per order line, with the product
 * name and the quantity. Below it sit a cost-price switch and Cancel and Confirm buttons. Cancel
 * dismisses the result, and Confirm completes it with the switch's state.
 */
#include "features/purchasing/presentation/receive_dialog.h"

#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/toggle_switch.h"
#include "features/purchasing/presentation/purchasing_dialog_parts.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillo {

namespace {

using form_parts::actionRow;
using form_parts::button;
using form_parts::label;
using purchasing_dialog_parts::addLine;
using purchasing_dialog_parts::kDialogWidth;
using purchasing_dialog_parts::lineList;

// The card's padding and its border, on each side.
constexpr int kCardInset = 24 + 1;

}  // namespace

QWidget* receiveDialog(const GoodsReceivedNote& note, DialogResult<bool> result) {
    // dialogCard sets this to the card's content layout, and every later addWidget goes into it.
    QVBoxLayout* column = nullptr;
    QFrame* card = form_parts::dialogCard(
        QStringLiteral("receiveDialog"), PurchasingScreenViewModel::receiptTitle(note.order),
        kDialogWidth, &column, &LineIcons::inbox, MessageKind::Accent);
    auto* text =
        label(PurchasingScreenViewModel::receiptText(note.order), QStringLiteral("body"), card);
    text->setWordWrap(true);
    // As wide as the card's inside: the dialog's height is then measured with the text wrapped
    // the way it shows, not into the more lines of a narrower guess.
    text->setMinimumWidth(kDialogWidth - 2 * kCardInset);
    column->addWidget(text);
    column->addSpacing(4);
    column->addWidget(
        label(QStringLiteral("Items in this shipment:"), QStringLiteral("section"), card));
    QVBoxLayout* lines = nullptr;
    QScrollArea* list = lineList(QStringLiteral("receiveLines"), card, &lines);
    list->setAccessibleName(QStringLiteral("Items in this shipment"));
    // At most 200 pixels tall, so a long order scrolls inside the list instead of stretching the
    // dialog.
    list->setMaximumHeight(200);
    for (const PurchaseOrderLine& line : note.lines) {
        QFrame* shown = addLine(lines, QStringLiteral("receiveLine"));
        auto* row = new QHBoxLayout(shown);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(12);
        QLabel* name = label(line.productName, QStringLiteral("itemName"), shown);
        // Ignoring the horizontal hint lets a long product name shrink to the space the quantity
        // label leaves, rather than widening the row.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(name, 1);
        row->addWidget(label(PurchasingScreenViewModel::receiptQuantity(line),
                             QStringLiteral("successStrong"), shown));
    }
    column->addWidget(list);
    auto* updateCosts = new ToggleSwitch(
        QStringLiteral("Update product catalog cost prices with PO unit costs"), card);
    updateCosts->setObjectName(QStringLiteral("receiveUpdateCosts"));
    // On by default, so confirming without touching the switch passes true.
    updateCosts->setChecked(true);
    column->addWidget(updateCosts);
    auto* cancel = button(QStringLiteral("Cancel"), QStringLiteral("receiveCancel"),
                          QStringLiteral("text"), card);
    auto* confirm = button(QStringLiteral("Confirm Receipt into Stock"),
                           QStringLiteral("receiveConfirm"), QStringLiteral("success"), card);
    column->addLayout(actionRow(cancel, confirm));
    // Both connections use the card as their context, so they are dropped when the card is
    // destroyed.
    QObject::connect(cancel, &QPushButton::clicked, card, [result] { result.dismiss(); });
    // The switch is read when Confirm is clicked, not when the dialog is built.
    QObject::connect(confirm, &QPushButton::clicked, card,
                     [result, updateCosts] { result.complete(updateCosts->isChecked()); });
    return card;
}

}  // namespace quillo
