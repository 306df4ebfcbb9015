#include "core/widgets/form_parts.h"

namespace quillo {

void buildDemoScreen(QWidget* page, QListView* list_, QWidget* loading, QWidget* emptyPage) {
    auto* states_ = new QStackedWidget(page);
    states_->addWidget(loading);
    states_->addWidget(list_);
    states_->addWidget(emptyPage);
    QLabel* error = form_parts::label({}, QStringLiteral("error"), page);
    error->setProperty("role", QStringLiteral("error"));
    QPalette red = error->palette();
    red.setColor(QPalette::WindowText, AppTheme::lightTheme().error);
    auto* pages = new QStackedWidget(page);
    pages->addWidget(
        loadingPage(QStringLiteral("demoLoading")));
    pages->addWidget(failedPage());
    // Kept: pages that are no list state, a box named "error", a note in the hint role, a ground
    // set in a palette, and the rule's words in a comment ("role", "error", QPalette::WindowText).
    auto* modes = new QStackedWidget(page);
    modes->addWidget(searchPage());
    modes->addWidget(list_);
    auto* box = new QFrame(page);
    box->setProperty("statusBox", QStringLiteral("error"));
    QLabel* note = form_parts::label({}, QStringLiteral("hint"), page);
    red.setColor(QPalette::Window, AppTheme::lightTheme().surface);
    form_parts::setInk(note, Tone::critical);
}

}  // namespace quillo
