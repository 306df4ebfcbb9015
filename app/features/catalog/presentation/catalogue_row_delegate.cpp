/*
 * Paints one catalogue product per list row and answers that row's clicks and tooltips, reading
 * each product from the view model's shown rows by row number. layout() splits a row rectangle
 * into photo, text, price and actions areas, plus category and stock columns when wide_ is set.
 * placeDetails() flows the barcode and badges under the name, and blockFor() centres the name and
 * details vertically. rowHeight() runs the same measuring, so sizeHint() reserves what paint()
 * later draws; missing web pictures are requested through pictureWanted_.
 */
#include "features/catalog/presentation/catalogue_row_delegate.h"

#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/product_photo.h"
#include "core/widgets/status_badge.h"
#include "features/catalog/presentation/catalogue_list_view_model.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QToolTip>

#include <cmath>

namespace quillo {

namespace {

using Badge = CatalogueListViewModel::Badge;

// Badges share status_badge's height, so wrapped detail lines and the wide columns line up.
// kBadgeGap separates badges on one line, and kLineGap separates lines, as well as the name from
// the details.
constexpr int kBadgeHeight = status_badge::kHeight;
constexpr int kBadgeGap = 6;
constexpr int kLineGap = 4;

QColor secondaryInk() {
    return AppTheme::lightTheme().secondaryText;
}

QFont badgeFont(const QFont& base) {
    return status_badge::font(base);
}

// The whole text's width, rounded up: a width rounded down would cut the last letter off.
int textWidth(const QString& text, const QFontMetricsF& metrics) {
    // For example, an advance of 52.3 px gives 53 + 1 = 54.
    return int(std::ceil(metrics.horizontalAdvance(text))) + 1;
}

int textWidth(const QString& text, const QFont& font) {
    return textWidth(text, QFontMetricsF(font));
}

int badgeWidth(const QString& text, const QFont& font) {
    return status_badge::width(text, font);
}

void paintBadge(QPainter* p, const QRect& box, const Badge& badge, const QFont& font) {
    // A badge without a kind is a plain note: grey, not the body text's black.
    const Tone tone = badge.tone == MessageKind::Default ? Tone::muted : toneOf(badge.tone);
    // Filled badges are drawn by status_badge. Plain ones are bare text in the tone's ink, elided
    // to the box width.
    if (badge.filled) {
        status_badge::paint(*p, box, badge.text, tone, font);
        return;
    }
    p->setFont(font);
    p->setPen(AppTheme::lightTheme().badgeInk(tone).text);
    p->drawText(box, Qt::AlignVCenter | Qt::AlignLeft,
                QFontMetrics(font).elidedText(badge.text, Qt::ElideRight, box.width()));
}

QFont nameFont(const QFont& base) {
    QFont font = base;
    // The same 15 px bold font is measured in rowHeight() and drawn in paint(), so the reserved
    // height matches what is drawn.
    font.setPixelSize(15);
    font.setBold(true);
    return font;
}

// The name on at most two lines, the second cut with an ellipsis.
QStringList nameLines(const QString& name, const QFont& font, int width) {
    // QTextLayout breaks the name at the given width. The loop stops after two lines or when the
    // layout yields no further line.
    QTextLayout layout(name, font);
    layout.beginLayout();
    QStringList lines;
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        const QString part = name.mid(line.textStart(), line.textLength());
        // On the second line, if text remains beyond it, the whole rest of the name from that line
        // on is elided, so the ellipsis marks where words were dropped.
        if (lines.size() == 1 && line.textStart() + line.textLength() < name.size())
            lines << QFontMetrics(font).elidedText(name.mid(line.textStart()), Qt::ElideRight,
                                                   width);
        else
            lines << QFontMetrics(font).elidedText(part.trimmed(), Qt::ElideRight, width);
    }
    layout.endLayout();
    // Should the layout yield no line, one empty line is still returned, so callers always reserve
    // one line's height.
    if (lines.isEmpty()) lines << QString();
    return lines;
}

struct Placed {
    Badge badge;
    QRect box;
    // This marks the category badge, so its width can be capped and helpEvent() can find it for
    // the tooltip.
    bool category = false;
};

// How many lines the name takes: one when it fits, else the two of nameLines() (a name that
// cannot be broken stays on one line, cut).
int nameLineCount(const QString& name, const QFont& font, int width) {
    if (QFontMetricsF(font).horizontalAdvance(name) <= width) return 1;
    return int(nameLines(name, font, width).size());
}

// The line under the name: the barcode, in the narrow layout the category and stock badges,
// then the detail badges. It wraps onto as many lines as it needs from the top of `box`: no
// badge is ever left out.
std::vector<Placed> placeDetails(const QRect& box, const CatalogProduct& product, bool wide,
                                 const QFont& font) {
    std::vector<Placed> out;
    std::vector<Placed> wanted;
    wanted.push_back(
        {{CatalogueListViewModel::barcodeText(product), MessageKind::Default, false}, {}, false});
    if (!wide) {
        wanted.push_back(
            {{CatalogueListViewModel::categoryBadge(product), MessageKind::Accent, true},
             {},
             true});
        wanted.push_back({CatalogueListViewModel::stockBadge(product), {}, false});
    }
    for (const Badge& badge : CatalogueListViewModel::detailBadges(product))
        wanted.push_back({badge, {}, false});

    // Boxes are placed relative to box.top(); blockFor() moves them under the name afterwards.
    const QFontMetricsF small(badgeFont(font));
    int x = box.left();
    int y = box.top();
    for (Placed& placed : wanted) {
        // Filled badges get 16 px of padding on top of their text width, and the category badge is
        // capped at 180 px.
        int width = textWidth(placed.badge.text, small) + (placed.badge.filled ? 16 : 0);
        if (placed.category) width = qMin(width, 180);
        // A badge wraps only when it is not already first on its line, so a badge wider than the
        // box sits alone and is cut to the remaining width. For example, with a box of 0..299, x
        // at 250 and width 80: 330 > 299, so the badge moves to x = 0 one line lower.
        if (x > box.left() && x + width > box.right()) {
            x = box.left();
            y += kBadgeHeight + kLineGap;
        }
        width = qMin(width, box.right() - x);
        placed.box = QRect(x, y, width, kBadgeHeight);
        out.push_back(placed);
        // Plain text badges get 4 px more gap than filled ones, which already carry their 16 px of
        // padding.
        x += width + kBadgeGap + (placed.badge.filled ? 0 : 4);
    }
    return out;
}

// The name and the details under it, as one block centred in the row.
struct Block {
    QFont nameFont;
    QStringList lines;
    int nameTop = 0;
    std::vector<Placed> details;
};

int detailHeight(const std::vector<Placed>& details) {
    int height = 0;
    // Boxes start at y = 0 here, so the lowest bottom is the total height. Two lines give
    // kBadgeHeight + kLineGap + kBadgeHeight.
    for (const Placed& placed : details) height = qMax(height, placed.box.bottom() + 1);
    return height;
}

Block blockFor(const CatalogueRowDelegate::Layout& l, const QRect& row,
               const CatalogProduct& product, bool wide, const QFont& font) {
    Block block;
    block.nameFont = nameFont(font);
    const int lineHeight = QFontMetrics(block.nameFont).height();
    block.lines = nameLines(product.name, block.nameFont, l.text.width());
    const int nameHeight = lineHeight * int(block.lines.size());
    block.details = placeDetails(QRect(l.text.left(), 0, l.text.width(), 0), product, wide, font);
    const int details = detailHeight(block.details);
    // The block is centred in the row but never starts above the text area. For example, a row of
    // 0..99 with a 40 px name and 22 px of details gives (100 − 40 − 4 − 22) / 2 = 17, which is
    // below the text top of 10, so 17 is kept.
    block.nameTop =
        qMax(l.text.top(), row.top() + (row.height() - nameHeight - kLineGap - details) / 2);
    for (Placed& placed : block.details)
        placed.box.translate(0, block.nameTop + nameHeight + kLineGap);
    return block;
}

}  // namespace

