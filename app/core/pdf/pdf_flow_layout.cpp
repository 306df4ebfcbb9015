#include "core/pdf/pdf_flow_layout.h"

#include "core/hardware/printable_ascii.h"
#include "core/theme/paper_ink.h"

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
constexpr double kSummaryValueSmallest = 8;
constexpr double kSummaryValueStep = 0.5;

constexpr double kCellPadX = 5;
constexpr double kCellPadY = 3;
constexpr double kTopRuleWidth = 0.5;
constexpr double kRowRuleWidth = 0.5;
// Measuring the same text twice may differ in the last decimals.
constexpr double kWidthSlack = 0.01;

using paper_ink::kAccent;
using paper_ink::kGrey;
using paper_ink::kHeaderBackground;
using paper_ink::kRowRule;
using paper_ink::kSummaryBackground;
using paper_ink::kTopRule;

double lineHeight(const QFont& font, QPaintDevice* device) {
    return QFontMetricsF(font, device).height();
}

double textWidth(const QString& text, const QFont& font, QPaintDevice* device) {
    return QFontMetricsF(font, device).horizontalAdvance(text);
}

// The text broken at blanks into lines no wider than `width`. Only a word wider than the width
// is broken inside, where nothing else can be done; tables keep every column at least as wide
// as its longest word, so no number, date or word of theirs is ever broken.
QStringList wrapped(const QString& text, const QFont& font, double width, QPaintDevice* device) {
    if (text.isEmpty()) return {QString()};
    const QFontMetricsF metrics(font, device);
    const auto fits = [&](const QString& line) {
        return metrics.horizontalAdvance(line) <= width + kWidthSlack;
    };
    if (fits(text)) return {text};
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.isEmpty()) lines << line;
        line = word;
        while (line.size() > 1 && !fits(line)) {
            qsizetype fit = 1;
            while (fit + 1 < line.size() && fits(line.left(fit + 1))) ++fit;
            lines << line.left(fit);
            line = line.mid(fit);
        }
    }
    if (!line.isEmpty() || lines.isEmpty()) lines << line;
    return lines;
}

// The width of the longest blank-separated word: the narrowest a column can be without
// breaking one.
double longestWord(const QString& text, const QFont& font, QPaintDevice* device) {
    const QFontMetricsF metrics(font, device);
    double widest = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
}

// Raises the narrowest of `widths` (at the given indexes) to one level until `extra` is spent.
void levelUp(std::vector<double>& widths, const std::vector<std::size_t>& columns, double extra) {
    if (columns.empty() || extra <= 0) return;
    const auto spentAt = [&](double level) {
        double spent = 0;
        for (const std::size_t c : columns) spent += std::max(0.0, level - widths[c]);
        return spent;
    };
    double low = 0;
    double high = extra;
    for (const std::size_t c : columns) high = std::max(high, widths[c] + extra);
    for (int i = 0; i < 60; ++i) {
        const double mid = (low + high) / 2;
        (spentAt(mid) > extra ? high : low) = mid;
    }
    for (const std::size_t c : columns) widths[c] = std::max(widths[c], low);
}

