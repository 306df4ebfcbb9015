/*
 * Tests CatalogSampleData, which seeds the sample catalogue into the store, fetches product
 * pictures in the background and gives existing products their sample barcodes. The fixture wires
 * it to a test database, a temporary support folder holding product_images, an HTTP getter that
 * can hold chosen addresses, ids drawn in sequence with the "s-" prefix, and a fake clock with
 * fake timers. Because the timers are fake, download deadlines pass only when a test advances
 * them. seedSampleProducts resolves once products, opening stock movements and outbox rows are
 * stored, and reports how many were inserted and how many pictures remain to fetch.
 * picturesFetched finishes once every download has either saved its file or been given up.
 */
#include "features/catalog/application/catalog_sample_data.h"

#include "catalog_test_support.h"
#include "support/await.h"
#include "support/fake_http_getter.h"
#include "support/sequence_id_generator.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <qcoro/qcorofuture.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>

using namespace quillo;
using namespace quillo::test;
using namespace std::chrono_literals;

namespace {

// Shorthand for one entry of the sample list; the tests use indices 0 to 44.
const CatalogSampleItem& item(std::size_t index) {
    return catalogSampleItems()[index];
}

// Answers from memory like the fake getter, except that the addresses it holds answer only when
// released (a download that hangs).
class HoldingHttpGetter final : public HttpGetter {
public:
    // A held address waits on the release future before the fake getter is asked, so its request
    // is recorded only after release. All held addresses share one promise, so they are released
    // together.
    QCoro::Task<HttpGetResponse> get(QUrl url, HttpGetLimits limits) override {
        if (held.contains(url.toString())) {
            ++waiting;
            QFuture<void> released = release.future();
            co_await released;
        }
        QCoro::Task<HttpGetResponse> answering = answers.get(url, limits);
        const HttpGetResponse response = co_await std::move(answering);
        co_return response;
    }

    FakeHttpGetter answers;
    QStringList held;
    int waiting = 0;
    QPromise<void> release;
};

class CatalogSampleDataTest : public ::testing::Test {
protected:
    // samples is declared last because it takes the database, getter, folder path, clock and
    // timers built before it.
    CatalogSampleDataTest()
        : samples(store.db(), http, support.path(),
                  std::make_unique<SequenceIdGenerator>(QStringLiteral("s-")), clock, timers) {
        // The promise is started once here; a test's finish call then releases every held request.
        http.release.start();
    }
    // Every test ends by checking that the database holds no dangling references.
    ~CatalogSampleDataTest() override { expectNoDanglingReferences(store.db()); }

    QString pictureFile(std::size_t index) const {
        return QDir(support.file("product_images")).filePath(item(index).imageFileName);
    }
    std::optional<Product> productNamed(const QString& name) {
        return store.sync([name](Conn& c) {
            return c.selectFirst<Product>(QStringLiteral("WHERE \"name\" = ?"), {name});
        });
    }
    std::array<qint64, 3> counts() {
        return {countRows(store, "products"), countRows(store, "stock_movements"),
                countRows(store, "sync_outbox")};
    }
    void givenProducts(std::vector<ProductSeed> seeds) {
        store.sync([seeds](Conn& c) {
            for (const ProductSeed& seed : seeds) insertProduct(c, seed);
        });
    }

    void answer(std::size_t index, int status, QByteArray body) {
        http.answers.answers.insert(QString::fromUtf8(item(index).imageUrl),
                                    {status, std::move(body)});
    }
    // Dereferences both the lookup and the image path, so the named product must exist and have a
    // path.
    QString imagePath(std::size_t index) { return *productNamed(item(index).name)->imagePath; }

    TestStore store;
    TempFolder support;
    HoldingHttpGetter http;
    // A fixed start time, so createdAt, updatedAt and occurredAt can be compared with
    // clock->now().
    std::shared_ptr<FakeClock> clock =
        std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 2), QTime(9, 30, 15), Qt::UTC));
    std::shared_ptr<FakeTimerFactory> timers = std::make_shared<FakeTimerFactory>(clock);
    CatalogSampleData samples;
};

