/*
 * Validates and writes product rows. Each write method first awaits enforceAccess and checks its
 * input. It takes the clock reading and any new ids on the calling side. It then runs a single
 * transaction on the database worker that makes the change and ends with recordProductChange. The
 * lambdas capture by value, including a copy of the recorder, so the worker holds its own copies
 * of everything it touches. Reads go straight to the database or to StockQueries.
 */
#include "features/catalog/application/product_repository.h"

#include "core/database/stock_queries.h"
#include "core/domain/errors.h"
#include "core/domain/optional_text.h"

#include <qcoro/qcorofuture.h>

namespace quillo {

namespace {

// The name is judged after trimming, so " A " fails at length 1. Prices and counts must be at
// least 0, and selling must be at least cost: a cost of 500 kobo with a selling price of 450 is
// refused.
void validate(const CreateProductCommand& command) {
    if (command.name.trimmed().size() < 2)
        throw ArgumentError(QStringLiteral("Must be at least 2 characters."),
                            QStringLiteral("name"), command.name);
    if (command.costPriceKobo < 0 || command.sellingPriceKobo < 0)
        throw ArgumentError(QStringLiteral("Prices cannot be negative."));
    if (command.sellingPriceKobo < command.costPriceKobo)
        throw ArgumentError(QStringLiteral("Selling price cannot be lower than cost price."));
    if (command.openingStock < 0)
        throw ArgumentError(QStringLiteral("Cannot be negative."), QStringLiteral("openingStock"),
                            command.openingStock);
    if (command.reorderLevel < 0)
        throw ArgumentError(QStringLiteral("Cannot be negative."), QStringLiteral("reorderLevel"),
                            command.reorderLevel);
}

}  // namespace

// recorder_ is built from *clock_ and *ids_. This works because those members are declared, and so
// initialised, before it.
ProductRepository::ProductRepository(AppDatabase& db, std::unique_ptr<IdGenerator> ids,
                                     std::shared_ptr<const Clock> clock)
    : db_(db), ids_(std::move(ids)), clock_(std::move(clock)), recorder_(*clock_, *ids_) {}

Stream<CatalogueRows> ProductRepository::watchCatalogue() const {
    return StockQueries(db_).watchCatalogue();
}

QFuture<std::vector<Product>> ProductRepository::allProducts() const {
    return db_.run([](Conn& conn) { return conn.select<Product>(QString()); });
}

QFuture<bool> ProductRepository::barcodeInUse(const QString& barcode) const {
    return StockQueries(db_).barcodeInUse(barcode);
}

QCoro::Task<QString> ProductRepository::createProduct(CreateProductCommand command) {
    QCoro::Task<> access = enforceAccess();
    co_await access;
    // Validation runs only after access has been granted.
    validate(command);

    const QString productId = ids_->next();
    const qint64 openingStock = command.openingStock;
    // A second id is drawn only when a stock movement will be written.
    const QString movementId = openingStock > 0 ? ids_->next() : QString();
    // One UTC instant stamps createdAt, updatedAt and the movement's occurredAt.
    const QDateTime now = clock_->now().toUTC();
    ProductsCompanion product = ProductsCompanion::insert({
        .id = productId,
        .barcode = trimmedOrNull(command.barcode),
        .name = command.name.trimmed(),
        .imagePath = command.imagePath,
        .categoryName = trimmedOrNull(command.categoryName),
        .reorderLevel = command.reorderLevel,
        .costPriceKobo = command.costPriceKobo,
        .sellingPriceKobo = command.sellingPriceKobo,
        .wholesalePriceKobo = command.wholesalePriceKobo,
        .productType = QStringLiteral("STANDARD"),
        .isTaxable = command.isTaxable,
        .createdAt = now,
        .updatedAt = now,
    });

    // The product row goes in before its stock movement and the change record, all in one
    // transaction.
    QFuture<void> writing = db_.transaction([=, recorder = recorder_](Conn& c) {
        c.insert(product);
        if (openingStock > 0)
            c.insert(
                StockMovementsCompanion::insert({.id = movementId,
                                                 .productId = productId,
                                                 .movementType = QStringLiteral("IN"),
                                                 .quantityDelta = openingStock,
                                                 .referenceType = QStringLiteral("OPENING_STOCK"),
                                                 .referenceId = productId,
                                                 .occurredAt = now}));
        recorder.recordProductChange(c, productId);
    });
    co_await writing;
    co_return QString(productId);
}

QCoro::Task<> ProductRepository::updateProduct(UpdateProductCommand command) {
    QCoro::Task<> access = enforceAccess();
    co_await access;
    if (command.name.trimmed().size() < 2)
        throw ArgumentError(QStringLiteral("Product name must have at least 2 characters."));
    if (command.sellingPriceKobo < 0 || command.reorderLevel < 0)
        throw ArgumentError(QStringLiteral("Price and reorder level cannot be negative."));

    const QString productId = command.productId;
    const bool belowCost = command.sellingPriceKobo < command.costPriceKobo;

    // Only the fields set below go into the change; barcode, type and active flag are never
    // assigned here.
    ProductsCompanion change;
    change.name = command.name.trimmed();
    change.sellingPriceKobo = command.sellingPriceKobo;
    change.costPriceKobo = command.costPriceKobo;
    change.reorderLevel = command.reorderLevel;
    change.isTaxable = command.isTaxable;
    change.categoryName = trimmedOrNull(command.categoryName);
    // An absent wholesale price leaves that field unset in the change.
    if (command.wholesalePriceKobo) change.wholesalePriceKobo = command.wholesalePriceKobo;
    // removeImage wins over a new imagePath and sets the field to an empty value; with neither,
    // the field stays unset.
    if (command.removeImage)
        change.imagePath = std::optional<QString>();
    else if (command.imagePath)
        change.imagePath = command.imagePath;
    change.updatedAt = clock_->now().toUTC();

    QFuture<void> writing = db_.transaction([=, recorder = recorder_](Conn& c) {
        // A product removed meanwhile is refused before its prices are judged.
        if (!c.findById<Product>(productId))
            throw StateError(QStringLiteral("Product no longer exists."));
        if (belowCost)
            throw ArgumentError(QStringLiteral("Selling price cannot be lower than cost price."));
        c.updateById(change, productId);
        recorder.recordProductChange(c, productId);
    });
    co_await writing;
}

QCoro::Task<> ProductRepository::setActive(QString productId, bool isActive) {
    QCoro::Task<> access = enforceAccess();
    co_await access;
    ProductsCompanion change;
    change.isActive = isActive;
    change.updatedAt = clock_->now().toUTC();
    // There is no existence check here: updateById and the recorder both run whatever the id is.
    QFuture<void> writing = db_.transaction([=, recorder = recorder_](Conn& c) {
        c.updateById(change, productId);
        recorder.recordProductChange(c, productId);
    });
    co_await writing;
}

QCoro::Task<> ProductRepository::updateBarcode(QString productId, QString barcode) {
    QCoro::Task<> access = enforceAccess();
    co_await access;
    ProductsCompanion change;
    // Only the barcode and the time go into the change, and the timestamp is taken before the
    // worker runs.
    change.barcode = trimmedOrNull(barcode);
    change.updatedAt = clock_->now().toUTC();
    QFuture<void> writing = db_.transaction([=, recorder = recorder_](Conn& c) {
        c.updateById(change, productId);
        recorder.recordProductChange(c, productId);
    });
    co_await writing;
}

}  // namespace quillo
