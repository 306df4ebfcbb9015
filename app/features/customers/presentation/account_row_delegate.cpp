/*
 * Paints each row of a customers list by hand, from an AccountRow fetched through rowAt_ for that
 * index. Rows are a fixed 64 pixels tall. The painter fills the ground and draws the initial badge
 * on the left, then the marker and the figure on the right. Only then does it fit the title, the
 * badges and the second line into the width that is left.
 */
#include "features/customers/presentation/account_row_delegate.h"

#include "core/theme/app_theme.h"

#include <QPainter>

namespace quillo {

namespace {

constexpr int kAccountRowHeight = 64;
constexpr int kMargin = 14;
constexpr int kBadgeSize = 40;
constexpr int kShortestTitle = 64;

}  // namespace

AccountRowDelegate::AccountRowDelegate(std::function<AccountRow(int row)> rowAt, QObject* parent)
    : QStyledItemDelegate(parent), rowAt_(std::move(rowAt)) {}

// Width 0 leaves the width to the view; every row has the same height, whatever the index.
QSize AccountRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return QSize(0, kAccountRowHeight);
}

void AccountRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const AppTheme& theme = AppTheme::lightTheme();
    // The row is built afresh for each paint, so its highlight and figures follow the current
    // state of the source.
    const AccountRow row = rowAt_(index.row());
    const QRect r = option.rect;
    // save and restore keep this row's pen, brush, font and hints from leaking into the view's
    // other painting.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(r, row.highlighted ? theme.primaryContainer : theme.surface);
    painter->setPen(theme.border);
    painter->drawLine(r.bottomLeft(), r.bottomRight());

    QFont bold = option.font;
    bold.setBold(true);
    QFont small = option.font;
    small.setPixelSize(12);
    const QFontMetrics boldMetrics(bold);
    const QFontMetrics smallMetrics(small);

    int left = r.left() + kMargin;
    if (row.initial) {
        const QRect badge(left, r.center().y() - kBadgeSize / 2, kBadgeSize, kBadgeSize);
        painter->setPen(Qt::NoPen);
        painter->setBrush(row.highlighted ? theme.primary : theme.primaryContainer);
        painter->drawEllipse(badge);
        painter->setFont(bold);
        painter->setPen(row.highlighted ? theme.surface : theme.primary);
        painter->drawText(badge, Qt::AlignCenter, *row.initial);
        // Texts start one margin right of the badge; without an initial they start at the left
        // margin.
        left = badge.right() + kMargin;
    }

    // The right side first, so that the texts on the left stop short of it.
    int right = r.right() - kMargin;
    if (row.marker) {
        constexpr int kMarker = 20;
        const QRect mark(right - kMarker, r.center().y() - kMarker / 2, kMarker, kMarker);
        row.marker(row.highlighted ? theme.primary : theme.secondaryText).paint(painter, mark);
        right -= kMarker + kMargin;
    }
    if (!row.figure.isEmpty() || !row.figureDetail.isEmpty()) {
        // The figure column is as wide as the wider of its two texts plus 4 pixels, so both texts
        // right-align on one edge.
        const int width = std::max(boldMetrics.horizontalAdvance(row.figure),
                                   smallMetrics.horizontalAdvance(row.figureDetail)) +
                          4;
        const bool twoLines = !row.figureDetail.isEmpty();
        painter->setFont(bold);
        // On the highlighted row's tint the figure takes the tone's ink for a tinted ground.
        const Tone tone = toneOf(row.figureTone);
        painter->setPen(row.highlighted ? theme.boxInk(tone).text : theme.textInk(tone));
        // With a detail, the figure takes the band from 10 to 32 pixels and the detail the band
        // from 34 to 54; a figure alone is centred on the whole row.
        painter->drawText(QRect(right - width, twoLines ? r.top() + 10 : r.top(), width,
                                twoLines ? 22 : r.height()),
                          Qt::AlignRight | Qt::AlignVCenter, row.figure);
        if (twoLines) {
            painter->setFont(small);
            painter->setPen(theme.secondaryText);
            painter->drawText(QRect(right - width, r.top() + 34, width, 20),
                              Qt::AlignRight | Qt::AlignVCenter, row.figureDetail);
        }
        right -= width + kMargin;
    }

    // Title and badges on the first line; a long title gives way to its badges.
    int badgesWidth = 0;
    for (const AccountRow::Badge& badge : row.badges)
        badgesWidth += 6 + smallMetrics.horizontalAdvance(badge.text) + 12;
    painter->setFont(bold);
    painter->setPen(theme.text);
    const QString title = boldMetrics.elidedText(
        row.title, Qt::ElideRight, std::max(kShortestTitle, right - left - badgesWidth));
    const QRect titleRect(left, r.top() + 10, boldMetrics.horizontalAdvance(title), 22);
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, title);
    // QRect::right is left + width - 1, so the +1 steps past the title before the 6 pixel gap.
    int x = titleRect.right() + 1 + 6;
    painter->setFont(small);
    for (const AccountRow::Badge& badge : row.badges) {
        const int width = smallMetrics.horizontalAdvance(badge.text) + 12;
        // The first badge that would cross the right edge ends the loop, so later badges are
        // dropped even if they are shorter.
        if (x + width > right) break;
        const QRect chip(x, titleRect.top() + 2, width, 18);
        const AppTheme::Ink ink = theme.badgeInk(toneOf(badge.tone));
        painter->setPen(Qt::NoPen);
        painter->setBrush(ink.ground);
        painter->drawRoundedRect(chip, 9, 9);
        painter->setPen(ink.text);
        painter->drawText(chip, Qt::AlignCenter, badge.text);
        x = chip.right() + 1 + 6;
    }

    // The second line.
    painter->setFont(option.font);
    painter->setPen(theme.secondaryText);
    const QFontMetrics plain(option.font);
    // max(0, …) keeps the width from going negative when the right side has used up the row.
    painter->drawText(QRect(left, r.top() + 34, std::max(0, right - left), 20),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      plain.elidedText(row.detail, Qt::ElideRight, std::max(0, right - left)));
    painter->restore();
}

}  // namespace quillo
