#include "features/catalog/domain/csv_table.h"

#include "core/domain/errors.h"

namespace quillo {

namespace {

bool isImportSpace(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0x85 || u == 0xA0 || u == 0x1680 ||
           (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F ||
           u == 0x205F || u == 0x3000 || u == 0xFEFF;
}

bool hasText(const QStringList& row) {
    for (const QString& cell : row)
        if (!cell.isEmpty()) return true;
    return false;
}

}  // namespace

QString CsvTable::trimmed(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isImportSpace(text.at(begin))) ++begin;
    while (end > begin && isImportSpace(text.at(end - 1))) --end;
    return text.mid(begin, end - begin);
}

CsvTable CsvTable::parse(const QString& text) {
    std::vector<QStringList> added;
    QStringList row;
    QString cell;
    bool insideQuotes = false;

    auto closeCell = [&] {
        row.append(trimmed(cell));
        cell.clear();
    };
    auto closeRow = [&] {
        closeCell();
        if (hasText(row)) added.push_back(std::move(row));
        row = QStringList();
    };

    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = text.at(i);
        if (c == u'"') {
            if (insideQuotes && i + 1 < length && text.at(i + 1) == u'"') {
                cell.append(u'"');
                ++i;
            } else {
                insideQuotes = !insideQuotes;
            }
        } else if (c == u',' && !insideQuotes) {
            closeCell();
        } else if ((c == u'\n' || c == u'\r') && !insideQuotes) {
            if (c == u'\r' && i + 1 < length && text.at(i + 1) == u'\n') ++i;
            closeRow();
        } else {
            cell.append(c);
        }
    }
    if (insideQuotes) throw FormatError(QStringLiteral("CSV has an unclosed quoted value."));
    closeRow();
    if (added.empty()) throw FormatError(QStringLiteral("CSV is empty."));

    CsvTable table;
    for (const QString& header : added.front()) table.headers.append(header.toLower());
    table.rows.assign(std::make_move_iterator(added.begin() + 1),
                      std::make_move_iterator(added.end()));
    return table;
}

}  // namespace quillo
