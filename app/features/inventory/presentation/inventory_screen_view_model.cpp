/*
 * Builds the stock list's model of catalogue products and fills it from the inventory repository's
 * catalogue watch once start is called. Each row is keyed by product id and answers the roles the
 * stock row delegate reads: name, subtitle, stock figure, low-stock tone and flag, category and
 * reorder level.
 */
#include "features/inventory/presentation/inventory_screen_view_model.h"

#include "features/inventory/application/inventory_repository.h"
#include "features/inventory/domain/low_stock.h"
#include "features/inventory/presentation/stock_row_roles.h"

namespace quillo {

InventoryScreenViewModel::InventoryScreenViewModel(Services services, QObject* parent)
    : QObject(parent), services_(services) {
    // The first lambda gives each row's key, the product id. The second pairs the single "Product"
    // column with a reader that maps each role to a value.
    rows_ = new LiveListModel<CatalogProduct>(
        [](const CatalogProduct& product) { return product.id; },
        {{QStringLiteral("Product"),
          [](const CatalogProduct& product, int role) -> QVariant {
              switch (role) {
                  case Qt::DisplayRole:
                      return product.name;
                  case StockSubtitleRole:
                      return subtitle(product);
                  case StockTrailingRole:
                      return QString::number(product.stockOnHand);
                  case StockTrailingBoldRole:
                      return true;
                  case StockTrailingToneRole:
                      // Red only when isLowStock holds for the product as the catalogue reports
                      // it. The same test answers StockLowRole below.
                      return int(isLowStock(product) ? Tone::critical : Tone::neutral);
                  case StockCategoryRole:
                      return product.categoryName.value_or(QStringLiteral("Uncategorised"));
                  case StockReorderRole:
                      return QString::number(product.reorderLevel);
                  case StockLowRole:
                      return isLowStock(product);
                  // Screen readers get the same category and reorder text that the subtitle shows.
                  case Qt::AccessibleDescriptionRole:
                      return subtitle(product);
                  default:
                      return {};
              }
          }}},
        this);
}

void InventoryScreenViewModel::start() {
    // Nothing is read before start. The constructor only builds the empty model.
    rows_->listen(services_.inventory.watchCatalogue());
}

// A reorder level of 0 is still printed here, as "Reorder at 0", whereas the product page's
// reorderText hides any level below 1.
QString InventoryScreenViewModel::subtitle(const CatalogProduct& product) {
    return product.categoryName.value_or(QStringLiteral("Uncategorised")) +
           QStringLiteral(" · Reorder at ") + QString::number(product.reorderLevel);
}

}  // namespace quillo
