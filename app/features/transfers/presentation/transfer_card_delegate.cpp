/*
 * Paints each transfer of a list as a card and turns clicks on its painted buttons into actions.
 * sizeHint() and paint() both build a TransferCardModel from actions_.transferAt() and use the
 * same constants, so the height reserved matches the header, detail lines, divider, product rows
 * and button row that are drawn. receiveRect() and waybillRect() serve paint() and editorEvent()
 * alike, so the click areas are where the buttons were painted. The receive button exists only
 * when actions_.canReceive() allows it, and the waybill button moves left to make room for it.
 */
#include "features/transfers/presentation/transfer_card_delegate.h"

#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"
#include "features/transfers/presentation/transfer_card_model.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace quillo {

namespace {

constexpr int kGap = 6;
constexpr int kSideMargin = 20;
constexpr int kPadding = 14;
constexpr int kHeader = 28;
constexpr int kLine = 22;
constexpr int kDivider = 11;
// As tall as the themed buttons that stand on the card in hand (36 px inside a 1 px border).
constexpr int kButtonHeight = 38;
constexpr int kButtonGap = 10;
constexpr int kIcon = 16;

const QString kWaybill = QStringLiteral("Waybill Note");
const QString kReceive = QStringLiteral("Receive Goods into Stock");

// Text width plus the 16 px icon, an 8 px gap and 16 px padding on each side; a 120 px label gives
// a 176 px button.
int buttonWidth(const QFont& font, const QString& text) {
    QFont bold = font;
    bold.setWeight(QFont::DemiBold);
    return QFontMetrics(bold).horizontalAdvance(text) + kIcon + 8 + 2 * 16;
}

// The left side holds from, to and an optional driver; the right holds units, value and an
// optional loss. The taller side sets the count, 2 or 3.
int detailLines(const TransferCardModel& card) {
    const int left = card.driverText ? 3 : 2;
    const int right = card.lossText ? 3 : 2;
    return std::max(left, right);
}

// Draft and any status not listed fall through to the muted tone.
Tone transferStatusTone(TransferStatus status) {
    switch (status) {
        case TransferStatus::inTransit:
            return Tone::info;
        case TransferStatus::received:
            return Tone::success;
        case TransferStatus::partiallyReceived:
            return Tone::warning;
        case TransferStatus::cancelled:
            return Tone::critical;
        case TransferStatus::draft:
            break;
    }
    return Tone::muted;
}

void paintButton(QPainter* painter, const QRect& area, const QString& text, const QIcon& icon,
                 bool filled, const QFont& font, const AppTheme& theme) {
    painter->setPen(filled ? Qt::NoPen : QPen(theme.border, 1));
    painter->setBrush(filled ? theme.primary : theme.surface);
    // The half-pixel inset puts the 1 px antialiased border on whole pixels.
    painter->drawRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    QFont bold = font;
    bold.setWeight(QFont::DemiBold);
    painter->setFont(bold);
    const int textWidth = QFontMetrics(bold).horizontalAdvance(text);
    const int contentWidth = kIcon + 8 + textWidth;
    // Icon, gap and text are centred together as one block inside the button.
    const int left = area.left() + (area.width() - contentWidth) / 2;
    icon.paint(painter, QRect(left, area.center().y() - kIcon / 2, kIcon, kIcon));
    painter->setPen(filled ? AppTheme::lightTheme().onFill : theme.primary);
    painter->drawText(QRect(left + kIcon + 8, area.top(), textWidth + 2, area.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, text);
}

}  // namespace

TransferCardDelegate::TransferCardDelegate(Actions actions, QObject* parent)
    : QStyledItemDelegate(parent), actions_(std::move(actions)) {}

QRect TransferCardDelegate::cardRect(const QRect& row) {
    // The card is inset 20 px at the sides and 6 px above and below, leaving a gap between rows.
    return row.adjusted(kSideMargin, kGap, -kSideMargin, -kGap);
}

QRect TransferCardDelegate::receiveRect(const QRect& row, const QFont& font) {
    const QRect card = cardRect(row);
    const int width = buttonWidth(font, kReceive);
    // The + 1 makes the right edge land on card.right() − kPadding, since QRect::right() is left +
    // width − 1. With card.right() 499, padding 14 and width 176, the button spans 310 to 485.
    return QRect(card.right() - kPadding - width + 1, card.bottom() - kPadding - kButtonHeight + 1,
                 width, kButtonHeight);
}

QRect TransferCardDelegate::waybillRect(const QRect& row, const QFont& font, bool withReceive) {
    const QRect card = cardRect(row);
    const int width = buttonWidth(font, kWaybill);
    // With a receive button the waybill button sits 10 px to its left; otherwise it takes the
    // receive button's place at the right padding.
    const int right =
        withReceive ? receiveRect(row, font).left() - kButtonGap : card.right() - kPadding + 1;
    return QRect(right - width, card.bottom() - kPadding - kButtonHeight + 1, width, kButtonHeight);
}

QSize TransferCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    const TransferCardModel card = TransferCardModel::of(actions_.transferAt(index.row()));
    // Example with no driver, no loss and 3 product lines: 12 + 28 + 28 + 8 + 44 + 11 + 66 + 10 +
    // 38 = 245 px. The width of 0 leaves the width to the view.
    const int height = 2 * kGap + 2 * kPadding + kHeader + 8 + detailLines(card) * kLine +
                       kDivider + int(card.lines.size()) * kLine + 10 + kButtonHeight;
    return QSize(0, height);
}

void TransferCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const AppTheme& theme = AppTheme::lightTheme();
    const StockTransferRecord& transfer = actions_.transferAt(index.row());
    const TransferCardModel card = TransferCardModel::of(transfer);
    const bool receivable = actions_.canReceive(transfer);
    const QRect r = cardRect(option.rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(option.rect, theme.background);
    painter->setPen(QPen(theme.border, 1));
    painter->setBrush(theme.surface);
    painter->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), theme.cardRadius,
                             theme.cardRadius);
    // The focus ring is drawn 1 px inside the border so the row shows keyboard focus.
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(theme.primary, 1.5));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), theme.cardRadius,
                                 theme.cardRadius);
    }

    const int left = r.left() + kPadding;
    const int right = r.right() - kPadding;
    const int width = right - left;
    int top = r.top() + kPadding;
    const QFont& base = option.font;
    QFont bold = base;
    bold.setWeight(QFont::DemiBold);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setStyleHint(QFont::Monospace);
    // The transfer number uses a bold fixed-width font 1.15 times the row's pixel size.
    mono.setPixelSize(qRound(QFontInfo(base).pixelSize() * 1.15));
    mono.setBold(true);
    QFont small = base;
    // The chip font is 0.85 times the base size but never below 12 px.
    small.setPixelSize(std::max(12, qRound(QFontInfo(base).pixelSize() * 0.85)));
    small.setBold(true);

    // Header: number, status chip, date.
    painter->setFont(mono);
    painter->setPen(theme.text);
    const int numberWidth = QFontMetrics(mono).horizontalAdvance(card.number);
    painter->drawText(QRect(left, top, numberWidth + 2, kHeader), Qt::AlignLeft | Qt::AlignVCenter,
                      card.number);
    const AppTheme::Ink status = theme.badgeInk(transferStatusTone(card.status));
    const int chipWidth = QFontMetrics(small).horizontalAdvance(card.statusText) + 20;
    // The 22 px chip is centred in the 28 px header, 3 px from its top, and sits 12 px after the
    // number.
    const QRect chip(left + numberWidth + 12, top + (kHeader - 22) / 2, chipWidth, 22);
    painter->setPen(Qt::NoPen);
    painter->setBrush(status.ground);
    painter->drawRoundedRect(chip, 11, 11);
    painter->setFont(small);
    painter->setPen(status.text);
    painter->drawText(chip, Qt::AlignCenter, card.statusText);
    painter->setFont(base);
    painter->setPen(theme.secondaryText);
    // The date takes the room right of the chip and is right-aligned against the padding.
    painter->drawText(QRect(chip.right() + 12, top, right - chip.right() - 12, kHeader),
                      Qt::AlignRight | Qt::AlignVCenter, card.dateText);
    top += kHeader + 8;

    // Branches and driver on the left, totals on the right.
    const int totalsWidth = std::max(width / 3, 220);
    const int branchesWidth = width - totalsWidth - 12;
    QStringList leftLines{card.fromText, card.toText};
    if (card.driverText) leftLines << *card.driverText;
    const QIcon up = LineIcons::arrowUp(theme.primary);
    const QIcon down = LineIcons::arrowDown(theme.info);
    const QIcon person = LineIcons::person(theme.text);
    for (int i = 0; i < leftLines.size(); ++i) {
        const QRect line(left, top + i * kLine, branchesWidth, kLine);
        // The first line gets the up arrow, the second the down arrow and the driver line the
        // person icon.
        const QIcon& icon = i == 0 ? up : i == 1 ? down : person;
        icon.paint(painter, QRect(line.left(), line.center().y() - 7, 14, 14));
        painter->setFont(i < 2 ? bold : base);
        painter->setPen(theme.text);
        const QRect text = line.adjusted(20, 0, 0, 0);
        painter->drawText(
            text, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(painter->font()).elidedText(leftLines[i], Qt::ElideRight, text.width()));
    }
    const QRect totals(right - totalsWidth, top, totalsWidth, kLine);
    painter->setFont(bold);
    painter->setPen(theme.text);
    painter->drawText(totals, Qt::AlignRight | Qt::AlignVCenter, card.unitsText);
    painter->setFont(base);
    painter->setPen(theme.secondaryText);
    painter->drawText(totals.translated(0, kLine), Qt::AlignRight | Qt::AlignVCenter,
                      card.valueText);
    if (card.lossText) {
        painter->setFont(bold);
        painter->setPen(theme.error);
        painter->drawText(totals.translated(0, 2 * kLine), Qt::AlignRight | Qt::AlignVCenter,
                          *card.lossText);
    }
    // Advances by the same detailLines() count that sizeHint() reserved, whichever side is taller.
    top += detailLines(card) * kLine;

    painter->setPen(QPen(theme.border, 1));
    painter->drawLine(QPointF(left, top + kDivider / 2.0), QPointF(right, top + kDivider / 2.0));
    top += kDivider;

    // One row per product line.
    const QFontMetrics metrics(base);
    for (const TransferCardModel::Line& line : card.lines) {
        painter->setFont(base);
        painter->setPen(theme.text);
        // The value is right-aligned first; the product text then gets what is left after the
        // value, a 12 px gap and any loss text.
        const int valueWidth = metrics.horizontalAdvance(line.valueText) + 4;
        painter->drawText(QRect(right - valueWidth, top, valueWidth, kLine),
                          Qt::AlignRight | Qt::AlignVCenter, line.valueText);
        const int lostWidth = line.lostText ? metrics.horizontalAdvance(*line.lostText) + 2 : 0;
        // Clamped at 0 so a very narrow card elides the text fully instead of getting a negative
        // width.
        const int room = std::max(0, width - valueWidth - 12 - lostWidth);
        const QString text = metrics.elidedText(line.text, Qt::ElideRight, room);
        const int textWidth = metrics.horizontalAdvance(text);
        painter->drawText(QRect(left, top, textWidth + 2, kLine), Qt::AlignLeft | Qt::AlignVCenter,
                          text);
        if (line.lostText) {
            painter->setFont(bold);
            painter->setPen(theme.error);
            // The loss text starts right where the elided product text ends.
            painter->drawText(QRect(left + textWidth, top, lostWidth + 8, kLine),
                              Qt::AlignLeft | Qt::AlignVCenter, *line.lostText);
        }
        top += kLine;
    }

    // The waybill rectangle depends on receivable, so it shifts the same way here as in
    // editorEvent().
    paintButton(painter, waybillRect(option.rect, base, receivable), kWaybill,
                LineIcons::printer(theme.primary), false, base, theme);
    if (receivable)
        paintButton(painter, receiveRect(option.rect, base), kReceive,
                    LineIcons::box(AppTheme::lightTheme().onFill), true, base, theme);
    painter->restore();
}

bool TransferCardDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
                                       const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
    // Only a release acts; presses and other events return false, so the view handles selection as
    // usual.
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    const bool receivable = actions_.canReceive(actions_.transferAt(index.row()));
    // Receive is tested first, and only when the transfer can be received, so its area never
    // triggers otherwise.
    if (receivable && receiveRect(option.rect, option.font).contains(at)) {
        actions_.receive(index.row());
        return true;
    }
    // Returning true consumes the click so the view takes no further action on it.
    if (waybillRect(option.rect, option.font, receivable).contains(at)) {
        actions_.openWaybill(index.row());
        return true;
    }
    return false;
}

}  // namespace quillo
