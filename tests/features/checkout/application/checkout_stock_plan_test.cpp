// The sale's stock check and lot draw-down run inside every sale's transaction: they must find a
// product's movements and lots through their indexes, never by reading every row the store has
// kept.

#include "features/checkout/application/checkout_repository.h"

#include "support/query_plan.h"
#include "support/sequence_id_generator.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

TEST(CheckoutStockPlanTest, TheStockCheckAndLotDrawDownOfASaleSearchTheirIndexes) {
    TestStore store;
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1748000000);
    store.sync([at](Conn& c) {
        c.insert(ProductsCompanion::insert({.id = QStringLiteral("rice"),
                                            .name = QStringLiteral("Rice 5kg"),
                                            .costPriceKobo = 800,
                                            .sellingPriceKobo = 1000,
                                            .createdAt = at,
                                            .updatedAt = at}));
        c.insert(StockMovementsCompanion::insert({.id = QStringLiteral("opening"),
                                                  .productId = QStringLiteral("rice"),
                                                  .movementType = QStringLiteral("IN"),
                                                  .quantityDelta = 50,
                                                  .referenceType = QStringLiteral("OPENING_STOCK"),
                                                  .referenceId = QStringLiteral("rice"),
                                                  .occurredAt = at}));
        c.insert(RegisterShiftsCompanion::insert({.id = QStringLiteral("shift-1"),
                                                  .cashierId = QStringLiteral("staff-1"),
                                                  .cashierName = QStringLiteral("Ada Obi"),
                                                  .openedAt = at}));
    });
    SequenceIdGenerator ids{QStringLiteral("id-")};
    FakeClock clock{at};
    CheckoutRepository repo{store.db(), ids, clock};
    CheckoutCommand command;
    CatalogProduct rice;
    rice.id = QStringLiteral("rice");
    rice.name = QStringLiteral("Rice 5kg");
    rice.sellingPriceKobo = 1000;
    rice.costPriceKobo = 800;
    command.lines.push_back({rice, 2});
    command.paymentMethod = PaymentMethod::cash;
    command.shiftId = QStringLiteral("shift-1");
    command.taxInclusive = true;
    command.vatBasisPoints = 750;
    command.cashierName = QStringLiteral("Ada Obi");

    StatementLog log(store.db());
    log.start();
    await(repo.completeSale(command));
    const QStringList statements = log.stop();

    // Stock movements and lots are kept for ever; the sale reads a product's own rows of each.
    for (const QString& table :
         {QStringLiteral("stock_movements"), QStringLiteral("product_batches")}) {
        SCOPED_TRACE(table.toStdString());
        const QStringList reads = store.sync([statements, table](Conn& c) {
            QStringList found;
            for (const QString& sql : statements)
                if (sql.trimmed().startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive) &&
                    sql.contains(table))
                    found << readsOf(queryPlan(c, sql), sql, table);
            return found;
        });
        ASSERT_FALSE(reads.isEmpty()) << statements.join(u'\n').toStdString();
        for (const QString& step : reads)
            EXPECT_TRUE(step.startsWith(QStringLiteral("SEARCH "))) << step.toStdString();
    }
    expectNoDanglingReferences(store.db());
}
