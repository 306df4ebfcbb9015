#pragma once

#include <QDateTime>
#include <QList>
#include <QPolygonF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace quillo {

class SettingsFormBuffer;

// The settings screen's sample receipt, worked out from the values on screen before they are
// saved: the fixed sample sale of three lines worth 18,800.00 with the store's texts, switches
// and taxes. A picture for the eye; the printed receipt is laid out by the receipt encoder.
struct ReceiptPreviewModel {
    struct Row {
        QString label;
        QString value;
        bool operator==(const Row&) const = default;
    };
    struct Line {
        QString name;
        QString quantity;  // "2 pcs × ₦ 2,850.00"
        QString amount;
        bool operator==(const Line&) const = default;
    };

    struct SaleLine {
        QString name;
        qint64 quantity = 0;
        qint64 unitKobo = 0;
    };

    static constexpr qint64 kGrossKobo = 1'880'000;
    static inline const QString kReceiptNumber = QStringLiteral("R-1791487400944");
    // 08/10/2026 08:24 PM, local time.
    static inline const QDateTime kSampleTime = QDateTime(QDate(2026, 10, 8), QTime(20, 24));
    // The three lines of the sample sale, 18,800.00 in all.
    static QList<SaleLine> sampleSale();

    QString logoIcon;
    QString storeName;  // in capitals
    QString contactLines;
    QString taxNumberLine;
    std::optional<QString> rcLine;
    QString header;
    QList<Row> meta;
    QList<Line> lines;
    QString itemsSold;
    // SUBTOTAL, then the VAT and sales-tax rows that show.
    QList<Row> summary;
    QString totalDue;
    QString tenderedLabel;
    QString changeReturned;
    bool showsBarcode = false;
    QString footer;
    QString returnPolicy;
    std::optional<QString> perishableAdvisory;

    qint64 subtotalKobo = 0;
    qint64 vatKobo = 0;
    qint64 salesTaxKobo = 0;
    qint64 totalKobo = 0;
    QString currencySymbol;

    static ReceiptPreviewModel of(const SettingsFormBuffer& buffer);
    // The currency symbol, a space and the amount ("₦ 18,800.00").
    QString amount(qint64 kobo) const;

    // A dashed rule: one 4-pixel dash per 7 pixels of width (rounded down), the first at the
    // left edge and the last ending at the right edge. The dashes' left edges.
    static QList<qreal> dashPositions(qreal width);
    static constexpr qreal kDashWidth = 4;
    // The paper's outline with its bottom edge torn into teeth 10 wide and 5 deep, left to right.
    static QPolygonF tornEdge(const QSizeF& size);
};

}  // namespace quillo
