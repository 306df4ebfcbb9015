/*
 * Measures and paints the sample receipt as a strip of paper with one routine, layOut(), which
 * walks the receipt top to bottom through a Slip cursor. With no painter the walk only adds up
 * heights for heightForWidth() and sizeHint(); paintEvent() runs the same walk with a painter
 * after drawing the torn outline and its shadow, so the painted content fills the measured height.
 * setReceipt() stores a new model, then asks for new geometry and a repaint.
 */
#include "features/settings/presentation/receipt_preview_slip.h"

#include "core/domain/decorative_barcode.h"
#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quillo {

namespace {

// Left and right margin inside the paper: at a widget width of 300 the text gets 264 pixels.
constexpr int kPadding = 18;
constexpr int kBarcodeWidth = 220;
constexpr int kBarcodeHeight = 36;
constexpr int kBarcodeMargin = 10;
// Room left under the last text for the 5-pixel teeth of ReceiptPreviewModel::tornEdge.
constexpr int kTornDepth = 5;

// Sized in pixels, so every measurement below is in the same pixels the painter draws with.
QFont monospaced(int pixelSize, bool bold = false, bool italic = false) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Walks down the paper: measures every piece, and draws it when there is a painter.
class Slip {
public:
    Slip(QPainter* painter, int width)
        : p_(painter), left_(kPadding), width_(width - 2 * kPadding) {}

    int y() const { return y_; }
    void gap(int height) { y_ += height; }

