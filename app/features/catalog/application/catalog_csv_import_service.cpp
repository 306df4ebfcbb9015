/*
 * Checks a catalogue CSV against the template's columns. Each valid row becomes a
 * CreateProductCommand; each invalid row becomes a row-numbered issue. previewUtf8 decodes a file
 * in 1 MiB pieces into a CsvTableReader that can be stopped, while preview parses text in one go;
 * both end in previewTable. import rejects a preview whose canImport is false. It then checks
 * every barcode against the catalogue before creating any product, so a barcode clash stops the
 * import before anything is written. templateCsv writes the header and a sample row, quoted where
 * needed.
 */
#include "features/catalog/application/catalog_csv_import_service.h"

#include "core/domain/errors.h"
#include "features/catalog/application/product_repository.h"
#include "features/catalog/domain/csv_table_reader.h"

#include <qcoro/qcorofuture.h>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace quillo {

namespace {

const QString kProductName = QStringLiteral("product_name");
const QString kCategory = QStringLiteral("category");
const QString kCostPrice = QStringLiteral("cost_price");
const QString kSellingPrice = QStringLiteral("selling_price");
const QString kBarcode = QStringLiteral("barcode");
const QString kOpeningStock = QStringLiteral("opening_stock");
const QString kReorderLevel = QStringLiteral("reorder_level");
const QString kIsTaxable = QStringLiteral("is_taxable");

// The largest 64-bit value. The digit checks below compare against it so they never overflow.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Adds a decimal digit to a non-negative value; none when the result leaves 64 bits.
std::optional<qint64> appendDigit(qint64 value, QChar digit) {
    // The test is made before multiplying. Just below the limit, a value of 922337203685477580
    // accepts a 7 (giving exactly the maximum) but refuses an 8, because (max - 8) / 10 rounds
    // down to 922337203685477579.
    const int d = digit.unicode() - u'0';
    if (value > (kMax - d) / 10) return std::nullopt;
    return value * 10 + d;
}

// The whole cell, untouched, as `digits[.d[d]]` naira; kobo that leave 64 bits are no amount.
std::optional<qint64> amountKobo(const QString& cell) {
    // No trimming and no sign are allowed, so a negative price or one with spaces is not an
    // amount. Examples: "12.5" gives 1250 and "12.50" gives 1250. "12.", ".5", "" and "1.2.3" all
    // give none.
    const qsizetype point = cell.indexOf(u'.');
    const qsizetype wholeEnd = point < 0 ? cell.size() : point;
    if (wholeEnd == 0) return std::nullopt;
    qint64 naira = 0;
    for (qsizetype i = 0; i < wholeEnd; ++i) {
        if (!isDigit(cell.at(i))) return std::nullopt;
        std::optional<qint64> next = appendDigit(naira, cell.at(i));
        if (!next) return std::nullopt;
        naira = *next;
    }
    qint64 kobo = 0;
    if (point >= 0) {
        const qsizetype decimals = cell.size() - point - 1;
        if (decimals < 1 || decimals > 2) return std::nullopt;
        for (qsizetype i = point + 1; i < cell.size(); ++i) {
            if (!isDigit(cell.at(i))) return std::nullopt;
            kobo = kobo * 10 + (cell.at(i).unicode() - u'0');
        }
        if (decimals == 1) kobo *= 10;
    }
    // The naira part may still fit on its own while naira × 100 + kobo does not.
    if (naira > (kMax - kobo) / 100) return std::nullopt;
    return naira * 100 + kobo;
}

// An optionally signed whole number, white space around it ignored; none when it is not one or
// leaves 64 bits.
std::optional<qint64> wholeNumber(const QString& cell) {
    // White space is removed through CsvTable::trimmed. A lone "+" or "-" is refused, and so are
    // inner spaces and any non-digit.
    const QString text = CsvTable::trimmed(cell);
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    if (i == text.size()) return std::nullopt;
    // Gathered as a negative value so that the most negative 64-bit number still reads.
    qint64 value = 0;
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    for (; i < text.size(); ++i) {
        if (!isDigit(text.at(i))) return std::nullopt;
        const int d = text.at(i).unicode() - u'0';
        // Each step subtracts a digit. Division truncates toward zero, so this bound refuses
        // exactly the digits that would go below the minimum.
        if (value < (kMin + d) / 10) return std::nullopt;
        value = value * 10 - d;
    }
    if (negative) return value;
    // The minimum has no positive counterpart: "9223372036854775808" is refused, while
    // "-9223372036854775808" is accepted.
    if (value == kMin) return std::nullopt;
    return -value;
}

// Prices, quantities and barcodes are short; a longer cell is refused before it is read, so a
// sheet of long texts cannot make the checks slow.
bool isShort(const QString& cell) {
    return cell.size() <= CatalogCsvImportService::kMaxShortCellChars;
}

QString tooLongText(const QString& column) {
    return column + QStringLiteral(" must have at most %1 characters")
                        .arg(CatalogCsvImportService::kMaxShortCellChars);
}

// A cell is quoted only when it holds a comma, a quote or a newline; quotes inside are doubled, so
// a"b becomes "a""b".
QString csvCell(const QString& cell) {
    if (!cell.contains(u',') && !cell.contains(u'"') && !cell.contains(u'\n')) return cell;
    QString quoted = cell;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

}  // namespace

CatalogCsvImportService::CatalogCsvImportService(ProductRepository& products)
    : products_(products) {}

CatalogImportPreview CatalogCsvImportService::preview(const QString& text) const {
    return previewTable(CsvTable::parse(text));
}

CatalogImportPreview CatalogCsvImportService::previewUtf8(const QByteArray& bytes,
                                                          std::stop_token stop) const {
    // Pieces of 1 MiB (2^20 bytes); the last piece takes whatever bytes are left.
    constexpr qsizetype kPiece = qsizetype(1) << 20;
    CsvTableReader reader(templateHeaders(), stop);
    const QString notUtf8 = QStringLiteral("The file is not UTF-8 text. Save it as CSV UTF-8.");
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder keeps a character split between two pieces until its end arrives.
    for (qsizetype from = 0; from < bytes.size(); from += kPiece) {
        const QString text =
            utf8.decode(QByteArrayView(bytes).sliced(from, std::min(kPiece, bytes.size() - from)));
        // Checked after each piece, so a file that is not UTF-8 stops at the first bad piece
        // instead of after the whole file.
        if (utf8.hasError()) throw FormatError(notUtf8);
        reader.feed(text);
    }
    // The decoder keeps an unfinished last character to itself; one more byte tells.
    const QString rest = utf8.decode(QByteArrayView("\n"));
    if (utf8.hasError()) throw FormatError(notUtf8);
    // The stop token is passed on, so the row checks can also be stopped.
    return previewTable(reader.finish(), std::move(stop));
}

CatalogImportPreview CatalogCsvImportService::previewTable(const CsvTable& table,
                                                           std::stop_token stop) const {
    CatalogImportPreview preview;
    // A header named twice: the last such column counts.
    QHash<QString, qsizetype> columns;
    for (qsizetype i = 0; i < table.headers.size(); ++i) columns.insert(table.headers.at(i), i);

    QStringList missing;
    // All four are required. If any is missing, a single issue at row 1 lists them, and no
    // commands are produced.
    for (const QString& required : {kProductName, kCategory, kCostPrice, kSellingPrice})
        if (!columns.contains(required)) missing.append(required);
    if (!missing.isEmpty()) {
        preview.issues.push_back({1, QStringLiteral("Missing required columns: ") +
                                         missing.join(QStringLiteral(", ")) + u'.'});
        return preview;
    }

    const qsizetype nameAt = columns.value(kProductName);
    const qsizetype categoryAt = columns.value(kCategory);
    const qsizetype costAt = columns.value(kCostPrice);
    const qsizetype sellingAt = columns.value(kSellingPrice);
    // Optional columns that are absent get -1, which the cell lookup below turns into an empty
    // cell.
    const qsizetype barcodeAt = columns.value(kBarcode, -1);
    const qsizetype stockAt = columns.value(kOpeningStock, -1);
    const qsizetype reorderAt = columns.value(kReorderLevel, -1);
    const qsizetype taxableAt = columns.value(kIsTaxable, -1);

    QSet<QString> barcodesMet;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        // Between rows, so that a quit never waits for the rest of a long sheet.
        if (stop.stop_requested()) throw FormatError(CsvTableReader::stoppedText());
        const QStringList& row = table.rows[r];
        // Rows shorter than the header give empty cells instead of reading out of range.
        auto cell = [&row](qsizetype at) {
            return at >= 0 && at < row.size() ? row.at(at) : QString();
        };
        const QString name = cell(nameAt);
        const QString category = cell(categoryAt);
        const QString costText = cell(costAt);
        const QString sellingText = cell(sellingAt);
        const QString barcode = cell(barcodeAt);
        const QString stockText = cell(stockAt);
        const QString reorderText = cell(reorderAt);
        const QString taxableText = cell(taxableAt);
        const std::optional<qint64> cost = isShort(costText) ? amountKobo(costText) : std::nullopt;
        const std::optional<qint64> selling =
            isShort(sellingText) ? amountKobo(sellingText) : std::nullopt;
        // An empty cell means 0 and an over-long cell means none. Otherwise it is parsed as a
        // signed number, so that a negative value can be reported below as a rule error.
        const std::optional<qint64> stock = !isShort(stockText)   ? std::nullopt
                                            : stockText.isEmpty() ? std::optional<qint64>(0)
                                                                  : wholeNumber(stockText);
        const std::optional<qint64> reorder = !isShort(reorderText)   ? std::nullopt
                                              : reorderText.isEmpty() ? std::optional<qint64>(0)
                                                                      : wholeNumber(reorderText);
        // No cell longer than "YES" reads YES or NO in upper case: only short ones are converted.
        const QString taxable = taxableText.size() <= 3 ? taxableText.toUpper() : taxableText;

        QStringList problems;
        if (name.size() < 2)
            problems << QStringLiteral("Product name must have at least 2 characters");
        if (category.isEmpty()) problems << QStringLiteral("Category is required");
        if (!isShort(costText))
            problems << tooLongText(QStringLiteral("Cost price"));
        else if (!cost)
            problems << QStringLiteral("Cost price must be a non-negative amount");
        if (!isShort(sellingText))
            problems << tooLongText(QStringLiteral("Selling price"));
        else if (!selling)
            problems << QStringLiteral("Selling price must be a non-negative amount");
        // Compared only when both prices parsed; a row with a bad price gets only the parse
        // message.
        if (cost && selling && *selling < *cost)
            problems << QStringLiteral("Selling price cannot be lower than cost price");
        if (!isShort(stockText))
            problems << tooLongText(QStringLiteral("Opening stock"));
        else if (!stock || *stock < 0)
            problems << QStringLiteral("Opening stock must be a non-negative whole number");
        if (!isShort(reorderText))
            problems << tooLongText(QStringLiteral("Reorder level"));
        else if (!reorder || *reorder < 0)
            problems << QStringLiteral("Reorder level must be a non-negative whole number");
        // Barcodes are compared exactly as written. The first occurrence passes and each later
        // copy is flagged. A barcode is recorded even when its row fails on other grounds, so a
        // later copy is still caught.
        if (!isShort(barcode)) {
            problems << tooLongText(QStringLiteral("Barcode"));
        } else if (!barcode.isEmpty()) {
            if (barcodesMet.contains(barcode))
                problems << QStringLiteral("Barcode is duplicated in this file");
            barcodesMet.insert(barcode);
        }
        // After the case change, an empty cell, "yes" or "No" all pass; anything else fails.
        if (!taxable.isEmpty() && taxable != QLatin1String("YES") && taxable != QLatin1String("NO"))
            problems << QStringLiteral("is_taxable must be YES or NO");

        // The header is row 1, so the first data row is row 2.
        const int rowNumber = static_cast<int>(r) + 2;
        // All of a row's problems go into one issue, joined by "; ". The row produces no command.
        if (!problems.isEmpty()) {
            preview.issues.push_back({rowNumber, problems.join(QStringLiteral("; "))});
            continue;
        }
        // Only rows with no problems get here, so every optional value read below holds a value.
        // An empty barcode is stored as an empty string. A blank taxable cell counts as YES.
        CreateProductCommand command;
        command.name = name;
        command.barcode = barcode;
        command.categoryName = category;
        command.reorderLevel = *reorder;
        command.costPriceKobo = *cost;
        command.sellingPriceKobo = *selling;
        command.productType = QStringLiteral("STANDARD");
        command.openingStock = *stock;
        command.isTaxable = taxable.isEmpty() || taxable == QLatin1String("YES");
        preview.commands.push_back(std::move(command));
    }
    return preview;
}

