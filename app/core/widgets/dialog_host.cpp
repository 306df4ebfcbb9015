#include "core/widgets/dialog_host.h"

#include "core/theme/app_theme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace quillo {

namespace {

constexpr int kMargin = 24;

QList<QWidget*> focusChainOf(QWidget* root) {
    QList<QWidget*> chain;
    if (!root) return chain;
    if (root->focusPolicy() & Qt::TabFocus) chain << root;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (w->isVisibleTo(root) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) chain << w;
    return chain;
}

}  // namespace

DialogRoute::DialogRoute(bool barrierDismissible, QWidget* parent)
    : QWidget(parent),
      barrierDismissible_(barrierDismissible),
      barrierColor_(AppTheme::lightTheme().scrim) {
    setObjectName(QStringLiteral("dialogRoute"));
    setFocusPolicy(Qt::StrongFocus);
}

DialogRoute::~DialogRoute() {
    // A host that goes away with its dialogs still settles every caller's future.
    if (closed_) return;
    closed_ = true;
    if (settleEmpty_) settleEmpty_();
}

void DialogRoute::setContent(QWidget* content) {
    content_ = content;
    if (!content) return;
    content->setParent(this);
    content->show();
    place();
}

void DialogRoute::place() {
    if (!content_) return;
    const QRect box = placementLeaving(edge_);
    // A widget never takes a height under its minimum: a fixed-height dialog kept shorter for a
    // bar has its floor lowered meanwhile, and back once the bar has gone.
    if (box.height() < content_->minimumHeight()) {
        if (!fixedHeight_) fixedHeight_ = content_->minimumHeight();
        content_->setMinimumHeight(box.height());
    } else if (fixedHeight_ && edge_ == 0) {
        content_->setMinimumHeight(*std::exchange(fixedHeight_, std::nullopt));
    }
    content_->setGeometry(box);
}

QRect DialogRoute::placementLeaving(int edge) const {
    if (!content_) return {};
    // Width first, within the panel's own limits (a fixed-width card asks for more than its
    // width when its text is long); then the height its wrapped text needs at that width; the
    // box is centred only once both are final, so it never drifts off centre.
    const QRect area = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const QSize hint = content_->sizeHint().expandedTo(content_->minimumSizeHint());
    QSize least = content_->minimumSize();
    if (fixedHeight_) least.setHeight(*fixedHeight_);
    const QSize most = content_->maximumSize();
    const int width = qBound(least.width(), qMin(hint.width(), area.width()), most.width());
    int height = hint.height();
    if (content_->hasHeightForWidth()) height = qMax(height, content_->heightForWidth(width));
    int tallest = area.height();
    if (edge > kMargin) {
        // What the layout cannot do without at this width: wrapped text keeps its lines.
        const QLayout* layout = content_->layout();
        const int needed = layout && layout->hasHeightForWidth()
                               ? layout->totalMinimumHeightForWidth(width)
                               : content_->minimumSizeHint().height();
        tallest = qMin(tallest, qMax(this->height() - 2 * edge, needed));
        // A fixed height is the dialog's own choice of blank room, not what its layout needs.
        if (least.height() == most.height()) {
            height = qMin(most.height(), tallest);
            least.setHeight(qMin(least.height(), needed));
        }
    }
    height = qBound(least.height(), qMin(height, tallest), most.height());
    return {(this->width() - width) / 2, (this->height() - height) / 2, width, height};
}

void DialogRoute::leaveRoom(int edge) {
    if (edge_ == edge) return;
    edge_ = edge;
    place();
}

bool DialogRoute::event(QEvent* event) {
    // The route has no layout of its own, so a dialog whose size hint changes (an error line
    // shown, a loaded form replacing a spinner) asks here to be measured and centred again.
    if (event->type() == QEvent::LayoutRequest) place();
    return QWidget::event(event);
}

void DialogRoute::setBarrierColor(const QColor& color) {
    barrierColor_ = color;
    update();
}

void DialogRoute::dismiss() {
    close(settleEmpty_);
}

