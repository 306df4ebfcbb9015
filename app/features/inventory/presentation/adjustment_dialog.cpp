/*
 * Shows the stock-adjustment form through the nearest DialogHost and resolves its future with a
 * command or none. show builds the dialog inside the host's factory and hands it the DialogResult
 * that it must complete or dismiss. Cancel dismisses. Save completes only when readStockAdjustment
 * accepts the typed change and reason, so the caller receives either a readable command or
 * nothing.
 */
#include "features/inventory/presentation/adjustment_dialog.h"

#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "features/inventory/domain/stock_adjustment_input.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

QFuture<std::optional<StockAdjustmentCommand>> AdjustmentDialog::show(QWidget* context,
                                                                      const QString& productId) {
    DialogHost* host = DialogHost::of(context);
    // With no host above the context, the future is ready at once with none, which callers see as
    // a cancel.
    if (!host) return QtFuture::makeReadyFuture(std::optional<StockAdjustmentCommand>());
    return host->show<StockAdjustmentCommand>(
        [productId](DialogResult<StockAdjustmentCommand> result) -> QWidget* {
            return new AdjustmentDialog(productId, result);
        });
}

AdjustmentDialog::AdjustmentDialog(QString productId, DialogResult<StockAdjustmentCommand> result,
                                   QWidget* parent)
    : QFrame(parent), productId_(std::move(productId)), result_(result) {
    setObjectName(QStringLiteral("adjustmentDialog"));
    setAccessibleName(QStringLiteral("Adjust stock"));
    // dialogCard fills this through its out-parameter; the fields and the action row below are
    // added to it.
    QVBoxLayout* column = nullptr;
    QFrame* card =
        form_parts::dialogCard(QStringLiteral("adjustmentCard"), QStringLiteral("Adjust stock"),
                               420, &column, &LineIcons::inventory, MessageKind::Accent);
    // The card is reparented to the dialog so that it is owned by the dialog and goes with it.
    card->setParent(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);

    change_ =
        form_parts::field(card, column, QStringLiteral("adjustChange"),
                          QStringLiteral("Change (+/- quantity)"), {}, Qt::ImhFormattedNumbersOnly);
    reason_ =
        form_parts::field(card, column, QStringLiteral("adjustReason"), QStringLiteral("Reason"));
    auto* cancel = form_parts::button(QStringLiteral("Cancel"), QStringLiteral("adjustCancel"),
                                      QStringLiteral("text"), card);
    auto* save = form_parts::button(QStringLiteral("Save adjustment"), QStringLiteral("adjustSave"),
                                    QStringLiteral("filled"), card);
    // As the default button, Save is what Enter triggers.
    save->setDefault(true);
    column->addSpacing(8);
    column->addLayout(form_parts::actionRow(cancel, save));
    connect(cancel, &QPushButton::clicked, this, [this] { result_.dismiss(); });
    connect(save, &QPushButton::clicked, this, &AdjustmentDialog::save);
    // Typing starts in the change field.
    change_->setFocus();
}

void AdjustmentDialog::save() {
    // When the text does not read, nothing happens: no message is shown, and the result stays open
    // for another try.
    if (std::optional<StockAdjustmentCommand> command =
            readStockAdjustment(productId_, change_->text(), reason_->text()))
        result_.complete(*command);
}

}  // namespace quillo