TEST_F(CatalogSampleDataTest, FirstRunWithoutNetworkSeedsEverythingOnceWithWebAddresses) {
    const CatalogSampleData::Seeding seeded = await(samples.seedSampleProducts());
    // No answers are registered, so no picture is saved. Even so, all 45 products are stored, each
    // with an opening movement and an outbox row, and each keeps its web address as its image
    // path.
    EXPECT_EQ(seeded.inserted, 45);
    EXPECT_EQ(seeded.picturesToFetch, 45);
    await(samples.picturesFetched());
    EXPECT_EQ(counts(), (std::array<qint64, 3>{45, 45, 45}));

    const Product first = *productNamed(item(0).name);
    EXPECT_EQ(first.barcode, QString::fromUtf8(item(0).barcode));
    EXPECT_EQ(first.categoryName, QString::fromUtf8(item(0).categoryName));
    EXPECT_EQ(first.costPriceKobo, item(0).costPriceKobo);
    EXPECT_EQ(first.sellingPriceKobo, item(0).sellingPriceKobo);
    EXPECT_EQ(first.reorderLevel, item(0).reorderLevel);
    EXPECT_EQ(first.isTaxable, item(0).isTaxable);
    EXPECT_EQ(first.imagePath, QString::fromUtf8(item(0).imageUrl));
    EXPECT_EQ(first.productType, "STANDARD");
    EXPECT_EQ(first.wholesalePriceKobo, std::nullopt);
    EXPECT_EQ(first.createdAt, clock->now());
    EXPECT_EQ(first.updatedAt, clock->now());

    const StockMovement opening = store.sync([id = first.id](Conn& c) {
        return c.single<StockMovement>(QStringLiteral("WHERE \"product_id\" = ?"), {id});
    });
    EXPECT_EQ(opening.movementType, "IN");
    EXPECT_EQ(opening.quantityDelta, item(0).openingStock);
    EXPECT_EQ(opening.referenceType, "OPENING_STOCK");
    EXPECT_EQ(opening.referenceId, first.id);
    EXPECT_EQ(opening.reason, QStringLiteral("Sample catalogue initial inventory"));
    EXPECT_EQ(opening.occurredAt, clock->now());
    // Category names are stored on the products without creating category rows.
    EXPECT_EQ(countRows(store, "categories"), 0);

    const auto& requests = http.answers.requests;
    ASSERT_EQ(requests.size(), 45u);
    EXPECT_EQ(requests[0].url.toString(), QString::fromUtf8(item(0).imageUrl));
    // Each request is limited to 8,388,608 bytes (8 × 1024 × 1024) and a 10-second transfer.
    EXPECT_EQ(requests[0].limits.maxBodyBytes, 8'388'608);
    EXPECT_EQ(requests[0].limits.transferTimeout, 10s);
    EXPECT_TRUE(QDir(support.file("product_images")).isEmpty());
    EXPECT_EQ(first.imagePath, QString::fromUtf8(item(0).imageUrl));

    // A second run finds every sample already present and inserts nothing.
    EXPECT_EQ(await(samples.seedSampleProducts()).inserted, 0);
    EXPECT_EQ(counts(), (std::array<qint64, 3>{45, 45, 45}));
}

TEST_F(CatalogSampleDataTest, PicturesComeFromTheFolderOrAWholeDownloadWithinTheLimit) {
    QDir().mkpath(support.file("product_images"));
    // A file left in the folder by an earlier run is used at seeding time and never downloaded, so
    // only 44 pictures remain to fetch.
    QFile kept(pictureFile(1));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("from an earlier run");
    kept.close();
    answer(0, 200, "jpeg");
    answer(1, 200, "never fetched");
    // A 404, or a body one byte over kMaxPictureBytes, leaves the web address in place. A body of
    // exactly kMaxPictureBytes is saved.
    answer(2, 404, "not here");
    answer(3, 200, QByteArray(CatalogSampleData::kMaxPictureBytes + 1, 'x'));
    answer(4, 200, QByteArray(CatalogSampleData::kMaxPictureBytes, 'x'));

    const CatalogSampleData::Seeding seeded = await(samples.seedSampleProducts());
    EXPECT_EQ(seeded.picturesToFetch, 44);
    EXPECT_EQ(imagePath(1), pictureFile(1));
    await(samples.picturesFetched());

    EXPECT_EQ(productNamed(item(0).name)->imagePath, pictureFile(0));
    QFile downloaded(pictureFile(0));
    ASSERT_TRUE(downloaded.open(QIODevice::ReadOnly));
    EXPECT_EQ(downloaded.readAll(), QByteArray("jpeg"));
    EXPECT_EQ(productNamed(item(1).name)->imagePath, pictureFile(1));
    EXPECT_EQ(productNamed(item(2).name)->imagePath, QString::fromUtf8(item(2).imageUrl));
    EXPECT_EQ(productNamed(item(3).name)->imagePath, QString::fromUtf8(item(3).imageUrl));
    EXPECT_EQ(productNamed(item(4).name)->imagePath, pictureFile(4));

    for (const auto& request : http.answers.requests)
        EXPECT_NE(request.url.toString(), QString::fromUtf8(item(1).imageUrl));
    // No leftovers: only whole pictures within the limit reach the folder.
    QStringList files = QDir(support.file("product_images")).entryList(QDir::Files);
    files.sort();
    QStringList expected = {item(0).imageFileName, item(1).imageFileName, item(4).imageFileName};
    expected.sort();
    EXPECT_EQ(files, expected);
}

