/*
 * Paints each purchase order of a LiveListModel as a fixed-height row, and turns a click on a
 * pending order's painted "Receive (GRN)" into a call of the receive callback with the row number.
 * Painting and hit-testing take the button's place from the same static receiveButton, which the
 * screen also uses to lay a real button over it, so all three stay on the same pixels. Whether an
 * order is received, and its detail and receipt text, come from PurchasingScreenViewModel.
 */
#include "features/purchasing/presentation/order_delegate.h"

#include "core/domain/money.h"
#include "core/models/live_list_model.h"
#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"
#include "features/purchasing/presentation/purchasing_screen_view_model.h"

#include <QMouseEvent>
#include <QPainter>

namespace quillo {

namespace {

// Every row has this height; sizeHint gives width 0 and leaves the width to the view.
constexpr int kOrderRowHeight = 88;
constexpr int kInset = 16;
// The first line (number, chip, total) and the second (supplier and date, the receipt date or
// the button) of a row.
constexpr int kFirstLineTop = 14;
constexpr int kFirstLineHeight = 22;
constexpr int kSecondLineTop = 42;
constexpr int kSecondLineHeight = 36;
// Room kept at the right for the total above and the receipt date or button below; the left-hand
// lines end before it.
constexpr int kRightColumnWidth = 220;

}  // namespace

OrderDelegate::OrderDelegate(const LiveListModel<PurchaseOrder>* rows,
                             std::function<void(int)> receive, QObject* parent)
    : QStyledItemDelegate(parent), rows_(rows), receive_(std::move(receive)) {}

QRect OrderDelegate::receiveButton(const QRect& row) {
    constexpr int kWidth = 140;
    // As tall as the themed button that stands on it (36 px inside a 1 px border), centred on
    // the second line.
    constexpr int kHeight = 38;
    // For a row spanning x 0 to 799 the left edge is 799 - 16 - 140 + 1 = 644, so the button ends
    // 16 px inside the row's right edge; the top is row top + 42 - 1, so its 38 px overhang the 36
    // px second line by 1 px above and below.
    return {row.right() - kInset - kWidth + 1,
            row.top() + kSecondLineTop - (kHeight - kSecondLineHeight) / 2, kWidth, kHeight};
}

QSize OrderDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return QSize(0, kOrderRowHeight);
}

void OrderDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    const AppTheme& theme = AppTheme::lightTheme();
    // Reads the order straight from rows_, which must outlive this delegate and hold index.row().
    const PurchaseOrder& order = rows_->rowAt(index.row());
    const bool received = PurchasingScreenViewModel::isReceived(order);
    const QRect r = option.rect;
    // Pairs with restore at the end, so pen, brush and font changes don't leak into the view's own
    // painting.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(r, theme.surface);
    painter->setPen(theme.border);
    painter->drawLine(r.bottomLeft(), r.bottomRight());

    const QColor accent = received ? theme.success : theme.primary;
    // A 40 px circle centred vertically in the row, 20 px above and below its middle.
    const QRect icon(r.left() + kInset, r.center().y() - 20, 40, 40);
    QColor tint = accent;
    tint.setAlpha(36);
    painter->setPen(Qt::NoPen);
    painter->setBrush(tint);
    painter->drawEllipse(icon);
    (received ? LineIcons::inventory(accent) : LineIcons::clock(accent))
        .paint(painter, icon.adjusted(10, 10, -10, -10));
    QFont bold = option.font;
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);

    const int left = icon.right() + kInset;
    const QRect first(left, r.top() + kFirstLineTop, r.right() - left - kRightColumnWidth,
                      kFirstLineHeight);
    const QRect second(left, r.top() + kSecondLineTop, first.width(), kSecondLineHeight);
    // Only as wide as the number plus 2 px, so the status chip sits right after it; elided only
    // when the number alone is wider than the first line.
    const QRect number(
        first.left(), first.top(),
        std::min(first.width(), boldMetrics.horizontalAdvance(order.orderNumber) + 2),
        first.height());
    painter->setFont(bold);
    painter->setPen(theme.text);
    painter->drawText(number, Qt::AlignLeft | Qt::AlignVCenter,
                      boldMetrics.elidedText(order.orderNumber, Qt::ElideRight, number.width()));

    QFont small = option.font;
    small.setPixelSize(12);
    small.setBold(true);
    const QFontMetrics smallMetrics(small);
    const AppTheme::Ink chipInk = theme.badgeInk(received ? Tone::success : Tone::warning);
    // A pill 20 px tall with 8 px each side of the status text; the corner radius of 10 makes its
    // ends round.
    const QRect chip(number.right() + 10, first.top() + 1,
                     smallMetrics.horizontalAdvance(order.status) + 16, 20);
    painter->setPen(Qt::NoPen);
    painter->setBrush(chipInk.ground);
    painter->drawRoundedRect(chip, 10, 10);
    painter->setPen(chipInk.text);
    painter->setFont(small);
    painter->drawText(chip, Qt::AlignCenter, order.status);

    painter->setFont(option.font);
    painter->setPen(theme.secondaryText);
    painter->drawText(second, Qt::AlignLeft | Qt::AlignVCenter,
                      option.fontMetrics.elidedText(PurchasingScreenViewModel::orderDetail(order),
                                                    Qt::ElideRight, second.width()));

    // Its right edge lines up with the receive button's, 16 px inside the row.
    const QRect right(r.right() - kInset - kRightColumnWidth + 1, first.top(), kRightColumnWidth,
                      first.height());
    painter->setFont(bold);
    painter->setPen(theme.text);
    painter->drawText(right, Qt::AlignRight | Qt::AlignVCenter,
                      Money::formatNaira(order.totalAmountKobo));
    if (received) {
        painter->setFont(option.font);
        painter->setPen(theme.secondaryText);
        // Moved down by 28 px (42 - 14) and grown by 14 px (36 - 22), this becomes the second
        // line's 36 px slot in the right column.
        painter->drawText(right.translated(0, kSecondLineTop - kFirstLineTop)
                              .adjusted(0, 0, 0, kSecondLineHeight - kFirstLineHeight),
                          Qt::AlignRight | Qt::AlignVCenter,
                          PurchasingScreenViewModel::receivedText(order));
    } else {
        // Drawn as the theme's outlined button: white, a light border, teal semibold text.
        const QRectF pressed = QRectF(receiveButton(r)).adjusted(0.5, 0.5, -0.5, -0.5);
        painter->setPen(QPen(theme.border, 1));
        painter->setBrush(theme.surface);
        painter->drawRoundedRect(pressed, 8, 8);
        QFont label = option.font;
        label.setWeight(QFont::DemiBold);
        painter->setFont(label);
        painter->setPen(theme.primary);
        painter->drawText(pressed, Qt::AlignCenter, QStringLiteral("Receive (GRN)"));
    }
    painter->restore();
}

bool OrderDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
                                const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Only a release counts as a click; press and other events go on to the default handling.
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Received orders have no button, so their clicks pass through.
    if (PurchasingScreenViewModel::isReceived(rows_->rowAt(index.row()))) return false;
    if (!receiveButton(option.rect).contains(mouse->position().toPoint())) return false;
    receive_(index.row());
    // Returning true consumes the release so the view does not also treat it as its own.
    return true;
}

}  // namespace quillo
