/*
 * Adds edge fades and paging arrows to an area that scrolls sideways. The constructor makes two
 * gradient labels and two arrow buttons as hidden children of the scroll area. It then calls
 * place() whenever the horizontal scroll bar's value or range changes or the area is resized.
 * place() fits each overlay to its edge; it shows the left pair only past the bar's minimum and
 * the right pair only short of its maximum. An arrow press moves the bar by three quarters of the
 * viewport.
 */
#include "core/widgets/scroll_ends.h"

#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace quillo {

namespace {

// Width in pixels of each gradient strip; the arrows are squares of kArrowSize.
constexpr int kFadeWidth = 40;
constexpr int kArrowSize = 24;

}  // namespace

ScrollEnds::ScrollEnds(QScrollArea* scroll, const QColor& ground, const Names& names)
    : QObject(scroll), scroll_(scroll) {
    leftFade_ = fade(Qt::LeftEdge, ground, names.objectPrefix + QStringLiteral("FadeLeft"));
    rightFade_ = fade(Qt::RightEdge, ground, names.objectPrefix + QStringLiteral("FadeRight"));
    leftArrow_ =
        arrow(Qt::LeftEdge, names.objectPrefix + QStringLiteral("ScrollLeft"), names.earlier);
    rightArrow_ =
        arrow(Qt::RightEdge, names.objectPrefix + QStringLiteral("ScrollRight"), names.later);
    // The scroll area itself is watched, not its viewport, because the overlays are placed against
    // the area's full width and height.
    scroll_->installEventFilter(this);
    QScrollBar* sideways = scroll_->horizontalScrollBar();
    connect(sideways, &QScrollBar::valueChanged, this, &ScrollEnds::place);
    connect(sideways, &QScrollBar::rangeChanged, this, &ScrollEnds::place);
}

QPushButton* ScrollEnds::arrow(Qt::Edge edge, const QString& name, const QString& accessibleName) {
    const bool left = edge == Qt::LeftEdge;
    const AppTheme& theme = AppTheme::lightTheme();
    auto* button = new QPushButton(scroll_);
    button->setObjectName(name);
    button->setAccessibleName(accessibleName);
    button->setIcon(left ? LineIcons::chevronLeft(theme.text)
                         : LineIcons::chevronRight(theme.text));
    button->setProperty("variant", QStringLiteral("barArrow"));
    // The arrows leave the keyboard focus where it is: the strip has its own keys.
    button->setFocusPolicy(Qt::NoFocus);
    button->hide();
    connect(button, &QPushButton::clicked, this, [this, left] { page(left ? -1 : 1); });
    return button;
}

void ScrollEnds::page(int direction) {
    QScrollBar* sideways = scroll_->horizontalScrollBar();
    // The width is multiplied before dividing, so a 400 px viewport moves 300 px. The scroll bar
    // clamps the value to its range, so the last press stops at the end.
    sideways->setValue(sideways->value() + direction * scroll_->viewport()->width() * 3 / 4);
}

QLabel* ScrollEnds::fade(Qt::Edge edge, const QColor& ground, const QString& name) {
    QColor clear = ground;
    clear.setAlpha(0);
    // The picture is one pixel high; the label scales it, stretching the gradient over the whole
    // height.
    QPixmap picture(kFadeWidth, 1);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, kFadeWidth, 0);
    // The opaque end sits against the strip's edge. On the left, the ground fades to clear going
    // right; on the right, it builds back to the ground.
    gradient.setColorAt(0, edge == Qt::LeftEdge ? ground : clear);
    gradient.setColorAt(1, edge == Qt::LeftEdge ? clear : ground);
    painter.fillRect(picture.rect(), gradient);
    painter.end();

    auto* label = new QLabel(scroll_);
    label->setObjectName(name);
    label->setPixmap(picture);
    label->setScaledContents(true);
    // Pointer events pass through the fade to the contents beneath.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->hide();
    return label;
}

void ScrollEnds::place() {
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
    // The fades are raised first and the arrows after, so each arrow sits above its fade and both
    // sit above the scrolled contents.
    leftFade_->raise();
    rightFade_->raise();
    // The arrows are centred vertically: in a 64 px high area, a 24 px arrow starts at y 20.
    leftArrow_->setGeometry(0, (h - kArrowSize) / 2, kArrowSize, kArrowSize);
    rightArrow_->setGeometry(scroll_->width() - kArrowSize, (h - kArrowSize) / 2, kArrowSize,
                             kArrowSize);
    leftArrow_->raise();
    rightArrow_->raise();
}

bool ScrollEnds::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_ && event->type() == QEvent::Resize) place();
    return QObject::eventFilter(watched, event);
}

}  // namespace quillo
