#include "core/widgets/messenger.h"

#include "core/domain/error_text.h"
#include "core/theme/app_theme.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/progress_spinner.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace quillo {

namespace {

constexpr int kBarMaxWidth = 640;
constexpr int kBarMargin = 16;
// Between a raised bar and the buttons it keeps clear of.
constexpr int kBarGap = 8;
// Narrower than this, a bar beside the buttons reads badly; it rises above them instead.
constexpr int kBarMinWidth = 320;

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
    // selling screen's charge button, a dialog's own buttons); then it moves beside them, rises
    // just above them, or failing that goes to the top. An open dialog is kept clear whole where
    // the window leaves room, so the bar hides none of its text either.
    const QList<QRect> buttons = pressableButtons();
    std::optional<QRect> spot;
    if (const QWidget* dialog = topDialog()) {
        watchDialog(dialog);
        spot = spotClearOf(buttons +
                           QList<QRect>{QRect(dialog->mapTo(this, QPoint(0, 0)), dialog->size())});
    }
    if (!spot) spot = spotClearOf(buttons);
    bar_->setGeometry(spot ? *spot : spotClearOf({}).value_or(QRect()));
}

std::optional<QRect> Messenger::spotClearOf(const QList<QRect>& obstacles) const {
    const int width = qMin(kBarMaxWidth, qMax(0, this->width() - 2 * kBarMargin));
    const int height =
        bar_->heightForWidth(width) > 0 ? bar_->heightForWidth(width) : bar_->sizeHint().height();
    const int clearance = bottomStrip_ && bottomStrip_->isVisible() ? bottomStrip_->height() : 0;
    const int left = (this->width() - width) / 2;
    const int bottom = this->height() - height - kBarMargin - clearance;
    const auto clear = [&](const QRect& box) {
        for (const QRect& obstacle : obstacles)
            if (obstacle.intersects(box)) return false;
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
    if (!clear(QRect(left, bottom, width, height)) && span >= kBarMinWidth) {
        const int room = qMin(width, span);
        const int tall = bar_->heightForWidth(room) > 0 ? bar_->heightForWidth(room) : height;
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
    if (obstacles.isEmpty()) return QRect(left, bottom, width, height);
    return std::nullopt;
}

const QWidget* Messenger::topDialog() const {
    const QWidget* top = nullptr;
    for (DialogHost* host : findChildren<DialogHost*>())
        if (DialogRoute* route = host->topRoute(); route && route->content())
            top = route->content();
    return top;
}

QList<QRect> Messenger::pressableButtons() const {
    // Only the top dialog's buttons take presses while a dialog is open; below it, the page's.
    const QWidget* scope = topDialog();
    if (!scope) scope = child_;
    QList<QRect> rects;
    if (!scope) return rects;
    for (QAbstractButton* button : scope->findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || bar_->isAncestorOf(button)) continue;
        // What shows of the button once every scrolling parent has clipped it.
        QRect shown(button->mapTo(this, QPoint(0, 0)), button->size());
        for (QWidget* up = button->parentWidget(); up && up != this; up = up->parentWidget())
            shown &= QRect(up->mapTo(this, QPoint(0, 0)), up->size());
        if (!shown.isEmpty()) rects << shown;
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
            case QEvent::Move:
            case QEvent::Resize:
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
