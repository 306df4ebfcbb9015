/*
 * Helpers shared by the catalogue tests. One turns an awaited operation into the display text of
 * its failure, and one gives a guard that always refuses. The rest seed products straight into a
 * test database and count a table's rows.
 */
#pragma once

#include "core/database/app_database.h"
#include "core/domain/errors.h"
#include "support/await.h"
#include "support/test_store.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <optional>

namespace quillo::test {

// The display text of the failure an operation ends with; empty when it succeeds.
template <typename Operation>
QString failureText(Operation operation) {
    // Only a QuilloError is caught; any other exception leaves the helper.
    try {
        await(operation());
    } catch (const QuilloError& error) {
        return error.displayText();
    }
    return {};
}

// A guard that refuses as the selling screen's would.
inline QCoro::Task<> refusingGuard() {
    // The co_return makes this a coroutine, so the throw happens inside the task's body.
    throw StateError(QStringLiteral("Access denied: Product catalogue"));
    co_return;
}

struct ProductSeed {
    QString id;
    QString name;
    std::optional<QString> categoryName;
    bool isActive = true;
    std::optional<QString> barcode = std::nullopt;
};

// Every seed gets cost 100, selling price 150 and one fixed time. The insert sets no active flag,
// so an inactive seed takes a second update by id.
inline void insertProduct(Conn& c, const ProductSeed& seed) {
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1748779200);
    ProductsCompanion row = ProductsCompanion::insert({.id = seed.id,
                                                       .barcode = seed.barcode,
                                                       .name = seed.name,
                                                       .categoryName = seed.categoryName,
                                                       .costPriceKobo = 100,
                                                       .sellingPriceKobo = 150,
                                                       .createdAt = at,
                                                       .updatedAt = at});
    c.insert(row);
    if (!seed.isActive) {
        ProductsCompanion off;
        off.isActive = false;
        c.updateById(off, seed.id);
    }
}

inline qint64 countRows(TestStore& store, const QString& table) {
    return store.sync([table](Conn& c) {
        // The table name is put into the SQL as it stands, inside double quotes.
        return c.queryInteger(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table));
    });
}

}  // namespace quillo::test
