#pragma once

#include "core/database/app_database.h"
#include "core/domain/clock.h"
#include "core/domain/id_generator.h"
#include "core/domain/permission_enforcement.h"
#include "core/domain/stream.h"
#include "features/purchasing/domain/purchase_order_line_draft.h"

#include <qcoro/qcorotask.h>
#include <QFuture>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace quillo {

// Suppliers, purchase orders and the goods-received note that books an order into stock. Every
// write runs the access guard (the `purchasing` permission) first and is one transaction with its
// outbox event for the cloud; reads are never guarded.
class PurchasingRepository : public PermissionEnforcement {
public:
    static inline const QString kSupplierCreated = QStringLiteral("SUPPLIER_CREATED");
    static inline const QString kPurchaseOrderCreated = QStringLiteral("PURCHASE_ORDER_CREATED");
    static inline const QString kPurchaseOrderReceived = QStringLiteral("PURCHASE_ORDER_RECEIVED");

    PurchasingRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids,
                         std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>());
    PurchasingRepository(const PurchasingRepository&) = delete;
    PurchasingRepository& operator=(const PurchasingRepository&) = delete;

    AppDatabase& database() const { return *database_; }

    // By name.
    Stream<std::vector<Supplier>> watchSuppliers() const;
    QFuture<std::vector<Supplier>> getSuppliers() const;
    QFuture<std::optional<Supplier>> getSupplier(const QString& id) const;
    // Newest first.
    Stream<std::vector<PurchaseOrder>> watchPurchaseOrders() const;
    QFuture<std::optional<PurchaseOrder>> getPurchaseOrder(const QString& id) const;
    // In the order they were written.
    QFuture<std::vector<PurchaseOrderLine>> getPurchaseOrderLines(const QString& orderId) const;

    // Texts are stored trimmed; blank optional texts are stored as null.
    QCoro::Task<Supplier> createSupplier(QString name, std::optional<QString> contactPerson,
                                         std::optional<QString> phone, std::optional<QString> email,
                                         std::optional<QString> address,
                                         std::optional<QString> notes);
    // Raised as "ORDERED" and numbered from its creation instant; lines are stored as given.
    QCoro::Task<PurchaseOrder> createPurchaseOrder(QString supplierId,
                                                   std::vector<PurchaseOrderLineDraft> lines,
                                                   std::optional<QString> notes);
    // Books the whole order into stock; an order is received once only.
    QCoro::Task<> receivePurchaseOrder(QString orderId, bool updateCostPrices);

    static std::vector<Supplier> suppliers(Conn& conn);
    static std::vector<PurchaseOrder> purchaseOrders(Conn& conn);
    static std::vector<PurchaseOrderLine> purchaseOrderLines(Conn& conn, const QString& orderId);

private:
    // The receipt draws movement ids on the database worker while the UI thread may draw others.
    QString nextId();

    AppDatabase* database_;
    std::unique_ptr<IdGenerator> ids_;
    std::shared_ptr<const Clock> clock_;
    std::mutex idMutex_;
};

}  // namespace quillo