// Column widths within `room`: first every column as wide as its longest word; then the
// columns that need least to show their texts whole get that, one after another (so a name, a
// date or an amount stays on one line wherever it can); what is left is shared among the
// left-aligned columns, evening them out. Only when the longest words alone overflow the room
// are the columns squeezed and words broken.
std::vector<double> columnWidths(const std::vector<double>& least, const std::vector<double>& whole,
                                 const std::vector<bool>& right, double room) {
    std::vector<double> widths = least;
    double used = 0;
    for (const double w : least) used += w;
    if (used >= room) {
        if (used > 0)
            for (double& w : widths) w *= room / used;
        return widths;
    }
    double spare = room - used;
    std::vector<std::size_t> order(least.size());
    for (std::size_t c = 0; c < order.size(); ++c) order[c] = c;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return whole[a] - least[a] < whole[b] - least[b];
    });
    for (const std::size_t c : order) {
        const double needed = whole[c] - least[c];
        if (needed > spare) break;
        widths[c] = whole[c];
        spare -= needed;
    }
    std::vector<std::size_t> left;
    for (std::size_t c = 0; c < right.size(); ++c)
        if (!right[c]) left.push_back(c);
    levelUp(widths, left, spare);
    return widths;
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

    // Each column's longest word and whole text, over its header and its cells.
    m->right.assign(columns, false);
    std::vector<double> least(columns, 0);
    std::vector<double> whole(columns, 0);
    const auto take = [&](std::size_t c, const QString& text, const QFont& font) {
        least[c] = std::max(least[c], longestWord(text, font, device) + 2 * kCellPadX);
        whole[c] = std::max(whole[c], textWidth(text, font, device) + 2 * kCellPadX);
    };
    for (std::size_t c = 0; c < columns; ++c) {
        m->right[c] = table.rightAligned.contains(static_cast<int>(c));
        if (!table.headers.isEmpty())
            take(c, table.headers.at(static_cast<qsizetype>(c)), m->boldFont);
        for (std::size_t r = 0; r < rows.size(); ++r)
            take(c, rows[r].at(static_cast<qsizetype>(c)), m->bold[r] ? m->boldFont : m->font);
    }
    m->columnWidth = columnWidths(least, whole, m->right, kContentWidth);
    double x = kMarginSide;
    for (const double w : m->columnWidth) {
        m->columnX.push_back(x);
        x += w;
    }

    const auto cellLines = [&](const QString& text, std::size_t c, const QFont& font) {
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
    p.setPen(paper_ink::kText);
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

// A summary strip measured once: its cells' lines and the strip's height.
struct MeasuredSummary {
    QFont labelFont;
    QFont valueFont;
    double labelHeight = 0;
    double valueHeight = 0;
    double cellWidth = 0;
    double valueTop = 0;  // below the box's top, where every cell's value starts
    double height = 0;
    std::vector<QStringList> labels;
    std::vector<QStringList> values;
};

// Values keep their size while they fit their cells; else every value of the strip shrinks
// alike, and below the smallest size a value wraps at its blanks. No figure is ever cut.
MeasuredSummary measureSummary(const std::vector<std::pair<QString, QString>>& cells,
                               QPaintDevice* device) {
    MeasuredSummary m;
    m.labelFont = PdfDocument::font(kSummaryLabelSize);
    m.labelHeight = lineHeight(m.labelFont, device);
    const double inner = kContentWidth - 2 * kSummaryPadding;
    m.cellWidth = cells.empty() ? inner : inner / static_cast<double>(cells.size());
    const double textRoom = m.cellWidth - kSummaryPadding;
    double size = kSummaryValueSize;
    // Every value no wider than its cell at that size, measured whole or by its longest word.
    const auto fitsAt = [&](double points, auto widthOf) {
        const QFont font = PdfDocument::font(points, true);
        return std::all_of(cells.begin(), cells.end(), [&](const auto& cell) {
            return widthOf(cell.second, font, device) <= textRoom + kWidthSlack;
        });
    };
    while (size > kSummaryValueSmallest && !fitsAt(size, textWidth)) size -= kSummaryValueStep;
    // Wrapping breaks only at blanks, so the longest word must fit however small it gets.
    while (size > kSummaryValueStep && !fitsAt(size, longestWord)) size -= kSummaryValueStep;
    m.valueFont = PdfDocument::font(size, true);
    m.valueHeight = lineHeight(m.valueFont, device);
    qsizetype labelLines = 1;
    qsizetype valueLines = 1;
    for (const auto& [label, value] : cells) {
        m.labels.push_back(wrapped(label, m.labelFont, textRoom, device));
        m.values.push_back(wrapped(value, m.valueFont, textRoom, device));
        labelLines = std::max(labelLines, m.labels.back().size());
        valueLines = std::max(valueLines, m.values.back().size());
    }
    m.valueTop = kSummaryPadding + static_cast<double>(labelLines) * m.labelHeight;
    m.height = m.valueTop + static_cast<double>(valueLines) * m.valueHeight + kSummaryPadding;
    return m;
}

void paintSummary(QPainter& p, const MeasuredSummary& m, const QRectF& box) {
    p.setPen(Qt::NoPen);
    p.setBrush(kSummaryBackground);
    p.drawRoundedRect(box, kSummaryRadius, kSummaryRadius);
    p.setBrush(Qt::NoBrush);
    for (std::size_t i = 0; i < m.labels.size(); ++i) {
        const double x = box.left() + kSummaryPadding + m.cellWidth * static_cast<double>(i);
        const double width = m.cellWidth - kSummaryPadding;
        p.setPen(kGrey);
        drawLines(p, m.labels[i], m.labelFont, QRectF(x, box.top() + kSummaryPadding, width, 0),
                  Qt::AlignLeft);
        p.setPen(paper_ink::kText);
        drawLines(p, m.values[i], m.valueFont, QRectF(x, box.top() + m.valueTop, width, 0),
                  Qt::AlignLeft);
    }
}

}  // namespace

