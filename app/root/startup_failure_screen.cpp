#include "root/startup_failure_screen.h"

#include "core/domain/errors.h"
#include "core/theme/app_theme.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

StartupFailureScreen::StartupFailureScreen(const QString& failureText, const QString& supportFolder,
                                           Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("startupFailureScreen"));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    AppTheme::lightTheme().applyTo(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(16);
    column->addStretch(1);

    auto* title = new QLabel(QStringLiteral("Startup needs attention"), this);
    title->setObjectName(QStringLiteral("startupFailureTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 28px; font-weight: 700;"));
    column->addWidget(title);

    auto* text = new QLabel(
        failureText +
            QStringLiteral(
                "\n\nThe store database was not opened. Recovery files are retained in:\n") +
            supportFolder,
        this);
    text->setObjectName(QStringLiteral("startupFailureText"));
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(text);

    refusal_ = new QLabel(this);
    refusal_->setObjectName(QStringLiteral("startupFailureRefusal"));
    refusal_->setProperty("role", QStringLiteral("error"));
    refusal_->setTextFormat(Qt::PlainText);
    refusal_->setAlignment(Qt::AlignCenter);
    refusal_->setWordWrap(true);
    refusal_->hide();

    if (actions_.keepCurrentData) {
        auto* keep = new QPushButton(QStringLiteral("Keep current data and close app"), this);
        keep->setObjectName(QStringLiteral("keepCurrentDataButton"));
        keep->setProperty("variant", QStringLiteral("text"));
        connect(keep, &QPushButton::clicked, this, &StartupFailureScreen::keepCurrentData);
        column->addWidget(keep, 0, Qt::AlignHCenter);
    }
    auto* close = new QPushButton(QStringLiteral("Close app"), this);
    close->setObjectName(QStringLiteral("closeAppButton"));
    close->setProperty("variant", QStringLiteral("filled"));
    connect(close, &QPushButton::clicked, this, [this] {
        if (actions_.closeApp) actions_.closeApp();
    });
    column->addWidget(close, 0, Qt::AlignHCenter);
    column->addWidget(refusal_);
    column->addStretch(1);
}

void StartupFailureScreen::keepCurrentData() {
    try {
        actions_.keepCurrentData();
    } catch (const std::exception& error) {
        // The screen stays, and says why the restore could not be set aside.
        refusal_->setText(displayTextOf(error));
        refusal_->show();
    }
}

}  // namespace quillo
