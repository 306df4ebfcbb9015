#include "features/purchasing/presentation/receive_dialog.h"

#include "core/widgets/form_parts.h"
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
using purchasing_dialog_parts::kDialogWidth;

}  // namespace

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
    auto* updateCosts = new ToggleSwitch(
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

}  // namespace quillo
