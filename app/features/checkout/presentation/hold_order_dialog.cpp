/*
 * Asks the cashier for the label a parked cart goes under. show() builds the dialog through the
 * dialog host above the given widget. Its future resolves with the field's text on Hold Order. It
 * resolves with none on Cancel, on a click outside, or at once when no host is found.
 */
#include "features/checkout/presentation/hold_order_dialog.h"

#include "core/domain/log.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace quillo {

QFuture<std::optional<QString>> HoldOrderDialog::show(QWidget* context, QString defaultLabel) {
    DialogHost* host = DialogHost::of(context);
    if (!host) {
        qCWarning(lcQuillo) << "hold order: no dialog host above the screen; not shown";
        // With no host, the caller gets an already finished future with no label, the same answer
        // as a cancel.
        return QtFuture::makeReadyFuture(std::optional<QString>());
    }
    return host->show<QString>(
        [defaultLabel](DialogResult<QString> result) -> QWidget* {
            return new HoldOrderDialog(defaultLabel, result);
        },
        DialogHost::Options{.barrierDismissible = true});
}

HoldOrderDialog::HoldOrderDialog(const QString& defaultLabel, DialogResult<QString> result,
                                 QWidget* parent)
    : QFrame(parent), result_(std::move(result)) {
    setObjectName(QStringLiteral("holdOrderDialog"));
    setAccessibleName(QStringLiteral("Park / Hold Order"));
    setProperty("card", true);
    setFixedWidth(420);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(10);
    form_parts::dialogHeading(this, column, &LineIcons::pause, MessageKind::Accent,
                              QStringLiteral("Park / Hold Order"), {});
    QLabel* text = form_parts::label(QStringLiteral("Enter a reference label for this order (e.g. "
                                                    "table number or customer description):"),
                                     QStringLiteral("body"), this);
    text->setWordWrap(true);
    column->addWidget(text);
    // The proposed label starts in the field and is fully selected once the dialog is shown, so
    // typing replaces it.
    label_ = new QLineEdit(defaultLabel, this);
    label_->setObjectName(QStringLiteral("orderLabelField"));
    label_->setAccessibleName(QStringLiteral("Order Label"));
    column->addWidget(form_parts::fieldCaption(QStringLiteral("Order Label"), label_, this));
    column->addWidget(label_);

    QPushButton* cancel = form_parts::button(
        QStringLiteral("Cancel"), QStringLiteral("cancelHoldButton"), QStringLiteral("text"), this);
    connect(cancel, &QPushButton::clicked, this, [this] { result_.dismiss(); });
    QPushButton* hold =
        form_parts::button(QStringLiteral("Hold Order"), QStringLiteral("confirmHoldButton"),
                           QStringLiteral("filled"), this);
    hold->setDefault(true);
    // The text goes back exactly as typed, with no trimming; an empty field completes with an
    // empty string.
    connect(hold, &QPushButton::clicked, this, [this] { result_.complete(label_->text()); });
    column->addLayout(form_parts::actionRow(cancel, hold));

    // The route moves the focus into the dialog once shown; the field takes it from there.
    QTimer::singleShot(0, label_, [field = label_] {
        // The zero-delay timer runs this after the current event handling. With label_ as the
        // context, the call is dropped if the field is destroyed first.
        field->setFocus();
        field->selectAll();
    });
}

}  // namespace quillo