PdfFlowLayout::PdfFlowLayout(PageFrame frame) : frame_(std::move(frame)) {}

void PdfFlowLayout::addHeading(const QString& text) {
    blocks_.emplace_back(Text{.text = text,
                              .size = 13,
                              .bold = true,
                              .accent = true,
                              .above = 0,
                              .below = 6,
                              .keepWithNext = true});
}

void PdfFlowLayout::addSubheading(const QString& text) {
    blocks_.emplace_back(Text{
        .text = text, .size = 10, .bold = true, .above = 10, .below = 4, .keepWithNext = true});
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

    // Every block measured first, so that a heading or a summary strip can see how much of
    // what follows must share its page.
    struct Measured {
        QStringList lines{};
        QFont font{};
        double height = 0;  // the whole block, or for a table its header and first row
        std::shared_ptr<MeasuredTable> table{};
        std::shared_ptr<MeasuredSummary> summary{};
    };
    std::vector<Measured> measured;
    measured.reserve(blocks_.size());
    for (const Block& block : blocks_) {
        Measured m;
        if (const auto* space = std::get_if<Space>(&block)) {
            m.height = space->points;
        } else if (const auto* text = std::get_if<Text>(&block)) {
            m.font = PdfDocument::font(text->size, text->bold);
            m.lines = wrapped(text->text, m.font, kContentWidth, device);
            m.height = text->above +
                       static_cast<double>(m.lines.size()) * lineHeight(m.font, device) +
                       text->below;
        } else if (const auto* summary = std::get_if<Summary>(&block)) {
            m.summary = std::make_shared<MeasuredSummary>(measureSummary(summary->cells, device));
            m.height = m.summary->height + kSummaryBelow;
        } else if (const auto* table = std::get_if<PdfTable>(&block)) {
            m.table = measure(*table, device);
            m.height = m.table->headerHeight +
                       (m.table->rowHeight.empty() ? 0.0 : m.table->rowHeight.front());
        }
        measured.push_back(std::move(m));
    }
    const auto keepsWithNext = [&](std::size_t i) {
        if (const auto* text = std::get_if<Text>(&blocks_[i])) return text->keepWithNext;
        return std::holds_alternative<Summary>(blocks_[i]);
    };

    std::vector<Page> pages(1);
    double y = bodyTop;
    const auto newPage = [&] {
        pages.emplace_back();
        y = bodyTop;
    };
    // Moves to a new page unless the height fits or the page is still empty.
    const auto makeRoom = [&](double height) {
        if (y + height > bodyBottom && y > bodyTop) newPage();
    };

    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        const Block& block = blocks_[i];
        const Measured& m = measured[i];
        if (keepsWithNext(i)) {
            // A heading or strip goes to the page where the start of what it heads fits.
            double chain = 0;
            std::size_t j = i;
            for (; j < blocks_.size() && keepsWithNext(j); ++j) chain += measured[j].height;
            if (j < blocks_.size()) chain += measured[j].height;
            makeRoom(chain);
        }
        if (std::holds_alternative<Space>(block)) {
            y += m.height;
            if (y > bodyBottom) newPage();
        } else if (const auto* text = std::get_if<Text>(&block)) {
            makeRoom(m.height);
            const QRectF box(kMarginSide, y + text->above, kContentWidth,
                             m.height - text->above - text->below);
            const QColor colour = text->accent ? kAccent : text->grey ? kGrey : paper_ink::kText;
            pages.back().push_back([lines = m.lines, font = m.font, box, colour](QPainter& p) {
                p.setPen(colour);
                drawLines(p, lines, font, box, Qt::AlignLeft);
            });
            y += m.height;
        } else if (m.summary) {
            makeRoom(m.height);
            const QRectF box(kMarginSide, y, kContentWidth, m.summary->height);
            pages.back().push_back(
                [summary = m.summary, box](QPainter& p) { paintSummary(p, *summary, box); });
            y += m.height;
        } else if (m.table) {
            const std::shared_ptr<MeasuredTable> table = m.table;
            if (table->columnWidth.empty()) continue;
            const std::size_t rows = table->cells.size();
            // The header never stands alone at the foot of a page.
            makeRoom(m.height);
            std::size_t first = 0;
            while (true) {
                const double top = y;
                y += table->headerHeight;
                std::size_t last = first;
                while (last < rows && (last == first || y + table->rowHeight[last] <= bodyBottom))
                    y += table->rowHeight[last++];
                pages.back().push_back([table, first, last, top](QPainter& p) {
                    paintTableSlice(p, *table, first, last, top);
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
            p.setPen(paper_ink::kText);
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
