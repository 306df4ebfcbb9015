#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace quillo {

// A parsed sheet of a catalogue import: the header row lower-cased and the data rows in file
// order. Rows may differ in length; blank rows are not kept.
struct CsvTable {
    QStringList headers;
    std::vector<QStringList> rows;

    // Reads comma-separated text with double-quoted cells. Cells are trimmed after unquoting and
    // rows whose cells are all empty are dropped. Throws FormatError for an unclosed quote, for
    // text without any row and past the caps of CsvTableReader.
    static CsvTable parse(const QString& text);

    // The text without the import's white space at either end (the byte-order mark counts as
    // white space, so a file that starts with one reads its first header correctly).
    static QString trimmed(const QString& text);
    static bool isImportSpace(QChar c);
};

}  // namespace quillo