    void text(const QString& value, const QFont& font, Qt::Alignment align = Qt::AlignHCenter,
              const QColor& colour = AppTheme::lightTheme().text) {
        // A 10,000-pixel tall area leaves the height open, so boundingRect() measures every
        // wrapped line.
        const QRect area(left_, y_, width_, 10'000);
        const int flags = int(align) | Qt::TextWordWrap;
        const QRect used = QFontMetrics(font).boundingRect(area, flags, value);
        if (p_) {
            p_->setFont(font);
            p_->setPen(colour);
            p_->drawText(QRect(left_, y_, width_, used.height()), flags, value);
        }
        // Each block takes its measured height plus a 2-pixel gap, whether or not it was drawn.
        y_ += used.height() + 2;
    }

    // A label at the left and its value at the right, on one line; the value shrinks to fit.
    void row(const QString& label, const QString& value, QFont font, int labelColumn = 0) {
        QFont valueFont = font;
        const QFontMetrics labelMetrics(font);
        // With labelColumn every meta row gets the same label width, so the values start on one
        // left edge; with 0, the label's own width is used and the value is right-aligned across
        // the full width.
        const int labelWidth =
            labelColumn > 0 ? labelColumn : labelMetrics.horizontalAdvance(label);
        // The value gets at least 40 pixels: with width_ 264 and a 100-pixel label, room is 156;
        // the value font then shrinks a pixel at a time down to 9 pixels, and a value still too
        // wide is drawn as it is.
        const int room = std::max(40, width_ - labelWidth - 8);
        while (QFontMetrics(valueFont).horizontalAdvance(value) > room && valueFont.pixelSize() > 9)
            valueFont.setPixelSize(valueFont.pixelSize() - 1);
        // The row is as tall as the taller of label and value, which can differ once the value
        // font has shrunk.
        const int height = std::max(labelMetrics.height(), QFontMetrics(valueFont).height());
        if (p_) {
            p_->setPen(AppTheme::lightTheme().text);
            p_->setFont(font);
            p_->drawText(QRect(left_, y_, labelWidth + 8, height), Qt::AlignLeft | Qt::AlignVCenter,
                         label);
            p_->setFont(valueFont);
            const Qt::Alignment align = labelColumn > 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                                        : Qt::AlignRight | Qt::AlignVCenter;
            const int x = labelColumn > 0 ? left_ + labelColumn : left_;
            const int w = labelColumn > 0 ? width_ - labelColumn : width_;
            p_->drawText(QRect(x, y_, w, height), int(align), value);
        }
        y_ += height + 2;
    }

    void dashed() {
        // 4 pixels above, a 1-pixel rule in the hint colour, 5 below: 9 pixels per rule, measured
        // even when nothing is drawn.
        y_ += 4;
        if (p_) {
            for (qreal x : ReceiptPreviewModel::dashPositions(width_))
                p_->fillRect(QRectF(left_ + x, y_, ReceiptPreviewModel::kDashWidth, 1),
                             AppTheme::lightTheme().hint);
        }
        y_ += 5;
    }

    void doubled() {
        // Two rules 3 pixels apart in the text colour, 12 pixels in all.
        y_ += 4;
        if (p_) {
            for (qreal x : ReceiptPreviewModel::dashPositions(width_)) {
                p_->fillRect(QRectF(left_ + x, y_, ReceiptPreviewModel::kDashWidth, 1),
                             AppTheme::lightTheme().text);
                p_->fillRect(QRectF(left_ + x, y_ + 3, ReceiptPreviewModel::kDashWidth, 1),
                             AppTheme::lightTheme().text);
            }
        }
        y_ += 8;
    }

    void logo(const QString& value) {
        const int size = 44;
        // A 44-pixel circle centred on the paper, with the icon inset 10 on each side, so the icon
        // is 24 pixels.
        const QRect circle(left_ + (width_ - size) / 2, y_, size, size);
        if (p_) {
            const AppTheme& theme = AppTheme::lightTheme();
            p_->setPen(Qt::NoPen);
            p_->setBrush(theme.primaryContainer);
            p_->drawEllipse(circle);
            LineIcons::storeLogo(value, theme.primary).paint(p_, circle.adjusted(10, 10, -10, -10));
        }
        y_ += size + 6;
    }

    void boxed(const QString& value, const QFont& font) {
        const QFontMetrics metrics(font);
        // Wrapped 16 pixels narrower than the paper for 8 on each side; the box is then capped at
        // the full width and centred.
        const QRect bounds = metrics.boundingRect(QRect(0, 0, width_ - 16, 10'000),
                                                  Qt::AlignHCenter | Qt::TextWordWrap, value);
        const int w = std::min(width_, bounds.width() + 16);
        const QRect box(left_ + (width_ - w) / 2, y_, w, bounds.height() + 8);
        if (p_) {
            p_->setPen(QPen(AppTheme::lightTheme().text, 1));
            p_->setBrush(Qt::NoBrush);
            p_->drawRect(box);
            p_->setFont(font);
            p_->drawText(box, Qt::AlignCenter | Qt::TextWordWrap, value);
        }
        y_ += box.height() + 4;
    }

    void barcode(const QString& value) {
        const QRectF area(left_ + (width_ - kBarcodeWidth) / 2.0, y_, kBarcodeWidth,
                          kBarcodeHeight);
        // The bars are drawn only with a painter, but their height is reserved either way.
        if (p_)
            for (const QRectF& bar :
                 DecorativeBarcode::bars(DecorativeBarcode::widths(value), area, kBarcodeMargin))
                p_->fillRect(bar, AppTheme::lightTheme().text);
        y_ += kBarcodeHeight + 4;
    }

    void badge(const QString& value, const QFont& font) {
        const AppTheme& theme = AppTheme::lightTheme();
        const QFontMetrics metrics(font);
        // 40 extra pixels leave room for the check icon 8 pixels in from the left and the text's
        // 24-pixel left inset.
        const int w = std::min(width_, metrics.horizontalAdvance(value) + 40);
        const QRect box(left_ + (width_ - w) / 2, y_, w, metrics.height() + 10);
        if (p_) {
            p_->setPen(Qt::NoPen);
            const AppTheme::Ink badge = theme.badgeInk(Tone::success);
            p_->setBrush(badge.ground);
            p_->drawRoundedRect(box, 6, 6);
            const QColor ink = badge.text;
            LineIcons::check(ink).paint(p_, QRect(box.left() + 8, box.center().y() - 7, 14, 14));
            p_->setPen(ink);
            p_->setFont(font);
            p_->drawText(box.adjusted(24, 0, -4, 0), Qt::AlignCenter, value);
        }
        y_ += box.height() + 4;
    }

private:
    QPainter* p_;
    int left_;
    int width_;
    // The walk starts 14 pixels down, below the grey handle that layOut() paints at the top.
    int y_ = 14;
};

}  // namespace

ReceiptPreviewSlip::ReceiptPreviewSlip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("receiptPreviewSlip"));
    setAccessibleName(QStringLiteral("Sample receipt"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Height-for-width lets the layout ask heightForWidth() for the exact paper height at the
    // width it gives, while the fixed vertical policy keeps that height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMaximumWidth(kMaxWidth);
}

void ReceiptPreviewSlip::setReceipt(ReceiptPreviewModel receipt) {
    receipt_ = std::move(receipt);
    setAccessibleDescription(receipt_.storeName + QStringLiteral(", total due ") +
                             receipt_.totalDue);
    // updateGeometry() is needed since a new model can add or drop the RC, barcode and advisory
    // lines and so change the height; update() repaints.
    updateGeometry();
    update();
}

int ReceiptPreviewSlip::heightForWidth(int width) const {
    return layOut(nullptr, width);
}

QSize ReceiptPreviewSlip::sizeHint() const {
    return QSize(kMaxWidth, heightForWidth(kMaxWidth));
}

int ReceiptPreviewSlip::layOut(QPainter* painter, int width) const {
    const ReceiptPreviewModel& r = receipt_;
    const AppTheme& theme = AppTheme::lightTheme();
    const QFont body = monospaced(12);
    const QFont bold = monospaced(12, true);
    Slip slip(painter, width);
    // The handle sits at y 6 to 9, above the cursor's start at 14, so it is painted only and takes
    // no room in the walk.
    if (painter) painter->fillRect(QRectF((width - 48) / 2.0, 6, 48, 3), theme.border);
    slip.gap(4);
    slip.logo(r.logoIcon);
    slip.text(r.storeName, monospaced(18, true));
    slip.text(r.contactLines, body);
    slip.text(r.taxNumberLine, body);
    if (r.rcLine) slip.text(*r.rcLine, body);
    slip.gap(4);
    slip.boxed(r.header, bold);
    slip.dashed();
    // RECEIPT NO is the longest meta label, so its width plus " : " gives one column where all
    // meta values start.
    const int labelColumn = QFontMetrics(body).horizontalAdvance(QStringLiteral("RECEIPT NO : "));
    for (const ReceiptPreviewModel::Row& meta : r.meta)
        slip.row(meta.label, QStringLiteral(": ") + meta.value, body, labelColumn);
    slip.dashed();
    slip.row(QStringLiteral("ITEM DESCRIPTION"), QStringLiteral("AMOUNT"), bold);
    slip.dashed();
    for (const ReceiptPreviewModel::Line& line : r.lines) {
        slip.text(line.name, bold, Qt::AlignLeft);
        slip.row(line.quantity, line.amount, body);
    }
    slip.dashed();
    slip.row(QStringLiteral("TOTAL ITEMS SOLD:"), r.itemsSold, bold);
    slip.dashed();
    for (const ReceiptPreviewModel::Row& row : r.summary) slip.row(row.label, row.value, body);
    slip.doubled();
    slip.row(QStringLiteral("TOTAL DUE"), r.totalDue, monospaced(17, true));
    slip.doubled();
    slip.row(r.tenderedLabel, r.totalDue, body);
    slip.row(QStringLiteral("CHANGE RETURNED"), r.changeReturned, body);
    slip.gap(6);
    slip.badge(QStringLiteral("PAID IN FULL • TRANSACTION VERIFIED"), monospaced(11, true));
    if (r.showsBarcode) {
        slip.dashed();
        slip.barcode(ReceiptPreviewModel::kReceiptNumber);
        slip.text(QStringLiteral("* ") + ReceiptPreviewModel::kReceiptNumber + QStringLiteral(" *"),
                  body);
        slip.text(QStringLiteral("Scan barcode at register for fast returns & exchanges"),
                  monospaced(11), Qt::AlignHCenter, theme.text);
    }
    slip.dashed();
    slip.text(r.footer, bold);
    slip.text(r.returnPolicy, monospaced(11));
    if (r.perishableAdvisory) slip.text(*r.perishableAdvisory, monospaced(11, false, true));
    slip.gap(4);
    slip.text(QStringLiteral("POWERED BY QUILLO RETAIL CLOUD"), monospaced(10, true));
    // A 10-pixel margin below the last line, then the tooth depth, so the torn edge cuts below the
    // text.
    return slip.y() + 10 + kTornDepth;
}

void ReceiptPreviewSlip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppTheme& theme = AppTheme::lightTheme();
    const QPolygonF outline = ReceiptPreviewModel::tornEdge(QSizeF(width(), height()));
    // A soft shadow: the outline again, offset and faint, under the paper.
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.shadow);
    painter.drawPolygon(outline.translated(0, 2));
    painter.setBrush(theme.surface);
    painter.drawPolygon(outline);
    // Clipping to the outline keeps the content off the shadow and out of the teeth.
    painter.setClipRegion(QRegion(outline.toPolygon()));
    layOut(&painter, width());
}

}  // namespace quillo
