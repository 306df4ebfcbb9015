#include "features/catalog/presentation/in_use_dialog.h"

#include "core/theme/app_theme.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

QWidget* inUseDialog(const QString& title, const QString& body, DialogResult<bool> result) {
    const AppTheme& theme = AppTheme::lightTheme();
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("categoryInUseDialog"));
    card->setAccessibleName(title);
    card->setProperty("card", true);
    card->setFixedWidth(440);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(12);
    auto* heading = new QHBoxLayout;
    auto* warning = new QLabel(card);
    warning->setPixmap(LineIcons::warning(theme.warningText).pixmap(26, 26));
    warning->setAccessibleName(QStringLiteral("Warning"));
    heading->addWidget(warning);
    heading->addWidget(form_parts::label(title, QStringLiteral("dialogTitle"), card), 1);
    column->addLayout(heading);
    auto* message = form_parts::label(body, QStringLiteral("body"), card);
    message->setObjectName(QStringLiteral("categoryInUseText"));
    message->setWordWrap(true);
    column->addWidget(message);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), card);
    ok->setObjectName(QStringLiteral("categoryInUseOk"));
    ok->setProperty("variant", QStringLiteral("filled"));
    ok->setDefault(true);
    row->addWidget(ok);
    column->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, card, [result] { result.complete(true); });
    return card;
}

}  // namespace quillo
