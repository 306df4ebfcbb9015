/*
 * Builds a caption row as a horizontal layout whose sides, gaps and stretches mirror the rows'
 * delegate, so each caption sits over its column. Every caption comes from caption(), which reads
 * the padding and wrapping in force at that moment, and is then added as a stretched column, a
 * fixed column or blank room. Both setSides and the scroll bar handler route through applySides(),
 * which rebuilds the layout margins from the stored sides plus any scroll bar width.
 */
#include "core/widgets/list_header.h"

#include "core/widgets/form_parts.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>

namespace quillo {

ListHeader::ListHeader(const QString& name, int left, int right, QWidget* parent)
    : QWidget(parent), row_(new QHBoxLayout(this)), left_(left), right_(right) {
    setObjectName(name);
    setProperty("listHeader", true);
    setAttribute(Qt::WA_StyledBackground);
    // Gaps start at zero, so setColumnGap is the only thing that puts space between captions.
    row_->setSpacing(0);
    applySides();
}

void ListHeader::setColumnGap(int gap) {
    row_->setSpacing(gap);
}

QLabel* ListHeader::addColumn(const QString& text, int stretch, Qt::Alignment alignment) {
    QLabel* shown = caption(text, alignment);
    // The stretch alone shares out the width, as it does for the rows, whatever the text.
    shown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row_->addWidget(shown, stretch);
    return shown;
}

QLabel* ListHeader::addFixedColumn(const QString& text, int width, Qt::Alignment alignment) {
    QLabel* shown = caption(text, alignment);
    shown->setFixedWidth(width);
    row_->addWidget(shown);
    return shown;
}

void ListHeader::addBlank(int width) {
    row_->addSpacing(width);
}

void ListHeader::setSides(int left, int right) {
    left_ = left;
    right_ = right;
    applySides();
}

void ListHeader::followScrollBar(QAbstractScrollArea* list) {
    QScrollBar* bar = list->verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int most) {
        // A maximum of zero means the list fits without scrolling, so no width is reserved; once
        // it scrolls, the bar's hinted width is added to the right side.
        scrollBar_ = most > 0 ? bar->sizeHint().width() : 0;
        applySides();
    });
}

QLabel* ListHeader::caption(const QString& text, Qt::Alignment alignment) {
    QLabel* shown = form_parts::label(text, QStringLiteral("columnHeader"), this);
    shown->setAlignment(alignment);
    shown->setContentsMargins(0, 0, cellPadding_, 0);
    shown->setWordWrap(wraps_);
    return shown;
}

void ListHeader::applySides() {
    // The vertical margins are fixed at 10. The right margin grows by the scroll bar, e.g. right
    // 16 with a 12-pixel bar gives 28.
    row_->setContentsMargins(left_, 10, right_ + scrollBar_, 10);
}

}  // namespace quillo
