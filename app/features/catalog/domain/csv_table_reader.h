#pragma once

#include "features/catalog/domain/csv_table.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <stop_token>

namespace quillo {

// Reads comma-separated text piece by piece into a CsvTable, so a file never has to be held as
// text whole. Files come from outside: rows, cells per row and a cell's length are capped, each
// with its own FormatError, and when the columns worth keeping are named only those are stored.
class CsvTableReader {
public:
    // More data rows than a price list is expected to hold.
    static constexpr qsizetype kMaxDataRows = 100'000;
    // A spreadsheet row has at most this many columns; a longer row is not a sheet's export.
    static constexpr qsizetype kMaxRowCells = 16'384;
    static constexpr qsizetype kMaxCellChars = 32'768;

    static QString tooManyRowsText();
    static QString tooManyCellsText();
    static QString cellTooLongText();
    static QString stoppedText();

    // `keptHeaders`, lower-case: when given, of the columns after the header row only those whose
    // header is one of them are stored (the last one of a repeated name), and the table's headers
    // are those columns' only. Reading ends with a FormatError once `stop` is requested.
    explicit CsvTableReader(std::optional<QStringList> keptHeaders = std::nullopt,
                            std::stop_token stop = {});

    void feed(QStringView text);
    // The table of everything fed. Throws FormatError for an unclosed quote, for text without any
    // row and past a cap.
    CsvTable finish();

private:
    void take(QChar c);
    void closeCell();
    void closeRow();
    void takeHeader(QStringList header);
    bool keepsCell() const;

    std::optional<QStringList> keptHeaders_;
    std::stop_token stop_;
    CsvTable table_;
    bool headerTaken_ = false;
    // Source column -> position in a stored row, once the header is taken with kept headers.
    QHash<qsizetype, qsizetype> keptColumns_;

    QStringList row_;
    qsizetype cellIndex_ = 0;
    bool rowHasText_ = false;
    QString cell_;
    bool cellHasText_ = false;
    bool insideQuotes_ = false;
    // A quote inside quotes: a second quote makes it a literal, anything else ends the quotes.
    bool quoteAwaitingNext_ = false;
    // A carriage return ended the row; a line feed right after it belongs to the same line end.
    bool skipLineFeed_ = false;
    qint64 charsSinceStopCheck_ = 0;
};

}  // namespace quillo
