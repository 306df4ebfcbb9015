/*
 * Paints each sale as a card and turns left-button releases on it into one of two callbacks, both
 * given the row number. A release on the return icon calls startReturn; a release anywhere else,
 * the painted "View Receipt" box included, calls open. returnIconRect works only from the row's
 * rectangle, so the same box serves painting, clicks and tooltips, and the screen uses it to place
 * its overlay button. The delegate keeps no state beyond the model pointer and the two callbacks.
 */
#include "features/sales/presentation/sale_delegate.h"

#include "core/domain/money.h"
#include "core/models/live_list_model.h"
#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"
#include "features/sales/presentation/sales_history_card_parts.h"
#include "features/sales/presentation/sales_history_view_model.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace quillo {

namespace {

using sales_history_card_parts::cardRect;
using sales_history_card_parts::drawCard;
using sales_history_card_parts::drawTag;
using sales_history_card_parts::kProcessReturn;
using sales_history_card_parts::scaled;

// cardRect trims 4 px from the top and the bottom, leaving an 84 px card.
constexpr int kSaleRowHeight = 92;

// The box is 124×32, sits 12 px left of the return icon and shares the icon's vertical centre. It
// is only painted: presses on it take the same open path as the rest of the card.
QRect viewReceiptRect(const QRect& row) {
    const QRect icon = SaleDelegate::returnIconRect(row);
    return QRect(icon.left() - 12 - 124, icon.center().y() - 16, 124, 32);
}

}  // namespace

// A 36 px square, 16 px in from the card's right edge and vertically centred. paint, editorEvent
// and helpEvent all use this same box, and so does the screen's row button, so the clickable area
// always matches the painted icon.
QRect SaleDelegate::returnIconRect(const QRect& row) {
    const QRect card = cardRect(row);
    return QRect(card.right() - 16 - 36, card.center().y() - 18, 36, 36);
}

SaleDelegate::SaleDelegate(const LiveListModel<Sale>* rows, std::function<void(int)> open,
                           std::function<void(int)> startReturn, QObject* parent)
    : QStyledItemDelegate(parent),
      rows_(rows),
      open_(std::move(open)),
      startReturn_(std::move(startReturn)) {}

QSize SaleDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return QSize(0, kSaleRowHeight);
}

void SaleDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const AppTheme& theme = AppTheme::lightTheme();
    const Sale& sale = rows_->rowAt(index.row());
    const QRect card = cardRect(option.rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    drawCard(painter, card, theme);

    const QFont bold = scaled(option.font, 1.1, true);
    const QFont small = scaled(option.font, 0.85, true);
    const int left = card.left() + 18;
    painter->setFont(bold);
    painter->setPen(theme.text);
    const int numberWidth = QFontMetrics(bold).horizontalAdvance(sale.receiptNumber);
    painter->drawText(QRect(left, card.top() + 14, numberWidth, 24),
                      Qt::AlignLeft | Qt::AlignVCenter, sale.receiptNumber);
    // drawTag returns the tag's last pixel column, so the +8 leaves the customer tag 8 px clear of
    // the payment tag.
    int tagLeft = left + numberWidth + 10;
    tagLeft = drawTag(painter, small, tagLeft, card.top() + 16,
                      SalesHistoryViewModel::paymentTag(sale), Tone::accent) +
              8;
    // The customer tag appears only when customerTag finds a name that is not blank.
    if (const auto customer = SalesHistoryViewModel::customerTag(sale))
        drawTag(painter, small, tagLeft, card.top() + 16, *customer, Tone::success);

    painter->setFont(option.font);
    painter->setPen(theme.secondaryText);
    // The date line has a fixed 320 px width, whatever the card's width.
    painter->drawText(QRect(left, card.top() + 46, 320, 22), Qt::AlignLeft | Qt::AlignVCenter,
                      SalesHistoryViewModel::completedText(sale));

    const QRect view = viewReceiptRect(option.rect);
    painter->setFont(bold);
    painter->setPen(theme.text);
    // A 220 px right-aligned box ending 20 px left of "View Receipt", so the total's end keeps a
    // fixed gap from the button.
    painter->drawText(QRect(view.left() - 20 - 220, card.top(), 220, card.height()),
                      Qt::AlignRight | Qt::AlignVCenter, Money::formatNaira(sale.totalKobo));

    painter->setFont(scaled(option.font, 1.0, true));
    painter->setPen(theme.primary);
    painter->setBrush(Qt::NoBrush);
    // The half-pixel inset keeps the antialiased outline inside the box and crisp, as drawCard
    // does for the card.
    painter->drawRoundedRect(QRectF(view).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter->drawText(view, Qt::AlignCenter, QStringLiteral("View Receipt"));

    const QRect icon = returnIconRect(option.rect);
    // The 7 px inset draws the icon at 22×22 inside its 36 px square.
    LineIcons::undo(theme.error).paint(painter, icon.adjusted(7, 7, -7, -7));
    painter->restore();
}

bool SaleDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
                               const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Only releases are handled. Every other event returns false so the view still does its own
    // press, selection and key handling; returning true below consumes the release.
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    // The mouse position and option.rect are both in the view's viewport coordinates, so no
    // mapping is needed before the hit test.
    if (returnIconRect(option.rect).contains(mouse->position().toPoint()))
        startReturn_(index.row());
    else
        open_(index.row());
    return true;
}

bool SaleDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                             const QStyleOptionViewItem& option, const QModelIndex& index) {
    // A tooltip is shown only over the return icon; everywhere else the base class handles the
    // help event.
    if (event->type() == QEvent::ToolTip && returnIconRect(option.rect).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), kProcessReturn, view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

}  // namespace quillo
