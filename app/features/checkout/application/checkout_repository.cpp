/*
 * Records a checkout as a sale. The command is validated, totals and tenders are worked out,
 * customer credit and stock are checked, and then the sale, its payments, any credit charge, shift
 * totals, lines, stock movements, batch depletion and an outbox event are written. The async
 * completeSale awaits access checks and the optional discount and customer guards, then writes
 * inside its own db_.transaction. The Conn overload skips those and requires a transaction the
 * caller already holds. Both go through prepare, which fixes the ids, receipt number and time, and
 * through storeSale, which checks stock before its first insert. All ids come from nextId under a
 * mutex.
 */
#include "features/checkout/application/checkout_repository.h"

#include "core/domain/iso_time.h"

#include "core/database/stock_queries.h"
#include "core/database/sync_outbox_store.h"
#include "core/domain/document_numbers.h"
#include "core/domain/errors.h"
#include "features/customers/application/customer_repository.h"
#include "features/inventory/application/batch_repository.h"
#include "features/register/application/register_shift_repository.h"

#include <qcoro/qcorofuture.h>

#include <nlohmann/json.hpp>

#include <set>

namespace quillo {
namespace {

const QString kBundleProductType = QStringLiteral("BUNDLE");
const QString kMovementOut = QStringLiteral("OUT");
const QString kSaleReference = QStringLiteral("SALE");
const QString kBundleSaleReference = QStringLiteral("BUNDLE_SALE");
const QString kSaleCreated = QStringLiteral("sale.created");

// Converts to a JSON string holding the text as UTF-8.
nlohmann::ordered_json jsonText(const QString& text) {
    return text.toStdString();
}

nlohmann::ordered_json jsonText(const std::optional<QString>& text) {
    // Absent text becomes JSON null rather than an empty string.
    return text ? jsonText(*text) : nlohmann::ordered_json(nullptr);
}

std::optional<QString> saleCustomerName(const CheckoutCommand& command,
                                        const std::optional<Customer>& customer) {
    // A name given on the command wins over the stored customer's name; with neither, the sale has
    // no name.
    if (command.customerName) return command.customerName;
    if (customer) return customer->fullName;
    return std::nullopt;
}

std::vector<ProductBundleItem> bundleItems(Conn& conn, const CatalogProduct& product) {
    // Only bundles get component rows, ordered by rowid; other products get an empty list, so
    // components stays index-aligned with lines.
    if (product.productType != kBundleProductType) return {};
    return conn.select<ProductBundleItem>(
        QStringLiteral("WHERE \"bundle_product_id\" = ? ORDER BY rowid"), {product.id});
}

// Every line's stock must cover it before anything is written; a bundle is covered by its
// components, never by its own stock. Messages fill their markers in one pass, so a name that
// holds "%2" stays as stored.
void checkStock(Conn& conn, const std::vector<CheckoutLine>& lines,
                const std::vector<std::vector<ProductBundleItem>>& components) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const CheckoutLine& line = lines[i];
        if (line.product.productType == kBundleProductType) {
            for (const ProductBundleItem& item : components[i]) {
                // For example, 3 bundles that each hold 2 of a component need 6 of that component
                // on hand.
                const qint64 needed = line.quantity * item.quantity;
                const qint64 onHand = StockQueries::stockOnHand(conn, item.componentProductId);
                if (onHand < needed) {
                    throw StateError(QStringLiteral("A component of bundle \"%1\" has only %2 in "
                                                    "stock (needs %3).")
                                         .arg(line.product.name, QString::number(onHand),
                                              QString::number(needed)));
                }
            }
            // A bundle's own stock is never compared with its quantity.
            continue;
        }
        // The check applies to any product type other than a bundle, using its own stock on hand.
        const qint64 onHand = StockQueries::stockOnHand(conn, line.product.id);
        if (onHand < line.quantity) {
            throw StateError(QStringLiteral("%1 has only %2 in stock.")
                                 .arg(line.product.name, QString::number(onHand)));
        }
    }
}

