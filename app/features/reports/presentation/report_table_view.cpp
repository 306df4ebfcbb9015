/*
 * Shows a ReportTable as a table that does not scroll itself and allows no selection. The view
 * owns a ReportTableModel and a local delegate that paints each cell from its ReportCell and
 * reports the cell's natural width. setTable loads the model and sets each row to one of two
 * heights. It then calls fitColumns, which sizes the columns from header and delegate widths and
 * wraps the captions when the total is too wide. fitHeight then makes the widget as tall as the
 * header and all rows. A resize reruns fitColumns, and clicking or activating an action cell emits
 * actionTriggered with its row.
 */
#include "features/reports/presentation/report_table_view.h"

#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"
#include "features/reports/presentation/report_table_model.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <algorithm>
#include <numeric>
#include <vector>

namespace quillo {

namespace {

// kPadX is the padding on each side of a cell; a row is kDoubleRow high when any of its cells has
// a detail line or may span more than one line.
constexpr int kPadX = 10;
constexpr int kSingleRow = 40;
constexpr int kDoubleRow = 54;

// The text in at most `lines` lines of the width, the last one cut with an ellipsis.
QStringList fitted(const QString& text, const QFont& font, int width, int lines) {
    // One line or fewer is simply elided. Otherwise each wrapped line is trimmed, and once lines −
    // 1 lines are out, the whole rest of the text from that point is elided into the last line.
    // With lines = 2, the first line breaks normally and the second carries everything left, cut
    // with an ellipsis. Text that fits in fewer lines yields fewer.
    if (lines <= 1) return {QFontMetrics(font).elidedText(text, Qt::ElideRight, width)};
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList out;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before textLength is read, since it decides where this line
        // breaks.
        line.setLineWidth(width);
        if (out.size() == lines - 1) {
            out << QFontMetrics(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        out << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
}

class ReportCellDelegate : public QStyledItemDelegate {
public:
    ReportCellDelegate(ReportTableModel* model, QObject* parent)
        : QStyledItemDelegate(parent), model_(model) {}

    // The three forms are exclusive: an action button, a badge, or text with an optional detail
    // line. Each draws the bottom border first, and every return path restores the painter.
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const ReportCell& cell = model_->cell(index);
        const AppTheme& theme = AppTheme::lightTheme();
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRect area = option.rect.adjusted(kPadX, 0, -kPadX, 0);
        p->setPen(theme.border);
        p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());

        if (cell.action) {
            // A 32 px square centred in the cell; the icon sits inset by 6 px, so it is 20 px
            // across.
            const QRect button(option.rect.center().x() - 16, option.rect.center().y() - 16, 32,
                               32);
            p->setPen(Qt::NoPen);
            p->setBrush(theme.primaryContainer);
            p->drawRoundedRect(button, 8, 8);
            LineIcons::receipt(theme.primary).paint(p, button.adjusted(6, 6, -6, -6));
            p->restore();
            return;
        }

        QFont font = option.font;
        font.setBold(cell.bold);
        if (cell.semiBold) font.setWeight(QFont::DemiBold);
        const QColor colour = AppTheme::lightTheme().textInk(cell.tone);
        const Qt::Alignment horizontal = cell.rightAligned ? Qt::AlignRight : Qt::AlignLeft;

        // The pill is the text's advance plus 16 px wide and 22 px high, and its 11 px radius
        // makes round ends. Text 40 px wide gives a 56 px pill, which right-aligned cells set
        // against the right padding edge.
        if (cell.badge) {
            QFont small = font;
            small.setPixelSize(12);
            small.setWeight(QFont::DemiBold);
            const QFontMetrics metrics(small);
            const int width = metrics.horizontalAdvance(cell.text) + 16;
            const int x = cell.rightAligned ? area.right() - width : area.left();
            const QRect badge(x, option.rect.center().y() - 11, width, 22);
            const AppTheme::Ink ink = AppTheme::lightTheme().badgeInk(cell.tone);
            p->setPen(Qt::NoPen);
            p->setBrush(ink.ground);
            p->drawRoundedRect(badge, 11, 11);
            p->setFont(small);
            p->setPen(ink.text);
            p->drawText(badge, Qt::AlignCenter, cell.text);
            p->restore();
            return;
        }

        const QFontMetrics metrics(font);
        QStringList lines = fitted(cell.text, font, area.width(), cell.maxLines);
        QFont detailFont = option.font;
        detailFont.setPixelSize(12);
        const QFontMetrics detailMetrics(detailFont);
        // The block of lines and detail is centred vertically. With a 16 px line height, two lines
        // and a 14 px detail line give 32 + 14 + 2 = 48, so drawing starts 24 px above the centre.
        const int height = static_cast<int>(lines.size()) * metrics.height() +
                           (cell.detail.isEmpty() ? 0 : detailMetrics.height() + 2);
        int y = option.rect.center().y() - height / 2;
        p->setFont(font);
        p->setPen(colour);
        for (const QString& line : lines) {
            p->drawText(QRect(area.left(), y, area.width(), metrics.height()),
                        horizontal | Qt::AlignVCenter, line);
            y += metrics.height();
        }
        if (!cell.detail.isEmpty()) {
            p->setFont(detailFont);
            p->setPen(AppTheme::lightTheme().textInk(Tone::muted));
            p->drawText(QRect(area.left(), y + 2, area.width(), detailMetrics.height()),
                        horizontal | Qt::AlignVCenter,
                        detailMetrics.elidedText(cell.detail, Qt::ElideRight, area.width()));
        }
        p->restore();
    }

    // Only the width is used, by fitColumns; the height is a placeholder, since setTable sets row
    // heights. The width is the single-line text or the detail, whichever is wider, plus padding
    // and 20 px extra for a badge or 4 px otherwise.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const ReportCell& cell = model_->cell(index);
        if (cell.action) return {64, kSingleRow};
        QFont font = option.font;
        font.setBold(cell.bold || cell.badge || cell.semiBold);
        int width = QFontMetrics(font).horizontalAdvance(cell.text);
        if (!cell.detail.isEmpty())
            width = std::max(width, QFontMetrics(font).horizontalAdvance(cell.detail));
        return {width + 2 * kPadX + (cell.badge ? 20 : 4), kSingleRow};
    }

private:
    ReportTableModel* model_;
};

}  // namespace

