#pragma once

#include "core/database/app_database.h"
#include "core/database/product_change_recorder.h"
#include "core/domain/clock.h"
#include "core/domain/id_generator.h"
#include "core/domain/permission_enforcement.h"
#include "core/domain/timer_factory.h"
#include "core/platform/http_getter.h"
#include "features/catalog/domain/catalog_sample_item.h"

#include <qcoro/qcorotask.h>
#include <QFuture>
#include <QString>

#include <chrono>
#include <memory>

namespace quillo {

// Fills a new shop's catalogue with the sample products and keeps the barcodes of products
// named like a sample product in line with the sample list. It writes the store directly; its
// access guard holds the seeding, which staff ask for, and not the barcode alignment the till
// runs at start-up before anyone signs in.
class CatalogSampleData : public PermissionEnforcement {
public:
    // A larger picture would make every backup of the store fail.
    static constexpr qint64 kMaxPictureBytes = 8'388'608;
    static constexpr std::chrono::milliseconds kDownloadTimeout{10'000};
    // However the transfer goes, a picture is given up after this long.
    static constexpr std::chrono::milliseconds kDownloadDeadline{20'000};
    // Pictures fetched at once: one that hangs leaves the others going.
    static constexpr int kParallelDownloads = 4;

    struct Seeding {
        int inserted = 0;
        // Inserted products whose picture was not in the folder yet: it follows in the
        // background (picturesFetched()).
        int picturesToFetch = 0;
    };

    CatalogSampleData(AppDatabase& db, HttpGetter& http, QString supportFolder,
                      std::unique_ptr<IdGenerator> ids,
                      std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>(),
                      std::shared_ptr<TimerFactory> timers = std::make_shared<QtTimerFactory>());
    ~CatalogSampleData();
    CatalogSampleData(const CatalogSampleData&) = delete;
    CatalogSampleData& operator=(const CatalogSampleData&) = delete;

    // After the access guard, inserts every sample product that no product matches by barcode or
    // exact name, each with its opening stock and one product event in its own transaction. It does
    // not wait for the network: a product starts with its picture from the folder, else with the
    // picture's web address, and the missing pictures are downloaded afterwards; each one that
    // arrives whole becomes the product's picture, one that fails or takes too long leaves the
    // address.
    QCoro::Task<Seeding> seedSampleProducts();
    // Finishes when every picture of the last seeding has arrived or been given up.
    QFuture<void> picturesFetched() const { return picturesFetched_; }
    // Gives each product named exactly like a sample product the sample barcode, unless another
    // product holds it; returns how many changed. Queues no events; a failing item is skipped.
    QCoro::Task<int> syncAuthenticBarcodes();
    // The picture folder, created when missing.
    QString getImagesDirectory() const;

private:
    AppDatabase& db_;
    HttpGetter& http_;
    QString supportFolder_;
    std::unique_ptr<IdGenerator> ids_;
    std::shared_ptr<const Clock> clock_;
    std::shared_ptr<TimerFactory> timers_;
    ProductChangeRecorder recorder_;
    // Shared with the downloads still running, which stop once this object is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    QFuture<void> picturesFetched_ = QtFuture::makeReadyFuture();
};

}  // namespace quillo
