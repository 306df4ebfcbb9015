#include "features/catalog/application/catalog_sample_data.h"

#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "features/catalog/application/product_image_folder.h"

#include <qcoro/qcorofuture.h>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

namespace quillo {

namespace {

// The picture appears under its own name only once it is complete, so an interrupted download
// never leaves a broken file that later runs would take for the picture.
void writeWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw StateError(
            QStringLiteral("Cannot write the picture file %1: %2").arg(path, file.errorString()));
}

// Bound to the sample's name: several products with it, or a failing read, skip the item.
bool alignBarcode(Conn& c, const CatalogSampleItem& item, const QDateTime& now) {
    const QString name = QString::fromUtf8(item.name);
    const QString barcode = QString::fromUtf8(item.barcode);
    const std::vector<Product> named =
        c.select<Product>(QStringLiteral("WHERE \"name\" = ?"), {name});
    if (named.size() != 1) return false;
    const Product& product = named.front();
    if (product.barcode == barcode) return false;
    const bool heldElsewhere =
        c.selectFirst<Product>(QStringLiteral("WHERE \"barcode\" = ? AND \"id\" <> ?"),
                               {barcode, product.id})
            .has_value();
    if (heldElsewhere) return false;
    ProductsCompanion change;
    change.barcode = std::optional<QString>(barcode);
    change.updatedAt = now;
    c.updateById(change, product.id);
    return true;
}

}  // namespace

CatalogSampleData::CatalogSampleData(AppDatabase& db, HttpGetter& http, QString supportFolder,
                                     std::unique_ptr<IdGenerator> ids,
                                     std::shared_ptr<const Clock> clock)
    : db_(db),
      http_(http),
      supportFolder_(std::move(supportFolder)),
      ids_(std::move(ids)),
      clock_(std::move(clock)),
      recorder_(*clock_, *ids_) {}

QString CatalogSampleData::getImagesDirectory() const {
    return ensureProductImageFolder(supportFolder_);
}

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

QCoro::Task<int> CatalogSampleData::seedSampleProducts() {
    QCoro::Task<int> aligning = syncAuthenticBarcodes();
    co_await std::move(aligning);
    const QString folder = getImagesDirectory();
    const QDateTime now = clock_->now().toUTC();

    int inserted = 0;
    for (const CatalogSampleItem& item : catalogSampleItems()) {
        const QString name = QString::fromUtf8(item.name);
        const QString barcode = QString::fromUtf8(item.barcode);
        QFuture<bool> checking = db_.run([name, barcode](Conn& c) {
            const std::vector<Product> matches = c.select<Product>(
                QStringLiteral("WHERE \"barcode\" = ? OR \"name\" = ?"), {barcode, name});
            if (matches.size() > 1) throw StateError(QStringLiteral("Too many elements"));
            return !matches.empty();
        });
        if (co_await checking) continue;

        QCoro::Task<QString> choosing = choosePicture(item, folder);
        const QString imagePath = co_await std::move(choosing);

        const QString productId = ids_->next();
        const QString movementId = item.openingStock > 0 ? ids_->next() : QString();
        ProductsCompanion product = ProductsCompanion::insert({
            .id = productId,
            .barcode = std::optional<QString>(barcode),
            .name = name,
            .imagePath = std::optional<QString>(imagePath),
            .categoryName = std::optional<QString>(QString::fromUtf8(item.categoryName)),
            .reorderLevel = item.reorderLevel,
            .costPriceKobo = item.costPriceKobo,
            .sellingPriceKobo = item.sellingPriceKobo,
            .isTaxable = item.isTaxable,
            .createdAt = now,
            .updatedAt = now,
        });
        const qint64 openingStock = item.openingStock;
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
        ++inserted;
    }
    co_return inserted;
}

QCoro::Task<QString> CatalogSampleData::choosePicture(CatalogSampleItem item, QString folder) {
    const QString address = QString::fromUtf8(item.imageUrl);
    const QString path = QDir(folder).filePath(QString::fromUtf8(item.imageFileName));
    if (QFileInfo(path).isFile()) co_return path;
    try {
        QCoro::Task<HttpGetResponse> getting =
            http_.get(QUrl(address), {kMaxPictureBytes, kDownloadTimeout});
        const HttpGetResponse response = co_await std::move(getting);
        if (response.status != 200 || response.body.size() > kMaxPictureBytes) co_return address;
        writeWhole(path, response.body);
        co_return path;
    } catch (const std::exception& error) {
        // Without the picture the product shows the placeholder; the address stays for later.
        qCWarning(lcQuillo) << "Sample picture not downloaded from" << address << ":"
                            << displayTextOf(error);
    }
    co_return address;
}

}  // namespace quillo