ReportTableView::ReportTableView(const QString& name, QWidget* parent)
    : QTableView(parent), model_(new ReportTableModel(this)) {
    setObjectName(name);
    setModel(model_);
    setItemDelegate(new ReportCellDelegate(model_, this));
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    // No selection, tab-only focus and no editing, with both bars off and a fixed vertical policy,
    // leave the scrolling to the page around the table.
    setFocusPolicy(Qt::TabFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    // Fixed sections mean that only fitColumns sets the column widths.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Both clicked and activated are handled, so the mouse and the keyboard both reach the action;
    // only cells marked as an action emit.
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && model_->cell(index).action) emit actionTriggered(index.row());
    });
    connect(this, &QTableView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid() && model_->cell(index).action) emit actionTriggered(index.row());
    });
}

void ReportTableView::setTable(ReportTable table) {
    model_->setTable(std::move(table));
    for (int r = 0; r < model_->rowCount(); ++r) {
        bool tall = false;
        for (int c = 0; c < model_->columnCount(); ++c) {
            const ReportCell& cell = model_->cell(model_->index(r, c));
            // A row is tall when any of its cells has a detail line or allows more than one line.
            tall = tall || !cell.detail.isEmpty() || cell.maxLines > 1;
        }
        setRowHeight(r, tall ? kDoubleRow : kSingleRow);
    }
    fitColumns();
}

void ReportTableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // Spare width depends on the view's width, so the columns are shared out again on each resize.
    fitColumns();
}

void ReportTableView::fitColumns() {
    const int columns = model_->columnCount();
    const int room = width() - 2 * frameWidth();
    // With no columns or no inner width, only the height is refitted.
    if (columns == 0 || room <= 0) return fitHeight();
    QHeaderView* header = horizontalHeader();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Every row counts, not only those in view: a long name further down is not cut either.
    const auto needed = [&] {
        std::vector<int> widths(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            int width = header->sectionSizeHint(c);
            for (int r = 0; r < model_->rowCount(); ++r)
                width =
                    std::max(width, itemDelegate()->sizeHint(option, model_->index(r, c)).width());
            widths[static_cast<std::size_t>(c)] = width;
        }
        return widths;
    };
    const auto total = [](const std::vector<int>& widths) {
        return std::accumulate(widths.begin(), widths.end(), 0);
    };
    // Captions are measured on one line first and wrapped only if the sum exceeds the room.
    // Re-measuring then takes the narrower two-line header hints.
    model_->setHeadersWrapped(false);
    std::vector<int> widths = needed();
    if (total(widths) > room) {
        model_->setHeadersWrapped(true);
        widths = needed();
    }
    // Figures, badges and the action keep their width; the texts share what is left in
    // proportion to what they need.
    std::vector<bool> shares(static_cast<std::size_t>(columns));
    int shared = 0;
    for (int c = 0; c < columns; ++c) {
        // Whether a column is text is judged by row 0: not right-aligned, not a badge and not an
        // action. With no rows, every column counts as text.
        const bool text = model_->rowCount() == 0 ||
                          (!model_->isRightAligned(c) && !model_->cell(model_->index(0, c)).badge &&
                           !model_->cell(model_->index(0, c)).action);
        shares[static_cast<std::size_t>(c)] = text;
        if (text) shared += widths[static_cast<std::size_t>(c)];
    }
    // When no column is text, every column shares instead, so the spare width still lands
    // somewhere.
    if (shared == 0) {
        std::fill(shares.begin(), shares.end(), true);
        shared = total(widths);
    }
    const int spare = room - total(widths);
    int given = 0;
    int last = -1;
    for (int c = 0; c < columns; ++c) {
        if (!shares[static_cast<std::size_t>(c)]) continue;
        int& width = widths[static_cast<std::size_t>(c)];
        // Spare width, which can be negative, goes in proportion to need; qint64 keeps spare ×
        // width from overflowing. With spare 100 and text widths 150 and 50 (shared 200), the
        // columns gain 75 and 25. The last sharing column takes the rounding remainder.
        const int more = static_cast<int>(qint64(spare) * width / shared);
        width += more;
        given += more;
        last = c;
    }
    if (last >= 0) widths[static_cast<std::size_t>(last)] += spare - given;
    for (int c = 0; c < columns; ++c)
        header->resizeSection(
            c, std::max(header->minimumSectionSize(), widths[static_cast<std::size_t>(c)]));
    fitHeight();
}

void ReportTableView::fitHeight() {
    // The header hint already reflects wrapped captions; the fixed height of header, frame and
    // every row keeps the table from scrolling.
    int height = horizontalHeader()->sizeHint().height() + 2 * frameWidth();
    for (int r = 0; r < model_->rowCount(); ++r) height += rowHeight(r);
    setFixedHeight(height);
}

}  // namespace quillo
