/*
 * Keeps a QStackedLayout with the root at index 0 and each pushed page above it, plus a parallel
 * vector of entries that hold each page's promise and the focus to return to. push adds a page and
 * hands back its promise's future. Every way of closing (close, back, closeAboveRoot, a page
 * deleted elsewhere) goes through closeFrom, which pops entries from the top down to an index,
 * schedules their pages for deletion, finishes their promises, restores focus and emits
 * topChanged. The navigator also follows the DialogHost found from its parent, re-resolved on each
 * parent change, so isTopmost and topChanged take open dialogs into account.
 */
#include "core/widgets/page_navigator.h"

#include "core/widgets/dialog_host.h"

#include <QApplication>
#include <QEvent>
#include <QPromise>
#include <QStackedLayout>

namespace quillo {

namespace {

void focusFirstControl(QWidget* page) {
    for (QWidget* w : page->findChildren<QWidget*>()) {
        // isVisibleTo(page) judges visibility inside the page alone, so a control counts even
        // while the window itself is not shown; the first match in findChildren order wins.
        if (w->isVisibleTo(page) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // With no focusable control, the page itself takes the focus, so it leaves the page below.
    page->setFocus(Qt::OtherFocusReason);
}

}  // namespace

struct PageNavigator::Entry {
    // A QPointer, so an entry whose page was deleted elsewhere reads null instead of dangling.
    QPointer<QWidget> page;
    QPromise<void> closed;
    // Where the focus was on the page below when this one opened; it goes back there.
    QPointer<QWidget> focusBelow;
};

PageNavigator::PageNavigator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pageNavigator"));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    watchDialogs();
}

PageNavigator::~PageNavigator() {
    // Whoever awaits a page learns that it is gone with the window.
    for (auto& entry : entries_) {
        // Disconnected first so the destroyed handler cannot run closeFrom while the navigator is
        // being torn down and its pages die with it.
        if (entry->page) disconnect(entry->page, nullptr, this, nullptr);
        entry->closed.finish();
    }
    entries_.clear();
}

void PageNavigator::setRoot(QWidget* root) {
    if (root_ == root) return;
    if (root_) delete root_.data();
    root_ = root;
    if (!root) return;
    // Index 0 keeps the root beneath every pushed page in the stack.
    stack_->insertWidget(0, root);
    showTop();
}

QFuture<void> PageNavigator::push(QWidget* page) {
    Q_ASSERT(page && page != root_);
    auto entry = std::make_unique<Entry>();
    entry->page = page;
    // Taken before the new page grabs focus; closeFrom sends focus back here.
    entry->focusBelow = QApplication::focusWidget();
    entry->closed.start();
    QFuture<void> closed = entry->closed.future();
    entries_.push_back(std::move(entry));
    stack_->addWidget(page);
    // A page deleted by someone else counts as closed, with whatever was above it.
    connect(page, &QObject::destroyed, this, [this] {
        for (qsizetype i = 0; i < qsizetype(entries_.size()); ++i)
            if (!entries_[i]->page) return closeFrom(i);
    });
    showTop();
    // Called after showTop so the page is already the current widget when it takes focus.
    focusFirstControl(page);
    emit topChanged();
    return closed;
}

void PageNavigator::close(const QWidget* widget) {
    // Maps any widget inside a page to that page; the root has no entry, so it never matches and
    // never closes.
    const QWidget* page = pageHolding(widget);
    for (qsizetype i = 0; i < qsizetype(entries_.size()); ++i) {
        if (entries_[i]->page == page) {
            closeFrom(i);
            return;
        }
    }
}

void PageNavigator::back() {
    if (!entries_.empty()) closeFrom(qsizetype(entries_.size()) - 1);
}

void PageNavigator::closeAboveRoot() {
    if (dialogs_) {
        // Topmost first, as a person would close them.
        QList<DialogRoute*> open = dialogs_->routes();
        for (auto it = open.rbegin(); it != open.rend(); ++it) (*it)->dismiss();
    }
    if (!entries_.empty()) closeFrom(0);
}

void PageNavigator::closeFrom(qsizetype index) {
    // Taken from the lowest closing entry, since that page's opening moved focus off the page that
    // is left on top. With pages A, B, C pushed, closeFrom(1) closes C, then B, and refocuses what
    // had focus on A when B opened.
    QPointer<QWidget> focusBack = entries_[index]->focusBelow;
    // The topmost page closes first, so the futures finish in the order the pages go.
    while (qsizetype(entries_.size()) > index) {
        std::unique_ptr<Entry> entry = std::move(entries_.back());
        entries_.pop_back();
        if (entry->page) {
            stack_->removeWidget(entry->page);
            entry->page->hide();
            // Deferred, because a close often starts inside a click handler of the page's own back
            // button, whose code is still running.
            entry->page->deleteLater();
        }
        // Finished even when the page was already gone, so every awaited future ends.
        entry->closed.finish();
    }
    showTop();
    // Only when the remembered widget still lives on a page that is on the stack; focus on a
    // closed page is skipped.
    if (focusBack && isShown(focusBack)) focusBack->setFocus(Qt::OtherFocusReason);
    emit topChanged();
}

void PageNavigator::showTop() {
    // The topmost live pushed page, else the root; with neither, the current widget stays as it
    // is.
    if (QWidget* top = topPage() ? topPage() : root_.data()) stack_->setCurrentWidget(top);
}

QList<QWidget*> PageNavigator::pages() const {
    QList<QWidget*> out;
    for (const auto& entry : entries_)
        if (entry->page) out << entry->page.data();
    return out;
}

QWidget* PageNavigator::topPage() const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if ((*it)->page) return (*it)->page;
    return nullptr;
}

QWidget* PageNavigator::pageHolding(const QWidget* widget) const {
    // Walks up from the widget and returns the ancestor that is a direct child of the navigator;
    // reaching the navigator itself, or leaving it, gives null.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == this) return nullptr;
        if (w->parentWidget() == this) return const_cast<QWidget*>(w);
    }
    return nullptr;
}

bool PageNavigator::isShown(const QWidget* widget) const {
    const QWidget* page = pageHolding(widget);
    if (!page) return false;
    if (page == root_) return true;
    for (const auto& entry : entries_)
        if (entry->page == page) return true;
    return false;
}

bool PageNavigator::isTopmost(const QWidget* widget) const {
    const QWidget* page = pageHolding(widget);
    if (!page || !isShown(page)) return false;
    const QWidget* top = topPage() ? topPage() : root_.data();
    if (page != top) return false;
    // A page counts as topmost only while the dialog host, if any, has no open routes.
    return !dialogs_ || dialogs_->routes().isEmpty();
}

PageNavigator* PageNavigator::of(const QWidget* context) {
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        if (auto* navigator = qobject_cast<const PageNavigator*>(w))
            return const_cast<PageNavigator*>(navigator);
    }
    return nullptr;
}

bool PageNavigator::event(QEvent* event) {
    // DialogHost::of looks up from the parent, so a new parent can mean a different host.
    if (event->type() == QEvent::ParentChange) watchDialogs();
    return QWidget::event(event);
}

void PageNavigator::watchDialogs() {
    DialogHost* host = DialogHost::of(parentWidget());
    if (host == dialogs_) return;
    // Drops the old host's connection so its route changes no longer emit topChanged here.
    if (dialogs_) disconnect(dialogs_, nullptr, this, nullptr);
    dialogs_ = host;
    if (host) connect(host, &DialogHost::routesChanged, this, &PageNavigator::topChanged);
}

}  // namespace quillo
