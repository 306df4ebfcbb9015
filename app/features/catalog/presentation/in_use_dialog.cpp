/*
 * Builds a warning card with a title, a wrapped message and one OK button that completes the given
 * DialogResult with true.
 */
#include "features/catalog/presentation/in_use_dialog.h"

#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

QWidget* inUseDialog(const QString& title, const QString& body, DialogResult<bool> result) {
    // dialogCard fills this column through its out-parameter and sizes the card at 440.
    QVBoxLayout* column = nullptr;
    QFrame* card = form_parts::dialogCard(QStringLiteral("categoryInUseDialog"), title, 440,
                                          &column, &LineIcons::warning, MessageKind::Warning);
    auto* message = form_parts::label(body, QStringLiteral("body"), card);
    message->setObjectName(QStringLiteral("categoryInUseText"));
    message->setWordWrap(true);
    column->addWidget(message);
    QPushButton* ok = form_parts::button(QStringLiteral("OK"), QStringLiteral("categoryInUseOk"),
                                         QStringLiteral("filled"), card);
    ok->setDefault(true);
    column->addLayout(form_parts::actionRow(nullptr, ok));
    // OK is the only completion set up here; the card is the context, so the connection ends with
    // the card.
    QObject::connect(ok, &QPushButton::clicked, card, [result] { result.complete(true); });
    return card;
}

}  // namespace quillo
