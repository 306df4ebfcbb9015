#include "root/startup_failure_screen.h"

#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/theme/app_theme.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/notice_box.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

namespace {

// Wide enough for the support folder's path on one or two lines, narrow enough to read.
constexpr int kFailureCardWidth = 600;

}  // namespace

StartupFailureScreen::StartupFailureScreen(const QString& failureText, const QString& supportFolder,
                                           Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("startupFailureScreen"));
    setAccessibleName(QStringLiteral("Startup needs attention"));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    const AppTheme& theme = AppTheme::lightTheme();
    theme.applyTo(this);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(32, 32, 32, 32);
    page->addStretch(1);

    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("startupFailureCard"));
    card->setProperty("card", true);
    // A fixed width lets the wrapped text take the height it needs.
    card->setFixedWidth(kFailureCardWidth);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(32, 28, 32, 28);
    column->setSpacing(14);

    auto* icon = form_parts::iconLabel(LineIcons::alert(theme.error), 56, card);
    icon->setObjectName(QStringLiteral("startupFailureIcon"));
    column->addWidget(icon);

    auto* title =
        form_parts::label(QStringLiteral("Startup needs attention"), QStringLiteral("title"), card);
    title->setObjectName(QStringLiteral("startupFailureTitle"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);

    auto* text = form_parts::label(
        failureText +
            QStringLiteral(
                "\n\nThe store database was not opened. Recovery files are retained in:\n") +
            supportFolder,
        QStringLiteral("body"), card);
    text->setObjectName(QStringLiteral("startupFailureText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(text);

    refusal_ = new NoticeBox(QStringLiteral("startupFailureRefusal"), card);
    column->addWidget(refusal_);

    // The way out that always works comes first; setting a staged restore aside is the choice
    // that needs reading first.
    auto* close = form_parts::button(QStringLiteral("Close app"), QStringLiteral("closeAppButton"),
                                     QStringLiteral("filled"), card);
    close->setMinimumWidth(240);
    connect(close, &QPushButton::clicked, this, [this] {
        if (actions_.closeApp) actions_.closeApp();
    });
    column->addSpacing(4);
    column->addWidget(close, 0, Qt::AlignHCenter);
    if (actions_.keepCurrentData) {
        auto* keep = form_parts::button(QStringLiteral("Keep current data and close app"),
                                        QStringLiteral("keepCurrentDataButton"),
                                        QStringLiteral("outlined"), card);
        keep->setMinimumWidth(240);
        connect(keep, &QPushButton::clicked, this, &StartupFailureScreen::keepCurrentData);
        column->addWidget(keep, 0, Qt::AlignHCenter);
    }

    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(card);
    centred->addStretch(1);
    page->addLayout(centred);
    page->addStretch(1);
}

void StartupFailureScreen::keepCurrentData() {
    try {
        actions_.keepCurrentData();
    } catch (const std::exception& error) {
        // The screen stays, and says why the restore could not be set aside.
        qCWarning(lcQuillo).noquote()
            << "Keeping the current data was refused:" << displayTextOf(error);
        refusal_->setNotice(MessageKind::Error, staffTextOf(error));
    }
}

}  // namespace quillo