CatalogueRowDelegate::CatalogueRowDelegate(const CatalogueListViewModel* viewModel, QObject* parent)
    : QStyledItemDelegate(parent), viewModel_(viewModel) {}

const CatalogProduct& CatalogueRowDelegate::productAt(const QModelIndex& index) const {
    return viewModel_->shownAt(index.row());
}

CatalogueRowDelegate::Layout CatalogueRowDelegate::layout(const QRect& row) const {
    // Areas are laid out from the right: the actions circle, then the price column (kPriceWidth,
    // or 120 when narrow), then in the wide layout the stock and category columns. The text takes
    // what is left after the photo, keeps 16 px clear of the next column, and is never narrower
    // than 40 px.
    Layout l;
    const int mid = row.center().y();
    l.photo = QRect(row.left() + kPad, mid - kPhoto / 2, kPhoto, kPhoto);
    l.actions = QRect(row.right() - kPad - kActions + 1, mid - kActions / 2, kActions, kActions);
    const int priceWidth = wide_ ? kPriceWidth : 120;
    l.price = QRect(l.actions.left() - kColumnGap - priceWidth, row.top() + 8, priceWidth,
                    row.height() - 16);
    int textRight = l.price.left() - 16;
    if (wide_) {
        l.stock =
            QRect(l.price.left() - kColumnGap - kStockWidth, row.top(), kStockWidth, row.height());
        l.category = QRect(l.stock.left() - kColumnGap - kCategoryWidth, row.top(), kCategoryWidth,
                           row.height());
        textRight = l.category.left() - 16;
    }
    l.text = QRect(l.photo.right() + 1 + kGap, row.top() + 10,
                   qMax(40, textRight - l.photo.right() - kGap), row.height() - 20);
    return l;
}

