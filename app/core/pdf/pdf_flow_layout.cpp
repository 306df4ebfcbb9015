#include "core/pdf/pdf_flow_layout.h"

#include "core/hardware/printable_ascii.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <functional>
#include <memory>

namespace quillo {
namespace {

constexpr double kMarginSide = 36;
constexpr double kMarginTop = 36;
constexpr double kMarginBottom = 40;
constexpr double kContentWidth = PdfFlowLayout::kPageWidth - 2 * kMarginSide;

constexpr double kStoreNameSize = 15;
constexpr double kTitleSize = 11;
constexpr double kHeaderRightSize = 9;
constexpr double kRuleGap = 8;
constexpr double kRuleWidth = 1.5;
constexpr double kBodyGap = 14;
constexpr double kFooterSize = 8;
constexpr double kFooterGap = 10;

constexpr double kSummaryPadding = 8;
constexpr double kSummaryRadius = 4;
constexpr double kSummaryBelow = 6;
constexpr double kSummaryLabelSize = 8;
constexpr double kSummaryValueSize = 11;

constexpr double kCellPadX = 5;
constexpr double kCellPadY = 3;
constexpr double kTopRuleWidth = 0.5;
constexpr double kRowRuleWidth = 0.5;

const QColor kAccent(0x0F, 0x76, 0x6E);
const QColor kGrey(0x61, 0x61, 0x61);
const QColor kSummaryBackground(0xF5, 0xF5, 0xF5);
const QColor kHeaderBackground(0xEE, 0xEE, 0xEE);
const QColor kTopRule(0xBD, 0xBD, 0xBD);
const QColor kRowRule(0xE0, 0xE0, 0xE0);

double lineHeight(const QFont& font, QPaintDevice* device) {
    return QFontMetricsF(font, device).height();
}

double textWidth(const QString& text, const QFont& font, QPaintDevice* device) {
    return QFontMetricsF(font, device).horizontalAdvance(text);
}

// The text broken at word boundaries (inside a word only when it is wider than the width).
QStringList wrapped(const QString& text, const QFont& font, double width, QPaintDevice* device) {
    if (text.isEmpty()) return {QString()};
    if (textWidth(text, font, device) <= width) return {text};
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, 1.0));
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

void drawLines(QPainter& p, const QStringList& lines, const QFont& font, const QRectF& box,
               Qt::Alignment horizontal) {
    const QFontMetricsF metrics(font, p.device());
    p.setFont(font);
    double y = box.top();
    for (const QString& line : lines) {
        const double x = horizontal == Qt::AlignRight
                             ? box.right() - metrics.horizontalAdvance(line)
                             : box.left();
        p.drawText(QPointF(x, y + metrics.ascent()), line);
        y += metrics.height();
    }
}

// A piece of the body placed on a page at a height.
using Paint = std::function<void(QPainter&)>;
using Page = std::vector<Paint>;

// A table measured once; its pages paint slices of its rows.
struct MeasuredTable {
    QFont font;
    QFont boldFont;
    double lineHeight = 0;
    std::vector<double> columnX;
    std::vector<double> columnWidth;
    std::vector<bool> right;
    std::vector<QStringList> headerCells;  // lines per column
    double headerHeight = 0;
    std::vector<std::vector<QStringList>> cells;  // row, column, lines
    std::vector<double> rowHeight;
    std::vector<bool> bold;
};

std::shared_ptr<MeasuredTable> measure(const PdfTable& table, QPaintDevice* device) {
    auto m = std::make_shared<MeasuredTable>();
    m->font = PdfDocument::font(table.textSize);
    m->boldFont = PdfDocument::font(table.textSize, true);
    m->lineHeight = std::max(lineHeight(m->font, device), lineHeight(m->boldFont, device));
    const std::size_t columns =
        !table.headers.isEmpty()
            ? static_cast<std::size_t>(table.headers.size())
            : (table.rows.empty() ? 0 : static_cast<std::size_t>(table.rows.front().size()));
    if (columns == 0) return m;

    std::vector<QStringList> rows;
    rows.reserve(table.rows.size());
    for (const QStringList& row : table.rows) {
        QStringList folded;
        for (std::size_t c = 0; c < columns; ++c)
            folded << printableAscii(c < static_cast<std::size_t>(row.size())
                                         ? row.at(static_cast<qsizetype>(c))
                                         : QString());
        rows.push_back(std::move(folded));
    }
    for (std::size_t r = 0; r < rows.size(); ++r)
        m->bold.push_back(table.boldRows.contains(static_cast<int>(r)));

    // Right-aligned columns take their widest cell; the rest share what is left.
    m->right.assign(columns, false);
    m->columnWidth.assign(columns, 0);
    double rightTotal = 0;
    for (std::size_t c = 0; c < columns; ++c) {
        if (!table.rightAligned.contains(static_cast<int>(c))) continue;
        m->right[c] = true;
        double widest = 0;
        if (!table.headers.isEmpty())
            widest = textWidth(table.headers.at(static_cast<qsizetype>(c)), m->boldFont, device);
        for (std::size_t r = 0; r < rows.size(); ++r)
            widest = std::max(widest, textWidth(rows[r].at(static_cast<qsizetype>(c)),
                                                m->bold[r] ? m->boldFont : m->font, device));
        m->columnWidth[c] = widest + 2 * kCellPadX;
        rightTotal += m->columnWidth[c];
    }
    const auto others = static_cast<double>(std::count(m->right.begin(), m->right.end(), false));
    if (others > 0) {
        const double share = std::max(0.0, kContentWidth - rightTotal) / others;
        for (std::size_t c = 0; c < columns; ++c)
            if (!m->right[c]) m->columnWidth[c] = share;
    } else if (rightTotal > kContentWidth) {
        for (double& w : m->columnWidth) w *= kContentWidth / rightTotal;
    }
    double x = kMarginSide;
    for (const double w : m->columnWidth) {
        m->columnX.push_back(x);
        x += w;
    }

    const auto cellLines = [&](const QString& text, std::size_t c, const QFont& font) {
        if (m->right[c]) return QStringList{text};
        return wrapped(text, font, m->columnWidth[c] - 2 * kCellPadX, device);
    };
    const auto heightOf = [&](const std::vector<QStringList>& lines) {
        qsizetype most = 1;
        for (const QStringList& l : lines) most = std::max(most, l.size());
        return static_cast<double>(most) * m->lineHeight + 2 * kCellPadY;
    };
    if (!table.headers.isEmpty()) {
        for (std::size_t c = 0; c < columns; ++c)
            m->headerCells.push_back(
                cellLines(table.headers.at(static_cast<qsizetype>(c)), c, m->boldFont));
        m->headerHeight = heightOf(m->headerCells);
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::vector<QStringList> lines;
        for (std::size_t c = 0; c < columns; ++c)
            lines.push_back(cellLines(rows[r].at(static_cast<qsizetype>(c)), c,
                                      m->bold[r] ? m->boldFont : m->font));
        m->rowHeight.push_back(heightOf(lines));
        m->cells.push_back(std::move(lines));
    }
    return m;
}

void paintRow(QPainter& p, const MeasuredTable& m, const std::vector<QStringList>& cells,
              const QFont& font, double top) {
    p.setPen(Qt::black);
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const QRectF box(m.columnX[c] + kCellPadX, top + kCellPadY,
                         m.columnWidth[c] - 2 * kCellPadX, 0);
        drawLines(p, cells[c], font, box, m.right[c] ? Qt::AlignRight : Qt::AlignLeft);
    }
}

