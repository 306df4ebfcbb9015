/*
 * Seeds the sample catalogue and keeps its barcodes in line, writing through the database's run
 * and transaction calls. seedSampleProducts awaits the access guard and aligns barcodes. For each
 * sample item that no product matches, it then inserts the product, its opening stock movement and
 * a recorded product change, and queues a picture job when the picture file is not yet in the
 * folder. The jobs go into one shared Downloads record. Up to kParallelDownloads coroutines drain
 * it in turn, each download raced against a timer by boundedGet, and a whole picture is written by
 * writeWhole and then linked by usePicture. The shared alive flag, cleared in the destructor,
 * stops the loops once the object is gone.
 */
#include "features/catalog/application/catalog_sample_data.h"

#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "features/catalog/application/product_image_folder.h"

#include <qcoro/qcorofuture.h>
#include <QDir>
#include <QFileInfo>
#include <QPromise>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace quillo {

namespace {

// The picture appears under its own name only once it is complete, so an interrupted download
// never leaves a broken file that later runs would take for the picture.
void writeWhole(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file and renames it only on commit; if any of the three
    // steps fails, StateError carries the file's error text and the uncommitted temporary is
    // discarded.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw StateError(
            QStringLiteral("Cannot write the picture file %1: %2").arg(path, file.errorString()));
}

// Bound to the sample's name: several products with it, or a failing read, skip the item.
bool alignBarcode(Conn& c, const CatalogSampleItem& item, const QDateTime& now) {
    const QString name = QString::fromUtf8(item.name);
    const QString barcode = QString::fromUtf8(item.barcode);
    // The name must match exactly. Zero or several products with it return false without writing,
    // so only an unambiguous product is touched.
    const std::vector<Product> named =
        c.select<Product>(QStringLiteral("WHERE \"name\" = ?"), {name});
    if (named.size() != 1) return false;
    const Product& product = named.front();
    if (product.barcode == barcode) return false;
    // Excluding the product's own id means only another product's hold on the barcode blocks the
    // change, so alignment never creates a second product with the same barcode.
    const bool heldElsewhere =
        c.selectFirst<Product>(QStringLiteral("WHERE \"barcode\" = ? AND \"id\" <> ?"),
                               {barcode, product.id})
            .has_value();
    if (heldElsewhere) return false;
    ProductsCompanion change;
    change.barcode = std::optional<QString>(barcode);
    // updatedAt takes the single time the caller read once, so every product aligned in one pass
    // shares it.
    change.updatedAt = now;
    c.updateById(change, product.id);
    return true;
}

using Answer = std::optional<HttpGetResponse>;

// One missing picture: the product to update, the web address it was inserted with, and the folder
// path the download is written to. usePicture compares the address with the product's current
// image_path.
struct PictureJob {
    QString productId;
    QString address;
    QString path;
};

// The pictures of one seeding, taken in turn by a few downloads running side by side.
struct Downloads {
    // Index of the next job to hand out, shared by all loops; each loop advances it before
    // awaiting, so no two loops take the same job.
    std::vector<PictureJob> jobs;
    std::size_t next = 0;
    // Loops still going. The loop that brings it to zero finishes done.
    int running = 0;
    QPromise<void> done;
};

// The deadline timer and deliver both settle the same promise. Whichever comes first adds the
// answer; the later call sees the future finished and returns, so a result is added only once.
void settle(const std::shared_ptr<QPromise<Answer>>& promise, Answer answer) {
    if (promise->future().isFinished()) return;
    promise->addResult(std::move(answer));
    promise->finish();
}

// Hands over the getter's answer, or nothing when no answer came.
QCoro::Task<> deliver(HttpGetter* http, QUrl url, std::shared_ptr<QPromise<Answer>> promise) {
    // Stays empty when the getter throws, so a failed transfer settles the same way as a deadline.
    Answer answer;
    try {
        QCoro::Task<HttpGetResponse> getting = http->get(
            url, {CatalogSampleData::kMaxPictureBytes, CatalogSampleData::kDownloadTimeout});
        answer = co_await std::move(getting);
    } catch (const std::exception& error) {
        qCWarning(lcQuillo) << "Sample picture not downloaded from" << url.toString() << ":"
                            << displayTextOf(error);
    }
    settle(promise, std::move(answer));
}

