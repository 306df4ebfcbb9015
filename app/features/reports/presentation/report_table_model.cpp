/*
 * Exposes a ReportTable as a flat Qt table model: the row count comes from the table's rows and
 * the column count from its headers. Each index maps to one ReportCell, which the delegate reads
 * whole through cell(). setTable swaps the table inside a model reset. setHeadersWrapped switches
 * the display captions between one line and the two-line form from reportTableTwoLines, signalling
 * only a header change.
 */
#include "features/reports/presentation/report_table_model.h"

namespace quillo {

namespace {

// The caption broken at the space nearest its middle; a "/" stays at the end of its line
// ("Opened /" over "Closed").
QString reportTableTwoLines(const QString& caption) {
    // The space nearest the middle wins, since comparing |2i − size| measures distance from the
    // centre without halving. Spaces followed by "/" are skipped, and on a tie the earlier space
    // is kept. For "Opened / Closed" (size 15), the space at 6 is skipped and the space at 8 gives
    // |16 − 15| = 1, so the result is "Opened /\nClosed". A caption without a usable space is
    // returned as it is.
    int best = -1;
    for (int i = 0; i + 1 < caption.size(); ++i)
        if (caption.at(i) == u' ' && caption.at(i + 1) != u'/' &&
            (best < 0 || qAbs(2 * i - caption.size()) < qAbs(2 * best - caption.size())))
            best = i;
    if (best < 0) return caption;
    return caption.left(best) + u'\n' + caption.mid(best + 1);
}

}  // namespace

ReportTableModel::ReportTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void ReportTableModel::setTable(ReportTable table) {
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
}

const ReportCell& ReportTableModel::cell(const QModelIndex& index) const {
    // at() checks bounds on both the row and the column, and each row must hold at least as many
    // cells as there are headers.
    return table_.rows.at(static_cast<std::size_t>(index.row()))
        .at(static_cast<std::size_t>(index.column()));
}

bool ReportTableModel::isRightAligned(int column) const {
    // Alignment is read from the first row only; an empty table reports every column as
    // left-aligned.
    return !table_.rows.empty() &&
           table_.rows.front().at(static_cast<std::size_t>(column)).rightAligned;
}

void ReportTableModel::setHeadersWrapped(bool wrapped) {
    // The early return matters because fitColumns calls this on every resize; a real change
    // announces the whole header range, 0 to n − 1.
    if (headersWrapped_ == wrapped) return;
    headersWrapped_ = wrapped;
    if (!table_.headers.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(table_.headers.size()) - 1);
}

int ReportTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.rows.size());
}

int ReportTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.headers.size());
}

QVariant ReportTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const ReportCell& c = cell(index);
    switch (role) {
        case Qt::DisplayRole:
            return c.text;
        case Qt::ToolTipRole:
            // An empty tooltip gives an invalid value, so no tooltip appears; fonts and alignment
            // of cells are left to the delegate.
            return c.tooltip.isEmpty() ? QVariant() : QVariant(c.tooltip);
        case Qt::AccessibleTextRole:
            return c.detail.isEmpty() ? c.text : c.text + QLatin1Char(' ') + c.detail;
        case Qt::AccessibleDescriptionRole:
            return c.tooltip.isEmpty() ? QVariant() : QVariant(c.tooltip);
        default:
            return {};
    }
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= table_.headers.size()) return {};
    if (role == Qt::DisplayRole)
        return headersWrapped_ ? reportTableTwoLines(table_.headers.at(section))
                               : table_.headers.at(section);
    // Accessible text always uses the unwrapped caption, so a screen reader never gets the
    // inserted line break.
    if (role == Qt::AccessibleTextRole) return table_.headers.at(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (isRightAligned(section) ? Qt::AlignRight : Qt::AlignLeft));
    return {};
}

}  // namespace quillo
