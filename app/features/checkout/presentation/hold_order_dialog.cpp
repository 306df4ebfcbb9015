#include "features/checkout/presentation/hold_order_dialog.h"

#include "core/domain/log.h"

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
    auto* title = new QLabel(QStringLiteral("Park / Hold Order"), this);
    title->setProperty("role", QStringLiteral("dialogTitle"));
    column->addWidget(title);
    auto* text = new QLabel(QStringLiteral("Enter a reference label for this order (e.g. table "
                                           "number or customer description):"),
                            this);
    text->setWordWrap(true);
    column->addWidget(text);
    auto* caption = new QLabel(QStringLiteral("Order Label"), this);
    label_ = new QLineEdit(defaultLabel, this);
    label_->setObjectName(QStringLiteral("orderLabelField"));
    label_->setAccessibleName(QStringLiteral("Order Label"));
    caption->setBuddy(label_);
    column->addWidget(caption);
    column->addWidget(label_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelHoldButton"));
    cancel->setProperty("variant", QStringLiteral("text"));
    connect(cancel, &QPushButton::clicked, this, [this] { result_.dismiss(); });
    auto* hold = new QPushButton(QStringLiteral("Hold Order"), this);
    hold->setObjectName(QStringLiteral("confirmHoldButton"));
    hold->setProperty("variant", QStringLiteral("filled"));
    hold->setDefault(true);
    connect(hold, &QPushButton::clicked, this, [this] { result_.complete(label_->text()); });
    buttons->addWidget(cancel);
    buttons->addWidget(hold);
    column->addLayout(buttons);

    // The route moves the focus into the dialog once shown; the field takes it from there.
    QTimer::singleShot(0, label_, [field = label_] {
        field->setFocus();
        field->selectAll();
    });
}

}  // namespace quillo