void DialogRoute::close(std::function<void()> settle) {
    if (closed_) return;
    closed_ = true;
    if (settle) settle();
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    hide();
    if (hadFocus && focusBefore_) focusBefore_->setFocus(Qt::OtherFocusReason);
    emit closed();
    deleteLater();
}

void DialogRoute::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), barrierColor_);
}

void DialogRoute::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void DialogRoute::mousePressEvent(QMouseEvent* event) {
    // The barrier takes every press; only one outside the dialog may close it.
    event->accept();
    if (!barrierDismissible_) return;
    if (content_ && content_->geometry().contains(event->position().toPoint())) return;
    dismiss();
}

void DialogRoute::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void DialogRoute::wheelEvent(QWheelEvent* event) {
    event->accept();
}

void DialogRoute::keyPressEvent(QKeyEvent* event) {
    // Keys reach the route after the focused control inside the dialog ignored them.
    switch (event->key()) {
        case Qt::Key_Escape:
            event->accept();
            if (barrierDismissible_) dismiss();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            event->accept();
            QPushButton* target = qobject_cast<QPushButton*>(QApplication::focusWidget());
            if (!target || !isAncestorOf(target)) target = defaultButton();
            if (target && target->isVisible() && target->isEnabled()) target->click();
            return;
        }
        default:
            QWidget::keyPressEvent(event);
    }
}

QPushButton* DialogRoute::defaultButton() const {
    if (!content_) return nullptr;
    for (QPushButton* button : content_->findChildren<QPushButton*>())
        if (button->isDefault()) return button;
    return nullptr;
}

bool DialogRoute::focusNextPrevChild(bool next) {
    // Tab stays inside the dialog; the screen below is out of reach while it is open.
    const QList<QWidget*> chain = focusChainOf(content_);
    if (chain.isEmpty()) return true;
    const qsizetype at = chain.indexOf(QApplication::focusWidget());
    qsizetype to;
    if (at < 0)
        to = next ? 0 : chain.size() - 1;
    else
        to = (at + (next ? 1 : chain.size() - 1)) % chain.size();
    chain.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

DialogHost::DialogHost(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dialogHost"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void DialogHost::setChild(QWidget* child) {
    if (child_ == child) return;
    if (child_) delete child_.data();
    child_ = child;
    if (!child) return;
    layout()->addWidget(child);
    for (const auto& route : routes_)
        if (route) route->raise();
}

QList<DialogRoute*> DialogHost::routes() const {
    QList<DialogRoute*> open;
    for (const auto& route : routes_)
        if (route && !route->isClosed()) open << route.data();
    return open;
}

DialogRoute* DialogHost::topRoute() const {
    const QList<DialogRoute*> open = routes();
    return open.isEmpty() ? nullptr : open.last();
}

DialogHost* DialogHost::of(const QWidget* context) {
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        if (auto* host = qobject_cast<const DialogHost*>(w)) return const_cast<DialogHost*>(host);
    }
    return nullptr;
}

DialogRoute* DialogHost::openRoute(const Options& options) {
    auto* route = new DialogRoute(options.barrierDismissible, this);
    route->setGeometry(rect());
    routes_ << route;
    connect(route, &DialogRoute::closed, this, [this, route] { forget(route); });
    return route;
}

void DialogHost::activate(DialogRoute* route) {
    if (route->isClosed()) return;
    route->focusBefore_ = QApplication::focusWidget();
    route->show();
    route->raise();
    // The first field takes the focus; a dialog of buttons only starts on its default button,
    // so that Enter confirms it until the person moves on.
    const QList<QWidget*> chain = focusChainOf(route->content());
    QWidget* first = nullptr;
    for (QWidget* w : chain) {
        if (!qobject_cast<QPushButton*>(w)) {
            first = w;
            break;
        }
    }
    if (!first) first = route->defaultButton();
    if (!first && !chain.isEmpty()) first = chain.first();
    if (first)
        first->setFocus(Qt::OtherFocusReason);
    else
        route->setFocus(Qt::OtherFocusReason);
    emit routesChanged();
}

void DialogHost::forget(DialogRoute* route) {
    routes_.removeAll(route);
    emit routesChanged();
}

void DialogHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (const auto& route : routes_)
        if (route) route->setGeometry(rect());
}

}  // namespace quillo
