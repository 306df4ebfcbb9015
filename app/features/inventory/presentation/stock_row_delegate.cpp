/*
 * Paints each stock-list row at a fixed height from the roles in stock_row_roles.h: a hover wash,
 * a divider under every row but the last, an optional plus or minus ring, the right-aligned
 * trailing text, then the title over the subtitle in the width that is left. The trailing text is
 * measured and drawn before the titles because its width decides where they must stop.
 */
#include "features/inventory/presentation/stock_row_delegate.h"

#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"
#include "features/inventory/presentation/batch_expiry_tone.h"
#include "features/inventory/presentation/stock_row_roles.h"

#include <QPainter>

namespace quillo {

namespace {

// Every row is this tall whatever its text; sizeHint takes only the width from the view.
constexpr int kStockRowHeight = 64;
constexpr int kMargin = 20;
constexpr int kIcon = 24;

}  // namespace

QSize StockRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), kStockRowHeight};
}

void StockRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const AppTheme& theme = AppTheme::lightTheme();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect;
    // Hover wash: the primary container colour at 104 % brightness, a faint tint of it.
    if (option.state & QStyle::State_MouseOver) p->fillRect(r, theme.primaryContainer.lighter(104));
    // A rule between rows only: under the last one the card's own edge closes the list.
    if (index.row() + 1 < index.model()->rowCount(index.parent())) {
        p->setPen(theme.border);
        p->drawLine(r.left() + kMargin, r.bottom(), r.right() - kMargin, r.bottom());
    }

    // Text starts 20 px in without an icon and 20 + 24 + 16 = 60 px in with one.
    int left = r.left() + kMargin;
    const auto icon = StockIcon(index.data(StockIconRole).toInt());
    if (icon != StockIcon::none) {
        const QRect slot(left, r.center().y() - kIcon / 2, kIcon, kIcon);
        // The kit's ring sits inside its grid, so the icon spills past the slot to fill it.
        const QRect ring = slot.adjusted(-2, -2, 2, 2);
        // Any value other than none and added is drawn as the red minus.
        if (icon == StockIcon::added)
            LineIcons::plusCircle(theme.success).paint(p, ring);
        else
            LineIcons::minusCircle(theme.error).paint(p, ring);
        left += kIcon + 16;
    }

    QFont trailingFont = option.font;
    trailingFont.setBold(index.data(StockTrailingBoldRole).toBool());
    const QString trailing = index.data(StockTrailingRole).toString();
    const int trailingWidth = QFontMetrics(trailingFont).horizontalAdvance(trailing);
    // The trailing rect is exactly as wide as its text, 20 px in from the right edge, so the
    // trailing text is never elided; the titles give way instead.
    const QRect trailingRect(r.right() - kMargin - trailingWidth, r.top(), trailingWidth,
                             r.height());
    p->setFont(trailingFont);
    p->setPen(AppTheme::lightTheme().textInk(Tone(index.data(StockTrailingToneRole).toInt())));
    p->drawText(trailingRect, Qt::AlignVCenter | Qt::AlignRight, trailing);

    // The titles get what lies between left and the trailing text, less a 16 px gap; e.g. a 400 px
    // row at x 0, no icon, 80 px trailing text: right is 399, trailing starts at 299, textWidth =
    // 299 - 16 - 20 = 263.
    const int textWidth = trailingRect.left() - 16 - left;
    QFont titleFont = option.font;
    titleFont.setWeight(QFont::DemiBold);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics subtitleMetrics(option.font);
    // Title, a 2 px gap and subtitle are stacked as one block centred on the row's middle.
    const int top = r.center().y() - (titleMetrics.height() + 2 + subtitleMetrics.height()) / 2;
    p->setFont(titleFont);
    p->setPen(theme.text);
    p->drawText(
        QRect(left, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        titleMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textWidth));
    p->setFont(option.font);
    p->setPen(theme.secondaryText);
    p->drawText(QRect(left, top + titleMetrics.height() + 2, textWidth, subtitleMetrics.height()),
                Qt::AlignLeft | Qt::AlignVCenter,
                subtitleMetrics.elidedText(index.data(StockSubtitleRole).toString(), Qt::ElideRight,
                                           textWidth));
    // Pairs with save() above so the pen, font and antialiasing set here do not carry into the
    // next row.
    p->restore();
}

}  // namespace quillo
