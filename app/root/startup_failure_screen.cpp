/*
 * Builds the start-up failure card: an alert icon, a title, the failure text followed by the
 * support folder, a refusal box and one or two buttons. "Close app" is always shown and calls
 * closeApp when it is set. The keep-data button appears only when that action is non-empty. If
 * keeping the data fails, the error is logged and shown in the refusal box, and the screen stays
 * up.
 */
#include "root/startup_failure_screen.h"

#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/theme/app_theme.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/notice_card.h"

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

    auto* card = new NoticeCard(QStringLiteral("startupFailureCard"), kFailureCardWidth, this);
    card->column()->setSpacing(14);
    card->addIcon(LineIcons::alert(theme.error), 56, QStringLiteral("startupFailureIcon"));
    card->addText(QStringLiteral("Startup needs attention"), QStringLiteral("title"),
                  QStringLiteral("startupFailureTitle"));
    QLabel* text = card->addText(
        failureText +
            QStringLiteral(
                "\n\nThe store database was not opened. Recovery files are retained in:\n") +
            supportFolder,
        QStringLiteral("body"), QStringLiteral("startupFailureText"));
    // Selectable by mouse and keyboard, so staff can copy the support folder's path out of the
    // text.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    // Stays empty until a keep-data attempt is refused; keepCurrentData() then fills it with the
    // error's staff text.
    refusal_ = new NoticeBox(QStringLiteral("startupFailureRefusal"), card);
    card->addContent(refusal_);

    // The way out that always works comes first; setting a staged restore aside is the choice
    // that needs reading first.
    auto* close = form_parts::button(QStringLiteral("Close app"), QStringLiteral("closeAppButton"),
                                     QStringLiteral("filled"), card);
    close->setMinimumWidth(240);
    connect(close, &QPushButton::clicked, this, [this] {
        if (actions_.closeApp) actions_.closeApp();
    });
    card->addAction(close);
    // An empty keepCurrentData action gets no button, so the keepCurrentData() slot can only be
    // reached when the action exists.
    if (actions_.keepCurrentData) {
        auto* keep = form_parts::button(QStringLiteral("Keep current data and close app"),
                                        QStringLiteral("keepCurrentDataButton"),
                                        QStringLiteral("outlined"), card);
        keep->setMinimumWidth(240);
        connect(keep, &QPushButton::clicked, this, &StartupFailureScreen::keepCurrentData);
        card->addAction(keep);
    }

    card->centreIn(this);
}

void StartupFailureScreen::keepCurrentData() {
    try {
        // Only std::exception is caught. The log gets the display text, and staff see the staff
        // text in the refusal box.
        actions_.keepCurrentData();
    } catch (const std::exception& error) {
        // The screen stays, and says why the restore could not be set aside.
        qCWarning(lcQuillo).noquote()
            << "Keeping the current data was refused:" << displayTextOf(error);
        refusal_->setNotice(MessageKind::Error, staffTextOf(error));
    }
}

}  // namespace quillo
