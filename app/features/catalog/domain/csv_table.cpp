/*
 * Trims import text and parses a whole sheet by feeding it in one piece to a CsvTableReader that
 * keeps every column, so parse has the reader's caps and errors.
 */
#include "features/catalog/domain/csv_table.h"

#include "features/catalog/domain/csv_table_reader.h"

namespace quillo {

bool CsvTable::isImportSpace(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0x85 || u == 0xA0 || u == 0x1680 ||
           (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F ||
           u == 0x205F || u == 0x3000 || u == 0xFEFF;
}

QString CsvTable::trimmed(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isImportSpace(text.at(begin))) ++begin;
    while (end > begin && isImportSpace(text.at(end - 1))) --end;
    // Text made only of import spaces ends with begin equal to end, giving an empty string.
    return text.mid(begin, end - begin);
}

CsvTable CsvTable::parse(const QString& text) {
    CsvTableReader reader;
    reader.feed(text);
    return reader.finish();
}

}  // namespace quillo
