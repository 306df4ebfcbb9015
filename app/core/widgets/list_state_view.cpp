/*
 * Switches one stacked widget between a loading spinner, a message page shared by failure and
 * empty states, an optional screen-supplied empty panel, and the list itself. build() creates the
 * built-in pages once. The model constructor then recomputes the page in refresh() whenever the
 * source's state or the shown model's rows change; the view-only constructor leaves paging to the
 * screen's show calls. Each setter stores its value and calls refresh(), which returns at once
 * unless both models are set, so settings on a screen-driven view never change its page.
 */
#include "core/widgets/list_state_view.h"

#include "core/models/keyed_list_model.h"
#include "core/theme/app_theme.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/progress_spinner.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace quillo {

ListStateView::ListStateView(QWidget* list, KeyedListModel* source, QAbstractItemModel* shown,
                             QWidget* parent)
    : QStackedWidget(parent), source_(source), shown_(shown), list_(list) {
    build();
    // State changes cover loading and failure. The row signals below cover a loaded list turning
    // empty or non-empty, including through a filter in `shown`.
    connect(source, &KeyedListModel::stateChanged, this, &ListStateView::refresh);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(shown, signal, this, &ListStateView::refresh);
    connect(shown, &QAbstractItemModel::modelReset, this, &ListStateView::refresh);
    connect(shown, &QAbstractItemModel::layoutChanged, this, &ListStateView::refresh);
    // Picks the starting page from whatever state the models already hold.
    refresh();
}

ListStateView::ListStateView(QWidget* list, QWidget* parent) : QStackedWidget(parent), list_(list) {
    build();
    // With no models to watch, the view starts on the spinner until the screen calls a show
    // function.
    showLoading();
}

void ListStateView::build() {
    setObjectName(QStringLiteral("listState"));
    // The pages differ in minimum size, so the parent layout is told to re-read minimumSizeHint
    // each time the page switches.
    connect(this, &QStackedWidget::currentChanged, this, &QWidget::updateGeometry);

    loading_ = new QWidget(this);
    auto* loadingLayout = new QVBoxLayout(loading_);
    loadingLayout->addStretch(1);
    loadingLayout->addWidget(new ProgressSpinner(32, 3, loading_), 0, Qt::AlignHCenter);
    auto* loadingText = new QLabel(QStringLiteral("Loading…"), loading_);
    loadingText->setProperty("role", "state");
    loadingLayout->addWidget(loadingText, 0, Qt::AlignHCenter);
    loadingLayout->addStretch(1);
    addWidget(loading_);

    // The empty text alone; a failure with the alert over it and, where the screen can ask
    // again, "Try again" under it.
    messagePage_ = new QWidget(this);
    auto* messageLayout = new QVBoxLayout(messagePage_);
    messageLayout->setSpacing(12);
    messageLayout->addStretch(1);
    failedIcon_ =
        form_parts::iconLabel(LineIcons::alert(AppTheme::lightTheme().error), 40, messagePage_);
    messageLayout->addWidget(failedIcon_, 0, Qt::AlignHCenter);
    emptyIcon_ = new QLabel(messagePage_);
    emptyIcon_->setObjectName(QStringLiteral("listStateEmptyIcon"));
    emptyIcon_->setAlignment(Qt::AlignCenter);
    // Never a bare line: a list that names no picture of its own shows an empty tray.
    setEmptyIcon(LineIcons::inbox(AppTheme::lightTheme().secondaryText));
    messageLayout->addWidget(emptyIcon_, 0, Qt::AlignHCenter);
    message_ = new QLabel(messagePage_);
    message_->setObjectName(QStringLiteral("listStateText"));
    message_->setProperty("role", "state");
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    message_->setTextFormat(Qt::PlainText);
    messageLayout->addWidget(message_);
    retry_ = form_parts::button(QStringLiteral("Try again"), QStringLiteral("listStateRetry"),
                                QStringLiteral("outlined"), messagePage_);
    messageLayout->addWidget(retry_, 0, Qt::AlignHCenter);
    messageLayout->addStretch(1);
    // The action is read at click time, so a later setRetry takes effect without reconnecting.
    connect(retry_, &QPushButton::clicked, this, [this] {
        if (retryAction_) retryAction_();
    });
    addWidget(messagePage_);
    // The list becomes the last built-in page; setEmptyWidget may add one more after it.
    addWidget(list_);
}

QSize ListStateView::minimumSizeHint() const {
    const QWidget* shown = currentWidget();
    if (!shown) return QStackedWidget::minimumSizeHint();
    // Takes the larger of the page's hint and any minimum size set on it, so a page with an
    // explicit minimum is never squeezed below it.
    return shown->minimumSizeHint().expandedTo(shown->minimumSize());
}

void ListStateView::showLoading() {
    showing_ = Showing::Loading;
    setCurrentWidget(loading_);
}

void ListStateView::showFailed(const QString& text) {
    showMessage(Showing::Failed, failurePrefix_ + text);
}

void ListStateView::showEmpty(const QString& text) {
    // The custom empty panel is used only when no text is passed; an explicit text always goes to
    // the message page.
    if (empty_ && text.isEmpty()) {
        showing_ = Showing::Empty;
        setCurrentWidget(empty_);
        return;
    }
    showMessage(Showing::Empty, text.isEmpty() ? emptyText_ : text);
}

void ListStateView::showList() {
    showing_ = Showing::List;
    setCurrentWidget(list_);
}

void ListStateView::setEmptyText(const QString& text) {
    emptyText_ = text;
    refresh();
}

void ListStateView::setEmptyIcon(const QIcon& icon) {
    emptyIcon_->setPixmap(icon.pixmap(48, 48));
    refresh();
}

void ListStateView::setEmptyWidget(QWidget* empty) {
    empty_ = empty;
    addWidget(empty);
    refresh();
}

void ListStateView::setFailurePrefix(const QString& prefix) {
    failurePrefix_ = prefix;
    refresh();
}

void ListStateView::setRetry(std::function<void()> retry) {
    retryAction_ = std::move(retry);
    refresh();
}

void ListStateView::showMessage(Showing showing, const QString& text) {
    showing_ = showing;
    failedIcon_->setVisible(showing == Showing::Failed);
    // The empty picture appears only when the pixmap set for it is not null.
    emptyIcon_->setVisible(showing == Showing::Empty && !emptyIcon_->pixmap().isNull());
    // "Try again" needs both a failure and an action set through setRetry.
    retry_->setVisible(showing == Showing::Failed && retryAction_);
    // A failure reads in the error colour, an empty list in the quiet one.
    message_->setProperty("role", showing == Showing::Failed ? "error" : "state");
    // The style sheet matches on the role property, and changing a dynamic property does not
    // restyle by itself, so the label is unpolished and polished again.
    message_->style()->unpolish(message_);
    message_->style()->polish(message_);
    message_->setText(text);
    message_->setAccessibleName(text);
    setCurrentWidget(messagePage_);
}

void ListStateView::refresh() {
    if (!source_ || !shown_) return;
    // Loading wins over everything, even when the shown model already has rows.
    if (source_->state() == KeyedListModel::State::Loading) {
        showing_ = Showing::Loading;
        setCurrentWidget(loading_);
        return;
    }
    if (source_->state() == KeyedListModel::State::Failed)
        return showMessage(Showing::Failed, failurePrefix_ + source_->failureText());
    // Emptiness is judged on `shown`, so a filter that hides every row brings up the empty state
    // while the source still has rows.
    if (shown_->rowCount() == 0) return showEmpty();
    showList();
}

}  // namespace quillo
