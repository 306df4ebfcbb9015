/*
 * Carries out the purchasing screen's actions against the purchasing and product repositories, and
 * builds the texts shown for orders, suppliers and receipts. Each action awaits one repository
 * call. It then checks through a QPointer that the view model still exists before emitting notify,
 * and turns any exception into a log warning instead of a thrown error. Preparing a new order
 * reads the suppliers first, and reads the catalogue only when at least one supplier exists; the
 * catalogue comes from a live query that firstOf cuts down to its first value.
 */
#include "features/purchasing/presentation/purchasing_screen_view_model.h"

#include "core/domain/date_formats.h"
#include "core/domain/errors.h"
#include "features/catalog/application/product_repository.h"
#include "features/purchasing/application/purchasing_repository.h"
#include "features/purchasing/domain/purchase_order_status.h"

#include <qcoro/qcorofuture.h>
#include <QLoggingCategory>
#include <QPointer>
#include <QPromise>
#include <QTimer>

#include <memory>

namespace quillo {

namespace {

Q_LOGGING_CATEGORY(lcPurchasing, "quillo.purchasing.screen")

// The first value of a live query, as a future; the listening ends once it has come.
template <typename T>
QFuture<T> firstOf(const Stream<T>& stream, QObject* context) {
    // Shared by both listeners and the deferred cancel, so it lives as long as any of them still
    // holds it.
    struct State {
        QPromise<T> promise;
        Subscription subscription;
        bool done = false;
    };
    auto state = std::make_shared<State>();
    state->promise.start();
    QFuture<T> future = state->promise.future();
    auto finish = [state] {
        // Marks the promise settled, so a later value or error from the same stream is ignored.
        // The cancel waits for the next event-loop turn, by which time the subscription has been
        // stored even if the stream answered inside listen.
        state->done = true;
        state->promise.finish();
        // Not from inside the listener that is being called.
        QTimer::singleShot(0, [state] { state->subscription.cancel(); });
    };
    state->subscription = stream.listen(
        context,
        [state, finish](const T& value) {
            if (state->done) return;
            state->promise.addResult(value);
            finish();
        },
        [state, finish](std::exception_ptr error) {
            if (state->done) return;
            state->promise.setException(error);
            finish();
        });
    return future;
}

// Rethrows the captured exception to read its message; anything not derived from std::exception is
// logged without one.
void logFailure(const char* action, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qCWarning(lcPurchasing) << action << "failed:" << e.what();
    } catch (...) {
        qCWarning(lcPurchasing) << action << "failed with an unknown failure";
    }
}

}  // namespace

PurchasingScreenViewModel::PurchasingScreenViewModel(Services services, QObject* parent)
    : QObject(parent), services_(services) {}

QCoro::Task<std::optional<NewPurchaseOrderChoices>> PurchasingScreenViewModel::prepareNewOrder() {
    // Awaiting can outlast this object, so a null self after each await ends the coroutine before
    // anything touches it.
    QPointer<PurchasingScreenViewModel> self(this);
    std::optional<NewPurchaseOrderChoices> none;
    try {
        auto suppliersRead = services_.purchasing.getSuppliers();
        std::vector<Supplier> suppliers = co_await suppliersRead;
        if (!self) co_return none;
        // With no suppliers the catalogue is never read.
        if (suppliers.empty()) {
            emit notify(QStringLiteral(
                            "Please add at least one supplier before creating a purchase order."),
                        MessageKind::Warning);
            co_return none;
        }
        // The catalogue is a live stream, so firstOf turns it into a single awaited read.
        auto catalogueRead = firstOf(services_.products.watchCatalogue(), this);
        CatalogueRows products = co_await catalogueRead;
        if (!self) co_return none;
        if (products.empty()) {
            emit notify(QStringLiteral("No products in catalogue to order."), MessageKind::Warning);
            co_return none;
        }
        std::optional<NewPurchaseOrderChoices> choices(
            NewPurchaseOrderChoices{std::move(suppliers), products.toVector()});
        co_return choices;
    } catch (...) {
        logFailure("opening a new purchase order", std::current_exception());
    }
    co_return none;
}