nlohmann::ordered_json saleCreatedPayload(const CheckoutCommand& command, const QString& saleId,
                                          const QString& receiptNumber,
                                          const QDateTime& completedAt,
                                          const SaleCalculation& calculation, qint64 totalKobo,
                                          const std::vector<PaymentLine>& tenders,
                                          const std::optional<QString>& customerName) {
    // One entry per tender, with the method as its name and a null reference when none was given.
    nlohmann::ordered_json payments = nlohmann::ordered_json::array();
    for (const PaymentLine& tender : tenders) {
        payments.push_back({{"method", jsonText(tender.method.name())},
                            {"amountKobo", tender.amountKobo},
                            {"reference", jsonText(tender.reference)}});
    }
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < command.lines.size(); ++i) {
        const CheckoutLine& line = command.lines[i];
        // calculation.lines is read at the same index as command.lines, so both must have one
        // entry per cart line.
        const LineAmounts& amounts = calculation.lines[i];
        nlohmann::ordered_json entry;
        entry["productId"] = jsonText(line.product.id);
        entry["productName"] = jsonText(line.product.name);
        entry["barcode"] = jsonText(line.product.barcode);
        entry["quantity"] = line.quantity;
        entry["unitPriceKobo"] = line.product.sellingPriceKobo;
        entry["costPriceKobo"] = line.product.costPriceKobo;
        entry["vatKobo"] = amounts.vatKobo;
        // The per-line sales tax key appears only when the whole sale carries sales tax.
        if (calculation.salesTaxKobo > 0) entry["salesTaxKobo"] = amounts.salesTaxKobo;
        entry["lineTotalKobo"] = amounts.lineTotalKobo;
        lines.push_back(std::move(entry));
    }

    nlohmann::ordered_json payload;
    // The payload also carries totalKobo after the discount, and the command's single
    // paymentMethod alongside the payments array.
    payload["schema"] = 2;
    payload["saleId"] = jsonText(saleId);
    payload["receiptNumber"] = jsonText(receiptNumber);
    payload["subtotalKobo"] = calculation.subtotalKobo;
    payload["vatKobo"] = calculation.vatKobo;
    payload["salesTaxKobo"] = calculation.salesTaxKobo;
    payload["totalKobo"] = totalKobo;
    payload["discountKobo"] = command.discountKobo;
    payload["paymentMethod"] = jsonText(command.paymentMethod.name());
    payload["payments"] = std::move(payments);
    payload["customerId"] = jsonText(command.customerId);
    payload["customerName"] = jsonText(customerName);
    payload["cashierName"] = jsonText(command.cashierName);
    payload["lines"] = std::move(lines);
    payload["loyaltyPointsEarned"] = command.loyaltyPointsEarned;
    payload["loyaltyPointsRedeemed"] = command.loyaltyPointsRedeemed;
    payload["promoNotes"] = jsonText(command.promoNotes);
    // The completion time is written as ISO UTC text with milliseconds.
    payload["completedAt"] = jsonText(isoUtcMillis(completedAt));
    return payload;
}

}  // namespace

CheckoutRepository::CheckoutRepository(AppDatabase& db, std::unique_ptr<IdGenerator> ids,
                                       std::shared_ptr<const Clock> clock)
    : db_(db), ids_(std::move(ids)), clock_(std::move(clock)) {}

QCoro::Task<CompletedSale> CheckoutRepository::completeSale(CheckoutCommand command) {
    // Access is checked again before the write, because the guards and the customer read in
    // between suspend.
    QCoro::Task<> access = enforceAccess();
    co_await access;
    if (command.discountKobo > 0 && discountGuard) {
        // A copy, so the guard's captures outlive its suspensions even if it is replaced.
        const Guard guard = discountGuard;
        QCoro::Task<> approval = guard();
        co_await approval;
    }

    // Validation happens in prepare, after the discount approval, so an invalid cart is refused
    // only once a discount has been approved.
    const PreparedSale sale = prepare(std::move(command));

    std::optional<Customer> customer;
    // The customer guard runs for any credit tender or for any customer id, even a blank one.
    if (sale.creditKobo > 0 || sale.command.customerId) {
        if (customerGuard) {
            const Guard guard = customerGuard;
            QCoro::Task<> approval = guard();
            co_await approval;
        }
    }
    // A blank or whitespace-only id counts as no customer, so nothing is read and customer stays
    // empty.
    if (namesCustomer(sale.command)) {
        QFuture<std::optional<Customer>> read =
            db_.run([command = sale.command](Conn& conn) { return readCustomer(conn, command); });
        customer = co_await read;
    }
    // Credit is checked with whatever was read, which may be no customer at all.
    CustomerRepository::checkCredit(customer, sale.creditKobo);

    QCoro::Task<> accessToStore = enforceAccess();
    co_await accessToStore;
    QFuture<void> stored =
        db_.transaction([this, sale, customer](Conn& conn) { storeSale(conn, sale, customer); });
    co_await stored;
    co_return CompletedSale{sale.saleId};
}

