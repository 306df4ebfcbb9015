#include "core/widgets/messenger.h"

#include "core/domain/error_text.h"
#include "core/theme/app_theme.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/progress_spinner.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace quillo {

namespace {

constexpr int kBarMaxWidth = 640;
constexpr int kBarMargin = 16;
constexpr int kBarGap = Messenger::kGap;
// Narrower than this, a bar beside the buttons reads badly; it rises above them instead.
constexpr int kBarMinWidth = 320;
// Beside a dialog that leaves no room above or below it, a bar may be this narrow: its text wraps
// to a second line, and the dialog stays whole.
constexpr int kBarBesideDialogMinWidth = 200;

}  // namespace

Messenger::Messenger(std::shared_ptr<TimerFactory> timers, QWidget* parent)
    : QWidget(parent), timers_(std::move(timers)) {
    setObjectName(QStringLiteral("messenger"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    bar_ = new QWidget(this);
    bar_->setObjectName(QStringLiteral("messageBar"));
    bar_->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(bar_);
    row->setContentsMargins(16, 12, 16, 12);
    icon_ = new QLabel(bar_);
    icon_->setObjectName(QStringLiteral("messageIcon"));
    icon_->hide();
    row->addWidget(icon_);
    spinner_ = new ProgressSpinner(16, 2, bar_);
    spinner_->setObjectName(QStringLiteral("messageSpinner"));
    spinner_->setAccessibleName(QStringLiteral("Working"));
    spinner_->hide();
    row->addWidget(spinner_);
    label_ = new QLabel(bar_);
    label_->setObjectName(QStringLiteral("messageText"));
    label_->setWordWrap(true);
    label_->setTextFormat(Qt::PlainText);
    row->addWidget(label_, 1);
    action_ = new QPushButton(bar_);
    action_->setObjectName(QStringLiteral("messageAction"));
    row->addWidget(action_);
    dismiss_ = new QPushButton(bar_);
    dismiss_->setObjectName(QStringLiteral("messageDismiss"));
    dismiss_->setAccessibleName(QStringLiteral("Dismiss"));
    dismiss_->setToolTip(QStringLiteral("Dismiss"));
    dismiss_->setIcon(LineIcons::close(AppTheme::lightTheme().onFill));
    row->addWidget(dismiss_);
    action_->hide();
    dismiss_->hide();
    bar_->hide();
    connect(action_, &QPushButton::clicked, this, [this] {
        std::function<void()> run = std::move(onAction_);
        hideCurrent();
        if (run) run();
    });
    connect(dismiss_, &QPushButton::clicked, this, &Messenger::hideCurrent);
}

void Messenger::setChild(QWidget* child) {
    if (child_ == child) return;
    if (child_) delete child_.data();
    child_ = child;
    if (!child) return;
    layout()->addWidget(child);
    bar_->raise();
}

void Messenger::showMessage(const QString& text, MessageKind kind,
                            std::chrono::milliseconds duration, MessageIcon icon) {
    showBar(text, kind, icon, {}, {});
    expiry_ = timers_->singleShot(duration, [this] { hideCurrent(); });
}

void Messenger::showAction(const QString& text, const QString& actionLabel,
                           std::function<void()> onAction, MessageKind kind) {
    showBar(text, kind, MessageIcon::None, actionLabel, std::move(onAction));
}

void Messenger::showBar(const QString& text, MessageKind kind, MessageIcon icon,
                        const QString& actionLabel, std::function<void()> onAction) {
    expiry_.reset();
    kind_ = kind;
    iconShown_ = icon;
    const QColor foreground = AppTheme::lightTheme().barInk(toneOf(kind)).text;
    if (icon == MessageIcon::Tick) icon_->setPixmap(LineIcons::check(foreground).pixmap(18, 18));
    icon_->setVisible(icon == MessageIcon::Tick);
    spinner_->setColor(foreground);
    spinner_->setVisible(icon == MessageIcon::Spinner);
    onAction_ = std::move(onAction);
    form_parts::restyle(bar_, "messageBar", QLatin1String(toneKey(toneOf(kind))));
    label_->setText(text);
    label_->setAccessibleName(text);
    action_->setText(actionLabel);
    action_->setVisible(!actionLabel.isEmpty());
    dismiss_->setVisible(!actionLabel.isEmpty());
    dismiss_->setIcon(LineIcons::close(foreground));
    watchDialogs();
    place();
    bar_->show();
    bar_->raise();
}

void Messenger::showFailure(const std::exception& error, std::chrono::milliseconds duration) {
    showMessage(staffTextOf(error), MessageKind::Error, duration);
}

void Messenger::hideCurrent() {
    expiry_.reset();
    kind_.reset();
    onAction_ = {};
    bar_->hide();
    // Last: the dialog growing back must find no bar left to place.
    if (roomy_) roomy_->leaveRoom(0);
}

bool Messenger::isShowing() const {
    return kind_.has_value();
}

QString Messenger::currentText() const {
    return kind_ ? label_->text() : QString();
}

std::optional<MessageKind> Messenger::currentKind() const {
    return kind_;
}

MessageIcon Messenger::currentIcon() const {
    return kind_ ? iconShown_ : MessageIcon::None;
}

Messenger* Messenger::of(const QWidget* context) {
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        if (auto* messenger = qobject_cast<const Messenger*>(w))
            return const_cast<Messenger*>(messenger);
    }
    return nullptr;
}

void Messenger::place() {
    // The bar sits at the bottom unless that covers a button a person can press now (the
    // selling screen's charge button); then it moves beside them, rises just above them, or
    // failing that goes to the top. An open dialog is kept clear whole, by the gap, where the
    // window leaves room. Where it does not, the dialog gives up height from its scrolling body
    // or blank room while the bar shows, so the bar stands below it; beside a dialog that cannot
    // shrink so far, a narrower bar stands in the strip the window leaves. Only where no strip is
    // wide enough is the bar laid on the dialog where it covers none of its text and controls.
    // Giving up room moves the dialog, which asks to place the bar again: once is enough.
    const QScopedValueRollback<bool> once(placing_, true);
    DialogRoute* route = topRoute();
    if (roomy_ && roomy_ != route) roomy_->leaveRoom(0);
    roomy_ = route;
    std::optional<QRect> spot;
    if (!route) {
        spot = spotClearOf(pressableButtons());
    } else {
        watchDialog(route->content());
        const QPoint at = route->mapTo(this, QPoint(0, 0));
        // A bar that stands closer than its gap, or on the dialog's edge, reads as part of it.
        const auto clearOfDialog = [&](int edge) {
            return spotClearOf({route->placementLeaving(edge).translated(at)}, kBarGap);
        };
        int edge = 0;
        spot = clearOfDialog(0);
        if (!spot) {
            // As far from the window's edges as the bar at the bottom stands, and its gap.
            edge = route->height() - (bottomSpot().top() - at.y() - kBarGap);
            spot = clearOfDialog(edge);
            if (!spot) edge = 0;
        }
        route->leaveRoom(edge);
        if (!spot)
            spot = spotClearOf({route->placementLeaving(0).translated(at)}, kBarGap,
                               kBarBesideDialogMinWidth);
        if (!spot) spot = spotClearOf(textAndControlsOf(route->content()));
        if (!spot) spot = spotClearOf(pressableButtons());
    }
    bar_->setGeometry(spot ? *spot : bottomSpot());
}

int Messenger::barHeight(int width) const {
    const int tall = bar_->heightForWidth(width);
    return tall > 0 ? tall : bar_->sizeHint().height();
}

QRect Messenger::bottomSpot() const {
    const int width = qMin(kBarMaxWidth, qMax(0, this->width() - 2 * kBarMargin));
    const int height = barHeight(width);
    // The strip lies under the barrier while a dialog is open: nothing there takes a press.
    const int clearance =
        bottomStrip_ && bottomStrip_->isVisible() && !topRoute() ? bottomStrip_->height() : 0;
    return {(this->width() - width) / 2, this->height() - height - kBarMargin - clearance, width,
            height};
}

std::optional<QRect> Messenger::spotClearOf(const QList<QRect>& obstacles, int gap,
                                            int narrowest) const {
    const QRect home = bottomSpot();
    const int width = home.width();
    const int height = home.height();
    const int left = home.left();
    const int bottom = home.top();
    const auto clear = [&](const QRect& box) {
        const QRect kept = box.adjusted(-gap, -gap, gap, gap);
        for (const QRect& obstacle : obstacles)
            if (obstacle.intersects(kept)) return false;
        return true;
    };
    // Blocked at the bottom centre, the bar first tries the bottom left of what blocks it (the
    // selling screen's tenders and charge button leave the catalogue's width free).
    const int barBottom = bottom + height;
    int spanRight = this->width() - kBarMargin;
    for (const QRect& obstacle : obstacles)
        if (obstacle.top() < barBottom && obstacle.bottom() >= bottom)
            spanRight = qMin(spanRight, obstacle.left() - kBarGap);
    const int span = spanRight - kBarMargin;
    if (!clear(home) && span >= (narrowest > 0 ? narrowest : kBarMinWidth)) {
        const int room = qMin(width, span);
        const int tall = barHeight(room);
        const QRect beside(kBarMargin + (span - room) / 2, barBottom - tall, room, tall);
        if (clear(beside)) return beside;
    }
    QList<int> tops{bottom};
    QList<QRect> byHeight = obstacles;
    std::sort(byHeight.begin(), byHeight.end(),
              [](const QRect& a, const QRect& b) { return a.top() > b.top(); });
    for (const QRect& obstacle : byHeight)
        if (obstacle.top() - kBarGap - height < bottom) tops << obstacle.top() - kBarGap - height;
    tops << kBarMargin;
    for (const QRect& obstacle : obstacles) tops << obstacle.bottom() + 1 + kBarGap;
    for (const int candidate : tops) {
        if (candidate < 0 || candidate + height > this->height()) continue;
        const QRect box(left, candidate, width, height);
        if (clear(box)) return box;
    }
    if (obstacles.isEmpty()) return home;
    return std::nullopt;
}

DialogRoute* Messenger::topRoute() const {
    DialogRoute* top = nullptr;
    for (DialogHost* host : findChildren<DialogHost*>())
        if (DialogRoute* route = host->topRoute(); route && route->content()) top = route;
    return top;
}

QRect Messenger::shownRect(const QWidget* widget) const {
    // What shows of the widget once every scrolling parent has clipped it.
    QRect shown(widget->mapTo(this, QPoint(0, 0)), widget->size());
    for (QWidget* up = widget->parentWidget(); up && up != this; up = up->parentWidget())
        shown &= QRect(up->mapTo(this, QPoint(0, 0)), up->size());
    return shown;
}

QList<QRect> Messenger::pressableButtons() const {
    // Only the top dialog's buttons take presses while a dialog is open; below it, the page's.
    const DialogRoute* route = topRoute();
    const QWidget* scope = route ? route->content() : child_.data();
    QList<QRect> rects;
    if (!scope) return rects;
    for (QAbstractButton* button : scope->findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || bar_->isAncestorOf(button)) continue;
        if (const QRect shown = shownRect(button); !shown.isEmpty()) rects << shown;
    }
    return rects;
}

