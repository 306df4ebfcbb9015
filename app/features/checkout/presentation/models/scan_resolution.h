#pragma once

#include "core/domain/catalogue_rows.h"
#include "features/settings/domain/store_config.h"

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>

#include <optional>

namespace quillo {

class CheckoutPorts;
class ProductRepository;

// Scans: a code from the scanner or the search box resolves to a product of the session's
// catalogue, which goes into the cart; a code that matches nothing is offered for linking to a
// product.
class ScanResolution : public QObject {
    Q_OBJECT
public:
    // The sale a scan goes into.
    class Host {
    public:
        virtual ~Host() = default;
        virtual const std::optional<StoreConfig>& config() const = 0;
        virtual const std::optional<CatalogueRows>& catalogue() const = 0;
        // One more unit in the cart; false, with the refusal shown, when stock runs out.
        virtual bool add(const CatalogProduct& product) = 0;
        // The last scan changed: the screen hears of it.
        virtual void announceChange() = 0;
    };

    // The repository is owned by the composition root and outlives this.
    ScanResolution(Host& sale, CheckoutPorts& ports, ProductRepository& products);

    // The last code handed to the resolution, for the header's scanner badge.
    const std::optional<QString>& lastScan() const { return lastScan_; }

    QCoro::Task<> processScannedBarcode(QString code);
    QCoro::Task<> showUnknownBarcodeDialog(QString code);

private:
    QCoro::Task<> resolveScannedCode(QString code);

    Host& sale_;
    CheckoutPorts& ports_;
    ProductRepository& products_;
    std::optional<QString> lastScan_;
};

}  // namespace quillo
