/*
 * Parses comma-separated text one character at a time. feed hands each character to take, which
 * ends a cell at a comma and a row at a line end outside quotes. closeCell trims and stores the
 * cell, and closeRow keeps only rows with some non-space text, the first of them becoming the
 * header. With kept headers, takeHeader maps the chosen source columns to packed positions, and
 * later cells are stored there. finish settles a trailing quote and closes the last row, so it
 * must follow the last feed.
 */
#include "features/catalog/domain/csv_table_reader.h"

#include "core/domain/errors.h"

#include <algorithm>

namespace quillo {

namespace {

// The stop token is polled once per 65,536 characters, not once per character.
constexpr qint64 kCharsBetweenStopChecks = 1 << 16;

}  // namespace

QString CsvTableReader::tooManyRowsText() {
    return QStringLiteral(
               "The file has more rows than a price list can hold (%L1 products at "
               "most).")
        .arg(kMaxDataRows);
}

QString CsvTableReader::tooManyCellsText() {
    return QStringLiteral("A row of the file has more cells than a spreadsheet row can hold.");
}

QString CsvTableReader::cellTooLongText() {
    return QStringLiteral("A cell of the file is longer than a price list can use.");
}

QString CsvTableReader::stoppedText() {
    return QStringLiteral("Reading the file was stopped.");
}

CsvTableReader::CsvTableReader(std::optional<QStringList> keptHeaders, std::stop_token stop)
    : keptHeaders_(std::move(keptHeaders)), stop_(std::move(stop)) {}

void CsvTableReader::feed(QStringView text) {
    for (const QChar c : text) {
        if (++charsSinceStopCheck_ == kCharsBetweenStopChecks) {
            charsSinceStopCheck_ = 0;
            if (stop_.stop_requested()) throw FormatError(stoppedText());
        }
        take(c);
    }
}

void CsvTableReader::take(QChar c) {
    if (skipLineFeed_) {
        skipLineFeed_ = false;
        if (c == u'\n') return;
    }
    // A quote inside quotes only ends them once the next character shows it was not doubled, so
    // "a""b" reads as a"b.
    if (quoteAwaitingNext_) {
        quoteAwaitingNext_ = false;
        if (c == u'"') {
            if (keepsCell()) cell_.append(u'"');
            cellHasText_ = true;
            return;
        }
        insideQuotes_ = false;
    }
    if (c == u'"') {
        if (insideQuotes_)
            quoteAwaitingNext_ = true;
        else
            insideQuotes_ = true;
        return;
    }
    if (!insideQuotes_ && c == u',') {
        closeCell();
        return;
    }
    if (!insideQuotes_ && (c == u'\n' || c == u'\r')) {
        skipLineFeed_ = c == u'\r';
        closeRow();
        return;
    }
    // A cell of spaces alone does not give its row text, so a line like " , " is dropped as blank.
    if (!CsvTable::isImportSpace(c)) cellHasText_ = true;
    if (!keepsCell()) return;
    // The cap counts stored characters only; a column that is not kept may be of any length.
    if (cell_.size() == kMaxCellChars) throw FormatError(cellTooLongText());
    cell_.append(c);
}

bool CsvTableReader::keepsCell() const {
    // Header cells are always stored, and so is every cell when no headers are kept; after that,
    // only columns mapped in keptColumns_ are stored.
    return !headerTaken_ || !keptHeaders_ || keptColumns_.contains(cellIndex_);
}

void CsvTableReader::closeCell() {
    if (cellIndex_ == kMaxRowCells) throw FormatError(tooManyCellsText());
    if (keepsCell()) {
        const qsizetype at =
            headerTaken_ && keptHeaders_ ? keptColumns_.value(cellIndex_) : row_.size();
        if (row_.size() <= at) row_.resize(at + 1);
        row_[at] = CsvTable::trimmed(cell_);
    }
    rowHasText_ = rowHasText_ || cellHasText_;
    cell_.clear();
    cellHasText_ = false;
    ++cellIndex_;
}

void CsvTableReader::closeRow() {
    closeCell();
    if (rowHasText_) {
        if (!headerTaken_) {
            takeHeader(std::move(row_));
        } else {
            if (qsizetype(table_.rows.size()) == kMaxDataRows) throw FormatError(tooManyRowsText());
            table_.rows.push_back(std::move(row_));
        }
    }
    row_ = QStringList();
    cellIndex_ = 0;
    rowHasText_ = false;
}

void CsvTableReader::takeHeader(QStringList header) {
    headerTaken_ = true;
    QStringList lowered;
    for (const QString& name : header) lowered.append(name.toLower());
    if (!keptHeaders_) {
        table_.headers = lowered;
        return;
    }
    // A name given twice: the last such column is the one the checks read.
    QHash<QString, qsizetype> lastOf;
    for (qsizetype i = 0; i < lowered.size(); ++i)
        if (keptHeaders_->contains(lowered.at(i))) lastOf.insert(lowered.at(i), i);
    QList<qsizetype> columns = lastOf.values();
    // Sorting puts the kept columns in file order, so stored rows and headers follow the file's
    // order of columns.
    std::sort(columns.begin(), columns.end());
    for (qsizetype at = 0; at < columns.size(); ++at) {
        keptColumns_.insert(columns.at(at), at);
        table_.headers.append(lowered.at(columns.at(at)));
    }
}

CsvTable CsvTableReader::finish() {
    // A quote at the very end closed the quoted text; with nothing after it, it simply ends the
    // quotes.
    if (quoteAwaitingNext_) {
        quoteAwaitingNext_ = false;
        insideQuotes_ = false;
    }
    if (insideQuotes_) throw FormatError(QStringLiteral("CSV has an unclosed quoted value."));
    closeRow();
    if (!headerTaken_) throw FormatError(QStringLiteral("CSV is empty."));
    return std::move(table_);
}

}  // namespace quillo