QList<QRect> Messenger::textAndControlsOf(const QWidget* dialog) const {
    // Every control whole (a list, a field, a button), and every other widget that shows
    // something of its own (a label, a painted figure): it holds no visible widget, and it is
    // more than a bare QWidget. The panels that only hold them leave their padding free.
    QList<QRect> rects;
    for (const QWidget* w : dialog->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow()) continue;
        const auto* area = qobject_cast<const QAbstractScrollArea*>(w);
        const bool control =
            qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
            qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
            qobject_cast<const QLineEdit*>(w) || (area && !qobject_cast<const QScrollArea*>(area));
        if (!control) {
            if (w->metaObject() == &QWidget::staticMetaObject) continue;
            if (const auto* label = qobject_cast<const QLabel*>(w);
                label && label->text().isEmpty() && label->pixmap().isNull())
                continue;
            const QObjectList& kids = w->children();
            if (std::any_of(kids.cbegin(), kids.cend(), [](const QObject* kid) {
                    const auto* child = qobject_cast<const QWidget*>(kid);
                    return child && !child->isWindow() && child->isVisible();
                }))
                continue;
        }
        if (const QRect shown = shownRect(w); !shown.isEmpty()) rects << shown;
    }
    return rects;
}

void Messenger::watchDialog(const QWidget* dialog) {
    // A dialog moves its buttons after it opened (a loaded report replacing its spinner, a
    // status line shown): the bar is placed again each time, so it never stays over them.
    if (watchedDialog_ == dialog) return;
    if (watchedDialog_) watchedDialog_->removeEventFilter(const_cast<Messenger*>(this));
    watchedDialog_ = const_cast<QWidget*>(dialog);
    watchedDialog_->installEventFilter(this);
}

bool Messenger::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedDialog_) {
        switch (event->type()) {
            // Its layout has followed a new size by now (the window's, or room it gave up).
            case QEvent::Move:
            case QEvent::Resize:
                if (kind_ && !placing_) place();
                break;
            case QEvent::LayoutRequest:
                placeLater();
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Messenger::watchDialogs() {
    for (DialogHost* host : findChildren<DialogHost*>())
        connect(host, &DialogHost::routesChanged, this, &Messenger::placeLater,
                Qt::UniqueConnection);
}

void Messenger::placeLater() {
    // A dialog that just opened is laid out on the next turn of the event loop.
    if (placePending_) return;
    placePending_ = true;
    QTimer::singleShot(0, this, [this] {
        placePending_ = false;
        if (kind_) place();
    });
}

void Messenger::keepClearOf(QWidget* bottomStrip) {
    bottomStrip_ = bottomStrip;
    if (kind_) place();
}

void Messenger::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (kind_) place();
}

}  // namespace quillo