CompletedSale CheckoutRepository::completeSale(Conn& conn, const CheckoutCommand& command) {
    // This overload opens no transaction of its own and runs no access check or guard.
    if (!conn.inTransaction())
        throw StateError(QStringLiteral("A sale can only be stored inside a transaction."));
    const PreparedSale sale = prepare(command);
    std::optional<Customer> customer;
    if (namesCustomer(sale.command)) customer = readCustomer(conn, sale.command);
    CustomerRepository::checkCredit(customer, sale.creditKobo);
    storeSale(conn, sale, customer);
    return CompletedSale{sale.saleId};
}

void CheckoutRepository::validate(const CheckoutCommand& command) {
    if (command.lines.empty())
        throw ArgumentError(QStringLiteral("A sale needs at least one item."));
    if (command.vatBasisPoints < 0)
        throw ArgumentError(QStringLiteral("VAT rate cannot be negative."));
    if (command.salesTaxBasisPoints < 0)
        throw ArgumentError(QStringLiteral("Sales tax rate cannot be negative."));
    // Lines are keyed by product id, so two lines for the same product are refused.
    std::set<QString> seen;
    for (const CheckoutLine& line : command.lines) {
        // A quantity of zero or less fails here, before any duplicate check on that line.
        if (line.quantity < 1)
            throw ArgumentError(QStringLiteral("Sale quantity must be positive."));
        if (!seen.insert(line.product.id).second)
            throw ArgumentError(QStringLiteral("Each product must have one cart line."));
    }
}

CheckoutRepository::PreparedSale CheckoutRepository::prepare(CheckoutCommand command) {
    validate(command);

    PreparedSale sale;
    // The id and receipt number are drawn even if the tender check below then throws.
    sale.saleId = nextId();
    const QDateTime now = clock_->now();
    sale.receiptNumber = receiptNumber(now);
    // The receipt number is made from the clock's time as given, while completedAt is stored in
    // UTC.
    sale.completedAt = now.toUTC();

    sale.calculation = SaleCalculation::of(command.lines, command.taxInclusive,
                                           command.vatBasisPoints, command.salesTaxBasisPoints);
    sale.totalKobo = sale.calculation.saleTotalKobo(command.discountKobo);

    // Without split payments, the whole total becomes one tender in the command's method with no
    // reference, so the sum check below passes.
    sale.tenders = command.payments.empty()
                       ? std::vector<PaymentLine>{{command.paymentMethod, sale.totalKobo, {}}}
                       : command.payments;
    qint64 tendered = 0;
    for (const PaymentLine& tender : sale.tenders) {
        tendered += tender.amountKobo;
        // Only credit tenders add to creditKobo; for example, 5000 cash plus 3000 credit gives
        // creditKobo 3000.
        if (tender.method == PaymentMethod::credit) sale.creditKobo += tender.amountKobo;
    }
    // The tenders must equal the total exactly, so overpaying is refused too: a total of 8000
    // against 10000 tendered throws.
    if (tendered != sale.totalKobo) {
        throw ArgumentError(QStringLiteral("Payment lines sum (%1 kobo) does not match sale total "
                                           "(%2 kobo).")
                                .arg(tendered)
                                .arg(sale.totalKobo));
    }
    // The command is moved in last, because the steps above still read it.
    sale.command = std::move(command);
    return sale;
}

bool CheckoutRepository::namesCustomer(const CheckoutCommand& command) {
    return command.customerId && !command.customerId->trimmed().isEmpty();
}

std::optional<Customer> CheckoutRepository::readCustomer(Conn& conn,
                                                         const CheckoutCommand& command) {
    // Called only after namesCustomer, so customerId holds a value here.
    return conn.findById<Customer>(*command.customerId);
}

