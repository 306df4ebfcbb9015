/*
 * Builds a year-old store once per process and hands out the same instance on every call. On first
 * use it writes random-byte picture files and a minimal settings JSON into a temporary folder. It
 * then fills a database in that folder in one transaction: products first, then sales whose every
 * line has a matching OUT movement, then IN restocks until the ledger reaches kMovements.
 * YearStore only derives file paths from its folder, and storeNameOf reads a store name back
 * through StoreConfig.
 */
#pragma once

// A store after a year of trade: 10,000 products, 100,000 sales of two lines each, 500,000 stock
// movements and 200 local product pictures, with its configuration file. Built once per run.

#include "core/database/app_database.h"
#include "features/settings/domain/store_config.h"
#include "support/await.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>

#include <random>

namespace quillo::bench {

inline constexpr int kProducts = 10'000;
inline constexpr int kSales = 100'000;
// Sales supply 2 × 100,000 = 200,000 OUT movements, and the restock loop adds the other 300,000.
// If kMovements were below twice kSales, that loop would add nothing and the ledger would exceed
// kMovements.
inline constexpr int kMovements = 500'000;
inline constexpr int kPictures = 200;
inline constexpr int kPictureBytes = 120'000;

// Every path is a fixed name under the one temporary folder. yearStore never writes snapshot().
struct YearStore {
    test::TempFolder folder;
    QString store() const { return folder.file(QStringLiteral("quillo.sqlite")); }
    QString support() const { return folder.path(); }
    QString snapshot() const { return folder.file(QStringLiteral("snapshot.sqlite")); }
};

// 7 gives "product-00007".
inline QString yearProductId(int i) {
    return QStringLiteral("product-%1").arg(i, 5, 10, QLatin1Char('0'));
}

// One transaction; the data layer keeps one prepared statement per table and column set.
inline YearStore& yearStore() {
    // The function-local static is initialised once by the immediately invoked lambda. The
    // YearStore is allocated with new and never deleted, so the returned reference stays valid to
    // the end of the program.
    static YearStore* store = [] {
        auto* s = new YearStore;
        QDir(s->support()).mkpath(QStringLiteral("product_images"));
        // A fixed seed makes the picture bytes identical on every run, independent of the seed-42
        // generator that picks the sale products.
        std::mt19937 random(7);
        QStringList pictures;
        for (int i = 0; i < kPictures; ++i) {
            QByteArray bytes(kPictureBytes, '\0');
            for (char& b : bytes) b = static_cast<char>(random());
            const QString path =
                QDir(s->support()).filePath(QStringLiteral("product_images/%1.jpg").arg(i));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            pictures << path;
        }
        QFile config(QDir(s->support()).filePath(QStringLiteral("store_settings_config.json")));
        config.open(QIODevice::WriteOnly);
        config.write(R"({"storeName":"Year Store"})");
        config.close();

        auto db = AppDatabase::inFolder(s->support());
        test::await(db->transaction([pictures](Conn& c) {
            std::mt19937 random(42);
            const QDateTime opened(QDate(2025, 1, 1), QTime(8, 0), Qt::UTC);
            for (int i = 0; i < kProducts; ++i) {
                ProductsCompanion p =
                    ProductsCompanion::insert({.id = yearProductId(i),
                                               .name = QStringLiteral("Product %1").arg(i),
                                               .costPriceKobo = 10'000 + i,
                                               .sellingPriceKobo = 12'000 + i,
                                               .createdAt = opened,
                                               .updatedAt = opened});
                // The first 200 products point at the local pictures, the next 100 at remote URLs,
                // and the remaining 9,700 have no image path.
                if (i < kPictures)
                    p.imagePath = std::optional<QString>(pictures[i]);
                else if (i < kPictures + 100)
                    p.imagePath = std::optional<QString>(
                        QStringLiteral("https://cdn.example.com/%1.jpg").arg(i));
                c.insert(p);
            }
            std::uniform_int_distribution<int> product(0, kProducts - 1);
            int movements = 0;
            for (int i = 0; i < kSales; ++i) {
                const QString sale = QStringLiteral("sale-%1").arg(i, 6, 10, QLatin1Char('0'));
                // Sales are 315 seconds apart, so sale 99,999 lands 31,499,685 seconds (about
                // 364.6 days) after opening.
                const QDateTime at = opened.addSecs(static_cast<qint64>(i) * 315);
                c.insert(SalesCompanion::insert({.id = sale,
                                                 .receiptNumber = QStringLiteral("R-%1").arg(i),
                                                 .subtotalKobo = 24'000,
                                                 .vatKobo = 1'800,
                                                 .totalKobo = 25'800,
                                                 .paymentMethod = QStringLiteral("cash"),
                                                 .completedAt = at}));
                for (int line = 0; line < 2; ++line) {
                    // Each line draws a product uniformly, so both lines of a sale can name the
                    // same product.
                    const QString item = yearProductId(product(random));
                    c.insert(
                        SaleLinesCompanion::insert({.id = sale + QStringLiteral("-%1").arg(line),
                                                    .saleId = sale,
                                                    .productId = item,
                                                    .productName = item,
                                                    .quantity = 1,
                                                    .unitPriceKobo = 12'000,
                                                    .lineTotalKobo = 12'000,
                                                    .vatKobo = 900}));
                    c.insert(StockMovementsCompanion::insert(
                        {.id = QStringLiteral("move-%1").arg(movements++),
                         .productId = item,
                         .movementType = QStringLiteral("OUT"),
                         .quantityDelta = -1,
                         .referenceType = QStringLiteral("SALE"),
                         .referenceId = sale,
                         .occurredAt = at}));
                }
            }
            // Each restock adds 24 units at the opening moment, all sharing one referenceId.
            while (movements < kMovements) {
                c.insert(StockMovementsCompanion::insert(
                    {.id = QStringLiteral("move-%1").arg(movements++),
                     .productId = yearProductId(product(random)),
                     .movementType = QStringLiteral("IN"),
                     .quantityDelta = 24,
                     .referenceType = QStringLiteral("ADJUSTMENT"),
                     .referenceId = QStringLiteral("restock"),
                     .occurredAt = opened}));
            }
        }));
        // Closes the seeding connection before the store is handed out, so later users open the
        // file themselves.
        test::await(db->close());
        return s;
    }();
    return *store;
}

// For the config written above, this yields "Year Store".
inline QString storeNameOf(const nlohmann::ordered_json& json) {
    return StoreConfig::fromJson(json).storeName;
}

}  // namespace quillo::bench
