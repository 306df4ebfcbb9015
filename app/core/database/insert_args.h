/*
 * Declares, for each table's change set, the aggregate its insert constructor takes. Members
 * without a default initializer are the Required ones, so each call site must name them. Every
 * Slot starts empty through its {} initializer. A Slot of std::optional can therefore be left out,
 * which leaves the column out of the change set, or given as nullopt, which writes NULL
 * explicitly. A Slot of a plain type can only be left out or given a value. Amounts named Kobo are
 * whole integers in qint64.
 */
#pragma once

// The `insert` constructors' arguments, table by table: required columns as Required<T>, optional
// ones as Slot<T> (absent unless given). Values every caller would pass the same way (a single-row
// table's fixed id, a new shift's status, a new branch being active) are set by the constructor
// and are not arguments. Designated initializers follow declaration order:
//   ProductsCompanion::insert({.id = id, .name = name, .costPriceKobo = 100, ...})

#include "core/database/rows.h"

namespace quillo {

// A product needs its identity, name, cost and selling price, and both timestamps. Barcode, image,
// category and wholesale price may be given as null. Reorder level, product type and taxability,
// when left out, leave their columns off the insert.
template <>
struct InsertArgs<ProductsCompanion> {
    Required<QString> id;
    Slot<std::optional<QString>> barcode{};
    Required<QString> name;
    Slot<std::optional<QString>> imagePath{};
    Slot<std::optional<QString>> categoryName{};
    Slot<qint64> reorderLevel{};
    Required<qint64> costPriceKobo;
    Required<qint64> sellingPriceKobo;
    Slot<std::optional<qint64>> wholesalePriceKobo{};
    Slot<QString> productType{};
    Slot<bool> isTaxable{};
    Required<QDateTime> createdAt;
    Required<QDateTime> updatedAt;
};

// displayOrder is required, so every new category carries an explicit position; code and colour
// are nullable slots.
template <>
struct InsertArgs<CategoriesCompanion> {
    Required<QString> id;
    Required<QString> name;
    Slot<std::optional<QString>> code{};
    Slot<std::optional<QString>> colorHex{};
    Required<qint64> displayOrder;
    Required<QDateTime> createdAt;
    Required<QDateTime> updatedAt;
};

// The four money totals are required. Discount, loyalty figures and sales tax are plain slots, so
// they may be left out but never given as null, while the shift and customer links may be null.
template <>
struct InsertArgs<SalesCompanion> {
    Required<QString> id;
    Required<QString> receiptNumber;
    Slot<std::optional<QString>> shiftId{};
    Slot<std::optional<QString>> customerId{};
    Slot<std::optional<QString>> customerName{};
    Required<qint64> subtotalKobo;
    Slot<qint64> discountKobo{};
    Required<qint64> vatKobo;
    Required<qint64> totalKobo;
    Slot<qint64> loyaltyPointsEarned{};
    Slot<qint64> loyaltyPointsRedeemed{};
    Slot<std::optional<QString>> promoNotes{};
    Required<QString> paymentMethod;
    Required<QDateTime> completedAt;
    Slot<qint64> salesTaxKobo{};
};

// Every line figure is required except sales tax, which may be left out.
template <>
struct InsertArgs<SaleLinesCompanion> {
    Required<QString> id;
    Required<QString> saleId;
    Required<QString> productId;
    Required<QString> productName;
    Required<qint64> quantity;
    Required<qint64> unitPriceKobo;
    Required<qint64> lineTotalKobo;
    Required<qint64> vatKobo;
    Slot<qint64> salesTaxKobo{};
};

// Every stock movement names its product, type, signed quantityDelta and the record it came from;
// only the reason is nullable.
template <>
struct InsertArgs<StockMovementsCompanion> {
    Required<QString> id;
    Required<QString> productId;
    Required<QString> movementType;
    Required<qint64> quantityDelta;
    Required<QString> referenceType;
    Required<QString> referenceId;
    Slot<std::optional<QString>> reason{};
    Required<QDateTime> occurredAt;
};

// Every column of an outbox event is required, so none is left to a column default.
template <>
struct InsertArgs<SyncOutboxCompanion> {
    Required<QString> id;
    Required<QString> eventType;
    Required<QString> aggregateId;
    Required<QString> payloadJson;
    Required<QDateTime> createdAt;
};

// Only updatedAt is required; tin is the one setting that can be written as null.
template <>
struct InsertArgs<StoreSettingsCompanion> {
    Slot<QString> storeName{};
    Slot<std::optional<QString>> tin{};
    Slot<QString> receiptFooter{};
    Slot<bool> taxInclusiveByDefault{};
    Required<QDateTime> updatedAt;
};

// A staff user needs a name, username and pin hash. Role and permission overrides are plain slots,
// left to their column defaults unless given.
template <>
struct InsertArgs<StaffUsersCompanion> {
    Required<QString> id;
    Required<QString> fullName;
    Required<QString> username;
    Required<QString> pinHash;
    Slot<QString> role{};
    Slot<QString> permissionOverrides{};
    Required<QDateTime> createdAt;
    Required<QDateTime> updatedAt;
};

// All six access-event columns are required, including the JSON details text.
template <>
struct InsertArgs<StaffAccessEventsCompanion> {
    Required<QString> id;
    Required<QString> actorId;
    Required<QString> targetId;
    Required<QString> action;
    Required<QString> detailsJson;
    Required<QDateTime> occurredAt;
};

// Only id, the cashier and openedAt are required. Every closing figure is a nullable slot, and the
// running sales totals are plain slots.
template <>
struct InsertArgs<RegisterShiftsCompanion> {
    Required<QString> id;
    Required<QString> cashierId;
    Required<QString> cashierName;
    Required<QDateTime> openedAt;
    Slot<std::optional<QDateTime>> closedAt{};
    Slot<qint64> openingFloatKobo{};
    Slot<std::optional<qint64>> closingCountedCashKobo{};
    Slot<std::optional<qint64>> expectedCashKobo{};
    Slot<std::optional<qint64>> cashDifferenceKobo{};
    Slot<qint64> totalCashSalesKobo{};
    Slot<qint64> totalCardSalesKobo{};
    Slot<qint64> totalTransferSalesKobo{};
    Slot<qint64> totalCreditSalesKobo{};
    Slot<std::optional<QString>> closingNotes{};
};

// Every drawer movement must name its shift, type, amount and reason.
template <>
struct InsertArgs<CashDrawerMovementsCompanion> {
    Required<QString> id;
    Required<QString> shiftId;
    Required<QString> movementType;
    Required<qint64> amountKobo;
    Required<QString> reason;
    Required<QDateTime> occurredAt;
};

// A held order carries required totals; taxInclusive may be left out, and cashierName may be null.
template <>
struct InsertArgs<HeldOrdersCompanion> {
    Required<QString> id;
    Required<QString> customerTag;
    Slot<std::optional<QString>> cashierName{};
    Required<qint64> subtotalKobo;
    Required<qint64> vatKobo;
    Required<qint64> totalKobo;
    Slot<bool> taxInclusive{};
    Required<QDateTime> heldAt;
};

// A held line repeats the product name and price beside productId, and all of its members are
// required.
template <>
struct InsertArgs<HeldOrderLinesCompanion> {
    Required<QString> id;
    Required<QString> heldOrderId;
    Required<QString> productId;
    Required<QString> productName;
    Required<qint64> quantity;
    Required<qint64> unitPriceKobo;
    Required<qint64> lineTotalKobo;
    Required<qint64> vatKobo;
};

// Only id, fullName and the timestamps are required. Balances, points, tier, group and isActive
// are plain slots, and the contact details may be null.
template <>
struct InsertArgs<CustomersCompanion> {
    Required<QString> id;
    Required<QString> fullName;
    Slot<std::optional<QString>> phone{};
    Slot<std::optional<QString>> email{};
    Slot<std::optional<QString>> address{};
    Slot<qint64> creditLimitKobo{};
    Slot<qint64> outstandingBalanceKobo{};
    Slot<qint64> loyaltyPoints{};
    Slot<QString> loyaltyTier{};
    Slot<QString> customerGroup{};
    Slot<qint64> totalPointsEarned{};
    Slot<bool> isActive{};
    Required<QDateTime> createdAt;
    Required<QDateTime> updatedAt;
};

// balanceAfterKobo is required alongside amountKobo; the linked sale and the note may be null.
template <>
struct InsertArgs<CustomerTransactionsCompanion> {
    Required<QString> id;
    Required<QString> customerId;
    Required<QString> transactionType;
    Required<qint64> amountKobo;
    Required<qint64> balanceAfterKobo;
    Slot<std::optional<QString>> saleId{};
    Slot<std::optional<QString>> note{};
    Required<QDateTime> occurredAt;
};

// A sale payment needs its sale, method and amount; only the reference note is nullable.
template <>
struct InsertArgs<SalePaymentsCompanion> {
    Required<QString> id;
    Required<QString> saleId;
    Required<QString> paymentMethod;
    Required<qint64> amountKobo;
    Slot<std::optional<QString>> referenceNote{};
};

// Only the supplier's name and createdAt are required beside id; every contact field may be null.
template <>
struct InsertArgs<SuppliersCompanion> {
    Required<QString> id;
    Required<QString> name;
    Slot<std::optional<QString>> contactPerson{};
    Slot<std::optional<QString>> phone{};
    Slot<std::optional<QString>> email{};
    Slot<std::optional<QString>> address{};
    Slot<std::optional<QString>> notes{};
    Required<QDateTime> createdAt;
};

// A purchase order names its supplier both by id and by name. status and totalAmountKobo are plain
// slots, left out unless given.
template <>
struct InsertArgs<PurchaseOrdersCompanion> {
    Required<QString> id;
    Required<QString> orderNumber;
    Required<QString> supplierId;
    Required<QString> supplierName;
    Slot<QString> status{};
    Slot<qint64> totalAmountKobo{};
    Required<QDateTime> orderedAt;
    Slot<std::optional<QString>> notes{};
};

// quantityReceived is the only slot; ordered quantity and costs are required.
template <>
struct InsertArgs<PurchaseOrderLinesCompanion> {
    Required<QString> id;
    Required<QString> purchaseOrderId;
    Required<QString> productId;
    Required<QString> productName;
    Required<qint64> quantityOrdered;
    Slot<qint64> quantityReceived{};
    Required<qint64> unitCostKobo;
    Required<qint64> lineTotalKobo;
};

// Every discount parameter and both dates are nullable slots, so a promotion can set only the ones
// its type uses; isActive is a plain slot.
template <>
struct InsertArgs<PromotionsCompanion> {
    Required<QString> id;
    Required<QString> name;
    Required<QString> promoType;
    Required<QString> targetType;
    Slot<std::optional<QString>> targetId{};
    Slot<std::optional<double>> discountPercent{};
    Slot<std::optional<qint64>> discountAmountKobo{};
    Slot<std::optional<qint64>> buyQuantity{};
    Slot<std::optional<qint64>> getQuantity{};
    Slot<std::optional<qint64>> minimumSpendKobo{};
    Slot<std::optional<qint64>> minimumQuantity{};
    Slot<std::optional<QDateTime>> startDate{};
    Slot<std::optional<QDateTime>> endDate{};
    Slot<bool> isActive{};
    Required<QDateTime> createdAt;
};

// Both pointsDelta and balanceAfter are required, so every ledger entry records the running
// balance.
template <>
struct InsertArgs<LoyaltyPointsLedgerCompanion> {
    Required<QString> id;
    Required<QString> customerId;
    Slot<std::optional<QString>> saleId{};
    Required<qint64> pointsDelta;
    Required<qint64> balanceAfter;
    Required<QString> reason;
    Required<QDateTime> occurredAt;
};

// A return may be written without any link to an original sale, customer or shift, since each of
// those is a nullable slot. Its refund figures, method and reason are required.
template <>
struct InsertArgs<ReturnsCompanion> {
    Required<QString> id;
    Required<QString> returnNumber;
    Slot<std::optional<QString>> originalSaleId{};
    Slot<std::optional<QString>> originalReceiptNumber{};
    Slot<std::optional<QString>> customerId{};
    Slot<std::optional<QString>> customerName{};
    Slot<std::optional<QString>> shiftId{};
    Slot<std::optional<QString>> cashierName{};
    Required<qint64> subtotalKobo;
    Required<qint64> vatKobo;
    Required<qint64> totalRefundKobo;
    Required<QString> refundMethod;
    Required<QString> reason;
    Slot<std::optional<QString>> notes{};
    Required<QDateTime> createdAt;
    Slot<qint64> salesTaxKobo{};
};

// restockAction is required on every return line; sales tax is a plain slot and reason is
// nullable.
template <>
struct InsertArgs<ReturnLinesCompanion> {
    Required<QString> id;
    Required<QString> returnId;
    Required<QString> productId;
    Required<QString> productName;
    Required<qint64> quantity;
    Required<qint64> unitPriceKobo;
    Required<qint64> lineTotalKobo;
    Required<qint64> vatKobo;
    Required<QString> restockAction;
    Slot<std::optional<QString>> reason{};
    Slot<qint64> salesTaxKobo{};
};

// expiryDate and receivedAt are required non-null timestamps; the supplier and purchase order
// links may be null.
template <>
struct InsertArgs<ProductBatchesCompanion> {
    Required<QString> id;
    Required<QString> productId;
    Required<QString> batchNumber;
    Required<qint64> quantityReceived;
    Required<qint64> quantityRemaining;
    Required<qint64> costPriceKobo;
    Required<QDateTime> expiryDate;
    Required<QDateTime> receivedAt;
    Slot<std::optional<QString>> supplierId{};
    Slot<std::optional<QString>> purchaseOrderId{};
    Slot<std::optional<QString>> notes{};
    Required<QDateTime> createdAt;
};

// Headquarters and current-store flags are plain slots left out unless given; code is required
// beside name.
template <>
struct InsertArgs<BranchesCompanion> {
    Required<QString> id;
    Required<QString> name;
    Required<QString> code;
    Slot<std::optional<QString>> address{};
    Slot<std::optional<QString>> phone{};
    Slot<bool> isHeadquarters{};
    Slot<bool> isCurrentStore{};
    Required<QDateTime> createdAt;
    Required<QDateTime> updatedAt;
};

// Both branches are named by id and by name. Dispatch details are nullable slots, filled only once
// a transfer is dispatched.
template <>
struct InsertArgs<StockTransfersCompanion> {
    Required<QString> id;
    Required<QString> transferNumber;
    Required<QString> sourceBranchId;
    Required<QString> sourceBranchName;
    Required<QString> destinationBranchId;
    Required<QString> destinationBranchName;
    Slot<QString> status{};
    Slot<std::optional<QDateTime>> dispatchedAt{};
    Slot<std::optional<QString>> dispatchedBy{};
    Slot<std::optional<QString>> courierOrDriver{};
    Slot<std::optional<QString>> vehicleNumber{};
    Slot<std::optional<QString>> notes{};
    Required<QDateTime> createdAt;
    Required<QDateTime> updatedAt;
};

// Requested and dispatched quantities are required. Receipt, loss and cost are plain slots, and
// the batch link may be null.
template <>
struct InsertArgs<StockTransferLinesCompanion> {
    Required<QString> id;
    Required<QString> transferId;
    Required<QString> productId;
    Required<QString> productName;
    Required<qint64> quantityRequested;
    Required<qint64> quantityDispatched;
    Slot<qint64> quantityReceived{};
    Slot<qint64> quantityTransitLoss{};
    Slot<qint64> unitCostKobo{};
    Slot<std::optional<QString>> batchId{};
    Slot<std::optional<QString>> batchNumber{};
};

// quantity is a plain slot, so it can be left out but not given as null.
template <>
struct InsertArgs<ProductBundleItemsCompanion> {
    Required<QString> id;
    Required<QString> bundleProductId;
    Required<QString> componentProductId;
    Slot<qint64> quantity{};
};

// There is no pull cursor argument; all four link values are required on every insert.
template <>
struct InsertArgs<CloudLinksCompanion> {
    Required<QString> apiBaseUrl;
    Required<QString> deviceToken;
    Required<QString> hardwareId;
    Required<QDateTime> linkedAt;
};

// A new promotion is written from its row record rather than a change set: every field is
// present except the optional ones that are null, which are left out so their columns take
// their default. Conn::insert(promotion) writes it.
PromotionsCompanion insertable(const Promotion& promotion);

}  // namespace quillo
