#pragma once

#include "core/domain/catalog_product.h"
#include "core/domain/clock.h"
#include "core/domain/notice.h"
#include "core/widgets/page_frame.h"
#include "features/catalog/presentation/catalog_home_view_model.h"

#include <qcoro/qcorotask.h>
#include <QString>

#include <memory>
#include <optional>

class QPushButton;

namespace quillo {

class CatalogSampleData;
class CatalogueList;
class CategoryRepository;
class FileDialogs;
class HttpGetter;
class ListStateView;
class ProductRepository;
class UrlOpener;

// "Product Catalogue": the live list of active products and the starting point for adding,
// editing and deactivating them, for the categories screen, the import and the sample catalogue.
// The store hub opens it behind the catalogue permission.
class CatalogHome : public PageFrame {
    Q_OBJECT
public:
    // Below this window width the header buttons show their icons only.
    static constexpr int kLabelledHeaderWidth = 950;

    struct Services {
        ProductRepository& products;
        CategoryRepository& categories;
        // The one the root built; the selling screen uses it too.
        CatalogSampleData& sampleCatalogue;
        FileDialogs& fileDialogs;
        HttpGetter& http;
        QString supportFolder;
        std::shared_ptr<const Clock> clock;
        std::shared_ptr<UrlOpener> urlOpener;
        // Where label sheets are saved.
        QString documentFolder;
    };

    explicit CatalogHome(Services services, QWidget* parent = nullptr);

    CatalogHomeViewModel* viewModel() const { return viewModel_; }
    CatalogueList* list() const { return list_; }
    ListStateView* body() const { return state_; }
    bool headerIsIconOnly() const { return iconOnly_; }

    // The flows, as the buttons and the list's rows start them.
    void startAdd(QPushButton* from);
    void startSamples(QPushButton* from);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildEmptyState();
    QPushButton* headerButton(const QString& name, const QString& label, const QIcon& icon,
                              const QString& variant);
    void applyHeaderWidth();
    void openCategories();
    void openImport();
    void openMoreActions();
    bool isStillShown() const;
    void tell(const std::optional<Notice>& notice);

    QCoro::Task<> add();
    QCoro::Task<> edit(CatalogProduct product);
    QCoro::Task<> deactivate(CatalogProduct product);
    QCoro::Task<> loadSamples();

    Services services_;
    CatalogHomeViewModel* viewModel_;
    ListStateView* state_;
    CatalogueList* list_;
    QPushButton* categories_;
    QPushButton* import_;
    QPushButton* add_;
    QPushButton* more_;
    bool iconOnly_ = false;
};

}  // namespace quillo
