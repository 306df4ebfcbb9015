/*
 * Shared fixture for the reports screen tests. seedTradingDay writes the day's rows in one sync
 * call, and services() bundles the repositories, the config loader and the fakes the view model
 * takes. Members are built in declaration order, so store and clock come before the reports
 * repository, the till audit and the Z report service constructed from them, all over the same
 * database.
 */
#pragma once

// A store with a trading day of 13 March 2026 for the reports screen: two sales (one discounted,
// to a walk-in customer), an open and a closed shift, a cleared cart and two single voids, and
// the services the screen takes, on a clock fixed at noon that day.

#include "features/register/application/z_report_service.h"
#include "features/reports/application/reports_repository.h"
#include "features/reports/application/till_audit_report.h"
#include "features/reports/presentation/reports_screen_view_model.h"
#include "support/fake_file_dialogs.h"
#include "support/fake_url_opener.h"
#include "support/test_store.h"

namespace quillo::test {

// Fixed noon on the trading day; the fake clock and the void event times are set from it.
inline const QDateTime kReportsNoon(QDate(2026, 3, 13), QTime(12, 0));

// Writes one cart.void event by and about staff-<staff>, minute minutes before noon: 11:50 for v1,
// 11:40 for v2 and 11:30 for v3. The staff name and lines are spliced into the JSON text as
// written, so they must already be valid inside it.
inline void insertVoid(Conn& c, const QString& id, const QString& staff, int minute,
                       const QString& lines, bool cleared = false) {
    c.insert(StaffAccessEventsCompanion::insert(
        {.id = id,
         .actorId = "staff-" + staff,
         .targetId = "staff-" + staff,
         .action = "cart.void",
         .detailsJson = QStringLiteral(R"({"staffName":"%1","cleared":%2,"lines":[%3]})")
                            .arg(staff, cleared ? "true" : "false", lines),
         .occurredAt = kReportsNoon.addSecs(-60 * minute)}));
}

// Builds one JSON void line in which the name doubles as the product id.
inline QString voidLine(const QString& name, int quantity, int unitPriceKobo) {
    return QStringLiteral(R"({"productId":"%1","name":"%1","quantity":%2,"unitPriceKobo":%3})")
        .arg(name)
        .arg(quantity)
        .arg(unitPriceKobo);
}

class ReportsFixture {
protected:
    void seedTradingDay() {
        store.sync([](Conn& c) {
            c.insert(ProductsCompanion::insert({.id = "p-bread",
                                                .name = "Bread",
                                                .categoryName = "Bakery",
                                                .costPriceKobo = 50'000,
                                                .sellingPriceKobo = 80'000,
                                                .createdAt = kReportsNoon,
                                                .updatedAt = kReportsNoon}));
            // Each sale is timed at hour:15 and gets one payment and one Bread line. Total =
            // subtotal − discount, and the line quantity is subtotal / 80,000 in integer division,
            // so subtotals should be multiples of the price.
            const auto sale = [&c](const QString& id, int hour, qint64 subtotal, qint64 discount,
                                   const QString& method, std::optional<QString> customer) {
                const QDateTime at(QDate(2026, 3, 13), QTime(hour, 15));
                c.insert(SalesCompanion::insert({.id = id,
                                                 .receiptNumber = "R-" + id,
                                                 .customerName = customer,
                                                 .subtotalKobo = subtotal,
                                                 .discountKobo = discount,
                                                 .vatKobo = 0,
                                                 .totalKobo = subtotal - discount,
                                                 .paymentMethod = method,
                                                 .completedAt = at}));
                c.insert(SalePaymentsCompanion::insert({.id = id + "-pay",
                                                        .saleId = id,
                                                        .paymentMethod = method,
                                                        .amountKobo = subtotal - discount}));
                c.insert(SaleLinesCompanion::insert({.id = id + "-line",
                                                     .saleId = id,
                                                     .productId = "p-bread",
                                                     .productName = "Bread",
                                                     .quantity = subtotal / 80'000,
                                                     .unitPriceKobo = 80'000,
                                                     .lineTotalKobo = subtotal,
                                                     .vatKobo = 0}));
            };
            // s1 is 3 loaves, 240,000 in cash to a named customer; s2 is 2 loaves, 160,000 less
            // 10,000, by card with no customer. The day totals 390,000 kobo, of which 240,000 is
            // cash.
            sale("s1", 9, 240'000, 0, "cash", QStringLiteral("Chioma Eze"));
            sale("s2", 10, 160'000, 10'000, "card", std::nullopt);
            // Expected 740,000 = float 500,000 + cash sales 240,000, and the count of 735,000
            // leaves a 5,000 shortfall.
            c.insert(RegisterShiftsCompanion::insert(
                {.id = "closed-shift-0001",
                 .cashierId = "staff-1",
                 .cashierName = "Bola Ade",
                 .openedAt = QDateTime(QDate(2026, 3, 13), QTime(7, 0)),
                 .closedAt = QDateTime(QDate(2026, 3, 13), QTime(10, 30)),
                 .openingFloatKobo = 500'000,
                 .closingCountedCashKobo = 735'000,
                 .expectedCashKobo = 740'000,
                 .cashDifferenceKobo = -5'000,
                 .totalCashSalesKobo = 240'000}));
            // A shift is stored open and closed later.
            RegisterShiftsCompanion close;
            // The change carries only the status.
            close.status = QStringLiteral("CLOSED");
            c.updateById(close, QStringLiteral("closed-shift-0001"));
            // The open shift began at 10:45, after the closed one ended.
            c.insert(RegisterShiftsCompanion::insert(
                {.id = "open-shift-0002",
                 .cashierId = "staff-2",
                 .cashierName = "Ada Obi",
                 .openedAt = QDateTime(QDate(2026, 3, 13), QTime(10, 45)),
                 .openingFloatKobo = 500'000}));
            // v1 clears a cart of 2 Bread at 80,000 and 1 Milk at 120,000, 280,000 in all; v2 and
            // v3 are single voids by the other staff member, of 300 and 500.
            insertVoid(c, "v1", "Ada", 10,
                       voidLine("Bread", 2, 80'000) + "," + voidLine("Milk", 1, 120'000), true);
            insertVoid(c, "v2", "Bola", 20, voidLine("Soap", 1, 300));
            insertVoid(c, "v3", "Bola", 30, voidLine("Salt", 1, 500));
        });
    }

    // The config loader captures this, so it hands back a ready future holding the config as it
    // stands when called.
    ReportsScreenViewModel::Services services() {
        return {
            .reports = reports,
            .audit = audit,
            .configLoader =
                [this] { return QtFuture::makeReadyFuture(std::optional<StoreConfig>(config)); },
            .fileDialogs = fileDialogs,
            .urlOpener = opener};
    }

    TestStore store;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(kReportsNoon);
    ReportsRepository reports{store.db(), clock};
    TillAuditReport audit{store.db()};
    ZReportService zReports{store.db(), clock};
    FakeFileDialogs fileDialogs;
    std::shared_ptr<FakeUrlOpener> opener = std::make_shared<FakeUrlOpener>();
    // Only the store name is set; every other config field keeps its default.
    StoreConfig config = [] {
        StoreConfig c;
        c.storeName = QStringLiteral("Mama Ngozi Store");
        return c;
    }();
};

}  // namespace quillo::test