// The answer of one download, or nothing when it fails or runs past the deadline; a transfer
// given up may go on, but what it brings is ignored.
QCoro::Task<Answer> boundedGet(HttpGetter* http, std::shared_ptr<TimerFactory> timers, QUrl url) {
    // The promise is shared by this coroutine, the timer callback and deliver, and lives while any
    // of them still holds it, even after this coroutine has returned.
    auto promise = std::make_shared<QPromise<Answer>>();
    promise->start();
    QFuture<Answer> answered = promise->future();
    // Two sources race here: this timer after kDownloadDeadline (20 s), and deliver after the
    // getter's answer, its own kDownloadTimeout (10 s) or its failure.
    const std::unique_ptr<OneShotTimer> deadline =
        timers->singleShot(CatalogSampleData::kDownloadDeadline, [promise, url] {
            if (!promise->future().isFinished())
                qCWarning(lcQuillo)
                    << "Sample picture given up after the deadline:" << url.toString();
            settle(promise, std::nullopt);
        });
    // deliver is started and not awaited; this coroutine waits only on the future, so a hung
    // transfer cannot hold it past the deadline.
    deliver(http, url, promise);
    const Answer answer = co_await answered;
    co_return answer;
}

// Points the product at its downloaded picture, unless its picture was changed meanwhile.
void usePicture(Conn& c, const PictureJob& job) {
    // Matching on the web address means a product whose picture was set to something else during
    // the download keeps that picture, and a deleted product matches nothing.
    const bool unchanged =
        c.selectFirst<Product>(QStringLiteral("WHERE \"id\" = ? AND \"image_path\" = ?"),
                               {job.productId, job.address})
            .has_value();
    if (!unchanged) return;
    ProductsCompanion change;
    change.imagePath = std::optional<QString>(job.path);
    c.updateById(change, job.productId);
}

// Each loop pulls jobs one at a time until none remain or the owner is gone.
QCoro::Task<> downloadPictures(AppDatabase* db, HttpGetter* http,
                               std::shared_ptr<TimerFactory> timers, std::shared_ptr<bool> alive,
                               std::shared_ptr<Downloads> downloads) {
    while (*alive && downloads->next < downloads->jobs.size()) {
        const PictureJob job = downloads->jobs[downloads->next++];
        QCoro::Task<Answer> getting = boundedGet(http, timers, QUrl(job.address));
        const Answer answer = co_await std::move(getting);
        // Checked again after the await, because the owner may have been destroyed while the
        // download ran.
        if (!*alive) break;
        // Anything but a whole picture within the limit keeps the web address.
        if (!answer || answer->status != 200 ||
            answer->body.size() > CatalogSampleData::kMaxPictureBytes)
            continue;
        // A failed write or store is logged, and the loop goes on to the next job.
        try {
            writeWhole(job.path, answer->body);
            QFuture<void> storing = db->transaction([job](Conn& c) { usePicture(c, job); });
            co_await storing;
        } catch (const std::exception& error) {
            qCWarning(lcQuillo) << "Sample picture not kept for" << job.productId << ":"
                                << displayTextOf(error);
        }
    }
    // Every loop decrements once on exit, including after a break, so done finishes even when the
    // owner is gone.
    if (--downloads->running == 0) downloads->done.finish();
}

// Returns the future of the downloads; with no jobs it is already finished and no loop starts.
QFuture<void> startDownloads(AppDatabase* db, HttpGetter* http,
                             std::shared_ptr<TimerFactory> timers, std::shared_ptr<bool> alive,
                             std::vector<PictureJob> jobs) {
    auto downloads = std::make_shared<Downloads>();
    downloads->jobs = std::move(jobs);
    downloads->done.start();
    QFuture<void> done = downloads->done.future();
    if (downloads->jobs.empty()) {
        downloads->done.finish();
        return done;
    }
    // Counted before any starts: a download may end before the next one is started.
    downloads->running =
        int(std::min<std::size_t>(CatalogSampleData::kParallelDownloads, downloads->jobs.size()));
    // For example, 7 jobs start 4 loops that share them, and 2 jobs start 2 loops.
    for (int i = downloads->running; i > 0; --i)
        downloadPictures(db, http, timers, alive, downloads);
    return done;
}

}  // namespace

// recorder_ is built from *clock_ and *ids_, which works because those members are declared, and
// so initialised, before it.
CatalogSampleData::CatalogSampleData(AppDatabase& db, HttpGetter& http, QString supportFolder,
                                     std::unique_ptr<IdGenerator> ids,
                                     std::shared_ptr<const Clock> clock,
                                     std::shared_ptr<TimerFactory> timers)
    : db_(db),
      http_(http),
      supportFolder_(std::move(supportFolder)),
      ids_(std::move(ids)),
      clock_(std::move(clock)),
      timers_(std::move(timers)),
      recorder_(*clock_, *ids_) {}

// Downloads still running hold their own copy of the flag. They see false after their current
// await and stop.
CatalogSampleData::~CatalogSampleData() {
    *alive_ = false;
}

