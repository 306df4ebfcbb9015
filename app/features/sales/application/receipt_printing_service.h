#pragma once

#include "core/hardware/receipt_printer.h"
#include "features/sales/application/sales_repository.h"
#include "features/settings/domain/store_config.h"

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace quillo {

// What one print of a receipt adds to the stored sale.
struct ReceiptPrintOptions {
    std::optional<QString> cashierName{};
    // Placed right after the printer's initialise command, so the drawer opens in the same job
    // as the receipt.
    QByteArray drawerKick{};
    bool reprint = false;
};

// Prints one stored sale as a receipt. Made for each use; an operation in flight keeps what it
// needs, so the service may go away before the printer has taken the bytes.
class ReceiptPrintingService {
public:
    // Yields the store configuration, or nothing; a failing loader counts as nothing.
    using ConfigLoader = std::function<QFuture<std::optional<StoreConfig>>()>;

    ReceiptPrintingService(const SalesRepository& sales, std::shared_ptr<ReceiptPrinter> printer,
                           ConfigLoader configLoader = {});

    // Completes once the printer has taken the bytes. Fails with the lookup's error for an
    // unknown sale (nothing printed) or with the printer's error, unchanged.
    QCoro::Task<> printReceipt(QString saleId, ReceiptPrintOptions options = {}) const;

    // The loader's configuration; a missing loader, or one that fails or is cancelled, gives
    // nothing.
    static QCoro::Task<std::optional<StoreConfig>> loadConfig(ConfigLoader loader);

private:
    const SalesRepository& sales_;
    std::shared_ptr<ReceiptPrinter> printer_;
    ConfigLoader configLoader_;
};

}  // namespace quillo
