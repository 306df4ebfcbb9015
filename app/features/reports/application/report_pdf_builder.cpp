/*
 * Lays out the selected management reports as a PDF. buildNow passes each chosen section to its
 * add function, which writes summaries, subheadings, notes and tables into one PdfFlowLayout. That
 * flow is painted into a PdfDocument, and finish() returns the bytes. build runs the same work
 * through QtConcurrent and hands back a future. ngn puts negative amounts in parentheses, which is
 * why the add functions negate deductions such as discounts, pay-outs and cost of goods. With more
 * than one section each gets its own heading and "Financial Reports" becomes the document title;
 * with a single section, its title is the document title.
 */
#include "features/reports/application/report_pdf_builder.h"

#include "core/domain/date_formats.h"
#include "core/domain/errors.h"
#include "core/domain/money.h"
#include "core/domain/typed_amount.h"
#include "core/pdf/pdf_document.h"
#include "core/pdf/pdf_flow_layout.h"

#include <QtConcurrent>

#include <utility>

namespace quillo {
namespace {

// Space added after every section, the last one included.
constexpr double kSectionGap = 18;
// The smaller text sizes are used for the wide list tables: 7.5 for the eight-column drawer audit
// and 8 for the product and void lists.
constexpr double kAuditTextSize = 7.5;
constexpr double kListTextSize = 8;

using Pairs = std::vector<std::pair<QString, QString>>;

QString count(qint64 n) {
    return QString::number(n);
}

// "CLOSED" and "cash" as "Closed" and "Cash".
QString capitalised(const QString& text) {
    // An empty text is returned as is, so left(1) is never reached on nothing.
    if (text.isEmpty()) return text;
    return text.left(1).toUpper() + text.mid(1).toLower();
}

QString shareOfNet(qint64 kobo, qint64 net) {
    // Zero net revenue gives "-" instead of dividing by zero. Otherwise 30000 of 120000 kobo gives
    // 25.0 for formatPercent.
    if (net == 0) return QStringLiteral("-");
    return formatPercent(static_cast<double>(kobo) * 100.0 / static_cast<double>(net));
}

void addAmountTable(PdfFlowLayout& flow, const std::vector<std::pair<QString, qint64>>& amounts,
                    bool boldLast) {
    // Column 1, the amount, is right-aligned; the labels in column 0 stay left-aligned.
    PdfTable table{.rightAligned = {1}};
    for (const auto& [label, kobo] : amounts)
        table.rows.push_back({label, ReportPdfBuilder::ngn(kobo)});
    // The bold row is the last index, size minus one. The empty check keeps that index from
    // becoming -1.
    if (boldLast && !amounts.empty()) table.boldRows = {static_cast<int>(amounts.size()) - 1};
    flow.addTable(std::move(table));
}

void addEndOfDay(PdfFlowLayout& flow, const EndOfDayReport& r) {
    flow.addSummary(Pairs{{QStringLiteral("Completed sales"), count(r.saleCount)},
                          {QStringLiteral("Shifts"), count(r.shiftCount)}});

    flow.addSubheading(QStringLiteral("Sales"));
    std::vector<std::pair<QString, qint64>> sales{
        {QStringLiteral("Gross subtotal"), r.grossSubtotalKobo},
        {QStringLiteral("Discounts granted"), -r.discountKobo},
        {QStringLiteral("Net subtotal"), r.grossSubtotalKobo - r.discountKobo},
        {QStringLiteral("VAT collected"), r.vatKobo}};
    // For whole kobo, this is the same as a positive amount: zero leaves the row out.
    if (r.salesTaxKobo >= 1)
        sales.emplace_back(QStringLiteral("Sales Tax collected"), r.salesTaxKobo);
    sales.emplace_back(QStringLiteral("Grand total revenue"), r.grandTotalKobo);
    addAmountTable(flow, sales, true);

    flow.addSubheading(QStringLiteral("Payment methods"));
    // With no payments a note replaces the table, so no empty table is drawn.
    if (r.paymentTotals.empty()) {
        flow.addNote(QStringLiteral("No payments in this period."));
    } else {
        std::vector<std::pair<QString, qint64>> methods;
        for (const auto& [method, kobo] : r.paymentTotals)
            methods.emplace_back(capitalised(method), kobo);
        addAmountTable(flow, methods, false);
    }

    flow.addSubheading(QStringLiteral("Cash drawer"));
    // The bold last row is the over/short line, the variance as the report holds it.
    addAmountTable(flow,
                   {{QStringLiteral("Opening float"), r.totalFloatKobo},
                    {QStringLiteral("Cash sales"), r.cashSalesKobo},
                    {QStringLiteral("Cash in (pay-ins)"), r.cashInKobo},
                    {QStringLiteral("Cash out (pay-outs)"), -r.cashOutKobo},
                    {QStringLiteral("Expected cash"), r.expectedCashKobo},
                    {QStringLiteral("Counted cash"), r.countedCashKobo},
                    {QStringLiteral("Over / (short)"), r.varianceKobo}},
                   true);
}

void addProfitAndLoss(PdfFlowLayout& flow, const ProfitAndLossReport& r) {
    flow.addSummary(Pairs{{QStringLiteral("Units sold"), count(r.totalUnits)},
                          {QStringLiteral("Gross margin"), formatPercent(r.marginPercent)}});
    const QString none = QStringLiteral("-");
    // A short alias to the static formatter so the rows below stay compact.
    const auto ngn = &ReportPdfBuilder::ngn;
    PdfTable table{.headers = {QStringLiteral("Line"), QStringLiteral("Amount"),
                               QStringLiteral("% of net revenue")},
                   .rightAligned = {1, 2},
                   .boldRows = {4}};
    table.rows = {
        {QStringLiteral("Gross sales revenue"), ngn(r.grossRevenueKobo), none},
        {QStringLiteral("Discounts and reductions"), ngn(-r.discountsKobo), none},
        {QStringLiteral("Net sales revenue"), ngn(r.netRevenueKobo), QStringLiteral("100.0%")},
        {QStringLiteral("Cost of goods sold"), ngn(-r.cogsKobo),
         shareOfNet(r.cogsKobo, r.netRevenueKobo)},
        {QStringLiteral("Gross profit"), ngn(r.grossProfitKobo),
         shareOfNet(r.grossProfitKobo, r.netRevenueKobo)},
        {QStringLiteral("VAT collected (payable)"), ngn(r.vatCollectedKobo), none}};
    if (r.salesTaxCollectedKobo > 0)
        table.rows.push_back(
            {QStringLiteral("Sales Tax collected (payable)"), ngn(r.salesTaxCollectedKobo), none});
    flow.addTable(std::move(table));
}

void addDrawerAudit(PdfFlowLayout& flow, const std::vector<ShiftDrawerAuditRow>& rows) {
    // With no rows only a note is written, with no summary and no table.
    if (rows.empty()) {
        flow.addNote(QStringLiteral("No shifts in this period."));
        return;
    }
    qint64 difference = 0;
    // The summary total adds cashDifferenceKobo from every row, whatever its status.
    for (const ShiftDrawerAuditRow& row : rows) difference += row.cashDifferenceKobo;
    flow.addSummary(
        Pairs{{QStringLiteral("Shifts"), count(static_cast<qint64>(rows.size()))},
              {QStringLiteral("Total over / (short)"), ReportPdfBuilder::ngn(difference)}});
    PdfTable table{.headers = {QStringLiteral("Cashier"), QStringLiteral("Opened"),
                               QStringLiteral("Status"), QStringLiteral("Float"),
                               QStringLiteral("Cash sales"), QStringLiteral("Expected"),
                               QStringLiteral("Counted"), QStringLiteral("Over/(short)")},
                   .rightAligned = {3, 4, 5, 6, 7},
                   .textSize = kAuditTextSize};
    for (const ShiftDrawerAuditRow& row : rows) {
        // The status is compared exactly with "CLOSED". Any other status shows "-" for counted
        // cash and over/short.
        const bool closed = row.status == QStringLiteral("CLOSED");
        table.rows.push_back(
            {row.cashierName, ReportPdfBuilder::dateTime(row.openedAt), capitalised(row.status),
             ReportPdfBuilder::ngn(row.openingFloatKobo), ReportPdfBuilder::ngn(row.cashSalesKobo),
             ReportPdfBuilder::ngn(row.expectedCashKobo),
             closed ? ReportPdfBuilder::ngn(row.countedCashKobo) : QStringLiteral("-"),
             closed ? ReportPdfBuilder::ngn(row.cashDifferenceKobo) : QStringLiteral("-")});
    }
    flow.addTable(std::move(table));
}

void addProducts(PdfFlowLayout& flow, const std::vector<ProductSalesMetric>& products) {
    if (products.empty()) {
        flow.addNote(QStringLiteral("No products sold in this period."));
        return;
    }
    qint64 revenue = 0;
    qint64 profit = 0;
    // The summary totals are summed from the listed products, not read from a report field.
    for (const ProductSalesMetric& p : products) {
        revenue += p.revenueKobo;
        profit += p.grossProfitKobo;
    }
    flow.addSummary(
        Pairs{{QStringLiteral("Products sold"), count(static_cast<qint64>(products.size()))},
              {QStringLiteral("Revenue"), ReportPdfBuilder::ngn(revenue)},
              {QStringLiteral("Gross profit"), ReportPdfBuilder::ngn(profit)}});
    PdfTable table{
        .headers = {QStringLiteral("Product"), QStringLiteral("Category"), QStringLiteral("Qty"),
                    QStringLiteral("Revenue"), QStringLiteral("Cost"),
                    QStringLiteral("Gross profit"), QStringLiteral("Margin")},
        .rightAligned = {2, 3, 4, 5, 6},
        .textSize = kListTextSize};
    for (const ProductSalesMetric& p : products)
        table.rows.push_back(
            {p.productName, p.categoryName, count(p.quantitySold),
             ReportPdfBuilder::ngn(p.revenueKobo), ReportPdfBuilder::ngn(p.costKobo),
             ReportPdfBuilder::ngn(p.grossProfitKobo), formatPercent(p.marginPercent)});
    flow.addTable(std::move(table));
}

// Builds text such as "2 x Bread, 1 x Milk", with the "Cart cleared: " prefix when the whole cart
// was cleared.
QString itemsText(const CartVoidEntry& entry) {
    QStringList items;
    for (const VoidedLine& line : entry.lines)
        items << QString::number(line.quantity) + QStringLiteral(" x ") + line.name;
    const QString joined = items.join(QStringLiteral(", "));
    return entry.cleared ? QStringLiteral("Cart cleared: ") + joined : joined;
}

void addVoidsAndDiscounts(PdfFlowLayout& flow, const std::vector<CartVoidEntry>& voids,
                          const std::vector<Sale>& discounted) {
    // The summary totals are added up from entry.quantity() and entry.valueKobo(). The cleared
    // count is the number of entries, not of lines.
    qint64 items = 0;
    qint64 value = 0;
    qint64 cleared = 0;
    for (const CartVoidEntry& entry : voids) {
        items += entry.quantity();
        value += entry.valueKobo();
        cleared += entry.cleared ? 1 : 0;
    }
    qint64 discounts = 0;
    // The discount total is summed from the discounted sales alone.
    for (const Sale& sale : discounted) discounts += sale.discountKobo;
    flow.addSummary(Pairs{{QStringLiteral("Items voided"), count(items)},
                          {QStringLiteral("Value voided"), ReportPdfBuilder::ngn(value)},
                          {QStringLiteral("Carts cleared"), count(cleared)},
                          {QStringLiteral("Discounts given"), ReportPdfBuilder::ngn(discounts)}});

    flow.addSubheading(QStringLiteral("Void log"));
    if (voids.empty()) {
        flow.addNote(QStringLiteral("No items were voided in this period."));
    } else {
        PdfTable table{
            .headers = {QStringLiteral("Time"), QStringLiteral("Staff"), QStringLiteral("Items"),
                        QStringLiteral("Qty"), QStringLiteral("Value")},
            .rightAligned = {3, 4},
            .textSize = kListTextSize};
        for (const CartVoidEntry& entry : voids)
            table.rows.push_back({ReportPdfBuilder::dateTime(entry.occurredAt), entry.staffName,
                                  itemsText(entry), count(entry.quantity()),
                                  ReportPdfBuilder::ngn(entry.valueKobo())});
        flow.addTable(std::move(table));
    }

    flow.addSubheading(QStringLiteral("Discounted sales"));
    if (discounted.empty()) {
        flow.addNote(QStringLiteral("No discounts were given in this period."));
    } else {
        PdfTable table{.headers = {QStringLiteral("Time"), QStringLiteral("Receipt"),
                                   QStringLiteral("Discount"), QStringLiteral("Sale total")},
                       .rightAligned = {2, 3},
                       .textSize = kListTextSize};
        for (const Sale& sale : discounted)
            table.rows.push_back({ReportPdfBuilder::dateTime(sale.completedAt), sale.receiptNumber,
                                  ReportPdfBuilder::ngn(sale.discountKobo),
                                  ReportPdfBuilder::ngn(sale.totalKobo)});
        flow.addTable(std::move(table));
    }
}

void addSection(PdfFlowLayout& flow, ReportSection section, const ReportPdfData& data) {
    // Each case returns after adding its section. A value not listed here adds nothing to the
    // flow.
    switch (section) {
        case ReportSection::endOfDay:
            addEndOfDay(flow, data.endOfDay);
            return;
        case ReportSection::profitAndLoss:
            addProfitAndLoss(flow, data.profitAndLoss);
            return;
        case ReportSection::drawerAudit:
            addDrawerAudit(flow, data.drawerAudit);
            return;
        case ReportSection::productPerformance:
            addProducts(flow, data.products);
            return;
        case ReportSection::voidsAndDiscounts:
            addVoidsAndDiscounts(flow, data.voids, data.discountedSales);
            return;
    }
}

}  // namespace

QString ReportPdfBuilder::date(const QDateTime& t) {
    return formatDate(t);
}

QString ReportPdfBuilder::dateTime(const QDateTime& t) {
    return formatDateTime(t);
}

QString ReportPdfBuilder::period(const QDateTime& start, const QDateTime& end) {
    // An end exactly at local midnight after the start is read as exclusive and moved back one
    // day. A period from one midnight to the next then shows a single date.
    QDateTime last = end.toLocalTime();
    if (last.time().hour() == 0 && last.time().minute() == 0 && last > start)
        last = last.addSecs(-24 * 60 * 60);
    const QString first = date(start);
    const QString lastDay = date(last);
    // When both dates format to the same text, only one is shown.
    return first == lastDay ? first : first + QStringLiteral(" - ") + lastDay;
}

QString ReportPdfBuilder::ngn(std::int64_t kobo) {
    // The decimal text of the amount without its sign: negating the most negative amount would
    // overflow.
    QString digits = Money::formatKoboDecimal(kobo);
    // Only the leading sign character is removed; the parentheses added below mark the amount as
    // negative.
    if (kobo < 0) digits.remove(0, 1);
    const QString text = QStringLiteral("NGN ") + digits;
    // A negative amount reads as "(NGN ...)", the form the PDF tables use for deductions.
    return kobo < 0 ? QLatin1Char('(') + text + QLatin1Char(')') : text;
}

QByteArray ReportPdfBuilder::buildNow(const ReportPdfData& data,
                                      const std::vector<ReportSection>& sections,
                                      const QString& storeName, const QDateTime& generatedAt) {
    // With no section there is nothing to lay out. build carries this error through its future.
    if (sections.empty()) throw ArgumentError(QStringLiteral("Choose at least one report."));
    const bool single = sections.size() == 1;
    const QString title =
        single ? reportSectionTitle(sections.front()) : QStringLiteral("Financial Reports");

    PdfFlowLayout flow(
        {.storeName = storeName,
         .title = title,
         .headerRight = QStringLiteral("Period: ") + period(data.start, data.end),
         .footerLeft = QStringLiteral("Generated by QUILLO on ") + dateTime(generatedAt)});
    for (const ReportSection section : sections) {
        // A section heading is added only when several sections share the document; a single
        // section is already named by the title.
        if (!single) flow.addHeading(reportSectionTitle(section));
        addSection(flow, section, data);
        flow.addSpace(kSectionGap);
    }
    PdfDocument document(title, storeName);
    flow.paint(document);
    // Painting happens before finish(), which returns the finished document as bytes.
    return document.finish();
}

QFuture<QByteArray> ReportPdfBuilder::build(ReportPdfData data, std::vector<ReportSection> sections,
                                            QString storeName) {
    // The time is taken on the calling thread before the task starts, so the footer shows when the
    // PDF was requested.
    const QDateTime generatedAt = QDateTime::currentDateTime();
    // The failure travels as it was thrown, not wrapped as an unhandled exception.
    return QtConcurrent::run([data = std::move(data), sections = std::move(sections),
                              storeName = std::move(storeName),
                              generatedAt](QPromise<QByteArray>& promise) {
        // The lambda captures moved values, so the worker thread owns its copies of the report
        // data.
        try {
            promise.addResult(buildNow(data, sections, storeName, generatedAt));
        } catch (...) {
            // current_exception() keeps the original type, such as ArgumentError, for whoever
            // awaits the future.
            promise.setException(std::current_exception());
        }
    });
}

}  // namespace quillo
