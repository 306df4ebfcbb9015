/*
 * Paints each promotion row of a list as a card and turns releases on it into toggle or remove
 * calls by row. Both paint and sizeHint build a PromotionCard from the model row, and sizeHint
 * counts the same detail lines that paint draws, so the height matches what is drawn. The card,
 * switch and delete rectangles all come from PromotionsScreen and are shared by paint, editorEvent
 * and helpEvent, so hits land where things are drawn. The only tooltip is for the delete button.
 */
#include "features/promotions/presentation/promotion_card_delegate.h"

#include "core/models/live_list_model.h"
#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/toggle_switch.h"
#include "features/promotions/domain/promotion_card.h"
#include "features/promotions/presentation/promotion_card_parts.h"
#include "features/promotions/presentation/promotions_screen.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace quillo {

namespace {

using promotion_card_parts::kGap;
constexpr int kPadding = 16;
constexpr int kNameLine = 28;
constexpr int kLine = 22;

// Summary and target always come first, then minimum spend and window when set, which makes two to
// four lines.
QStringList detailLines(const PromotionCard& card) {
    QStringList lines{card.summary, card.target};
    if (card.minimumSpend) lines << *card.minimumSpend;
    if (card.window) lines << *card.window;
    return lines;
}

}  // namespace

PromotionCardDelegate::PromotionCardDelegate(const LiveListModel<Promotion>* rows,
                                             std::function<void(int)> toggle,
                                             std::function<void(int)> remove, QObject* parent)
    : QStyledItemDelegate(parent),
      rows_(rows),
      toggle_(std::move(toggle)),
      remove_(std::move(remove)) {}

// Height for a card with a minimum spend and no window: 3 lines give 2*kGap + 32 + 28 + 66. A
// width of 0 leaves the width to the view.
QSize PromotionCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    const PromotionCard card = PromotionCard::of(rows_->rowAt(index.row()));
    const int lines = int(detailLines(card).size());
    return QSize(0, 2 * kGap + 2 * kPadding + kNameLine + lines * kLine);
}

void PromotionCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const AppTheme& theme = AppTheme::lightTheme();
    const PromotionCard card = PromotionCard::of(rows_->rowAt(index.row()));
    const QRect r = PromotionsScreen::cardRect(option.rect);
    // Saved and restored around the drawing, so pen, brush and font changes do not reach other
    // items.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Fills the whole item rect first, so the gap around the card rect matches the screen
    // background.
    painter->fillRect(option.rect, theme.background);
    // A switched-off card gets a slightly darker border and the background instead of the surface
    // fill.
    painter->setPen(QPen(card.isActive ? theme.border : theme.border.darker(105), 1));
    painter->setBrush(card.isActive ? theme.surface : theme.background);
    painter->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), theme.cardRadius,
                             theme.cardRadius);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(theme.primary, 1.5));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), theme.cardRadius,
                                 theme.cardRadius);
    }

    ToggleSwitch::paintTrack(painter, PromotionsScreen::switchRect(option.rect), card.isActive);
    LineIcons::trash(theme.error)
        .paint(painter, PromotionsScreen::deleteRect(option.rect).adjusted(6, 6, -6, -6));

    // A card switched off is greyed by its inks, which still read: it can be switched on again.
    const Tone emphasis = card.isActive ? Tone::accent : Tone::muted;
    const int left = r.left() + kPadding;
    const int right = PromotionsScreen::switchRect(option.rect).left() - 12;
    QFont bold = option.font;
    bold.setBold(true);
    // The name is bold and 10% larger; the badge text below is bold and 15% smaller.
    bold.setPointSizeF(bold.pointSizeF() * 1.1);
    const QFontMetrics boldMetrics(bold);
    QFont small = option.font;
    small.setPointSizeF(small.pointSizeF() * 0.85);
    small.setBold(true);
    const QFontMetrics smallMetrics(small);
    // The badge is its text width plus 18 px of padding.
    const int badgeWidth = smallMetrics.horizontalAdvance(card.badge) + 18;
    const int nameTop = r.top() + kPadding;
    // The name is elided to leave room for the badge and a 10 px gap; max(0, …) keeps the width
    // from going negative on a narrow row.
    const QString name = boldMetrics.elidedText(card.name, Qt::ElideRight,
                                                std::max(0, right - left - badgeWidth - 10));
    const int nameWidth = boldMetrics.horizontalAdvance(name);
    painter->setFont(bold);
    painter->setPen(theme.textInk(card.isActive ? Tone::neutral : Tone::muted));
    painter->drawText(QRect(left, nameTop, nameWidth + 2, kNameLine),
                      Qt::AlignLeft | Qt::AlignVCenter, name);
    // The badge follows the name's drawn width and is centred on the name line: (28 - 20) / 2 = 4
    // px below nameTop.
    const QRect badge(left + nameWidth + 10, nameTop + (kNameLine - 20) / 2, badgeWidth, 20);
    const AppTheme::Ink badgeInk = theme.badgeInk(emphasis);
    painter->setPen(Qt::NoPen);
    painter->setBrush(badgeInk.ground);
    painter->drawRoundedRect(badge, 10, 10);
    painter->setFont(small);
    painter->setPen(badgeInk.text);
    painter->drawText(badge, Qt::AlignCenter, card.badge);

    const QStringList lines = detailLines(card);
    int top = nameTop + kNameLine;
    QFont summary = option.font;
    summary.setWeight(QFont::DemiBold);
    const int width = right - left;
    // Only the first line, the summary, is demi-bold in the emphasis tone; the rest use the plain
    // font, muted.
    for (int i = 0; i < lines.size(); ++i) {
        painter->setFont(i == 0 ? summary : option.font);
        painter->setPen(theme.textInk(i == 0 ? emphasis : Tone::muted));
        const QFontMetrics metrics(painter->font());
        painter->drawText(QRect(left, top, width, kLine), Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(lines[i], Qt::ElideRight, width));
        top += kLine;
    }
    painter->restore();
}

bool PromotionCardDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
                                        const QStyleOptionViewItem& option,
                                        const QModelIndex& index) {
    // Only a release acts, so a press alone never toggles or deletes.
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    // The switch's hit area is 6 px wider and 8 px taller on each side than drawn, and it is
    // tested before delete, so any overlap goes to the switch.
    if (PromotionsScreen::switchRect(option.rect).adjusted(-6, -8, 6, 8).contains(at)) {
        toggle_(index.row());
        return true;
    }
    // Delete takes only its exact drawn rect.
    if (PromotionsScreen::deleteRect(option.rect).contains(at)) {
        remove_(index.row());
        return true;
    }
    // Other releases return false, so the view handles them as usual.
    return false;
}

bool PromotionCardDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                      const QStyleOptionViewItem& option,
                                      const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip &&
        PromotionsScreen::deleteRect(option.rect).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), QStringLiteral("Delete promotion"), view);
        return true;
    }
    // Outside the delete area any open tooltip is hidden before the default handling runs.
    QToolTip::hideText();
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

}  // namespace quillo
