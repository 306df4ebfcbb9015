#pragma once

#include "core/database/rows.h"
#include "core/theme/tone.h"
#include "features/auth/domain/cart_void_entry.h"
#include "features/reports/domain/end_of_day_report.h"
#include "features/reports/domain/product_sales_metric.h"
#include "features/reports/domain/profit_and_loss_report.h"
#include "features/reports/domain/shift_drawer_audit_row.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quillo {

// One cell of a report table: its text, an optional grey second line, and how it is drawn.
struct ReportCell {
    QString text{};
    QString detail{};
    Tone tone = Tone::neutral;
    bool bold = false;
    bool semiBold = false;
    bool badge = false;
    bool rightAligned = false;
    // The Z report button of a drawer audit row.
    bool action = false;
    // Longer text is cut with an ellipsis after this many lines.
    int maxLines = 1;
    QString tooltip{};
};

struct ReportTable {
    QStringList headers{};
    std::vector<std::vector<ReportCell>> rows{};
};

// A labelled amount: a card's figure or a row of a statement.
struct ReportFigure {
    QString label{};
    QString value{};
    Tone tone = Tone::neutral;
    bool bold = false;
    // Drawn larger than the rest (the net revenue, the gross profit).
    bool emphasised = false;
    // A rule above the row (heavy: the statement's last line).
    bool dividerAbove = false;
    bool heavyDivider = false;
    // A sign beside a card's figure: a tick for a balanced drawer, a warning for any variance.
    bool checkMark = false;
    bool warningMark = false;
};

// One payment method's share of the grand total, with its bar.
struct PaymentShare {
    QString method{};
    QString amount{};
    double share = 0.0;
};

// The texts, colours and rows of the five tab views, built from the loaded records only.
class ReportTabModel {
public:
    static const QString kNoTransactions;
    static const QString kNoShifts;
    static const QString kNoProducts;
    static const QString kNoVoids;
    static const QString kNoDiscountedSales;

    // Naira text with "+" before a gain and the minus sign U+2212 before a loss, of the
    // absolute amount.
    static QString signedNaira(qint64 kobo);
    // Green at 0, red below, teal above.
    static Tone varianceTone(qint64 kobo);

    static std::vector<ReportFigure> endOfDayCards(const EndOfDayReport& report);
    static std::vector<PaymentShare> paymentShares(const EndOfDayReport& report);
    static std::vector<ReportFigure> salesTotals(const EndOfDayReport& report);
    static ReportFigure reconciliationBadge(const EndOfDayReport& report);
    static std::vector<ReportFigure> reconciliation(const EndOfDayReport& report);

    static std::vector<ReportFigure> profitAndLossCards(const ProfitAndLossReport& report);
    static std::vector<ReportFigure> statement(const ProfitAndLossReport& report);
    static std::vector<ReportFigure> taxLiability(const ProfitAndLossReport& report);

    static ReportTable drawerAudit(const std::vector<ShiftDrawerAuditRow>& rows);
    static ReportTable productPerformance(const std::vector<ProductSalesMetric>& products);

    static std::vector<ReportFigure> voidCards(const std::vector<CartVoidEntry>& voids,
                                               const std::vector<Sale>& discounted);
    // One row per staff name, highest value first; equal values keep the order of first
    // appearance among the voids.
    static ReportTable voidsByStaff(const std::vector<CartVoidEntry>& voids);
    static ReportTable voidLog(const std::vector<CartVoidEntry>& voids);
    static ReportTable discountedSales(const std::vector<Sale>& sales);
};

}  // namespace quillo