// The preview is taken by value. A preview with issues throws before any repository call.
QCoro::Task<int> CatalogCsvImportService::import(CatalogImportPreview preview) {
    if (!preview.canImport())
        throw StateError(QStringLiteral("Fix all CSV validation errors before importing."));
    // Barcodes are checked one at a time, each awaited. Empty barcodes are skipped. The first
    // barcode already in use throws, and nothing is created.
    for (const CreateProductCommand& command : preview.commands) {
        const QString barcode = command.barcode.value_or(QString());
        if (barcode.isEmpty()) continue;
        QFuture<bool> asking = products_.barcodeInUse(barcode);
        const bool inUse = co_await asking;
        if (inUse)
            throw StateError(QStringLiteral("Barcode ") + barcode +
                             QStringLiteral(" already exists in the catalogue."));
    }
    // Products are created in file order, each awaited before the next. An exception from one
    // creation ends the import there and passes to the caller.
    for (const CreateProductCommand& command : preview.commands) {
        QCoro::Task<QString> creating = products_.createProduct(command);
        co_await creating;
    }
    // The count of commands written, which is the number of valid rows in the preview.
    co_return static_cast<int>(preview.commands.size());
}

// The template's column order. previewUtf8 also passes these headers to the reader.
QStringList CatalogCsvImportService::templateHeaders() {
    return {kProductName, kCategory,     kCostPrice,    kSellingPrice,
            kBarcode,     kOpeningStock, kReorderLevel, kIsTaxable};
}

QStringList CatalogCsvImportService::templateSample() {
    return {QStringLiteral("Peak Milk 160g"),
            QStringLiteral("Dairy & Breakfast"),
            QStringLiteral("450.00"),
            QStringLiteral("550.00"),
            QStringLiteral("6151000003456"),
            QStringLiteral("48"),
            QStringLiteral("10"),
            QStringLiteral("YES")};
}

// Two lines, headers then the sample row, each joined with commas and ended with a newline.
QString CatalogCsvImportService::templateCsv() {
    QString text;
    for (const QStringList& line : {templateHeaders(), templateSample()}) {
        QStringList cells;
        for (const QString& cell : line) cells << csvCell(cell);
        text += cells.join(u',') + u'\n';
    }
    return text;
}

}  // namespace quillo