// A till without internet: the products are there at once, each picture gets a bounded time of
// its own, and one that hangs neither holds the products back nor the other pictures.
TEST_F(CatalogSampleDataTest, ProductsAreStoredAtOnceAndAHangingPictureIsGivenUp) {
    // Only the first picture's address hangs; the other 44 answer at once.
    http.held = {QString::fromUtf8(item(0).imageUrl)};
    for (std::size_t i = 1; i < 45; ++i) answer(i, 200, "jpeg");

    const CatalogSampleData::Seeding seeded = await(samples.seedSampleProducts());
    EXPECT_EQ(seeded.inserted, 45);
    EXPECT_EQ(countRows(store, "products"), 45);
    EXPECT_EQ(imagePath(0), QString::fromUtf8(item(0).imageUrl));

    // Every other picture arrives while the first still hangs.
    pumpUntil([&] { return imagePath(44) == pictureFile(44); });
    for (std::size_t i = 1; i < 45; ++i) EXPECT_EQ(imagePath(i), pictureFile(i)) << i;
    EXPECT_EQ(http.waiting, 1);
    EXPECT_FALSE(samples.picturesFetched().isFinished());

    // The deadline runs on the fake timers. One millisecond short of kDownloadDeadline the picture
    // is still awaited, and the last millisecond gives it up.
    timers->advance(CatalogSampleData::kDownloadDeadline - 1ms);
    QCoreApplication::processEvents();
    EXPECT_FALSE(samples.picturesFetched().isFinished());
    timers->advance(1ms);
    await(samples.picturesFetched());
    EXPECT_EQ(imagePath(0), QString::fromUtf8(item(0).imageUrl));
    EXPECT_FALSE(QFileInfo::exists(pictureFile(0)));

    // An answer after the deadline changes nothing.
    answer(0, 200, "late");
    // Releasing the held request lets it reach the fake getter as the 45th request, but its answer
    // comes after the deadline.
    http.release.finish();
    pumpUntil([&] { return http.answers.requests.size() == 45; });
    QCoreApplication::processEvents();
    EXPECT_EQ(imagePath(0), QString::fromUtf8(item(0).imageUrl));
}

// A picture the owner set while the download ran is kept.
TEST_F(CatalogSampleDataTest, ADownloadDoesNotReplaceAPictureSetMeanwhile) {
    http.held = {QString::fromUtf8(item(0).imageUrl)};
    answer(0, 200, "jpeg");
    await(samples.seedSampleProducts());
    const QString chosen = support.file("chosen.png");
    // The owner's picture is written straight to the database while the download is still held.
    store.sync([name = QString::fromUtf8(item(0).name), chosen](Conn& c) {
        c.execute(QStringLiteral("UPDATE \"products\" SET \"image_path\" = ? WHERE \"name\" = ?"),
                  {chosen, name});
    });
    http.release.finish();
    await(samples.picturesFetched());
    EXPECT_EQ(imagePath(0), chosen);
}