int CatalogueRowDelegate::rowHeight(const CatalogProduct& product, int width,
                                    const QFont& font) const {
    const int least = wide_ ? kWideHeight : kNarrowHeight;
    // A view that is not sized yet gets the least height.
    if (width <= 0) return least;
    const Layout l = layout(QRect(0, 0, width, least));
    const QFont name = nameFont(font);
    const int nameHeight =
        QFontMetrics(name).height() * nameLineCount(product.name, name, l.text.width());
    const int details = detailHeight(
        placeDetails(QRect(l.text.left(), 0, l.text.width(), 0), product, wide_, font));
    // The text area is the row less 10 px at top and bottom, so margins is 20. The height is those
    // margins plus the name lines, the gap and the details, the same stack that blockFor()
    // centres, and never less than least.
    const int margins = least - l.text.height();
    return qMax(least, margins + nameHeight + kLineGap + details);
}

QStringList CatalogueRowDelegate::detailsShown(const QRect& row, const CatalogProduct& product,
                                               const QFont& font) const {
    QStringList shown;
    // Only the detail texts whose boxes lie wholly inside the row, as laid out at that rectangle,
    // are collected.
    for (const Placed& placed : blockFor(layout(row), row, product, wide_, font).details)
        if (row.contains(placed.box)) shown << placed.badge.text;
    return shown;
}

QSize CatalogueRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    // Rows are as wide as the list; the height follows what they have to show at that width.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const int width = view ? view->viewport()->width() : option.rect.width();
    return {0, rowHeight(productAt(index), width, option.font)};
}

void CatalogueRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const AppTheme& theme = AppTheme::lightTheme();
    const CatalogProduct& product = productAt(index);
    const QRect r = option.rect;
    const Layout l = layout(r);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // Hovered rows take the background colour and other rows the surface colour. The focus ring is
    // inset by one pixel on each side so it stays within the row.
    const bool hovered = option.state & QStyle::State_MouseOver;
    p->fillRect(r, hovered ? theme.background : theme.surface);
    if (option.state & QStyle::State_HasFocus) {
        p->setPen(QPen(theme.primary, 1.5));
        p->drawRect(QRectF(r).adjusted(1, 1, -1, -1));
    }
    if (index.row() > 0) {
        p->setPen(theme.border);
        p->drawLine(r.topLeft(), r.topRight());
    }

    // The picture: local files at once, web addresses once downloaded.
    QPixmap picture;
    if (product.imagePath && !product.imagePath->isEmpty()) {
        // The thumbnail is requested at twice the box's size. While it is null for a web address,
        // pictureWanted_ is called on each repaint, so the callback must cope with repeated
        // requests for the same address.
        picture = ProductPhoto::thumbnail(*product.imagePath, l.photo.size() * 2);
        if (picture.isNull() && ProductPhoto::isWebAddress(*product.imagePath) && pictureWanted_)
            pictureWanted_(*product.imagePath);
    }
    ProductPhoto::paintBox(*p, QRectF(l.photo), picture, ProductPhoto::CornerRadii::all(8));

    const Block block = blockFor(l, r, product, wide_, option.font);
    p->setFont(block.nameFont);
    p->setPen(theme.text);
    const int lineHeight = QFontMetrics(block.nameFont).height();
    for (int i = 0; i < block.lines.size(); ++i)
        p->drawText(
            QRect(l.text.left(), block.nameTop + i * lineHeight, l.text.width(), lineHeight),
            Qt::AlignLeft | Qt::AlignVCenter, block.lines[i]);
    const QFont small = badgeFont(option.font);
    for (const Placed& placed : block.details) paintBadge(p, placed.box, placed.badge, small);

    if (wide_) {
        const Badge category{CatalogueListViewModel::categoryBadge(product), MessageKind::Accent,
                             true};
        // In the wide layout, the category and stock badges are centred vertically in their
        // columns and clipped to the column width. A plain stock badge is measured as bare text,
        // and a filled one with its padding.
        const int categoryWidth = qMin(badgeWidth(category.text, small), l.category.width());
        paintBadge(p,
                   QRect(l.category.left(), r.center().y() - kBadgeHeight / 2, categoryWidth,
                         kBadgeHeight),
                   category, small);
        const Badge stock = CatalogueListViewModel::stockBadge(product);
        const int stockWidth =
            qMin(stock.filled ? badgeWidth(stock.text, small) : textWidth(stock.text, small),
                 l.stock.width());
        paintBadge(
            p, QRect(l.stock.left(), r.center().y() - kBadgeHeight / 2, stockWidth, kBadgeHeight),
            stock, small);
    }

    QFont priceFont = option.font;
    priceFont.setPixelSize(15);
    priceFont.setBold(true);
    p->setFont(priceFont);
    p->setPen(theme.text);
    p->drawText(l.price, Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap,
                CatalogueListViewModel::priceText(product));

    // The option carries no cursor position, so the global cursor is mapped into the widget to
    // decide whether the actions circle is hovered. Without a widget, the point (-1, -1) is used
    // instead.
    const bool overActions =
        hovered && l.actions.contains(option.widget ? option.widget->mapFromGlobal(QCursor::pos())
                                                    : QPoint(-1, -1));
    if (overActions) {
        QPainterPath circle;
        circle.addEllipse(QRectF(l.actions));
        p->fillPath(circle, theme.border);
    }
    LineIcons::moreVertical(secondaryInk()).paint(p, l.actions.adjusted(8, 8, -8, -8));
    p->restore();
}

bool CatalogueRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
                                       const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
    // Only a left-button release inside the row counts. A release on the actions circle emits
    // actionsPressed with the circle's rectangle, any other release emits rowPressed, and both are
    // consumed.
    if (event->type() != QEvent::MouseButtonRelease) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
        return false;
    const Layout l = layout(option.rect);
    if (l.actions.contains(mouse->position().toPoint()))
        emit actionsPressed(index.row(), l.actions);
    else
        emit rowPressed(index.row());
    return true;
}

bool CatalogueRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const CatalogProduct& product = productAt(index);
    const Layout l = layout(option.rect);
    QString tip;
    // Later checks overwrite earlier ones. In the narrow layout, the category badge is found by
    // laying out the details again.
    if (l.actions.contains(event->pos())) tip = CatalogueListViewModel::actionsTooltip(product);
    if (wide_ && l.category.contains(event->pos()))
        tip = CatalogueListViewModel::categoryBadge(product);
    if (!wide_)
        for (const Placed& placed : blockFor(l, option.rect, product, false, option.font).details)
            if (placed.category && placed.box.contains(event->pos()))
                tip = CatalogueListViewModel::categoryBadge(product);
    // With no tip, the event is still taken and any tooltip already shown is hidden, so moving off
    // a badge clears its tip.
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), tip, view);
    return true;
}

}  // namespace quillo
