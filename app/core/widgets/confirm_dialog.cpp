/*
 * Asks a yes-or-no question through the dialog host and turns the answer into a plain true or
 * false future. show hands the host a builder, and the host runs it to make the card. buildPanel
 * fills in the icon and meaning from the destructive flag when the caller leaves them out. It then
 * lays out the heading, the wrapped text and the action row, and ties each button to the shared
 * result.
 */
#include "core/widgets/confirm_dialog.h"

#include "core/widgets/dialog_host.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

namespace {

constexpr int kWidth = 440;

QWidget* buildPanel(DialogResult<bool> result, const QString& title, const QString& text,
                    const QString& confirmLabel, const QString& cancelLabel, bool destructive,
                    QIcon (*icon)(const QColor&), MessageKind meaning) {
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("confirmDialog"));
    panel->setProperty("card", true);
    panel->setAccessibleName(title);
    panel->setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);

    // With no icon named, a destructive question shows a bin and any other shows a warning sign.
    if (!icon) icon = destructive ? &LineIcons::trash : &LineIcons::warning;
    // Default becomes Error or Warning, so the heading's tint agrees with the confirm button's
    // style.
    if (meaning == MessageKind::Default)
        meaning = destructive ? MessageKind::Error : MessageKind::Warning;
    const form_parts::DialogHeading heading =
        form_parts::dialogHeading(panel, layout, icon, meaning, title, {});
    heading.title->setObjectName(QStringLiteral("confirmTitle"));
    heading.badge->setObjectName(QStringLiteral("confirmIcon"));

    QLabel* body = form_parts::label(text, QStringLiteral("body"), panel);
    body->setObjectName(QStringLiteral("confirmText"));
    body->setWordWrap(true);
    layout->addWidget(body);
    layout->addSpacing(8);

    QPushButton* cancel = form_parts::button(cancelLabel, QStringLiteral("cancelButton"),
                                             QStringLiteral("text"), panel);
    QPushButton* confirm = form_parts::button(
        confirmLabel, QStringLiteral("confirmButton"),
        destructive ? QStringLiteral("destructive") : QStringLiteral("filled"), panel);
    // The route clicks the default button on Enter when the focus is not on a button. Because this
    // card holds only buttons, the route's activation also starts the focus here.
    confirm->setDefault(true);
    layout->addLayout(form_parts::actionRow(cancel, confirm));

    QObject::connect(cancel, &QPushButton::clicked, panel, [result] { result.complete(false); });
    QObject::connect(confirm, &QPushButton::clicked, panel, [result] { result.complete(true); });
    return panel;
}

}  // namespace

QFuture<bool> ConfirmDialog::show(DialogHost* host, const QString& title, const QString& text,
                                  const QString& confirmLabel, const QString& cancelLabel,
                                  bool destructive, QIcon (*icon)(const QColor&),
                                  MessageKind meaning) {
    // Without a host no card is built, and the caller gets a ready false at once.
    if (!host) return QtFuture::makeReadyFuture(false);
    // The builder captures everything by value because the host calls it later, after these
    // arguments have gone.
    QFuture<std::optional<bool>> answer = host->show<bool>([=](DialogResult<bool> result) {
        return buildPanel(result, title, text, confirmLabel, cancelLabel, destructive, icon,
                          meaning);
    });
    // A dismissal (Escape, a click outside) leaves no value, and that maps to false like the
    // cancel button.
    return answer.then([](std::optional<bool> confirmed) { return confirmed.value_or(false); });
}

}  // namespace quillo
