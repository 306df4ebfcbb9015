/*
 * Seeds a test store with the rows that return screens read, so they can be tested against stored
 * data rather than a fake. The constructor writes one open shift and one customer who owes 1000
 * kobo. sell() then writes a completed sale with its lines and any product not yet on file.
 * returned() writes an earlier return of one product against a sale. Every write goes through
 * store.sync, and the repository member is built on the same database, so what a test seeds is
 * what that repository reads back.
 */
#pragma once

#include "core/database/conn.h"
#include "core/database/rows.h"
#include "features/returns/application/returns_repository.h"
#include "support/sequence_id_generator.h"
#include "support/test_store.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace quillo::test {

// One line of a stored sale; the line total is price × quantity unless given, which is how the
// checkout stores a line whose price holds its taxes.
struct ShopLine {
    QString productId;
    QString name;
    qint64 quantity = 0;
    qint64 unitPriceKobo = 0;
    // Copied to the stored line as given; sell() adds neither this nor salesTaxKobo into the sale
    // row, whose VAT is always zero.
    qint64 vatKobo = 0;
    qint64 salesTaxKobo = 0;
    // A negative value means no total was given, and sell() then uses unitPriceKobo × quantity, so
    // 3 at 500 stores 1500. Zero or more is stored as it stands.
    qint64 lineTotalKobo = -1;
};

// A real store with a shop's products, an open shift, one customer on account and the sales and
// earlier returns a test asks for, written as the checkout and the returns repository write them.
class ReturnTestShop {
public:
    // Fixed seeding time; sales are stamped 60 seconds after it and earlier returns 120 seconds
    // after, so within this class a return always follows the sales it points at.
    static inline const QDateTime kSeeded = QDateTime::fromSecsSinceEpoch(1748000000);

    // Writes the shift and customer that a test's sales and returns can refer to; the customer
    // starts owing 1000 kobo.
    ReturnTestShop() {
        store.sync([](Conn& c) {
            c.insert(RegisterShiftsCompanion::insert({.id = "shift-1",
                                                      .cashierId = "staff-1",
                                                      .cashierName = "Ada Obi",
                                                      .openedAt = kSeeded}));
            c.insert(CustomersCompanion::insert({.id = "cust-1",
                                                 .fullName = "Chidi Okafor",
                                                 .outstandingBalanceKobo = 1000,
                                                 .createdAt = kSeeded,
                                                 .updatedAt = kSeeded}));
        });
    }

    // A completed sale with its lines in the given order; each product is put on file.
    void sell(const QString& id, const QString& receipt, std::vector<ShopLine> lines,
              std::optional<QString> customer = std::nullopt,
              const QString& paymentMethod = QStringLiteral("cash")) {
        store.sync([=](Conn& c) {
            // The sale's total sums the same per-line figure the line rows store below. For
            // example, a line of 2 × 1075 and a line with a given total of 900 give 3050.
            qint64 total = 0;
            for (const ShopLine& line : lines) {
                total += line.lineTotalKobo < 0 ? line.unitPriceKobo * line.quantity
                                                : line.lineTotalKobo;
            }
            // Subtotal and total are the same figure and VAT is zero, so a line's own tax amounts
            // never show on the sale row.
            SalesCompanion sale = SalesCompanion::insert({.id = id,
                                                          .receiptNumber = receipt,
                                                          .subtotalKobo = total,
                                                          .vatKobo = 0,
                                                          .totalKobo = total,
                                                          .paymentMethod = paymentMethod,
                                                          .completedAt = kSeeded.addSecs(60)});
            // With a customer id, the sale always carries the seeded customer's name, whatever id
            // is passed.
            if (customer) {
                sale.customerId = *customer;
                sale.customerName = QStringLiteral("Chidi Okafor");
            }
            c.insert(sale);
            // Counts lines from 1, so line ids read <sale id>-l1, <sale id>-l2 in the order the
            // lines were given.
            int n = 0;
            for (const ShopLine& line : lines) {
                // A product is written only the first time its id is seen, with cost at half the
                // unit price by integer division, so 1075 gives 537. Later sales of the same id
                // reuse the stored product and ignore a different name or price.
                if (!c.findById<Product>(line.productId)) {
                    c.insert(ProductsCompanion::insert({.id = line.productId,
                                                        .name = line.name,
                                                        .costPriceKobo = line.unitPriceKobo / 2,
                                                        .sellingPriceKobo = line.unitPriceKobo,
                                                        .createdAt = kSeeded,
                                                        .updatedAt = kSeeded}));
                }
                SaleLinesCompanion row = SaleLinesCompanion::insert(
                    {.id = id + QStringLiteral("-l%1").arg(++n),
                     .saleId = id,
                     .productId = line.productId,
                     .productName = line.name,
                     .quantity = line.quantity,
                     .unitPriceKobo = line.unitPriceKobo,
                     .lineTotalKobo = line.lineTotalKobo < 0 ? line.unitPriceKobo * line.quantity
                                                             : line.lineTotalKobo,
                     .vatKobo = line.vatKobo});
                row.salesTaxKobo = line.salesTaxKobo;
                c.insert(row);
            }
        });
    }

    // Units already returned against the sale, stored as the repository stores a return.
    void returned(const QString& saleId, const QString& productId, qint64 quantity) {
        store.sync([=](Conn& c) {
            // Numbers earlier returns from the count of stored returns. On an empty table the
            // first is earlier-1 with number RET-0001, zero-padded to at least four digits.
            const qint64 count = c.queryInteger(QStringLiteral("SELECT COUNT(*) FROM returns"));
            const QString returnId = QStringLiteral("earlier-%1").arg(count + 1);
            // All amounts are zero; the row records only how many units went back.
            ReturnsCompanion row = ReturnsCompanion::insert(
                {.id = returnId,
                 .returnNumber = QStringLiteral("RET-%1").arg(count + 1, 4, 10, QLatin1Char('0')),
                 .subtotalKobo = 0,
                 .vatKobo = 0,
                 .totalRefundKobo = 0,
                 .refundMethod = QStringLiteral("CASH"),
                 .reason = QStringLiteral("DEFECTIVE"),
                 .createdAt = kSeeded.addSecs(120)});
            // Ties the return to the given sale id; nothing here checks that such a sale exists.
            row.originalSaleId = saleId;
            c.insert(row);
            // One line per return, with the product id also standing as its name.
            c.insert(ReturnLinesCompanion::insert({.id = returnId + QStringLiteral("-l"),
                                                   .returnId = returnId,
                                                   .productId = productId,
                                                   .productName = productId,
                                                   .quantity = quantity,
                                                   .unitPriceKobo = 0,
                                                   .lineTotalKobo = 0,
                                                   .vatKobo = 0,
                                                   .restockAction = QStringLiteral("RESTOCK")}));
        });
    }

    TestStore store;
    // Declared after store, so the database exists when the repository is built from store.db().
    // It is given a SequenceIdGenerator with "ret-".
    ReturnsRepository returns{store.db(), std::make_unique<SequenceIdGenerator>("ret-")};
};

}  // namespace quillo::test
