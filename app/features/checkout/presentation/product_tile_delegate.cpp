/*
 * Paints each product tile from the whole CatalogProduct that the model gives under kProductRole,
 * and reports the fixed size set by setTileSize as every item's size hint. paint lays the tile out
 * from top to bottom: a rounded card, then the picture (or a box icon on the background colour)
 * over the upper 55 percent, a stock badge pill in the picture's top right corner, and under it
 * the category, the name and the price with a plus mark. Pictures go through a file-local helper
 * that keeps each scaled result in QPixmapCache, keyed by path and size, so repainting a tile does
 * not reload its file. Painter state is saved and restored around the whole paint and around each
 * clipped part.
 */
#include "features/checkout/presentation/product_tile_delegate.h"

#include "core/domain/catalog_product.h"
#include "core/domain/money.h"
#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"
#include "features/checkout/presentation/catalogue_panel_view_model.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

namespace quillo {

namespace {

// Inner margin in pixels between the tile's left, right and bottom edges and its text block.
constexpr int kPad = 10;

// A local picture, scaled once per size and kept in the pixmap cache; web addresses and files
// that do not load show the placeholder.
std::optional<QPixmap> picture(const std::optional<QString>& path, QSize size) {
    // Paths that start with "http" are never fetched; they, like an absent or empty path, go
    // straight to the placeholder.
    if (!path || path->isEmpty() || path->startsWith(QLatin1String("http"))) return std::nullopt;
    // The key holds the path and the target size, so the same image drawn at two tile sizes is
    // cached twice, e.g. "tile:/img/a.png:200x137".
    const QString key =
        QStringLiteral("tile:%1:%2x%3").arg(*path).arg(size.width()).arg(size.height());
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) return pixmap;
    // A path that is not a regular file, or a file Qt cannot decode, gives nullopt; that failure
    // is not cached, so the load is tried again on every paint.
    if (!QFileInfo(*path).isFile() || !pixmap.load(*path)) return std::nullopt;
    // KeepAspectRatioByExpanding makes the pixmap cover the whole size, with one side possibly
    // longer; the caller crops the overflow around the centre.
    pixmap = pixmap.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

}  // namespace

// Every index gets the same size, whatever the option, so a view that uses this hint lays the grid
// out in equal cells.
QSize ProductTileDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return tileSize_;
}

void ProductTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    // An item whose role data is not a CatalogProduct is left unpainted, with no card and no
    // border.
    const QVariant value = index.data(kProductRole);
    if (!value.canConvert<CatalogProduct>()) return;
    const CatalogProduct p = value.value<CatalogProduct>();
    const AppTheme& theme = AppTheme::lightTheme();
    // A stock of zero or less counts as out: that turns off the hover border, greys the name and
    // the price, and drops the plus mark.
    const bool out = p.stockOnHand < 1;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel, so the outline stroke, which is centred on the path, stays inside
    // option.rect.
    const QRectF tile = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(tile, theme.cardRadius, theme.cardRadius);
    painter->fillPath(shape, theme.surface);
    // The border takes the primary colour only while the pointer is over a tile that is in stock.
    painter->setPen(option.state & QStyle::State_MouseOver && !out ? theme.primary : theme.border);
    painter->drawPath(shape);

    // The picture fills the upper part of the tile.
    const QRect photo(option.rect.left(), option.rect.top(), option.rect.width(),
                      int(option.rect.height() * 0.55));
    // Clipping to the rounded card gives the picture the card's corners; the nested save lets this
    // clip go before the badge and the text are drawn.
    painter->save();
    painter->setClipPath(shape);
    if (const std::optional<QPixmap> pixmap = picture(p.imagePath, photo.size())) {
        // The source rectangle is the centre of the scaled pixmap: a 200x150 pixmap in a 200x137
        // area gives an offset of (0, 6), so 6 rows are cut at the top and 7 at the bottom.
        painter->drawPixmap(
            photo, *pixmap,
            QRect((pixmap->width() - photo.width()) / 2, (pixmap->height() - photo.height()) / 2,
                  photo.width(), photo.height()));
    } else {
        painter->fillRect(photo, theme.background);
        // The placeholder icon is a third of the area's shorter side, centred: 45 pixels for a
        // 200x137 area.
        const int icon = qMin(photo.width(), photo.height()) / 3;
        LineIcons::box(theme.hint)
            .paint(painter, QRect(photo.center() - QPoint(icon / 2, icon / 2), QSize(icon, icon)));
    }
    painter->restore();

    // The badge text and tone come from the view model's stock rules, which take both the stock on
    // hand and the reorder level.
    const CataloguePanelViewModel::Badge badge =
        CataloguePanelViewModel::stockBadge(p.stockOnHand, p.reorderLevel);
    QFont small = option.font;
    small.setPixelSize(12);
    small.setBold(true);
    painter->setFont(small);
    const QFontMetrics smallMetrics(small);
    // The pill is 12 pixels wider and 4 pixels taller than its text, and it sits 6 pixels in from
    // the photo's top right corner.
    const int badgeWidth = smallMetrics.horizontalAdvance(badge.text) + 12;
    const QRect badgeRect(photo.right() - badgeWidth - 6, photo.top() + 6, badgeWidth,
                          smallMetrics.height() + 4);
    QPainterPath pill;
    // A corner radius of half the height makes both ends fully round.
    pill.addRoundedRect(badgeRect, badgeRect.height() / 2.0, badgeRect.height() / 2.0);
    // A stock badge without a kind (nothing left) is grey, never the black of a plain bar.
    const AppTheme::Ink badgeInk =
        theme.barInk(badge.tone == MessageKind::Default ? Tone::muted : toneOf(badge.tone));
    painter->fillPath(pill, badgeInk.ground);
    painter->setPen(badgeInk.text);
    painter->drawText(badgeRect, Qt::AlignCenter, badge.text);

    // The text block starts 6 pixels below the photo and keeps kPad from the other three edges;
    // its top moves down as lines are placed.
    QRect text = option.rect.adjusted(kPad, photo.height() + 6, -kPad, -kPad);
    // Out of stock the tile is greyed, in the muted ink that still reads.
    const QColor ink = theme.textInk(out ? Tone::muted : Tone::neutral);
    // A category that is blank after trimming takes no line. Otherwise it is drawn in capitals in
    // the small bold font, elided to the width, and the block moves down by one line plus 2
    // pixels.
    if (p.categoryName && !p.categoryName->trimmed().isEmpty()) {
        painter->setPen(theme.secondaryText);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignTop,
                          smallMetrics.elidedText(p.categoryName->trimmed().toUpper(),
                                                  Qt::ElideRight, text.width()));
        text.setTop(text.top() + smallMetrics.height() + 2);
    }
    QFont priceFont = option.font;
    priceFont.setBold(true);
    const QString price = Money::formatNaira(p.sellingPriceKobo);
    // In stock, the price leaves 18 pixels on the right for the plus mark; out of stock it may use
    // the full width.
    const int plus = out ? 0 : 18;
    const int room = text.width() - plus;
    // Shrink the price to fit its line.
    while (QFontMetrics(priceFont).horizontalAdvance(price) > room && priceFont.pointSizeF() > 6)
        priceFont.setPointSizeF(priceFont.pointSizeF() - 0.5);
    // The font steps down by half a point until the price fits in room or the size reaches 6
    // points, so a very long price can still overflow at 6. The price line is anchored to the
    // bottom of the block and is one line of that font high.
    const QRect priceRect(text.left(), text.bottom() - QFontMetrics(priceFont).height(), room,
                          QFontMetrics(priceFont).height());

    // The name takes the lines left above the price, at most two, and elides on the last one:
    // on a small tile it never runs into the price.
    QFont nameFont = option.font;
    nameFont.setWeight(QFont::DemiBold);
    painter->setFont(nameFont);
    painter->setPen(ink);
    const QFontMetrics nameMetrics(nameFont);
    // Counts the whole name lines that fit between the block's top and 2 pixels above the price,
    // and keeps the count between 0 and 2: 60 free pixels with 17-pixel lines gives 3, which is
    // drawn as 2, and a negative or small gap gives 0, so no name is drawn.
    const int nameLines = qBound(0, (priceRect.top() - 2 - text.top()) / nameMetrics.height(), 2);
    if (nameLines == 1) {
        painter->drawText(QRect(text.left(), text.top(), text.width(), nameMetrics.height()),
                          Qt::AlignLeft | Qt::AlignTop,
                          nameMetrics.elidedText(p.name, Qt::ElideRight, text.width()));
    } else if (nameLines == 2) {
        const QRect nameRect(text.left(), text.top(), text.width(), nameMetrics.height() * 2);
        // The name is elided against twice the width less 8 pixels and then word-wrapped into the
        // two-line rectangle; the clip hides any text the wrap pushes below the second line.
        const QString name = nameMetrics.elidedText(p.name, Qt::ElideRight, text.width() * 2 - 8);
        painter->save();
        painter->setClipRect(nameRect);
        painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, name);
        painter->restore();
    }

    painter->setFont(priceFont);
    // The price is in the accent ink while in stock and in the muted ink when out.
    painter->setPen(theme.textInk(out ? Tone::muted : Tone::accent));
    painter->drawText(priceRect, Qt::AlignLeft | Qt::AlignVCenter, price);
    if (!out) {
        // The plus mark is two 10-pixel strokes, 2 pixels wide, centred 7 pixels in from the
        // block's right edge on the price's middle line, inside the 18 pixels kept free for it.
        painter->setPen(QPen(theme.primary, 2));
        const QPoint c(text.right() - 7, priceRect.center().y());
        painter->drawLine(c - QPoint(5, 0), c + QPoint(5, 0));
        painter->drawLine(c - QPoint(0, 5), c + QPoint(0, 5));
    }
    // Restores the state saved at the start, undoing the font, the pen and antialiasing before the
    // view paints its next item.
    painter->restore();
}

}  // namespace quillo
