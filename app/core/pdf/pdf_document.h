#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QPdfWriter>
#include <QString>

#include <memory>

namespace quillo {

// One page set-up for every PDF the till makes (label sheets, reports): A4 portrait, no margins,
// 72 dots per inch so one unit is one point, and one pinned font so the output is the same on
// every machine. Pages are painted from the top-left corner of the sheet.
class PdfDocument {
public:
    static constexpr double kPointsPerMm = 72.0 / 25.4;
    static inline const QString kFontFamily = QStringLiteral("DejaVu Sans");

    // `creator` is the person or shop the document is for; it goes into the XMP metadata.
    PdfDocument(const QString& title, const QString& creator);
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    QPdfWriter& writer() { return *writer_; }
    // Ends the document and returns its bytes; paint nothing afterwards.
    QByteArray finish();

    static QFont font(double pointSize, bool bold = false);
    static double mm(double millimetres) { return millimetres * kPointsPerMm; }

private:
    QByteArray bytes_;
    QBuffer buffer_;
    std::unique_ptr<QPdfWriter> writer_;
};

}  // namespace quillo
