/*
 * Paints shelf-label sticker sheets into a PDF. The items are first expanded into one label per
 * copy. Each label goes to the cell for its position on the sheet, and a new page starts whenever
 * that position wraps to 0. Each cell is painted from the top down: an optional store-name line,
 * the product name and the price. A Code 128 barcode is anchored at the bottom of the cell.
 * buildNow does the painting, and build only moves its arguments onto a worker thread that calls
 * it.
 */
#include "features/catalog/application/label_sheet_pdf.h"

#include "core/domain/errors.h"
#include "core/hardware/printable_ascii.h"
#include "core/pdf/code128_painter.h"
#include "core/pdf/pdf_document.h"
#include "core/theme/paper_ink.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QtConcurrent>

namespace quillo {
namespace {

// The gap in millimetres between a sticker's edge and its content on each side, converted to page
// units through PdfDocument::mm.
constexpr double kPadXMm = 3.0;
constexpr double kPadYMm = 2.0;
// The share of the whole cell height given to the bars: a cell 30 mm tall gets bars 10.8 mm tall,
// however much the text above takes.
constexpr double kBarcodeHeightShare = 0.36;

// Lays `text` out in at most `maxLines` lines of `width`, the last one elided; returns the height
// used.
double drawLines(QPainter& p, const QString& text, const QFont& font, const QRectF& area,
                 int maxLines) {
    const QFontMetricsF metrics(font, p.device());
    QTextLayout layout(text, font, p.device());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (int i = 0; i < maxLines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(area.width());
        lines << text.mid(line.textStart(), line.textLength());
    }
    // One extra line attempt shows whether text is left over. If it is, the last kept line is
    // replaced by everything from its start to the end of the text, elided to the width. With
    // maxLines 2 and a name that wraps to four lines, two lines are drawn and the second ends in
    // an ellipsis.
    const bool more = layout.createLine().isValid();
    layout.endLayout();
    if (more && !lines.isEmpty()) {
        const int last = static_cast<int>(lines.size()) - 1;
        const int end = layout.lineAt(last).textStart();
        lines[last] = metrics.elidedText(text.mid(end), Qt::ElideRight, area.width());
    }
    p.setFont(font);
    double y = area.top();
    for (const QString& line : lines) {
        // Each baseline sits one ascent below the line's top, and lines advance by the font's full
        // height, so the returned height is the line count times that height.
        p.drawText(QPointF(area.left(), y + metrics.ascent()), line.trimmed());
        y += metrics.height();
    }
    return y - area.top();
}

void paintLabel(QPainter& p, const BarcodeLabelItem& item, const QRectF& cell,
                const QString& storeName) {
    // The clip keeps overflowing text inside the sticker. save and restore keep the clip, pen,
    // brush and font from leaking into the next cell.
    p.save();
    p.setClipRect(cell);
    const QRectF inner = cell.adjusted(PdfDocument::mm(kPadXMm), PdfDocument::mm(kPadYMm),
                                       -PdfDocument::mm(kPadXMm), -PdfDocument::mm(kPadYMm));
    double y = inner.top();
    if (!storeName.trimmed().isEmpty()) {
        p.setPen(paper_ink::kLabelGrey);
        y += drawLines(p, printableAscii(storeName.toUpper()), PdfDocument::font(6),
                       QRectF(inner.left(), y, inner.width(), inner.bottom() - y), 1);
    }
    p.setPen(paper_ink::kText);
    y += drawLines(p, printableAscii(item.name), PdfDocument::font(8, true),
                   QRectF(inner.left(), y, inner.width(), inner.bottom() - y), 2);
    QString price = item.formattedPrice();
    // The naira sign is taken out of the formatted price, and NGN is written in front of it
    // instead.
    price.remove(price.indexOf(QStringLiteral("₦")), 1);
    drawLines(p, QStringLiteral("NGN ") + price, PdfDocument::font(13, true),
              QRectF(inner.left(), y, inner.width(), inner.bottom() - y), 1);

    // The barcode sits at the bottom of the sticker, its text right under the bars.
    const QString code = printableAscii(LabelSheetPdf::barcodeValueFor(item));
    const QFont codeFont = PdfDocument::font(6);
    const QFontMetricsF codeMetrics(codeFont, p.device());
    const double barsHeight = cell.height() * kBarcodeHeightShare;
    // The bars are placed by measuring up from the inner bottom, leaving one line of the code font
    // under them, so their place does not depend on how far the text above reached.
    const QRectF bars(inner.left(), inner.bottom() - codeMetrics.height() - barsHeight,
                      inner.width(), barsHeight);
    p.setBrush(paper_ink::kText);
    paintCode128(p, bars, code.toLatin1());
    p.setFont(codeFont);
    p.drawText(QRectF(inner.left(), bars.bottom(), inner.width(), codeMetrics.height()),
               Qt::AlignHCenter | Qt::AlignTop, code);
    p.restore();
}

}  // namespace

std::vector<BarcodeLabelItem> LabelSheetPdf::expand(const std::vector<BarcodeLabelItem>& items) {
    std::vector<BarcodeLabelItem> labels;
    for (const BarcodeLabelItem& item : items)
        for (int i = 0; i < item.copies; ++i) labels.push_back(item);
    return labels;
}

int LabelSheetPdf::sheetCount(const std::vector<BarcodeLabelItem>& items,
                              const LabelSheetLayout& layout) {
    const auto labels = static_cast<int>(expand(items).size());
    const int perSheet = layout.labelsPerSheet();
    // Ceiling division: 25 labels at 24 per sheet give 2 sheets, and no labels give 0.
    return labels == 0 ? 0 : (labels + perSheet - 1) / perSheet;
}

QByteArray LabelSheetPdf::buildNow(const std::vector<BarcodeLabelItem>& items,
                                   const LabelSheetLayout& layout, const QString& storeName) {
    const std::vector<BarcodeLabelItem> labels = expand(items);
    if (labels.empty()) throw ArgumentError(QStringLiteral("Choose at least one label to print."));
    PdfDocument document(QStringLiteral("Shelf labels"), storeName);
    QPainter painter(&document.writer());
    const int perSheet = layout.labelsPerSheet();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const int position = static_cast<int>(i % perSheet);
        // With 24 labels per sheet, label 24 has position 0 and starts page two; the first page
        // needs no newPage.
        if (i > 0 && position == 0) document.writer().newPage();
        const QRectF mm = layout.cellMm(position);
        const QRectF cell(PdfDocument::mm(mm.left()), PdfDocument::mm(mm.top()),
                          PdfDocument::mm(mm.width()), PdfDocument::mm(mm.height()));
        paintLabel(painter, labels[i], cell, storeName);
    }
    // The painter ends before the document is finished, so all painting is done before the bytes
    // are taken.
    painter.end();
    return document.finish();
}

QFuture<QByteArray> LabelSheetPdf::build(std::vector<BarcodeLabelItem> items,
                                         LabelSheetLayout layout, QString storeName) {
    return QtConcurrent::run(
        [items = std::move(items), layout = std::move(layout), storeName = std::move(storeName)] {
            return buildNow(items, layout, storeName);
        });
}

}  // namespace quillo