QString CatalogSampleData::getImagesDirectory() const {
    return ensureProductImageFolder(supportFolder_);
}

// The time is read once outside the database call, and each item's failure is caught inside the
// loop, so the count covers only the items that succeeded.
QCoro::Task<int> CatalogSampleData::syncAuthenticBarcodes() {
    const QDateTime now = clock_->now().toUTC();
    QFuture<int> aligning = db_.run([now](Conn& c) {
        int changed = 0;
        for (const CatalogSampleItem& item : catalogSampleItems()) {
            try {
                if (alignBarcode(c, item, now)) ++changed;
            } catch (const std::exception& error) {
                // One product's trouble must not stop the others from being aligned.
                qCWarning(lcQuillo)
                    << "Sample barcode not aligned for" << item.name << ":" << displayTextOf(error);
            }
        }
        return changed;
    });
    co_return co_await aligning;
}

QCoro::Task<CatalogSampleData::Seeding> CatalogSampleData::seedSampleProducts() {
    QCoro::Task<> access = enforceAccess();
    // Awaited first, so a guard that throws ends the seeding before anything is written.
    co_await access;
    QCoro::Task<int> aligning = syncAuthenticBarcodes();
    // Aligning first gives products already named like a sample the sample barcode before the
    // match below.
    co_await std::move(aligning);
    const QString folder = getImagesDirectory();
    const QDateTime now = clock_->now().toUTC();

    Seeding seeding;
    std::vector<PictureJob> pictures;
    for (const CatalogSampleItem& item : catalogSampleItems()) {
        const QString name = QString::fromUtf8(item.name);
        const QString barcode = QString::fromUtf8(item.barcode);
        QFuture<bool> checking = db_.run([name, barcode](Conn& c) {
            const std::vector<Product> matches = c.select<Product>(
                QStringLiteral("WHERE \"barcode\" = ? OR \"name\" = ?"), {barcode, name});
            // More than one match throws and ends the seeding. Products inserted so far stay, and
            // no downloads start because picturesFetched_ is not replaced.
            if (matches.size() > 1) throw StateError(QStringLiteral("Too many elements"));
            return !matches.empty();
        });
        if (co_await checking) continue;

        const QString productId = ids_->next();
        const QString address = QString::fromUtf8(item.imageUrl);
        const QString picture = QDir(folder).filePath(QString::fromUtf8(item.imageFileName));
        // With the file already in the folder, the product points at it; otherwise it starts with
        // the web address and a picture job is queued.
        const bool pictureKept = QFileInfo(picture).isFile();
        // A movement id is drawn only for positive opening stock; zero writes no movement.
        const QString movementId = item.openingStock > 0 ? ids_->next() : QString();
        ProductsCompanion product = ProductsCompanion::insert({
            .id = productId,
            .barcode = std::optional<QString>(barcode),
            .name = name,
            .imagePath = std::optional<QString>(pictureKept ? picture : address),
            .categoryName = std::optional<QString>(QString::fromUtf8(item.categoryName)),
            .reorderLevel = item.reorderLevel,
            .costPriceKobo = item.costPriceKobo,
            .sellingPriceKobo = item.sellingPriceKobo,
            .isTaxable = item.isTaxable,
            .createdAt = now,
            .updatedAt = now,
        });
        const qint64 openingStock = item.openingStock;
        // Product, movement and recorded change share one transaction, so a failure leaves none of
        // them; the lambda copies every value and the recorder.
        QFuture<void> writing = db_.transaction([=, recorder = recorder_](Conn& c) {
            c.insert(product);
            if (openingStock > 0) {
                StockMovementsCompanion movement = StockMovementsCompanion::insert(
                    {.id = movementId,
                     .productId = productId,
                     .movementType = QStringLiteral("IN"),
                     .quantityDelta = openingStock,
                     .referenceType = QStringLiteral("OPENING_STOCK"),
                     .referenceId = productId,
                     .reason = std::optional<QString>(
                         QStringLiteral("Sample catalogue initial inventory")),
                     .occurredAt = now});
                c.insert(movement);
            }
            recorder.recordProductChange(c, productId);
        });
        co_await writing;
        // Counted only after the transaction has completed.
        ++seeding.inserted;
        if (!pictureKept) pictures.push_back({productId, address, picture});
    }
    seeding.picturesToFetch = int(pictures.size());
    // Replaces the previous future, which then tracks only this seeding's jobs; earlier downloads
    // keep running.
    picturesFetched_ = startDownloads(&db_, &http_, timers_, alive_, std::move(pictures));
    co_return seeding;
}

}  // namespace quillo