// The header row and the body rows [first, last) at `top`: a rule above the table, the shaded
// header, and a rule between rows.
void paintTableSlice(QPainter& p, const MeasuredTable& m, std::size_t first, std::size_t last,
                     double top) {
    p.setPen(QPen(kTopRule, kTopRuleWidth));
    p.drawLine(QPointF(kMarginSide, top), QPointF(kMarginSide + kContentWidth, top));
    double y = top;
    if (!m.headerCells.empty()) {
        p.fillRect(QRectF(kMarginSide, y, kContentWidth, m.headerHeight), kHeaderBackground);
        paintRow(p, m, m.headerCells, m.boldFont, y);
        y += m.headerHeight;
    }
    for (std::size_t r = first; r < last; ++r) {
        if (r > first || !m.headerCells.empty()) {
            p.setPen(QPen(kRowRule, kRowRuleWidth));
            p.drawLine(QPointF(kMarginSide, y), QPointF(kMarginSide + kContentWidth, y));
        }
        paintRow(p, m, m.cells[r], m.bold[r] ? m.boldFont : m.font, y);
        y += m.rowHeight[r];
    }
}

}  // namespace

PdfFlowLayout::PdfFlowLayout(PageFrame frame) : frame_(std::move(frame)) {}

void PdfFlowLayout::addHeading(const QString& text) {
    blocks_.emplace_back(
        Text{.text = text, .size = 13, .bold = true, .accent = true, .above = 0, .below = 6});
}

