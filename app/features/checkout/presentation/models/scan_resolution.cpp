/*
 * Turns a scanned code into a cart line. processScannedBarcode wraps resolveScannedCode so that
 * any failure ends in a logged error bar; resolution looks the trimmed code up in the host's
 * catalogue and adds the product, and a miss hands over to showUnknownBarcodeDialog, which lets
 * staff pick a product, saves the code on it and adds it. Each path checks that the screen is
 * still shown before speaking to it.
 */
#include "features/checkout/presentation/models/scan_resolution.h"

#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/domain/money.h"
#include "features/catalog/application/product_repository.h"
#include "features/checkout/domain/scanned_code_lookup.h"
#include "features/checkout/presentation/checkout_ports.h"

#include <qcoro/qcorofuture.h>
#include <QPointer>

namespace quillo {

namespace {

using namespace std::chrono_literals;

}  // namespace

ScanResolution::ScanResolution(Host& sale, CheckoutPorts& ports, ProductRepository& products)
    : sale_(sale), ports_(ports), products_(products) {}

QCoro::Task<> ScanResolution::processScannedBarcode(QString code) {
    // Nothing awaits a scan: its failure is shown here.
    QPointer<ScanResolution> self(this);
    try {
        auto resolving = resolveScannedCode(std::move(code));
        co_await resolving;
    } catch (const std::exception& error) {
        qCWarning(lcQuillo).noquote() << "A scanned code failed:" << displayTextOf(error);
        if (self && ports_.isShown()) ports_.showMessage(staffTextOf(error), MessageKind::Error);
    }
}

QCoro::Task<> ScanResolution::resolveScannedCode(QString code) {
    // An empty code or a hidden screen is dropped before lastScan_ changes.
    if (!ports_.isShown() || code.isEmpty()) co_return;
    const QString scanned = code.trimmed();
    // The header's badge shows the code even when it turns out unknown.
    lastScan_ = scanned;
    sale_.announceChange();
    const std::optional<CatalogProduct> product =
        ScannedCodeLookup::find(sale_.catalogue().value_or(CatalogueRows{}), scanned);
    if (!product) {
        auto linking = showUnknownBarcodeDialog(scanned);
        co_await linking;
        co_return;
    }
    const std::optional<StoreConfig>& config = sale_.config();
    // With no configuration loaded the click sounds; only a loaded setting can silence it.
    if (!config || config->enableScannerSound) ports_.click();
    // A refused unit keeps its own message: announcing the scan over it would hide the refusal.
    if (!sale_.add(*product)) co_return;
    ports_.hideMessage();
    // Shown for two seconds with the product's name and its price in Money's naira format.
    ports_.showTicked(QStringLiteral("Scanned: ") + product->name + QStringLiteral(" • ") +
                          Money::formatNaira(product->sellingPriceKobo),
                      2s);
}

QCoro::Task<> ScanResolution::showUnknownBarcodeDialog(QString code) {
    QPointer<ScanResolution> self(this);
    // The alert marks the miss before the dialog asks for a product.
    ports_.alert();
    auto choosing = ports_.linkUnknownCode(code, sale_.catalogue().value_or(CatalogueRows{}));
    const std::optional<CatalogProduct> product = co_await choosing;
    // No product means staff dismissed the dialog, so nothing is linked.
    if (!self || !product || !ports_.isShown()) co_return;
    try {
        // The code is saved on the product before the unit is added, so a failed save adds
        // nothing.
        auto linking = products_.updateBarcode(product->id, code);
        co_await linking;
    } catch (const std::exception& error) {
        qCWarning(lcQuillo).noquote() << "Linking a scanned code failed:" << displayTextOf(error);
        if (self && ports_.isShown())
            ports_.showMessage(QStringLiteral("Failed to link barcode: ") + staffTextOf(error),
                               MessageKind::Error);
        co_return;
    }
    if (!self) co_return;
    // The code is linked either way; a refused unit keeps its own message.
    if (!sale_.add(*product) || !ports_.isShown()) co_return;
    ports_.showMessage(QStringLiteral("Barcode ") + code + QStringLiteral(" linked to \"") +
                           product->name + QStringLiteral("\" and added to cart!"),
                       MessageKind::Success);
}

}  // namespace quillo
