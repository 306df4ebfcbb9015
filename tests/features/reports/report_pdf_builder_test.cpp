/*
 * Tests ReportPdfBuilder by building PDFs from hand-filled ReportPdfData and reading their info
 * and text back with readPdf. fullDay fills every report and emptyDay only the bounds. build calls
 * buildNow with a fixed generation time and store name, so header and footer text is known. The
 * tests cover amount, date and period formatting, document titles, the store line and folded
 * non-Latin text, each report's figures, empty-list notes, paging with repeated header rows, wide
 * figures, word-only cell breaks, and headings kept with the start of their tables.
 */
#include "features/reports/application/report_pdf_builder.h"

#include "core/domain/errors.h"
#include "support/await.h"
#include "support/pdf_reader.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <limits>

using namespace quillo;
using namespace quillo::test;

namespace {

// These are local wall times; the builder receives UTC instants and must print them back in local
// time.
const QDateTime kDayStart(QDate(2026, 3, 13), QTime(0, 0));
const QDateTime kGenerated(QDate(2026, 3, 13), QTime(18, 30));

QDateTime at(int hour, int minute) {
    return QDateTime(QDate(2026, 3, 13), QTime(hour, minute));
}

// The product id is the lower-cased name.
VoidedLine line(const QString& name, qint64 quantity, qint64 unitPriceKobo) {
    return {.productId = name.toLower(),
            .name = name,
            .quantity = quantity,
            .unitPriceKobo = unitPriceKobo};
}

Sale discountedSale(const QString& receipt, qint64 discount, qint64 total, const QDateTime& when) {
    Sale sale;
    sale.id = receipt;
    sale.receiptNumber = receipt;
    sale.discountKobo = discount;
    sale.totalKobo = total;
    sale.completedAt = when;
    return sale;
}

// A trading day with something in every report: an open and a closed shift, a product with an
// accented name and a naira sign, a cleared cart and a discounted sale.
ReportPdfData fullDay() {
    ReportPdfData data;
    data.start = kDayStart.toUTC();
    data.end = kDayStart.addDays(1).toUTC();
    // Expected cash is 2,000,000 float + 1,000,000 cash sales + 50,000 in - 20,000 out =
    // 3,030,000, and counting 3,000,000 leaves -30,000, printed as (NGN 300.00). The grand total
    // is 1,250,000 - 5,000 + 93,000 = 1,338,000.
    data.endOfDay = {.start = data.start,
                     .end = data.end,
                     .saleCount = 3,
                     .grossSubtotalKobo = 1'250'000,
                     .discountKobo = 5'000,
                     .vatKobo = 93'000,
                     .salesTaxKobo = 0,
                     .grandTotalKobo = 1'338'000,
                     .paymentTotals = {{"card", 338'000}, {"cash", 1'000'000}},
                     .shiftCount = 2,
                     .totalFloatKobo = 2'000'000,
                     .cashSalesKobo = 1'000'000,
                     .cashInKobo = 50'000,
                     .cashOutKobo = 20'000,
                     .expectedCashKobo = 3'030'000,
                     .countedCashKobo = 3'000'000,
                     .varianceKobo = -30'000};
    // 445,000 profit over a 1,245,000 net is a 35.7% margin and the 800,000 cost is 64.3%.
    data.profitAndLoss = {.start = data.start,
                          .end = data.end,
                          .grossRevenueKobo = 1'250'000,
                          .discountsKobo = 5'000,
                          .netRevenueKobo = 1'245'000,
                          .cogsKobo = 800'000,
                          .grossProfitKobo = 445'000,
                          .marginPercent = 35.742,
                          .vatCollectedKobo = 93'000,
                          .salesTaxCollectedKobo = 0,
                          .totalUnits = 17};
    // The open shift has no close time, count or difference, so those columns print as "-".
    data.drawerAudit = {{.shiftId = "shift-open",
                         .cashierName = "Ada Obi",
                         .openedAt = at(14, 0),
                         .status = "OPEN",
                         .openingFloatKobo = 1'000'000,
                         .cashSalesKobo = 400'000,
                         .expectedCashKobo = 1'430'000},
                        {.shiftId = "shift-closed",
                         .cashierName = "Bola Ade",
                         .openedAt = at(8, 0),
                         .closedAt = at(13, 55),
                         .status = "CLOSED",
                         .openingFloatKobo = 1'000'000,
                         .cashSalesKobo = 600'000,
                         .expectedCashKobo = 1'600'000,
                         .countedCashKobo = 1'570'000,
                         .cashDifferenceKobo = -30'000}};
    // The first name carries accented letters and ₦, which the PDF text must fold.
    data.products = {{.productId = "p1",
                      .productName = QStringLiteral("Crème Brûlée ₦ Tin"),
                      .categoryName = "Bakery",
                      .quantitySold = 12,
                      .revenueKobo = 900'000,
                      .costKobo = 600'000,
                      .grossProfitKobo = 300'000,
                      .marginPercent = 33.333},
                     {.productId = "p2",
                      .productName = "Bread",
                      .categoryName = "General",
                      .quantitySold = 5,
                      .revenueKobo = 350'000,
                      .costKobo = 200'000,
                      .grossProfitKobo = 150'000,
                      .marginPercent = 42.857}};
    // The cleared cart holds 2 x 50,000 + 80,000 = 180,000 kobo, NGN 1,800.00, in 3 units.
    data.voids = {
        {.occurredAt = at(16, 20),
         .staffName = "Ada Obi",
         .cleared = true,
         .lines = {line("Bread", 2, 50'000), line("Milk", 1, 80'000)}},
        {.occurredAt = at(11, 5), .staffName = "Bola Ade", .lines = {line("Sugar", 1, 30'000)}}};
    data.discountedSales = {discountedSale("R-1773400000000", 5'000, 445'000, at(15, 10))};
    return data;
}

ReportPdfData emptyDay() {
    ReportPdfData data;
    data.start = kDayStart.toUTC();
    data.end = kDayStart.addDays(1).toUTC();
    return data;
}

// buildNow builds on the calling thread and stamps kGenerated as the generation time.
PdfReading build(const ReportPdfData& data, const std::vector<ReportSection>& sections,
                 const QString& storeName = QStringLiteral("Mama Ngozi Store")) {
    return readPdf(ReportPdfBuilder::buildNow(data, sections, storeName, kGenerated));
}

bool hasLine(const QString& text, const QString& pattern) {
    // Multiline mode makes ^ and $ anchor at each text line, not only at the ends of the whole
    // text.
    return text.contains(QRegularExpression(pattern, QRegularExpression::MultilineOption));
}

std::vector<ReportSection> allSections() {
    return {kReportSections.begin(), kReportSections.end()};
}

}  // namespace

TEST(ReportPdfBuilderTest, AmountsDatesAndPeriods) {
    struct Amount {
        std::int64_t kobo;
        QString text;
    };
    const Amount amounts[] = {
        {-123'456, "(NGN 1,234.56)"},
        {0, "NGN 0.00"},
        {5, "NGN 0.05"},
        {123'456'789, "NGN 1,234,567.89"},
        {std::numeric_limits<std::int64_t>::min(), "(NGN 92,233,720,368,547,758.08)"},
    };
    // Negative amounts go in parentheses, and the most negative int64, whose magnitude fits in no
    // int64, must still print in full.
    for (const Amount& a : amounts) EXPECT_EQ(ReportPdfBuilder::ngn(a.kobo), a.text) << a.kobo;

    EXPECT_EQ(ReportPdfBuilder::date(at(14, 5).toUTC()), "13/03/2026");
    EXPECT_EQ(ReportPdfBuilder::dateTime(at(14, 5).toUTC()), "13/03/2026 14:05");

    // Bounds come as UTC instants; the period is read in local time.
    const QDateTime monday(QDate(2026, 3, 9), QTime(0, 0));
    struct Period {
        QDateTime start;
        QDateTime end;
        QString text;
    };
    // One date shows when the end is at or before the next midnight, even when it equals the
    // start. An end past that midnight shows the start day and the end's own day, and a week ends
    // on the day before its closing midnight.
    const Period periods[] = {
        {kDayStart, kDayStart.addDays(1), "13/03/2026"},
        {monday, monday.addDays(7), "09/03/2026 - 15/03/2026"},
        {kDayStart, QDateTime(QDate(2026, 3, 14), QTime(10, 30)), "13/03/2026 - 14/03/2026"},
        {kDayStart, QDateTime(QDate(2026, 3, 13), QTime(0, 30)), "13/03/2026"},
        {kDayStart, kDayStart, "13/03/2026"},
    };
    for (const Period& p : periods)
        EXPECT_EQ(ReportPdfBuilder::period(p.start.toUTC(), p.end.toUTC()), p.text)
            << p.text.toStdString();
}

TEST(ReportPdfBuilderTest, OneSectionIsTitledByItAndSeveralUnderFinancialReports) {
    // With one section, the document takes that section's title and fits on one page.
    const PdfReading one = build(fullDay(), {ReportSection::profitAndLoss});
    EXPECT_TRUE(hasLine(one.info, "^Title:\\s+Profit & Loss$")) << one.info.toStdString();
    EXPECT_TRUE(hasLine(one.info, "^Pages:\\s+1$"));
    // The header names the report; the body has no heading of its own.
    EXPECT_EQ(one.text.count(QStringLiteral("Profit & Loss")), 1) << one.text.toStdString();
    EXPECT_FALSE(one.text.contains(QStringLiteral("Financial Reports")));
    EXPECT_TRUE(one.text.contains(QStringLiteral("Mama Ngozi Store")));
    EXPECT_TRUE(one.text.contains(QStringLiteral("Period: 13/03/2026")));
    EXPECT_TRUE(one.text.contains(QStringLiteral("Generated by QUILLO on 13/03/2026 18:30")));

    // The pages of this one are kept beside the screenshots, to be looked at.
    const PdfReading all =
        readPdf(ReportPdfBuilder::buildNow(fullDay(), allSections(),
                                           QStringLiteral("Mama Ngozi Store"), kGenerated),
                QStringLiteral("report_pdf-all_reports"));
    EXPECT_TRUE(hasLine(all.info, "^Title:\\s+Financial Reports$")) << all.info.toStdString();
    // Each title must come after the previous one. Starting at 0 with a strict greater-than also
    // requires the header to come before the first title, and max keeps from unchanged when a
    // title is not found.
    qsizetype from = 0;
    for (const ReportSection section : kReportSections) {
        const qsizetype found = all.text.indexOf(reportSectionTitle(section), from);
        EXPECT_GT(found, from) << reportSectionTitle(section).toStdString();
        from = std::max(from, found);
    }
}

TEST(ReportPdfBuilderTest, NoSectionIsRefused) {
    // buildNow throws the ArgumentError straight to the caller.
    try {
        ReportPdfBuilder::buildNow(fullDay(), {}, QStringLiteral("Shop"));
        FAIL() << "no section must fail";
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.displayText(), "Invalid argument(s): Choose at least one report.");
    }
    // Off the calling thread the same failure reaches the caller unwrapped.
    QFuture<QByteArray> building = ReportPdfBuilder::build(fullDay(), {}, QStringLiteral("Shop"));
    EXPECT_THROW(await(building), ArgumentError);
}

TEST(ReportPdfBuilderTest, StoreLineAndFoldedTexts) {
    // A store name of only spaces leaves the store line out, so the text opens with the report
    // title.
    const PdfReading blank = build(fullDay(), {ReportSection::productPerformance}, "   ");
    const QStringList lines = blank.text.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().trimmed().startsWith(QStringLiteral("Product Performance")))
        << lines.first().toStdString();

    // Accented letters lose their marks and ₦ becomes NGN in store and product names alike, so no
    // ₦ remains.
    const PdfReading named =
        build(fullDay(), {ReportSection::productPerformance}, QStringLiteral("Café Ìyá ₦"));
    EXPECT_TRUE(named.text.contains(QStringLiteral("Cafe Iya NGN"))) << named.text.toStdString();
    EXPECT_TRUE(named.text.contains(QStringLiteral("Creme Brulee NGN Tin")));
    EXPECT_FALSE(named.text.contains(QStringLiteral("₦")));
    // Row figures are 350,000 kobo revenue, 200,000 cost and 150,000 profit, and the 42.857 margin
    // prints as 42.9%.
    EXPECT_TRUE(hasLine(named.text,
                        "Bread\\s+General\\s+5\\s+NGN 3,500.00\\s+NGN 2,000.00\\s+"
                        "NGN 1,500.00\\s+42.9%"));
}

TEST(ReportPdfBuilderTest, FiguresOfEveryReport) {
    const QString text = build(fullDay(), allSections()).text;
    // The net subtotal is 1,250,000 - 5,000 = 1,245,000 kobo. Deductions print in parentheses, and
    // the statement's percentages are shares of the net revenue.
    const QStringList expected = {
        "Completed sales\\s+Shifts",
        "Discounts granted\\s+\\(NGN 50.00\\)",
        "Net subtotal\\s+NGN 12,450.00",
        "Grand total revenue\\s+NGN 13,380.00",
        "Card\\s+NGN 3,380.00",
        "Cash out \\(pay-outs\\)\\s+\\(NGN 200.00\\)",
        "Over / \\(short\\)\\s+\\(NGN 300.00\\)",
        "Gross margin",
        "Cost of goods sold\\s+\\(NGN 8,000.00\\)\\s+64.3%",
        "Gross profit\\s+NGN 4,450.00\\s+35.7%",
        "Net sales revenue\\s+NGN 12,450.00\\s+100.0%",
        // The open shift has no count yet; the closed one shows its shortage. Where the page
        // has room, the opening time stays on its date's line.
        "Ada Obi\\s+13/03/2026 14:00\\s+Open\\s+NGN 10,000.00\\s+NGN 4,000.00\\s+"
        "NGN 14,300.00\\s+-\\s+-$",
        "Bola Ade\\s+13/03/2026 08:00\\s+Closed\\s+NGN 10,000.00\\s+NGN 6,000.00\\s+"
        "NGN 16,000.00\\s+NGN 15,700.00\\s+\\(NGN 300.00\\)",
        "Cart cleared: 2 x Bread, 1 x Milk\\s+3\\s+NGN 1,800.00",
        "13/03/2026 11:05\\s+Bola Ade\\s+1 x Sugar\\s+1\\s+NGN 300.00",
        "R-1773400000000\\s+NGN 50.00\\s+NGN 4,450.00",
    };
    for (const QString& pattern : expected)
        EXPECT_TRUE(hasLine(text, pattern)) << pattern.toStdString() << "\n" << text.toStdString();
    // Summary values sit under their labels: items, value, carts cleared, discounts.
    EXPECT_TRUE(hasLine(text, "^\\s*4\\s+NGN 2,100.00\\s+1\\s+NGN 50.00$")) << text.toStdString();
}

TEST(ReportPdfBuilderTest, SalesTaxRowsOnlyWhenCollected) {
    struct Case {
        qint64 salesTax;
        int rows;  // one in the end of day, one in the statement
    };
    // Even one kobo collected adds the row to both reports, and zero hides both rows.
    for (const Case c : {Case{0, 0}, Case{1, 2}, Case{25'000, 2}}) {
        ReportPdfData data = fullDay();
        data.endOfDay.salesTaxKobo = c.salesTax;
        data.profitAndLoss.salesTaxCollectedKobo = c.salesTax;
        const QString text =
            build(data, {ReportSection::endOfDay, ReportSection::profitAndLoss}).text;
        EXPECT_EQ(text.count(QRegularExpression("Sales Tax collected")), c.rows) << c.salesTax;
    }
}

TEST(ReportPdfBuilderTest, ZeroNetRevenueShowsNoShares) {
    ReportPdfData data = fullDay();
    // Discounts cancel the gross revenue, so the net is zero and the percentage column shows "-".
    data.profitAndLoss = {.grossRevenueKobo = 5'000,
                          .discountsKobo = 5'000,
                          .netRevenueKobo = 0,
                          .cogsKobo = 3'000,
                          .grossProfitKobo = -3'000};
    const QString text = build(data, {ReportSection::profitAndLoss}).text;
    EXPECT_TRUE(hasLine(text, "Cost of goods sold\\s+\\(NGN 30.00\\)\\s+-$")) << text.toStdString();
    EXPECT_TRUE(hasLine(text, "Gross profit\\s+\\(NGN 30.00\\)\\s+-$"));

    // A negative net still gives shares.
    data.profitAndLoss.netRevenueKobo = -1'000;
    const QString negative = build(data, {ReportSection::profitAndLoss}).text;
    // 3,000 over a -1,000 net is -300.0%, so only an exactly zero net hides the shares.
    EXPECT_TRUE(hasLine(negative, "Cost of goods sold\\s+\\(NGN 30.00\\)\\s+-300.0%"))
        << negative.toStdString();
}

TEST(ReportPdfBuilderTest, EmptyListsShowTheirNotes) {
    // Every list is empty, so each section falls back to its note.
    const QString text = build(emptyDay(), allSections()).text;
    for (const QString& note : {QStringLiteral("No payments in this period."),
                                QStringLiteral("No shifts in this period."),
                                QStringLiteral("No products sold in this period."),
                                QStringLiteral("No items were voided in this period."),
                                QStringLiteral("No discounts were given in this period.")})
        EXPECT_TRUE(text.contains(note)) << note.toStdString();
    // An empty audit or ranking gives only its note, no summary.
    EXPECT_FALSE(text.contains(QStringLiteral("Total over / (short)")));
    EXPECT_FALSE(text.contains(QStringLiteral("Products sold")));
    // The void summary still shows when there are no voids.
    EXPECT_TRUE(text.contains(QStringLiteral("Items voided")));
}

TEST(ReportPdfBuilderTest, LongVoidLogRunsOverPagesUnderItsHeaderRow) {
    ReportPdfData data = emptyDay();
    // Sixty single-line voids, a minute apart, give more rows than one page holds.
    for (int i = 0; i < 60; ++i)
        data.voids.push_back({.occurredAt = at(20, 0).addSecs(-60 * i),
                              .staffName = QStringLiteral("Staff %1").arg(i),
                              .lines = {line(QStringLiteral("Item %1").arg(i), 1, 100)}});
    const PdfReading document = build(data, {ReportSection::voidsAndDiscounts});
    const QStringList pages = document.pages();
    ASSERT_GT(pages.size(), 1);
    // The page count in the info must match the pages found in the text.
    EXPECT_TRUE(hasLine(document.info, QStringLiteral("^Pages:\\s+%1$").arg(pages.size())));
    const QRegularExpression headerRow(
        QStringLiteral("^\\s*Time\\s+Staff\\s+Items\\s+Qty\\s+Value$"),
        QRegularExpression::MultilineOption);
    const QRegularExpression voidRow(QStringLiteral("^\\s*\\d\\d/03/2026 \\d\\d:\\d\\d\\s+Staff"),
                                     QRegularExpression::MultilineOption);
    int rows = 0;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QString& page = pages.at(i);
        const QRegularExpressionMatch header = headerRow.match(page);
        ASSERT_TRUE(header.hasMatch()) << "page " << i + 1 << "\n" << page.toStdString();
        const QRegularExpressionMatch firstRow = voidRow.match(page);
        // A page without void rows only needs the header row.
        if (firstRow.hasMatch()) {
            EXPECT_LT(header.capturedStart(), firstRow.capturedStart()) << "page " << i + 1;
        }
        // Counting rows over all pages checks that none is lost or repeated at a page break.
        rows += static_cast<int>(page.count(voidRow));
        EXPECT_TRUE(page.contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size())))
            << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("Mama Ngozi Store")));
        EXPECT_TRUE(page.contains(QStringLiteral("Period: 13/03/2026")));
    }
    EXPECT_EQ(rows, 60);
}

TEST(ReportPdfBuilderTest, SummaryStripsShowEveryFigureWhole) {
    struct Case {
        qint64 discounts;
        QString shown;
    };
    // Both discount totals are far wider than usual; the second is more than a trillion naira.
    const Case cases[] = {
        {1'234'582'800, "NGN 12,345,828.00"},
        {123'456'789'012'345, "NGN 1,234,567,890,123.45"},
    };
    for (const Case& c : cases) {
        ReportPdfData data = fullDay();
        data.discountedSales = {discountedSale("R-1", c.discounts, 445'000, at(15, 10))};
        // With Bread at 999,999,999 kobo, the void value is 2 x 999,999,999 + 80,000 + 30,000 =
        // 2,000,109,998 kobo, NGN 20,001,099.98.
        data.voids.front().lines.front().unitPriceKobo = 999'999'999;
        const QString text = build(data, {ReportSection::voidsAndDiscounts}).text;
        EXPECT_TRUE(text.contains(c.shown)) << text.toStdString();
        EXPECT_TRUE(text.contains("NGN 20,001,099.98")) << text.toStdString();
        // Neither an ellipsis character nor three dots may appear, so no figure is cut short.
        EXPECT_FALSE(text.contains(QStringLiteral("\u2026")));
        EXPECT_FALSE(text.contains(QStringLiteral("...")));
    }
}

TEST(ReportPdfBuilderTest, TableCellsBreakOnlyBetweenWords) {
    // Amounts in the millions leave the audit's text columns little room.
    ReportPdfData data = emptyDay();
    // Four closed shifts with the same large amounts, opened a minute apart, each 126,010 kobo
    // short.
    for (int i = 0; i < 4; ++i)
        data.drawerAudit.push_back({.shiftId = QStringLiteral("s-%1").arg(i),
                                    .cashierName = QStringLiteral("Cashier %1").arg(i + 1),
                                    .openedAt = at(17, 30 + i),
                                    .closedAt = at(22, 0),
                                    .status = "CLOSED",
                                    .openingFloatKobo = 1'234'582'800,
                                    .cashSalesKobo = 9'876'543'210,
                                    .expectedCashKobo = 11'111'126'010,
                                    .countedCashKobo = 11'111'000'000,
                                    .cashDifferenceKobo = -126'010});
    const PdfReading pdf =
        readPdf(ReportPdfBuilder::buildNow(data, {ReportSection::drawerAudit},
                                           QStringLiteral("Mama Ngozi Store"), kGenerated),
                QStringLiteral("report_pdf-drawer_audit_millions"));
    const QString& text = pdf.text;
    // Each date, time, amount and name part is whole on some line: nothing split inside.
    EXPECT_EQ(text.count(QRegularExpression("13/03/2026\\s+Closed")), 4) << text.toStdString();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(text.contains(QStringLiteral("17:3%1").arg(i))) << i;
        EXPECT_TRUE(text.contains(QStringLiteral("Cashier %1").arg(i + 1))) << i;
    }
    // The amounts work out as 1,234,582,800 kobo = 12,345,828.00, 9,876,543,210 = 98,765,432.10,
    // 11,111,126,010 = 111,111,260.10 and 11,111,000,000 = 111,110,000.00. Each must appear whole
    // once per row.
    EXPECT_EQ(text.count("12,345,828.00"), 4);
    EXPECT_EQ(text.count("98,765,432.10"), 4);
    EXPECT_EQ(text.count("111,111,260.10"), 4);
    EXPECT_EQ(text.count("111,110,000.00"), 4);
    // A year split after its first two digits would leave the start of a date on one line and its
    // end on the next, which this rejects.
    EXPECT_FALSE(text.contains(QRegularExpression("13/03/20(?!26)"))) << text.toStdString();
}

TEST(ReportPdfBuilderTest, HeadingsAndStripsStayWithTheStartOfTheirTables) {
    // Growing lists move every later heading down a row at a time, so some run puts each of
    // them at the foot of a page.
    const std::pair<QString, QString> heads[] = {
        {"Drawer Audit", "Cashier\\s+Opened\\s+Status"},
        {"Product Performance", "Product\\s+Category\\s+Qty"},
        {"Void log", "Time\\s+Staff\\s+Items"},
        {"Discounted sales", "Time\\s+Receipt\\s+Discount"},
    };
    // Each step adds a payment row ahead of the later sections and also lengthens the void log,
    // which starts at 40 voids.
    for (int n = 0; n < 36; ++n) {
        ReportPdfData data = fullDay();
        for (int i = 0; i < n; ++i)
            data.endOfDay.paymentTotals.emplace_back(QStringLiteral("method %1").arg(i), 100);
        for (int i = 0; i < 40 + n; ++i)
            data.voids.push_back({.occurredAt = at(20, 0).addSecs(-60 * i),
                                  .staffName = QStringLiteral("Staff %1").arg(i),
                                  .lines = {line(QStringLiteral("Item %1").arg(i), 1, 100)}});
        const QStringList pages = build(data, allSections()).pages();
        for (qsizetype p = 0; p < pages.size(); ++p) {
            for (const auto& [heading, tableHead] : heads) {
                // A heading alone on a line must have its table's header row on the same page, so
                // no heading is left stranded at the foot of a page.
                if (!hasLine(pages[p], "^\\s*" + heading + "$")) continue;
                EXPECT_TRUE(hasLine(pages[p], tableHead))
                    << heading.toStdString() << " ends page " << p + 1 << " with " << n
                    << " extra payment rows:\n"
                    << pages[p].toStdString();
            }
        }
    }
}