void PdfFlowLayout::addSubheading(const QString& text) {
    blocks_.emplace_back(Text{.text = text, .size = 10, .bold = true, .above = 10, .below = 4});
}

void PdfFlowLayout::addNote(const QString& text) {
    blocks_.emplace_back(Text{.text = text, .size = 9, .grey = true, .above = 4, .below = 4});
}

void PdfFlowLayout::addSpace(double points) {
    blocks_.emplace_back(Space{points});
}

void PdfFlowLayout::addSummary(std::vector<std::pair<QString, QString>> cells) {
    blocks_.emplace_back(Summary{std::move(cells)});
}

void PdfFlowLayout::addTable(PdfTable table) {
    blocks_.emplace_back(std::move(table));
}

int PdfFlowLayout::paint(PdfDocument& document) const {
    QPaintDevice* device = &document.writer();

    // The header's height fixes where the body starts on every page.
    const QString storeName = printableAscii(frame_.storeName.trimmed());
    const QFont storeFont = PdfDocument::font(kStoreNameSize, true);
    const QFont titleFont = PdfDocument::font(kTitleSize);
    const QFont rightFont = PdfDocument::font(kHeaderRightSize);
    const QFont footerFont = PdfDocument::font(kFooterSize);
    const double leftHeight =
        (storeName.isEmpty() ? 0 : lineHeight(storeFont, device)) + lineHeight(titleFont, device);
    const double headerHeight = std::max(leftHeight, lineHeight(rightFont, device));
    const double ruleY = kMarginTop + headerHeight + kRuleGap;
    const double bodyTop = ruleY + kBodyGap;
    const double footerHeight = lineHeight(footerFont, device);
    const double footerTop = kPageHeight - kMarginBottom - footerHeight;
    const double bodyBottom = footerTop - kFooterGap;

    std::vector<Page> pages(1);
    double y = bodyTop;
    const auto newPage = [&] {
        pages.emplace_back();
        y = bodyTop;
    };
    // Moves to a new page unless the block fits or already starts a page.
    const auto makeRoom = [&](double height) {
        if (y + height > bodyBottom && y > bodyTop) newPage();
    };

    for (const Block& block : blocks_) {
        if (const auto* space = std::get_if<Space>(&block)) {
            y += space->points;
            if (y > bodyBottom) newPage();
        } else if (const auto* text = std::get_if<Text>(&block)) {
            const QFont font = PdfDocument::font(text->size, text->bold);
            const QStringList lines = wrapped(text->text, font, kContentWidth, device);
            const double height = static_cast<double>(lines.size()) * lineHeight(font, device);
            makeRoom(text->above + height + text->below);
            const QRectF box(kMarginSide, y + text->above, kContentWidth, height);
            const QColor colour = text->accent ? kAccent : text->grey ? kGrey : QColor(Qt::black);
            pages.back().push_back([lines, font, box, colour](QPainter& p) {
                p.setPen(colour);
                drawLines(p, lines, font, box, Qt::AlignLeft);
            });
            y += text->above + height + text->below;
        } else if (const auto* summary = std::get_if<Summary>(&block)) {
            const QFont labelFont = PdfDocument::font(kSummaryLabelSize);
            const QFont valueFont = PdfDocument::font(kSummaryValueSize, true);
            const double height =
                2 * kSummaryPadding + lineHeight(labelFont, device) + lineHeight(valueFont, device);
            makeRoom(height + kSummaryBelow);
            const QRectF box(kMarginSide, y, kContentWidth, height);
            pages.back().push_back([cells = summary->cells, box, labelFont,
                                    valueFont](QPainter& p) {
                p.setPen(Qt::NoPen);
                p.setBrush(kSummaryBackground);
                p.drawRoundedRect(box, kSummaryRadius, kSummaryRadius);
                p.setBrush(Qt::NoBrush);
                if (cells.empty()) return;
                const double inner = box.width() - 2 * kSummaryPadding;
                const double cellWidth = inner / static_cast<double>(cells.size());
                const double labelHeight = QFontMetricsF(labelFont, p.device()).height();
                for (std::size_t i = 0; i < cells.size(); ++i) {
                    const double x =
                        box.left() + kSummaryPadding + cellWidth * static_cast<double>(i);
                    const double top = box.top() + kSummaryPadding;
                    const double width = cellWidth - kSummaryPadding;
                    const QFontMetricsF labelMetrics(labelFont, p.device());
                    const QFontMetricsF valueMetrics(valueFont, p.device());
                    p.setPen(kGrey);
                    drawLines(p, {labelMetrics.elidedText(cells[i].first, Qt::ElideRight, width)},
                              labelFont, QRectF(x, top, width, 0), Qt::AlignLeft);
                    p.setPen(Qt::black);
                    drawLines(p, {valueMetrics.elidedText(cells[i].second, Qt::ElideRight, width)},
                              valueFont, QRectF(x, top + labelHeight, width, 0), Qt::AlignLeft);
                }
            });
            y += height + kSummaryBelow;
        } else if (const auto* table = std::get_if<PdfTable>(&block)) {
            const std::shared_ptr<MeasuredTable> m = measure(*table, device);
            if (m->columnWidth.empty()) continue;
            const std::size_t rows = m->cells.size();
            // The header never stands alone at the foot of a page.
            makeRoom(m->headerHeight + (rows > 0 ? m->rowHeight[0] : 0.0));
            std::size_t first = 0;
            while (true) {
                const double top = y;
                y += m->headerHeight;
                std::size_t last = first;
                while (last < rows && (last == first || y + m->rowHeight[last] <= bodyBottom))
                    y += m->rowHeight[last++];
                pages.back().push_back([m, first, last, top](QPainter& p) {
                    paintTableSlice(p, *m, first, last, top);
                });
                if (last >= rows) break;
                newPage();
                first = last;
            }
        }
    }

    const int pageCount = static_cast<int>(pages.size());
    QPainter p(device);
    for (int i = 0; i < pageCount; ++i) {
        if (i > 0) document.writer().newPage();
        double top = kMarginTop + headerHeight - leftHeight;
        if (!storeName.isEmpty()) {
            p.setPen(Qt::black);
            drawLines(p, {storeName}, storeFont, QRectF(kMarginSide, top, kContentWidth, 0),
                      Qt::AlignLeft);
            top += lineHeight(storeFont, device);
        }
        p.setPen(kAccent);
        drawLines(p, {frame_.title}, titleFont, QRectF(kMarginSide, top, kContentWidth, 0),
                  Qt::AlignLeft);
        p.setPen(kGrey);
        drawLines(p, {frame_.headerRight}, rightFont,
                  QRectF(kMarginSide, kMarginTop + headerHeight - lineHeight(rightFont, device),
                         kContentWidth, 0),
                  Qt::AlignRight);
        p.setPen(QPen(kAccent, kRuleWidth));
        p.drawLine(QPointF(kMarginSide, ruleY), QPointF(kMarginSide + kContentWidth, ruleY));

        for (const Paint& paint : pages[static_cast<std::size_t>(i)]) paint(p);

        p.setPen(kGrey);
        const QRectF footer(kMarginSide, footerTop, kContentWidth, footerHeight);
        drawLines(p, {frame_.footerLeft}, footerFont, footer, Qt::AlignLeft);
        drawLines(p, {QStringLiteral("Page %1 of %2").arg(i + 1).arg(pageCount)}, footerFont,
                  footer, Qt::AlignRight);
    }
    p.end();
    return pageCount;
}

}  // namespace quillo
