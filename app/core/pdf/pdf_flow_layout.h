#pragma once

#include "core/pdf/pdf_document.h"
#include "core/pdf/pdf_table.h"

#include <QString>

#include <utility>
#include <variant>
#include <vector>

namespace quillo {

// A document that flows over A4 pages: blocks are added in order, measured with the pinned font,
// split into pages, and painted once the page count is known, each page under the same header and
// above a footer that ends in "Page N of M". Only tables run over pages; every other block moves
// whole to the next page when it does not fit, and a heading or summary strip moves with the
// start of what follows it, so none ends a page above a table that begins on the next.
class PdfFlowLayout {
public:
    static constexpr double kPageWidth = 595.28;
    static constexpr double kPageHeight = 841.89;

    struct PageFrame {
        // Folded to printable ASCII; the line is left out when it is blank.
        QString storeName{};
        QString title{};
        // Aligned right, level with the bottom of the store name and title.
        QString headerRight{};
        QString footerLeft{};
    };

    explicit PdfFlowLayout(PageFrame frame);

    // 13 points, bold, in the accent colour; kept on the page of what follows.
    void addHeading(const QString& text);
    // 10 points, bold; kept on the page of what follows.
    void addSubheading(const QString& text);
    // 9 points, grey.
    void addNote(const QString& text);
    void addSpace(double points);
    // A shaded box of equal cells, each a grey label above its bold value; values too wide for
    // their cells shrink, then wrap, and are never cut.
    void addSummary(std::vector<std::pair<QString, QString>> cells);
    void addTable(PdfTable table);

    // Lays every block out and paints the pages into the document; returns the page count.
    int paint(PdfDocument& document) const;

private:
    struct Text {
        QString text;
        double size = 0;
        bool bold = false;
        bool accent = false;
        bool grey = false;
        double above = 0;
        double below = 0;
        // Headings stay on the page of what they head.
        bool keepWithNext = false;
    };
    struct Space {
        double points = 0;
    };
    struct Summary {
        std::vector<std::pair<QString, QString>> cells;
    };
    using Block = std::variant<Text, Space, Summary, PdfTable>;

    PageFrame frame_;
    std::vector<Block> blocks_;
};

}  // namespace quillo