QCoro::Task<> PurchasingScreenViewModel::createSupplier(SupplierForm form) {
    QPointer<PurchasingScreenViewModel> self(this);
    try {
        // Each field is trimmed here, so the dialog can hand back the texts exactly as typed.
        auto created = services_.purchasing.createSupplier(
            form.name.trimmed(), form.contactPerson.trimmed(), form.phone.trimmed(),
            form.email.trimmed(), form.address.trimmed(), form.notes.trimmed());
        co_await created;
        if (!self) co_return;
        emit notify(QStringLiteral("Supplier created successfully."), MessageKind::Success);
    } catch (...) {
        logFailure("creating a supplier", std::current_exception());
    }
}

QCoro::Task<> PurchasingScreenViewModel::placeOrder(PlacedPurchaseOrder order) {
    QPointer<PurchasingScreenViewModel> self(this);
    try {
        auto created =
            services_.purchasing.createPurchaseOrder(order.supplierId, order.lines, std::nullopt);
        co_await created;
        if (!self) co_return;
        emit notify(QStringLiteral("Purchase Order placed successfully."), MessageKind::Success);
    } catch (...) {
        logFailure("placing a purchase order", std::current_exception());
    }
}

QCoro::Task<std::optional<GoodsReceivedNote>> PurchasingScreenViewModel::prepareReceipt(
    PurchaseOrder order) {
    // Emits nothing after its await, so it needs no QPointer check.
    std::optional<GoodsReceivedNote> none;
    try {
        auto read = services_.purchasing.getPurchaseOrderLines(order.id);
        std::vector<PurchaseOrderLine> lines = co_await read;
        // The order travels with its lines, so the dialog can show both its title and its items.
        std::optional<GoodsReceivedNote> note(GoodsReceivedNote{order, std::move(lines)});
        co_return note;
    } catch (...) {
        logFailure("reading a purchase order's lines", std::current_exception());
    }
    co_return none;
}

QCoro::Task<> PurchasingScreenViewModel::receive(PurchaseOrder order, bool updateCostPrices) {
    QPointer<PurchasingScreenViewModel> self(this);
    try {
        auto received = services_.purchasing.receivePurchaseOrder(order.id, updateCostPrices);
        // A failure leaves out the success message, and the exception is logged under this
        // action's name.
        co_await received;
        if (!self) co_return;
        emit notify(
            QStringLiteral("Order %1 received! Stock on hand updated.").arg(order.orderNumber),
            MessageKind::Success);
    } catch (...) {
        logFailure("receiving a purchase order", std::current_exception());
    }
}

bool PurchasingScreenViewModel::isReceived(const PurchaseOrder& order) {
    return purchase_order_status::isReceived(order.status);
}

QString PurchasingScreenViewModel::orderDetail(const PurchaseOrder& order) {
    // Keeps only the first ten characters of the formatted order time.
    return QStringLiteral("Supplier: %1 • Ordered on %2")
        .arg(order.supplierName, formatTimestamp(order.orderedAt).left(10));
}

QString PurchasingScreenViewModel::receivedText(const PurchaseOrder& order) {
    if (!order.receivedAt) return {};
    return QStringLiteral("Received: ") + formatTimestamp(*order.receivedAt).left(10);
}

QString PurchasingScreenViewModel::supplierInitial(const Supplier& supplier) {
    // An empty name falls back to "S"; "acme" gives "A".
    return supplier.name.isEmpty() ? QStringLiteral("S") : supplier.name.left(1).toUpper();
}

QString PurchasingScreenViewModel::supplierContact(const Supplier& supplier) {
    // Only a missing value becomes N/A. With no contact person and phone 0803 the text is
    // "Contact: N/A • Phone: 0803", while a phone that is present but empty shows as nothing.
    const QString na = QStringLiteral("N/A");
    return QStringLiteral("Contact: %1 • Phone: %2")
        .arg(supplier.contactPerson.value_or(na), supplier.phone.value_or(na));
}

QString PurchasingScreenViewModel::receiptTitle(const PurchaseOrder& order) {
    return QStringLiteral("Receive Goods (GRN): ") + order.orderNumber;
}

QString PurchasingScreenViewModel::receiptText(const PurchaseOrder& order) {
    return QStringLiteral("Receiving items from ") + order.supplierName +
           QStringLiteral(". This will automatically increment stock in your inventory.");
}

QString PurchasingScreenViewModel::receiptQuantity(const PurchaseOrderLine& line) {
    // Shows the ordered quantity: a line with quantityOrdered 12 reads "+12 units".
    return QStringLiteral("+%1 units").arg(line.quantityOrdered);
}

}  // namespace quillo
