#include "shell/shortcut_bar.h"

#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"
#include "shell/hint_chip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace quillo {

namespace {

constexpr int kIconSize = 18;
constexpr int kFadeWidth = 40;
constexpr int kArrowSize = 24;

}  // namespace

ShortcutBar::ShortcutBar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("shortcutBar"));
    setAccessibleName(QStringLiteral("Shortcuts"));
    setFixedHeight(kHeight);
    // The chips scroll: they never hold the window wider.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    const AppTheme& theme = AppTheme::lightTheme();

    auto* row = new QHBoxLayout(this);
    // One pixel at the top for the rule.
    row->setContentsMargins(12, 1, 8, 0);
    row->setSpacing(8);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("shortcutBarIcon"));
    icon->setPixmap(LineIcons::keyboard(theme.hint).pixmap(kIconSize, kIconSize));
    icon->setFixedSize(kIconSize, kIconSize);
    row->addWidget(icon);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("shortcutScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar's own ground shows through the scrolling parts.
    scroll_->setStyleSheet(
        QStringLiteral("QScrollArea#shortcutScroll, QWidget#shortcutStrip,"
                       " QScrollArea#shortcutScroll > QWidget#qt_scrollarea_viewport"
                       " { background: transparent; }"));
    // A wheel turned over the chips moves them sideways.
    scroll_->viewport()->installEventFilter(this);
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("shortcutStrip"));
    strip->setAutoFillBackground(false);
    row_ = new QHBoxLayout(strip);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(4);
    row_->addStretch(1);
    scroll_->setWidget(strip);
    row->addWidget(scroll_, 1);

    leftFade_ = fade(Qt::LeftEdge);
    rightFade_ = fade(Qt::RightEdge);
    // Over the fades, so that the row's width never changes with them.
    leftArrow_ = arrow(Qt::LeftEdge);
    rightArrow_ = arrow(Qt::RightEdge);
    scroll_->installEventFilter(this);
    QScrollBar* sideways = scroll_->horizontalScrollBar();
    connect(sideways, &QScrollBar::valueChanged, this, &ShortcutBar::placeFades);
    connect(sideways, &QScrollBar::rangeChanged, this, &ShortcutBar::placeFades);
}

QPushButton* ShortcutBar::arrow(Qt::Edge edge) {
    const bool left = edge == Qt::LeftEdge;
    const AppTheme& theme = AppTheme::lightTheme();
    auto* button = new QPushButton(scroll_);
    button->setObjectName(left ? QStringLiteral("shortcutScrollLeft")
                               : QStringLiteral("shortcutScrollRight"));
    button->setAccessibleName(left ? QStringLiteral("Earlier shortcuts")
                                   : QStringLiteral("More shortcuts"));
    button->setIcon(left ? LineIcons::chevronLeft(theme.text)
                         : LineIcons::chevronRight(theme.text));
    button->setProperty("variant", QStringLiteral("barArrow"));
    // Like the chips, the arrows leave the keyboard focus where it is.
    button->setFocusPolicy(Qt::NoFocus);
    button->hide();
    connect(button, &QPushButton::clicked, this, [this, left] { page(left ? -1 : 1); });
    return button;
}

void ShortcutBar::page(int direction) {
    QScrollBar* sideways = scroll_->horizontalScrollBar();
    sideways->setValue(sideways->value() + direction * scroll_->viewport()->width() * 3 / 4);
}

QLabel* ShortcutBar::fade(Qt::Edge edge) {
    const AppTheme& theme = AppTheme::lightTheme();
    QColor clear = theme.surface;
    clear.setAlpha(0);
    QPixmap ground(kFadeWidth, 1);
    ground.fill(Qt::transparent);
    QPainter painter(&ground);
    QLinearGradient gradient(0, 0, kFadeWidth, 0);
    gradient.setColorAt(0, edge == Qt::LeftEdge ? theme.surface : clear);
    gradient.setColorAt(1, edge == Qt::LeftEdge ? clear : theme.surface);
    painter.fillRect(ground.rect(), gradient);
    painter.end();

    auto* label = new QLabel(scroll_);
    label->setObjectName(edge == Qt::LeftEdge ? QStringLiteral("shortcutFadeLeft")
                                              : QStringLiteral("shortcutFadeRight"));
    label->setPixmap(ground);
    label->setScaledContents(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->hide();
    return label;
}

void ShortcutBar::placeFades() {
    const QScrollBar* sideways = scroll_->horizontalScrollBar();
    const int h = scroll_->height();
    leftFade_->setGeometry(0, 0, kFadeWidth, h);
    rightFade_->setGeometry(scroll_->width() - kFadeWidth, 0, kFadeWidth, h);
    const bool earlier = sideways->value() > sideways->minimum();
    const bool later = sideways->value() < sideways->maximum();
    leftFade_->setVisible(earlier);
    rightFade_->setVisible(later);
    leftArrow_->setVisible(earlier);
    rightArrow_->setVisible(later);
    leftFade_->raise();
    rightFade_->raise();
    const int side = kArrowSize;
    leftArrow_->setGeometry(0, (h - side) / 2, side, side);
    rightArrow_->setGeometry(scroll_->width() - side, (h - side) / 2, side, side);
    leftArrow_->raise();
    rightArrow_->raise();
}

void ShortcutBar::setHints(const std::vector<ShortcutHint>& hints) {
    bool same = hints.size() == chips_.size();
    for (std::size_t i = 0; same && i < hints.size(); ++i)
        same = chips_[i]->keyText() == hints[i].keyText && chips_[i]->label() == hints[i].label;
    if (!same) {
        for (HintChip* chip : chips_) {
            row_->removeWidget(chip);
            chip->hide();
            // Later: the chip being clicked may be what changed the hints.
            chip->deleteLater();
        }
        chips_.clear();
        for (const ShortcutHint& hint : hints) {
            auto* chip = new HintChip(hint, scroll_->widget());
            row_->insertWidget(int(chips_.size()), chip, 0, Qt::AlignVCenter);
            chips_.push_back(chip);
        }
    }
    for (std::size_t i = 0; i < hints.size(); ++i) chips_[i]->refresh(hints[i]);
}

bool ShortcutBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_ && event->type() == QEvent::Resize) placeFades();
    if (watched == scroll_->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        const int steps = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
        QScrollBar* bar = scroll_->horizontalScrollBar();
        bar->setValue(bar->value() - steps / 2);
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void ShortcutBar::paintEvent(QPaintEvent*) {
    const AppTheme& theme = AppTheme::lightTheme();
    QPainter painter(this);
    painter.fillRect(rect(), theme.surface);
    painter.fillRect(QRect(0, 0, width(), 1), theme.border);
}

}  // namespace quillo
