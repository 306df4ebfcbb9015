#include "core/widgets/chip_row.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

namespace quillo {

ChipRow::ChipRow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("chipRow"));
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(8);
    row_->addStretch(1);
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
}

void ChipRow::setChips(const QList<Chip>& chips) {
    qDeleteAll(buttons_);
    buttons_.clear();
    QString keep;
    for (const Chip& chip : chips) {
        auto* button = new QPushButton(chip.label, this);
        button->setObjectName(QStringLiteral("chip_") + chip.key);
        button->setProperty("chip", true);
        button->setProperty("chipKey", chip.key);
        button->setCheckable(true);
        group_->addButton(button);
        row_->insertWidget(int(buttons_.size()), button);
        buttons_ << button;
        if (chip.key == selected_) keep = chip.key;
        connect(button, &QPushButton::clicked, this, [this, key = chip.key] {
            if (key == selected_) return;
            selected_ = key;
            emit selectionChanged(key);
        });
    }
    selected_ = keep.isEmpty() && !chips.isEmpty() ? chips.first().key : keep;
    setSelectedKey(selected_);
}

void ChipRow::setSelectedKey(const QString& key) {
    if (QPushButton* button = chip(key)) {
        selected_ = key;
        button->setChecked(true);
    }
}

QPushButton* ChipRow::chip(const QString& key) const {
    for (QPushButton* button : buttons_)
        if (button->property("chipKey").toString() == key) return button;
    return nullptr;
}

}  // namespace quillo
