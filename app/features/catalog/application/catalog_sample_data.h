#pragma once

#include "core/database/app_database.h"
#include "core/database/product_change_recorder.h"
#include "core/domain/clock.h"
#include "core/domain/id_generator.h"
#include "core/platform/http_getter.h"
#include "features/catalog/domain/catalog_sample_item.h"

#include <qcoro/qcorotask.h>
#include <QString>

#include <chrono>
#include <memory>

namespace quillo {

// Fills a new shop's catalogue with the sample products and keeps the barcodes of products
// named like a sample product in line with the sample list. It writes the store directly and
// has no access guard: the catalogue screen checks its own guard before seeding.
class CatalogSampleData {
public:
    // A larger picture would make every backup of the store fail.
    static constexpr qint64 kMaxPictureBytes = 8'388'608;
    static constexpr std::chrono::milliseconds kDownloadTimeout{10'000};

    CatalogSampleData(AppDatabase& db, HttpGetter& http, QString supportFolder,
                      std::unique_ptr<IdGenerator> ids,
                      std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>());

    // Inserts every sample product that no product matches by barcode or exact name, each with
    // its opening stock and one product event in its own transaction; returns how many. A
    // picture that cannot be downloaded leaves its web address as the image path.
    QCoro::Task<int> seedSampleProducts();
    // Gives each product named exactly like a sample product the sample barcode, unless another
    // product holds it; returns how many changed. Queues no events; a failing item is skipped.
    QCoro::Task<int> syncAuthenticBarcodes();
    // The picture folder, created when missing.
    QString getImagesDirectory() const;

private:
    QCoro::Task<QString> choosePicture(CatalogSampleItem item, QString folder);

    AppDatabase& db_;
    HttpGetter& http_;
    QString supportFolder_;
    std::unique_ptr<IdGenerator> ids_;
    std::shared_ptr<const Clock> clock_;
    ProductChangeRecorder recorder_;
};

}  // namespace quillo
