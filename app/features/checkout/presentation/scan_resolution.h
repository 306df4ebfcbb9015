#pragma once

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>

#include <optional>

namespace quillo {

class CheckoutPorts;
class CheckoutSession;
class ProductRepository;

// Scans: a code from the scanner or the search box resolves to a product of the session's
// catalogue, which goes into the cart; a code that matches nothing is offered for linking to a
// product.
class ScanResolution : public QObject {
    Q_OBJECT
public:
    // The repository is owned by the composition root and outlives this.
    ScanResolution(CheckoutSession& session, CheckoutPorts& ports, ProductRepository& products);

    // The last code handed to the resolution, for the header's scanner badge.
    const std::optional<QString>& lastScan() const { return lastScan_; }

    QCoro::Task<> processScannedBarcode(QString code);
    QCoro::Task<> showUnknownBarcodeDialog(QString code);

private:
    QCoro::Task<> resolveScannedCode(QString code);

    CheckoutSession& session_;
    CheckoutPorts& ports_;
    ProductRepository& products_;
    std::optional<QString> lastScan_;
};

}  // namespace quillo