TEST_F(CatalogSampleDataTest, ProductsThatAlreadyStandForASampleAreNotSeededAgain) {
    givenProducts(
        {{"renamed", "My Own Milk Powder", std::nullopt, true, QString::fromUtf8(item(0).barcode)},
         {"retired", item(1).name, std::nullopt, false, QString::fromUtf8(item(1).barcode)},
         {"local", item(2).name, std::nullopt, true, QStringLiteral("LOCAL-2")}});

    // Item 0 matches by barcode under another name, item 1 by barcode although inactive, and item
    // 2 by exact name, so 3 of the 45 are skipped.
    EXPECT_EQ(await(samples.seedSampleProducts()).inserted, 42);

    EXPECT_EQ(countRows(store, "products"), 45);
    // The exact-name product took the sample barcode before the catalogue was walked.
    const Product local = store.sync([](Conn& c) { return c.getById<Product>("local"); });
    EXPECT_EQ(local.barcode, QString::fromUtf8(item(2).barcode));
    // Giving the existing product its sample barcode adds no outbox row; the 42 rows belong to the
    // inserted products.
    EXPECT_EQ(countRows(store, "sync_outbox"), 42);
}

TEST_F(CatalogSampleDataTest, AnItemMatchingTwoProductsStopsTheRunAndKeepsEarlierItems) {
    givenProducts(
        {{"by-barcode", "Something Else", std::nullopt, true, QString::fromUtf8(item(2).barcode)},
         {"by-name", item(2).name, std::nullopt, true, QStringLiteral("OTHER")}});

    // Item 2 matches one product by barcode and another by name, which stops the run with a
    // StateError.
    EXPECT_THROW(await(samples.seedSampleProducts()), StateError);

    // Items are stored one at a time in order. The 2 given products plus items 0 and 1 make 4
    // products, with 2 movements and 2 outbox rows.
    EXPECT_EQ(counts(), (std::array<qint64, 3>{4, 2, 2}));
    EXPECT_TRUE(productNamed(item(1).name).has_value());
}

TEST_F(CatalogSampleDataTest, BarcodeAlignmentTouchesOnlyExactNamesWithAFreeSampleCode) {
    givenProducts(
        {{"exact", item(5).name, std::nullopt, true, QStringLiteral("OLD-5")},
         {"bare", item(6).name, std::nullopt, false},
         {"case", QString::fromUtf8(item(7).name).toLower(), std::nullopt, true,
          QStringLiteral("OLD-7")},
         {"blocked", item(8).name, std::nullopt, true, QStringLiteral("OLD-8")},
         {"holder", "Holder", std::nullopt, true, QString::fromUtf8(item(8).barcode)},
         {"twin-a", item(9).name, std::nullopt, true, QStringLiteral("OLD-9A")},
         {"twin-b", item(9).name, std::nullopt, true, QStringLiteral("OLD-9B")},
         {"same", item(10).name, std::nullopt, true, QString::fromUtf8(item(10).barcode)}});
    clock->advanceMs(3'600'000);

    // Only exact and bare change. case's name differs in letter case, holder already has blocked's
    // sample barcode, the twins share a name so neither is chosen, and same already has its
    // barcode.
    EXPECT_EQ(await(samples.syncAuthenticBarcodes()), 2);

    const auto barcodeOf = [&](const char* id) {
        return store.sync([id](Conn& c) { return c.getById<Product>(id); }).barcode;
    };
    EXPECT_EQ(barcodeOf("exact"), QString::fromUtf8(item(5).barcode));
    EXPECT_EQ(barcodeOf("bare"), QString::fromUtf8(item(6).barcode));
    EXPECT_EQ(barcodeOf("case"), QStringLiteral("OLD-7"));
    EXPECT_EQ(barcodeOf("blocked"), QStringLiteral("OLD-8"));
    EXPECT_EQ(barcodeOf("twin-a"), QStringLiteral("OLD-9A"));
    EXPECT_EQ(barcodeOf("twin-b"), QStringLiteral("OLD-9B"));
    const Product exact = store.sync([](Conn& c) { return c.getById<Product>("exact"); });
    // The update stamps updatedAt with the clock moved on by one hour and leaves the name alone.
    EXPECT_EQ(exact.updatedAt, clock->now());
    EXPECT_EQ(exact.name, QString::fromUtf8(item(5).name));
    // Barcode alignment writes no outbox rows.
    EXPECT_EQ(countRows(store, "sync_outbox"), 0);

    // Running again finds nothing left to change.
    EXPECT_EQ(await(samples.syncAuthenticBarcodes()), 0);
}

}  // namespace
