/*
 * Paints each return as a fixed-height card in a list view, always in the light theme. It reads
 * the record straight from the live model by row number, not through the model's data roles.
 * Layers go down in order: the card outline, then the return number with a refund-method tag on
 * the top line, then the refund total in the error colour beside a chevron, then a detail line
 * underneath. The card shapes, fonts and tags come from the shared sales-history card helpers.
 */
#include "features/sales/presentation/return_delegate.h"

#include "core/domain/money.h"
#include "core/models/live_list_model.h"
#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"
#include "features/sales/presentation/sales_history_card_parts.h"
#include "features/sales/presentation/sales_history_view_model.h"

#include <QPainter>

namespace quillo {

namespace {

using sales_history_card_parts::cardRect;
using sales_history_card_parts::drawCard;
using sales_history_card_parts::drawTag;
using sales_history_card_parts::scaled;

// cardRect takes 4 px off the top and the bottom, so the painted card is 76 px tall.
constexpr int kReturnRowHeight = 84;

// How a refund was paid: cash back, credit kept in the store, or a card payment reversed.
Tone refundMethodTone(RefundMethod method) {
    // Each of the three methods has its own tone; the muted return after the switch is reached
    // only for a value that is none of them.
    switch (method) {
        case RefundMethod::cash:
            return Tone::success;
        case RefundMethod::storeCredit:
            return Tone::accent;
        case RefundMethod::cardReversal:
            return Tone::warning;
    }
    return Tone::muted;
}

}  // namespace

ReturnDelegate::ReturnDelegate(const LiveListModel<ReturnRecord>* rows, QObject* parent)
    : QStyledItemDelegate(parent), rows_(rows) {}

QSize ReturnDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // Every row gets the same hint, which matches the uniform item sizes the history screen turns
    // on for its lists.
    return QSize(0, kReturnRowHeight);
}

void ReturnDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    const AppTheme& theme = AppTheme::lightTheme();
    // The row index must be in range for the live model, because the record is looked up directly
    // rather than through index.data().
    const ReturnRecord& record = rows_->rowAt(index.row());
    const QRect card = cardRect(option.rect);
    // The save pairs with the restore at the end, so the pens, brushes, fonts and antialiasing set
    // here do not leak into the view's later painting.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    drawCard(painter, card, theme);

    const QFont bold = scaled(option.font, 1.1, true);
    const int left = card.left() + 18;
    painter->setFont(bold);
    painter->setPen(theme.text);
    // The number's measured width places the tag: a 90 px number at left 18 puts the tag at 118.
    const int numberWidth = QFontMetrics(bold).horizontalAdvance(record.returnNumber);
    painter->drawText(QRect(left, card.top() + 12, numberWidth, 24),
                      Qt::AlignLeft | Qt::AlignVCenter, record.returnNumber);
    drawTag(painter, scaled(option.font, 0.85, true), left + numberWidth + 10, card.top() + 14,
            record.refundMethod.label(), refundMethodTone(record.refundMethod));

    // A 24 px square, 16 px in from the card's right edge and centred on the card's vertical
    // middle.
    const QRect chevron(card.right() - 16 - 24, card.center().y() - 12, 24, 24);
    painter->setFont(bold);
    painter->setPen(theme.error);
    // A 200 px box ending 12 px left of the chevron, right-aligned so the amount's last digit sits
    // next to the chevron.
    painter->drawText(QRect(chevron.left() - 12 - 200, card.top(), 200, card.height()),
                      Qt::AlignRight | Qt::AlignVCenter,
                      Money::formatNaira(record.totalRefundKobo));
    LineIcons::chevronRight(theme.hint).paint(painter, chevron);

    painter->setFont(option.font);
    painter->setPen(theme.secondaryText);
    painter->drawText(QRect(left, card.top() + 42, chevron.left() - 240 - left, 22),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      SalesHistoryViewModel::returnDetail(record));
    painter->restore();
}

}  // namespace quillo
