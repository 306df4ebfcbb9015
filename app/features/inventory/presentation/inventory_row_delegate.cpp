/*
 * Paints one product row of the inventory list straight from model roles: display name, category,
 * reorder level, and the trailing stock figure with its low flag. cell divides the width left
 * after both margins and the chevron's room by kStretch and keeps 12 px clear at each cell's
 * right; the inventory screen's header uses the same stretches, margin and padding, so captions
 * sit over their columns.
 */
#include "features/inventory/presentation/inventory_row_delegate.h"

#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/status_badge.h"
#include "features/inventory/presentation/stock_row_roles.h"

#include <QPainter>

#include <numeric>

namespace quillo {

namespace {

constexpr int kInventoryRowHeight = 56;
constexpr int kTextSize = 14;

}  // namespace

QRect InventoryRowDelegate::cell(const QRect& row, int column) {
    const int total = std::accumulate(kStretch.begin(), kStretch.end(), 0);
    // Example: a 1000 px row leaves 1000 - 40 - 36 = 924 px; column 0 starts at 20 and is
    // 924×40/100 - 12 = 357 px wide.
    const int width = row.width() - 2 * kMargin - kChevron;
    int left = row.left() + kMargin;
    for (int c = 0; c < column; ++c) left += width * kStretch[std::size_t(c)] / total;
    return {left, row.top(), width * kStretch[std::size_t(column)] / total - 12, row.height()};
}

QSize InventoryRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), kInventoryRowHeight};
}

void InventoryRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const AppTheme& theme = AppTheme::lightTheme();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect;
    // Hover or focus tints the whole row; hover needs mouse tracking on the list.
    if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus))
        p->fillRect(r, theme.background);
    p->setPen(theme.border);
    p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());

    QFont plain = option.font;
    plain.setPixelSize(kTextSize);
    QFont strong = plain;
    strong.setWeight(QFont::DemiBold);
    const auto draw = [&](const QRect& where, const QString& text, const QFont& font,
                          const QColor& colour, Qt::Alignment align) {
        p->setFont(font);
        p->setPen(colour);
        p->drawText(where, align | Qt::AlignVCenter,
                    QFontMetrics(font).elidedText(text, Qt::ElideRight, where.width()));
    };
    draw(cell(r, 0), index.data(Qt::DisplayRole).toString(), strong, theme.text, Qt::AlignLeft);
    draw(cell(r, 1), index.data(StockCategoryRole).toString(), plain, theme.secondaryText,
         Qt::AlignLeft);
    draw(cell(r, 2), index.data(StockReorderRole).toString(), plain, theme.secondaryText,
         Qt::AlignRight);

    // The figure on the right of its column; a low figure is red with the badge before it.
    const bool low = index.data(StockLowRole).toBool();
    const QRect onHand = cell(r, 3);
    QFont figure = plain;
    figure.setBold(true);
    const QString stock = index.data(StockTrailingRole).toString();
    // The figure's width places the badge 10 px to its left.
    const int figureWidth = QFontMetrics(figure).horizontalAdvance(stock);
    draw(onHand, stock, figure, low ? theme.error : theme.text, Qt::AlignRight);
    if (low) {
        const QString word = status_badge::lowStockText();
        const int badgeWidth = status_badge::width(word, plain);
        const QRect badge(onHand.right() - figureWidth - 10 - badgeWidth,
                          r.center().y() - status_badge::kHeight / 2, badgeWidth,
                          status_badge::kHeight);
        // The badge is dropped when it would reach into the column to its left, so a narrow column
        // shows only the red figure.
        if (badge.left() >= onHand.left())
            status_badge::paint(*p, badge, word, status_badge::kLowStockTone, plain);
    }

    // A 20 px chevron inside the right margin, in the room cell leaves free.
    const QRect chevron(r.right() - kMargin - 20, r.center().y() - 10, 20, 20);
    LineIcons::chevronRight(theme.secondaryText).paint(p, chevron);
    p->restore();
}

}  // namespace quillo
