/*
 * Runs the catalogue writes against ProductRepository and the sample seeding against
 * CatalogSampleData, turning each outcome into the notice the screen shows. The product list is a
 * LiveListModel keyed by id that listens to watchCatalogue on construction and again on each
 * reload. Each write catches its exceptions and answers them as a notice; a successful add, update
 * or deactivate answers none.
 */
#include "features/catalog/presentation/catalog_home_view_model.h"

#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "features/catalog/application/catalog_sample_data.h"
#include "features/catalog/application/product_repository.h"

#include <qcoro/qcorotask.h>

namespace quillo {

// One column, "Product", answers the name for the display and accessible-text roles and an empty
// value for any other role.
CatalogHomeViewModel::CatalogHomeViewModel(Services services, QObject* parent)
    : QObject(parent),
      services_(services),
      entries_(new LiveListModel<CatalogProduct>(
          [](const CatalogProduct& p) { return p.id; },
          {{QStringLiteral("Product"),
            [](const CatalogProduct& p, int role) -> QVariant {
                if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return p.name;
                return {};
            }}},
          this)) {
    // Called at the end of construction, once entries_ exists, so listening starts at once.
    reload();
}

void CatalogHomeViewModel::reload() {
    entries_->listen(services_.products.watchCatalogue());
}

QCoro::Task<std::optional<Notice>> CatalogHomeViewModel::add(CreateProductCommand command) {
    std::optional<Notice> notice;
    try {
        QCoro::Task<QString> creating = services_.products.createProduct(std::move(command));
        co_await creating;
    } catch (const ArgumentError& e) {
        qCInfo(lcQuillo) << "product not added:" << e.displayText();
        notice = Notice{e.message(), MessageKind::Error};
    } catch (const std::exception& e) {
        notice = failureNotice(e, lcQuillo(), QStringLiteral("product not added:"));
    }
    co_return notice;
}

QCoro::Task<std::optional<Notice>> CatalogHomeViewModel::update(UpdateProductCommand command) {
    std::optional<Notice> notice;
    try {
        QCoro::Task<> updating = services_.products.updateProduct(std::move(command));
        co_await updating;
    } catch (const std::exception& e) {
        notice = failureNotice(e, lcQuillo(), QStringLiteral("product not updated:"));
    }
    co_return notice;
}

QCoro::Task<std::optional<Notice>> CatalogHomeViewModel::deactivate(CatalogProduct product) {
    std::optional<Notice> notice;
    try {
        QCoro::Task<> deactivating = services_.products.setActive(product.id, false);
        co_await deactivating;
    } catch (const std::exception& e) {
        notice = failureNotice(e, lcQuillo(), QStringLiteral("product not deactivated:"));
        // The kind from failureNotice is overwritten with Default after the notice is built.
        notice->kind = MessageKind::Default;
    }
    co_return notice;
}

QCoro::Task<Notice> CatalogHomeViewModel::loadSamples() {
    // The seeding outlives the screen; this object may not, once the guard has been awaited.
    CatalogSampleData& samples = services_.sampleCatalogue;
    Notice notice;
    try {
        QCoro::Task<CatalogSampleData::Seeding> seeding = samples.seedSampleProducts();
        const CatalogSampleData::Seeding seeded = co_await seeding;
        // Photos are claimed only when no pictures remain to fetch; 12 inserted with 0 to fetch
        // reads "Successfully loaded 12 sample products with photos!".
        notice = Notice{samplesLoadedText(seeded.inserted, seeded.picturesToFetch == 0),
                        MessageKind::Success};
    } catch (const std::exception& e) {
        notice = failureNotice(e, lcQuillo(), QStringLiteral("sample products not loaded:"),
                               QStringLiteral("Failed to load sample products: "));
    }
    co_return notice;
}

QString CatalogHomeViewModel::deactivateText(const CatalogProduct& product) {
    return product.name +
           QStringLiteral(
               " will be removed from checkout. Existing sales and stock history will be kept.");
}

QString CatalogHomeViewModel::samplesLoadedText(int count, bool withPhotos) {
    // Zero or fewer inserted means every sample product was already present.
    if (count < 1) return QStringLiteral("All 45 sample products already exist in catalogue.");
    return QStringLiteral("Successfully loaded ") + QString::number(count) +
           (withPhotos ? QStringLiteral(" sample products with photos!")
                       : QStringLiteral(" sample products!"));
}

}  // namespace quillo
