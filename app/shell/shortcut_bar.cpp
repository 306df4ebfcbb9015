/*
 * Shows the shortcut hints as a row of chips in a horizontally scrolling strip, with a keyboard
 * icon to its left. The constructor builds the frame, the scroll area and an inner row that ends
 * in a stretch. setHints keeps the chips when keys and labels match and rebuilds them otherwise.
 * An event filter on the scroll viewport turns wheel turns into sideways scrolling. Painting fills
 * the surface and draws a one-pixel rule along the top.
 */
#include "shell/shortcut_bar.h"

#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/scroll_ends.h"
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
    // The strip is resized to fill the viewport's height and widens as chips are added.
    scroll_->setWidgetResizable(true);
    // With both scroll bars off, the wheel filter below is how a pointer moves the strip.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar's own ground shows through the scrolling parts.
    scroll_->setProperty("clear", true);
    // A wheel turned over the chips moves them sideways.
    scroll_->viewport()->installEventFilter(this);
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("shortcutStrip"));
    strip->setAutoFillBackground(false);
    row_ = new QHBoxLayout(strip);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(4);
    // The trailing stretch packs the chips to the left; setHints inserts each chip at index
    // chips_.size(), which keeps it before the stretch.
    row_->addStretch(1);
    scroll_->setWidget(strip);
    row->addWidget(scroll_, 1);

    new ScrollEnds(scroll_, theme.surface,
                   {.objectPrefix = QStringLiteral("shortcut"),
                    .earlier = QStringLiteral("Earlier shortcuts"),
                    .later = QStringLiteral("More shortcuts")});
}

void ShortcutBar::setHints(const std::vector<ShortcutHint>& hints) {
    // Compares pairwise by key text and label. For example, if Customers stops showing, seven
    // chips meet six hints, the sizes differ and every chip is rebuilt.
    bool same = hints.size() == chips_.size();
    for (std::size_t i = 0; same && i < hints.size(); ++i)
        same = chips_[i]->keyText() == hints[i].keyText && chips_[i]->label() == hints[i].label;
    if (!same) {
        for (HintChip* chip : chips_) {
            row_->removeWidget(chip);
            // Hidden at once so the old chip vanishes now, even though it is deleted only when
            // control returns to the event loop.
            chip->hide();
            // Later: the chip being clicked may be what changed the hints.
            chip->deleteLater();
        }
        chips_.clear();
        for (const ShortcutHint& hint : hints) {
            // New chips are parented to the strip inside the scroll area, not to the bar.
            auto* chip = new HintChip(hint, scroll_->widget());
            row_->insertWidget(int(chips_.size()), chip, 0, Qt::AlignVCenter);
            chips_.push_back(chip);
        }
    }
    // Runs on both paths, so fresh chips and kept chips alike take their action and enabled state
    // from this call's hints.
    for (std::size_t i = 0; i < hints.size(); ++i) chips_[i]->refresh(hints[i]);
}

bool ShortcutBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        // Follows whichever axis moved more. A plain wheel notch of (0, -120) gives steps -120,
        // and the bar's value rises by 60, so the chips move left to show later ones.
        const int steps = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
        QScrollBar* bar = scroll_->horizontalScrollBar();
        bar->setValue(bar->value() - steps / 2);
        // Consuming the event keeps the scroll area from handling the same wheel turn again.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void ShortcutBar::paintEvent(QPaintEvent*) {
    const AppTheme& theme = AppTheme::lightTheme();
    QPainter painter(this);
    painter.fillRect(rect(), theme.surface);
    // The one-pixel rule fills the row that the layout's top margin leaves free.
    painter.fillRect(QRect(0, 0, width(), 1), theme.border);
}

}  // namespace quillo