void CheckoutRepository::storeSale(Conn& conn, const PreparedSale& sale,
                                   const std::optional<Customer>& customer) {
    const CheckoutCommand& command = sale.command;

    std::vector<std::vector<ProductBundleItem>> components;
    components.reserve(command.lines.size());
    for (const CheckoutLine& line : command.lines)
        components.push_back(bundleItems(conn, line.product));
    // Stock is checked before the first insert, so a shortfall throws before any row is written.
    checkStock(conn, command.lines, components);

    const std::optional<QString> customerName = saleCustomerName(command, customer);
    conn.insert(SalesCompanion::insert({.id = sale.saleId,
                                        .receiptNumber = sale.receiptNumber,
                                        .shiftId = command.shiftId,
                                        .customerId = command.customerId,
                                        .customerName = customerName,
                                        .subtotalKobo = sale.calculation.subtotalKobo,
                                        .discountKobo = command.discountKobo,
                                        .vatKobo = sale.calculation.vatKobo,
                                        .totalKobo = sale.totalKobo,
                                        .loyaltyPointsEarned = command.loyaltyPointsEarned,
                                        .loyaltyPointsRedeemed = command.loyaltyPointsRedeemed,
                                        .promoNotes = command.promoNotes,
                                        .paymentMethod = command.paymentMethod.name(),
                                        .completedAt = sale.completedAt,
                                        .salesTaxKobo = sale.calculation.salesTaxKobo}));

    for (const PaymentLine& tender : sale.tenders) {
        conn.insert(SalePaymentsCompanion::insert({.id = nextId(),
                                                   .saleId = sale.saleId,
                                                   .paymentMethod = tender.method.name(),
                                                   .amountKobo = tender.amountKobo,
                                                   .referenceNote = tender.reference}));
    }

    if (sale.creditKobo > 0) {
        // The credit charge gets a fresh id and shares the sale's id, receipt number and time.
        CustomerRepository::chargeCreditSale(conn, {.transactionId = nextId(),
                                                    .customerId = *command.customerId,
                                                    .amountKobo = sale.creditKobo,
                                                    .saleId = sale.saleId,
                                                    .receiptNumber = sale.receiptNumber,
                                                    .occurredAt = sale.completedAt});
    }
    // Shift totals are added only when the sale belongs to a shift.
    if (command.shiftId)
        RegisterShiftRepository::addSaleTotals(conn, *command.shiftId, shiftTotalsOf(sale.tenders));

    for (std::size_t i = 0; i < command.lines.size(); ++i) {
        const CheckoutLine& line = command.lines[i];
        const LineAmounts& amounts = sale.calculation.lines[i];
        conn.insert(SaleLinesCompanion::insert({.id = nextId(),
                                                .saleId = sale.saleId,
                                                .productId = line.product.id,
                                                .productName = line.product.name,
                                                .quantity = line.quantity,
                                                .unitPriceKobo = line.product.sellingPriceKobo,
                                                .lineTotalKobo = amounts.lineTotalKobo,
                                                .vatKobo = amounts.vatKobo,
                                                .salesTaxKobo = amounts.salesTaxKobo}));

        // Every movement is an OUT with a negative delta and references the sale's id.
        const auto movement = [&](const QString& productId, qint64 delta,
                                  const QString& referenceType) {
            conn.insert(StockMovementsCompanion::insert({.id = nextId(),
                                                         .productId = productId,
                                                         .movementType = kMovementOut,
                                                         .quantityDelta = delta,
                                                         .referenceType = referenceType,
                                                         .referenceId = sale.saleId,
                                                         .occurredAt = sale.completedAt}));
        };
        if (line.product.productType == kBundleProductType) {
            for (const ProductBundleItem& item : components[i])
                movement(item.componentProductId, -(line.quantity * item.quantity),
                         kBundleSaleReference);
        } else {
            movement(line.product.id, -line.quantity, kSaleReference);
        }

        // A bundle draws down its own lots, not its components'.
        BatchRepository::depleteBatchStock(conn, line.product.id, line.quantity);
    }

    // The outbox event is written last, on the same connection, and is stamped with the sale's
    // completion time.
    SyncOutboxStore::append(
        conn, nextId(), kSaleCreated, sale.saleId,
        saleCreatedPayload(command, sale.saleId, sale.receiptNumber, sale.completedAt,
                           sale.calculation, sale.totalKobo, sale.tenders, customerName),
        sale.completedAt);
}

// What the sale's tenders add to the shift's totals.
ShiftSaleTotals CheckoutRepository::shiftTotalsOf(const std::vector<PaymentLine>& tenders) {
    ShiftSaleTotals totals;
    for (const PaymentLine& tender : tenders) {
        switch (tender.method) {
            case PaymentMethod::cash:
                totals.cashKobo += tender.amountKobo;
                break;
            case PaymentMethod::card:
                totals.cardKobo += tender.amountKobo;
                break;
            case PaymentMethod::transfer:
                totals.transferKobo += tender.amountKobo;
                break;
            case PaymentMethod::credit:
                totals.creditKobo += tender.amountKobo;
                break;
            case PaymentMethod::split:
                // A split tender adds to no total.
                break;
        }
    }
    return totals;
}

QString CheckoutRepository::nextId() {
    // Each id is drawn under idMutex_, so calls from different threads never use ids_ at the same
    // time.
    const std::lock_guard lock(idMutex_);
    return ids_->next();
}

}  // namespace quillo
