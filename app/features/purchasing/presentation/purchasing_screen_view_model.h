#pragma once

#include "core/database/rows.h"
#include "core/domain/catalog_product.h"
#include "core/domain/message_kind.h"
#include "features/purchasing/presentation/new_purchase_order_view_model.h"

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace quillo {

class ProductRepository;
class PurchasingRepository;

// What the add-supplier dialog hands back: the six texts as typed.
struct SupplierForm {
    QString name;
    QString contactPerson;
    QString phone;
    QString email;
    QString address;
    QString notes;
};

// What the goods-received dialog shows for one order.
struct GoodsReceivedNote {
    PurchaseOrder order;
    std::vector<PurchaseOrderLine> lines;
};

// The rules of the purchasing screen: the checks before a new order, the three writes and the
// texts of the rows and of the goods-received dialog. A failed repository call shows no bar:
// it ends the action and goes to the log.
class PurchasingScreenViewModel : public QObject {
    Q_OBJECT
public:
    struct Services {
        PurchasingRepository& purchasing;
        ProductRepository& products;
    };

    explicit PurchasingScreenViewModel(Services services, QObject* parent = nullptr);

    PurchasingRepository& purchasing() const { return services_.purchasing; }

    // The suppliers and catalogue entries for a new order, or none (with the warning shown)
    // when one of them is empty.
    QCoro::Task<std::optional<NewPurchaseOrderChoices>> prepareNewOrder();
    QCoro::Task<> createSupplier(SupplierForm form);
    QCoro::Task<> placeOrder(PlacedPurchaseOrder order);
    // The order with its lines, or none when they could not be read.
    QCoro::Task<std::optional<GoodsReceivedNote>> prepareReceipt(PurchaseOrder order);
    QCoro::Task<> receive(PurchaseOrder order, bool updateCostPrices);

    // The add-supplier dialog closes only with a company name.
    static bool canSaveSupplier(const QString& name) { return !name.trimmed().isEmpty(); }

    // Row texts of the purchase orders list.
    static bool isReceived(const PurchaseOrder& order);
    static QString orderDetail(const PurchaseOrder& order);
    static QString receivedText(const PurchaseOrder& order);
    // Row texts of the suppliers list.
    static QString supplierInitial(const Supplier& supplier);
    static QString supplierContact(const Supplier& supplier);

    // Texts of the goods-received dialog.
    static QString receiptTitle(const PurchaseOrder& order);
    static QString receiptText(const PurchaseOrder& order);
    static QString receiptQuantity(const PurchaseOrderLine& line);

signals:
    void notify(const QString& text, MessageKind kind);

private:
    Services services_;
};

}  // namespace quillo
