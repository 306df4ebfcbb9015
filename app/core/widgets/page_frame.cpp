/*
 * Builds a page as a zero-margin vertical stack: an app bar row (back button, a title column that
 * takes the spare width, then an actions row) over one body widget that fills the remaining
 * height. A back click first emits backRequested and then asks the nearest PageNavigator above the
 * frame to close the page, so listeners run while the page still stands. The frame keeps the body
 * only as a raw pointer and deletes it itself when setBody replaces it.
 */
#include "core/widgets/page_frame.h"

#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/page_navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

PageFrame::PageFrame(const QString& title, QWidget* body, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pageFrame"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("appBar"));
    bar->setProperty("appBar", true);
    // A plain QWidget paints a style sheet background only with this attribute set, so without it
    // the app bar's styled ground would not show.
    bar->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 8, 16, 8);
    row->setSpacing(8);

    back_ = new QPushButton(bar);
    back_->setObjectName(QStringLiteral("pageBackButton"));
    back_->setProperty("variant", "icon");
    back_->setIcon(LineIcons::back(AppTheme::lightTheme().text));
    back_->setIconSize(QSize(22, 22));
    back_->setAccessibleName(QStringLiteral("Back"));
    back_->setToolTip(QStringLiteral("Back"));
    row->addWidget(back_);

    title_ = new QLabel(bar);
    title_->setObjectName(QStringLiteral("pageTitle"));
    title_->setProperty("role", "appBarTitle");
    // Plain text, so a title containing "<" is never read as rich text.
    title_->setTextFormat(Qt::PlainText);
    subtitle_ = new QLabel(bar);
    subtitle_->setObjectName(QStringLiteral("pageSubtitle"));
    subtitle_->setTextFormat(Qt::PlainText);
    // Stays hidden until setSubtitle gives non-empty text, so an empty second line takes no
    // height.
    subtitle_->hide();
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(title_);
    titles->addWidget(subtitle_);
    // Stretch 1 lets the titles take the spare width, which pushes the actions to the right edge.
    row->addLayout(titles, 1);

    actions_ = new QHBoxLayout;
    actions_->setSpacing(8);
    row->addLayout(actions_);
    layout->addWidget(bar);

    connect(back_, &QPushButton::clicked, this, [this] {
        emit backRequested();
        // A frame that is not inside a navigator finds none here and stays open; only the signal
        // goes out.
        if (PageNavigator* navigator = PageNavigator::of(this)) navigator->close(this);
    });
    setTitle(title);
    // A null body leaves body_ null and adds nothing below the bar.
    if (body) setBody(body);
}

QString PageFrame::title() const {
    return title_->text();
}

void PageFrame::setTitle(const QString& title) {
    title_->setText(title);
    setAccessibleName(title);
}

void PageFrame::setSubtitle(const QString& subtitle) {
    subtitle_->setText(subtitle);
    subtitle_->setAccessibleName(subtitle);
    subtitle_->setVisible(!subtitle.isEmpty());
}

void PageFrame::setBody(QWidget* body) {
    // Without this, installing the current body again would delete it and then add the deleted
    // widget.
    if (body_ == body) return;
    delete body_;
    body_ = body;
    // The cast relies on layout() being the QVBoxLayout made in the constructor; stretch 1 gives
    // the body all height below the bar.
    if (body) static_cast<QVBoxLayout*>(layout())->addWidget(body, 1);
}

void PageFrame::addAction(QWidget* action) {
    actions_->addWidget(action);
}

}  // namespace quillo
