/*
 * Builds a fixed-width card whose column takes, in call order, icons, centred wrapped texts, any
 * content and centred action buttons. centreIn then gives a page a layout with stretches on every
 * side, so the card sits in the page's middle.
 */
#include "core/widgets/notice_card.h"

#include "core/widgets/form_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

NoticeCard::NoticeCard(const QString& name, int width, QWidget* parent) : QFrame(parent) {
    setObjectName(name);
    setProperty("card", true);
    setFixedWidth(width);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(32, 28, 32, 28);
    column_->setSpacing(12);
}

QLabel* NoticeCard::addIcon(const QIcon& icon, int size, const QString& name) {
    QLabel* shown = form_parts::iconLabel(icon, size, this);
    shown->setObjectName(name);
    column_->addWidget(shown);
    return shown;
}

QLabel* NoticeCard::addText(const QString& text, const QString& role, const QString& name) {
    QLabel* shown = form_parts::label(text, role, this);
    shown->setObjectName(name);
    shown->setAlignment(Qt::AlignCenter);
    shown->setWordWrap(true);
    column_->addWidget(shown);
    return shown;
}

void NoticeCard::addContent(QWidget* content) {
    column_->addWidget(content);
}

void NoticeCard::addAction(QPushButton* action) {
    // The actions stand a little apart from what they answer.
    if (!hasAction_) column_->addSpacing(4);
    hasAction_ = true;
    column_->addWidget(action, 0, Qt::AlignHCenter);
}

void NoticeCard::centreIn(QWidget* page) {
    // Creating this layout on page installs it as the page's layout; equal stretches on both sides
    // keep the card centred both ways at its fixed width.
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(32, 32, 32, 32);
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(this);
    centred->addStretch(1);
    pageColumn->addStretch(1);
    pageColumn->addLayout(centred);
    pageColumn->addStretch(1);
}

}  // namespace quillo
