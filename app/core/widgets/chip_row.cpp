#include "core/widgets/chip_row.h"

#include "core/theme/app_theme.h"
#include "core/widgets/literal_caption.h"
#include "core/widgets/scroll_ends.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QScrollArea>

namespace quillo {

namespace {

constexpr int kChipIconSize = 14;

}  // namespace

ChipRow::ChipRow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("chipRow"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Many chips (a catalogue's categories) scroll sideways instead of widening the window.
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("chipScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("chipStrip"));
    strip->setAutoFillBackground(false);
    row_ = new QHBoxLayout(strip);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(8);
    row_->addStretch(1);
    scroll_->setWidget(strip);
    new ScrollEnds(scroll_, AppTheme::lightTheme().background,
                   {.objectPrefix = QStringLiteral("chip"),
                    .earlier = QStringLiteral("Earlier filters"),
                    .later = QStringLiteral("More filters")});
    // The scroll area keeps the strip's size to itself: chips that grow when the theme polishes
    // them (after the first layout) must still make the row tall enough to show them.
    strip->installEventFilter(this);
    outer->addWidget(scroll_);
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
}

void ChipRow::setChips(const QList<Chip>& chips) {
    qDeleteAll(buttons_);
    buttons_.clear();
    QString keep;
    for (const Chip& chip : chips) {
        auto* button = new QPushButton(literalCaption(chip.label), scroll_->widget());
        button->setObjectName(QStringLiteral("chip_") + chip.key);
        button->setProperty("chip", true);
        button->setProperty("chipKey", chip.key);
        // Narrower sides: the row's few chips must all show.
        if (sharesWidth_) button->setProperty("sharesWidth", true);
        button->setCheckable(true);
        group_->addButton(button);
        row_->insertWidget(int(buttons_.size()), button, sharesWidth_ ? 1 : 0);
        buttons_ << button;
        if (chip.key == selected_) keep = chip.key;
        connect(button, &QPushButton::clicked, this, [this, button, key = chip.key] {
            scroll_->ensureWidgetVisible(button, 24, 0);
            if (key == selected_) return;
            selected_ = key;
            emit selectionChanged(key);
        });
    }
    selected_ = keep.isEmpty() && !chips.isEmpty() ? chips.first().key : keep;
    setSelectedKey(selected_);
    updateGeometry();
}

void ChipRow::setChipIcon(const QString& key, const QIcon& icon) {
    if (QPushButton* button = chip(key)) {
        button->setIcon(icon);
        button->setIconSize(QSize(kChipIconSize, kChipIconSize));
    }
}

void ChipRow::setSharesWidth(bool shares) {
    sharesWidth_ = shares;
    row_->setSpacing(shares ? 6 : 8);
    for (QPushButton* button : buttons_) row_->setStretchFactor(button, shares ? 1 : 0);
    // The trailing stretch keeps the chips at the left only while they stand at their widths.
    row_->setStretch(row_->count() - 1, shares ? 0 : 1);
}

QSize ChipRow::sizeHint() const {
    return scroll_->widget()->sizeHint();
}

QSize ChipRow::minimumSizeHint() const {
    return {0, scroll_->widget()->sizeHint().height()};
}

void ChipRow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The theme's chip height is known only once the chips are polished.
    updateGeometry();
}

bool ChipRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_->widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QWidget::eventFilter(watched, event);
}

void ChipRow::setSelectedKey(const QString& key) {
    if (QPushButton* button = chip(key)) {
        selected_ = key;
        button->setChecked(true);
        scroll_->ensureWidgetVisible(button, 24, 0);
    }
}

QPushButton* ChipRow::chip(const QString& key) const {
    for (QPushButton* button : buttons_)
        if (button->property("chipKey").toString() == key) return button;
    return nullptr;
}

}  // namespace quillo
