#include "core/widgets/messenger.h"

#include "core/domain/errors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/progress_spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

namespace {

constexpr int kBarMaxWidth = 640;
constexpr int kBarMargin = 16;

QString barStyle(MessageKind kind) {
    QString background;
    QString foreground = QStringLiteral("#FFFFFF");
    switch (kind) {
        case MessageKind::Error:
            background = AppTheme::lightTheme().error.name();
            break;
        case MessageKind::Warning:
            background = AppTheme::lightTheme().warning.name();
            foreground = QStringLiteral("#0F172A");
            break;
        case MessageKind::Success:
            background = AppTheme::lightTheme().success.name();
            break;
        case MessageKind::Accent:
            background = AppTheme::lightTheme().primary.name();
            break;
        case MessageKind::Default:
            background = QStringLiteral("#1E293B");
            break;
    }
    return QStringLiteral(
               "QWidget#messageBar { background: %1; border-radius: 8px; }"
               "QLabel#messageText { color: %2; font-size: 14px; }"
               "QPushButton#messageAction { color: %2; background: transparent; border: 1px solid "
               "%2; font-weight: 600; min-height: 30px; padding: 0 12px; border-radius: 6px; }"
               "QPushButton#messageDismiss { background: transparent; border: none; min-height: "
               "30px; min-width: 30px; padding: 0; }")
        .arg(background, foreground);
}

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
    dismiss_->setIcon(LineIcons::close(Qt::white));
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
    const QColor foreground =
        kind == MessageKind::Warning ? AppTheme::lightTheme().text : QColor(Qt::white);
    if (icon == MessageIcon::Tick) icon_->setPixmap(LineIcons::check(foreground).pixmap(18, 18));
    icon_->setVisible(icon == MessageIcon::Tick);
    spinner_->setColor(foreground);
    spinner_->setVisible(icon == MessageIcon::Spinner);
    onAction_ = std::move(onAction);
    bar_->setStyleSheet(barStyle(kind));
    label_->setText(text);
    label_->setAccessibleName(text);
    action_->setText(actionLabel);
    action_->setVisible(!actionLabel.isEmpty());
    dismiss_->setVisible(!actionLabel.isEmpty());
    dismiss_->setIcon(LineIcons::close(foreground));
    place();
    bar_->show();
    bar_->raise();
}

void Messenger::showFailure(const std::exception& error, std::chrono::milliseconds duration) {
    showMessage(displayTextOf(error), MessageKind::Error, duration);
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
    const int width = qMin(kBarMaxWidth, qMax(0, this->width() - 2 * kBarMargin));
    const int height =
        bar_->heightForWidth(width) > 0 ? bar_->heightForWidth(width) : bar_->sizeHint().height();
    const int clearance = bottomStrip_ && bottomStrip_->isVisible() ? bottomStrip_->height() : 0;
    bar_->setGeometry((this->width() - width) / 2, this->height() - height - kBarMargin - clearance,
                      width, height);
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
