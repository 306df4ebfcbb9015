#include "core/widgets/confirm_dialog.h"

#include "core/widgets/dialog_host.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

namespace {

constexpr int kWidth = 440;

constexpr int kIconSize = 28;

QWidget* buildPanel(DialogResult<bool> result, const QString& title, const QString& text,
                    const QString& confirmLabel, const QString& cancelLabel, bool destructive,
                    const QIcon& icon) {
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("confirmDialog"));
    panel->setProperty("card", true);
    panel->setAccessibleName(title);
    panel->setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(12);

    auto* heading = new QLabel(title, panel);
    heading->setObjectName(QStringLiteral("confirmTitle"));
    heading->setProperty("role", "dialogTitle");
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    if (icon.isNull()) {
        layout->addWidget(heading);
    } else {
        auto* headingRow = new QHBoxLayout;
        headingRow->setSpacing(12);
        auto* mark = new QLabel(panel);
        mark->setObjectName(QStringLiteral("confirmIcon"));
        mark->setPixmap(icon.pixmap(kIconSize, kIconSize));
        mark->setFixedSize(kIconSize, kIconSize);
        headingRow->addWidget(mark, 0, Qt::AlignVCenter);
        headingRow->addWidget(heading, 1);
        layout->addLayout(headingRow);
    }

    auto* body = new QLabel(text, panel);
    body->setObjectName(QStringLiteral("confirmText"));
    body->setProperty("role", "body");
    body->setTextFormat(Qt::PlainText);
    body->setWordWrap(true);
    layout->addWidget(body);
    layout->addSpacing(8);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto* cancel = new QPushButton(cancelLabel, panel);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setProperty("variant", "text");
    buttons->addWidget(cancel);
    auto* confirm = new QPushButton(confirmLabel, panel);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    confirm->setProperty("variant", destructive ? "destructive" : "filled");
    confirm->setDefault(true);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);

    QObject::connect(cancel, &QPushButton::clicked, panel, [result] { result.complete(false); });
    QObject::connect(confirm, &QPushButton::clicked, panel, [result] { result.complete(true); });
    return panel;
}

}  // namespace

QFuture<bool> ConfirmDialog::show(DialogHost* host, const QString& title, const QString& text,
                                  const QString& confirmLabel, const QString& cancelLabel,
                                  bool destructive, const QIcon& icon) {
    if (!host) return QtFuture::makeReadyFuture(false);
    QFuture<std::optional<bool>> answer = host->show<bool>([=](DialogResult<bool> result) {
        return buildPanel(result, title, text, confirmLabel, cancelLabel, destructive, icon);
    });
    return answer.then([](std::optional<bool> confirmed) { return confirmed.value_or(false); });
}

}  // namespace quillo
