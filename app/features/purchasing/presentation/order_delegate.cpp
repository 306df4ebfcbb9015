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

constexpr int kOrderRowHeight = 78;

// Where a pending order's "Receive (GRN)" button is drawn inside its row.
QRect receiveButtonRect(const QRect& row) {
    return QRect(row.right() - 16 - 130, row.bottom() - 10 - 28, 130, 28);
}

}  // namespace

OrderDelegate::OrderDelegate(const LiveListModel<PurchaseOrder>* rows,
                             std::function<void(int)> receive, QObject* parent)
    : QStyledItemDelegate(parent), rows_(rows), receive_(std::move(receive)) {}

QSize OrderDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return QSize(0, kOrderRowHeight);
}

void OrderDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    const AppTheme& theme = AppTheme::lightTheme();
    const PurchaseOrder& order = rows_->rowAt(index.row());
    const bool received = PurchasingScreenViewModel::isReceived(order);
    const QRect r = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(r, theme.surface);
    painter->setPen(theme.border);
    painter->drawLine(r.bottomLeft(), r.bottomRight());

    const QColor accent = received ? theme.success : theme.primary;
    const QRect icon(r.left() + 16, r.center().y() - 20, 40, 40);
    QColor tint = accent;
    tint.setAlpha(36);
    painter->setPen(Qt::NoPen);
    painter->setBrush(tint);
    painter->drawEllipse(icon);
    (received ? LineIcons::check(accent) : LineIcons::clock(accent))
        .paint(painter, icon.adjusted(10, 10, -10, -10));
    QFont font = option.font;
    font.setBold(true);
    painter->setFont(font);

    const int left = icon.right() + 16;
    const QFontMetrics bold(font);
    const QRect number(left, r.top() + 12, bold.horizontalAdvance(order.orderNumber), 22);
    painter->setPen(theme.text);
    painter->drawText(number, Qt::AlignLeft | Qt::AlignVCenter, order.orderNumber);

    QFont small = option.font;
    small.setPointSizeF(small.pointSizeF() * 0.85);
    small.setBold(true);
    const QFontMetrics smallMetrics(small);
    const QColor chipColour = received ? theme.success : theme.warning;
    const QRect chip(number.right() + 10, number.top() + 2,
                     smallMetrics.horizontalAdvance(order.status) + 16, 18);
    QColor chipTint = chipColour;
    chipTint.setAlpha(40);
    painter->setPen(Qt::NoPen);
    painter->setBrush(chipTint);
    painter->drawRoundedRect(chip, 9, 9);
    painter->setPen(chipColour.darker(130));
    painter->setFont(small);
    painter->drawText(chip, Qt::AlignCenter, order.status);

    painter->setFont(option.font);
    painter->setPen(theme.secondaryText);
    painter->drawText(QRect(left, r.top() + 40, r.width() - left - 180, 22),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      PurchasingScreenViewModel::orderDetail(order));

    painter->setFont(font);
    painter->setPen(theme.text);
    painter->drawText(QRect(r.right() - 216, r.top() + 10, 200, 22),
                      Qt::AlignRight | Qt::AlignVCenter, Money::formatNaira(order.totalAmountKobo));
    painter->setFont(option.font);
    if (received) {
        painter->setPen(theme.secondaryText);
        painter->drawText(QRect(r.right() - 216, r.top() + 40, 200, 22),
                          Qt::AlignRight | Qt::AlignVCenter,
                          PurchasingScreenViewModel::receivedText(order));
    } else {
        const QRect pressed = receiveButtonRect(r);
        painter->setPen(theme.primary);
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(pressed, 6, 6);
        painter->drawText(pressed, Qt::AlignCenter, QStringLiteral("Receive (GRN)"));
    }
    painter->restore();
}

bool OrderDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
                                const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (PurchasingScreenViewModel::isReceived(rows_->rowAt(index.row()))) return false;
    if (!receiveButtonRect(option.rect).contains(mouse->position().toPoint())) return false;
    receive_(index.row());
    return true;
}

}  // namespace quillo
