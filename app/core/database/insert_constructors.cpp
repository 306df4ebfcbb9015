/*
 * Builds the change set for a new row of each table from its InsertArgs, one static insert per
 * companion type, and turns a loaded Promotion back into an insertable change set. Each
 * constructor copies the arguments one by one. Those read through .value are the ones every insert
 * of that table must supply. The rest are assigned as they come, so any the caller left unset stay
 * unset in the result. A few fields ignore the arguments: the store settings and cloud link rows
 * get fixed ids, a new register shift always gets status OPEN, a new branch is always active, and
 * a cloud link always gets pullCursor set to nullopt.
 */
#include "core/database/insert_args.h"

namespace quillo {

// A product needs its id, name, cost and selling price, createdAt and updatedAt. Barcode, image
// path, category, reorder level, wholesale price, product type and the taxable flag are copied as
// given and may be left unset.
ProductsCompanion ProductsCompanion::insert(const InsertArgs<ProductsCompanion>& a) {
    ProductsCompanion c;
    c.id = a.id.value;
    c.barcode = a.barcode;
    c.name = a.name.value;
    c.imagePath = a.imagePath;
    c.categoryName = a.categoryName;
    c.reorderLevel = a.reorderLevel;
    c.costPriceKobo = a.costPriceKobo.value;
    c.sellingPriceKobo = a.sellingPriceKobo.value;
    c.wholesalePriceKobo = a.wholesalePriceKobo;
    c.productType = a.productType;
    c.isTaxable = a.isTaxable;
    c.createdAt = a.createdAt.value;
    c.updatedAt = a.updatedAt.value;
    return c;
}

// A category needs its id, name, display order and both timestamps; code and colorHex are
// optional.
CategoriesCompanion CategoriesCompanion::insert(const InsertArgs<CategoriesCompanion>& a) {
    CategoriesCompanion c;
    c.id = a.id.value;
    c.name = a.name.value;
    c.code = a.code;
    c.colorHex = a.colorHex;
    c.displayOrder = a.displayOrder.value;
    c.createdAt = a.createdAt.value;
    c.updatedAt = a.updatedAt.value;
    return c;
}

// A sale needs its id, receipt number, subtotal, VAT, total, payment method and completion time.
// Shift, customer, discount, loyalty points, promo notes and salesTaxKobo are optional. Nothing
// here checks that the total agrees with the subtotal, discount and taxes; the caller supplies all
// of them.
SalesCompanion SalesCompanion::insert(const InsertArgs<SalesCompanion>& a) {
    SalesCompanion c;
    c.id = a.id.value;
    c.receiptNumber = a.receiptNumber.value;
    c.shiftId = a.shiftId;
    c.customerId = a.customerId;
    c.customerName = a.customerName;
    c.subtotalKobo = a.subtotalKobo.value;
    c.discountKobo = a.discountKobo;
    c.vatKobo = a.vatKobo.value;
    c.totalKobo = a.totalKobo.value;
    c.loyaltyPointsEarned = a.loyaltyPointsEarned;
    c.loyaltyPointsRedeemed = a.loyaltyPointsRedeemed;
    c.promoNotes = a.promoNotes;
    c.paymentMethod = a.paymentMethod.value;
    c.completedAt = a.completedAt.value;
    c.salesTaxKobo = a.salesTaxKobo;
    return c;
}

// A sale line needs its sale and product ids, the product name, quantity, unit price, line total
// and VAT; only salesTaxKobo may be left out. The product name is copied onto the line next to
// productId.
SaleLinesCompanion SaleLinesCompanion::insert(const InsertArgs<SaleLinesCompanion>& a) {
    SaleLinesCompanion c;
    c.id = a.id.value;
    c.saleId = a.saleId.value;
    c.productId = a.productId.value;
    c.productName = a.productName.value;
    c.quantity = a.quantity.value;
    c.unitPriceKobo = a.unitPriceKobo.value;
    c.lineTotalKobo = a.lineTotalKobo.value;
    c.vatKobo = a.vatKobo.value;
    c.salesTaxKobo = a.salesTaxKobo;
    return c;
}

// A stock movement needs its product, movement type, quantityDelta, reference type and id, and
// occurredAt; only reason is optional.
StockMovementsCompanion StockMovementsCompanion::insert(
    const InsertArgs<StockMovementsCompanion>& a) {
    StockMovementsCompanion c;
    c.id = a.id.value;
    c.productId = a.productId.value;
    c.movementType = a.movementType.value;
    c.quantityDelta = a.quantityDelta.value;
    c.referenceType = a.referenceType.value;
    c.referenceId = a.referenceId.value;
    c.reason = a.reason;
    c.occurredAt = a.occurredAt.value;
    return c;
}

// Every field of an outbox event is required; nothing here is optional.
SyncOutboxCompanion SyncOutboxCompanion::insert(const InsertArgs<SyncOutboxCompanion>& a) {
    SyncOutboxCompanion c;
    c.id = a.id.value;
    c.eventType = a.eventType.value;
    c.aggregateId = a.aggregateId.value;
    c.payloadJson = a.payloadJson.value;
    c.createdAt = a.createdAt.value;
    return c;
}

StoreSettingsCompanion StoreSettingsCompanion::insert(const InsertArgs<StoreSettingsCompanion>& a) {
    StoreSettingsCompanion c;
    // The id never comes from the arguments: every settings row built here gets the key primary.
    // Of the rest, only updatedAt is required.
    c.id = QStringLiteral("primary");
    c.storeName = a.storeName;
    c.tin = a.tin;
    c.receiptFooter = a.receiptFooter;
    c.taxInclusiveByDefault = a.taxInclusiveByDefault;
    c.updatedAt = a.updatedAt.value;
    return c;
}

// A staff user needs id, full name, username, pinHash and both timestamps; role and
// permissionOverrides are optional.
StaffUsersCompanion StaffUsersCompanion::insert(const InsertArgs<StaffUsersCompanion>& a) {
    StaffUsersCompanion c;
    c.id = a.id.value;
    c.fullName = a.fullName.value;
    c.username = a.username.value;
    c.pinHash = a.pinHash.value;
    c.role = a.role;
    c.permissionOverrides = a.permissionOverrides;
    c.createdAt = a.createdAt.value;
    c.updatedAt = a.updatedAt.value;
    return c;
}

// Every field of an access event is required, including detailsJson.
StaffAccessEventsCompanion StaffAccessEventsCompanion::insert(
    const InsertArgs<StaffAccessEventsCompanion>& a) {
    StaffAccessEventsCompanion c;
    c.id = a.id.value;
    c.actorId = a.actorId.value;
    c.targetId = a.targetId.value;
    c.action = a.action.value;
    c.detailsJson = a.detailsJson.value;
    c.occurredAt = a.occurredAt.value;
    return c;
}

// A shift needs its id, cashier id and name, and openedAt. closedAt, the opening float, the
// counted, expected and difference amounts, and the four sales totals are optional.
RegisterShiftsCompanion RegisterShiftsCompanion::insert(
    const InsertArgs<RegisterShiftsCompanion>& a) {
    RegisterShiftsCompanion c;
    c.id = a.id.value;
    c.cashierId = a.cashierId.value;
    c.cashierName = a.cashierName.value;
    c.openedAt = a.openedAt.value;
    c.closedAt = a.closedAt;
    c.openingFloatKobo = a.openingFloatKobo;
    c.closingCountedCashKobo = a.closingCountedCashKobo;
    c.expectedCashKobo = a.expectedCashKobo;
    c.cashDifferenceKobo = a.cashDifferenceKobo;
    c.totalCashSalesKobo = a.totalCashSalesKobo;
    c.totalCardSalesKobo = a.totalCardSalesKobo;
    c.totalTransferSalesKobo = a.totalTransferSalesKobo;
    c.totalCreditSalesKobo = a.totalCreditSalesKobo;
    // status is set to OPEN whatever the arguments hold, so every shift inserted through here
    // starts open.
    c.status = QStringLiteral("OPEN");
    c.closingNotes = a.closingNotes;
    return c;
}

// Every field of a drawer movement is required, reason included.
CashDrawerMovementsCompanion CashDrawerMovementsCompanion::insert(
    const InsertArgs<CashDrawerMovementsCompanion>& a) {
    CashDrawerMovementsCompanion c;
    c.id = a.id.value;
    c.shiftId = a.shiftId.value;
    c.movementType = a.movementType.value;
    c.amountKobo = a.amountKobo.value;
    c.reason = a.reason.value;
    c.occurredAt = a.occurredAt.value;
    return c;
}

// A held order needs its customerTag, totals and heldAt; cashierName and taxInclusive are
// optional.
HeldOrdersCompanion HeldOrdersCompanion::insert(const InsertArgs<HeldOrdersCompanion>& a) {
    HeldOrdersCompanion c;
    c.id = a.id.value;
    c.customerTag = a.customerTag.value;
    c.cashierName = a.cashierName;
    c.subtotalKobo = a.subtotalKobo.value;
    c.vatKobo = a.vatKobo.value;
    c.totalKobo = a.totalKobo.value;
    c.taxInclusive = a.taxInclusive;
    c.heldAt = a.heldAt.value;
    return c;
}

// Every field of a held order line is required.
HeldOrderLinesCompanion HeldOrderLinesCompanion::insert(
    const InsertArgs<HeldOrderLinesCompanion>& a) {
    HeldOrderLinesCompanion c;
    c.id = a.id.value;
    c.heldOrderId = a.heldOrderId.value;
    c.productId = a.productId.value;
    c.productName = a.productName.value;
    c.quantity = a.quantity.value;
    c.unitPriceKobo = a.unitPriceKobo.value;
    c.lineTotalKobo = a.lineTotalKobo.value;
    c.vatKobo = a.vatKobo.value;
    return c;
}

// A customer needs only id, full name and both timestamps. Contact details, credit limit and
// balance, loyalty fields, group and the active flag are optional.
CustomersCompanion CustomersCompanion::insert(const InsertArgs<CustomersCompanion>& a) {
    CustomersCompanion c;
    c.id = a.id.value;
    c.fullName = a.fullName.value;
    c.phone = a.phone;
    c.email = a.email;
    c.address = a.address;
    c.creditLimitKobo = a.creditLimitKobo;
    c.outstandingBalanceKobo = a.outstandingBalanceKobo;
    c.loyaltyPoints = a.loyaltyPoints;
    c.loyaltyTier = a.loyaltyTier;
    c.customerGroup = a.customerGroup;
    c.totalPointsEarned = a.totalPointsEarned;
    c.isActive = a.isActive;
    c.createdAt = a.createdAt.value;
    c.updatedAt = a.updatedAt.value;
    return c;
}

// saleId and note are optional, so a customer transaction need not belong to a sale.
// balanceAfterKobo is supplied by the caller, not worked out here.
CustomerTransactionsCompanion CustomerTransactionsCompanion::insert(
    const InsertArgs<CustomerTransactionsCompanion>& a) {
    CustomerTransactionsCompanion c;
    c.id = a.id.value;
    c.customerId = a.customerId.value;
    c.transactionType = a.transactionType.value;
    c.amountKobo = a.amountKobo.value;
    c.balanceAfterKobo = a.balanceAfterKobo.value;
    c.saleId = a.saleId;
    c.note = a.note;
    c.occurredAt = a.occurredAt.value;
    return c;
}

// A sale payment needs its sale, method and amount; referenceNote is optional.
SalePaymentsCompanion SalePaymentsCompanion::insert(const InsertArgs<SalePaymentsCompanion>& a) {
    SalePaymentsCompanion c;
    c.id = a.id.value;
    c.saleId = a.saleId.value;
    c.paymentMethod = a.paymentMethod.value;
    c.amountKobo = a.amountKobo.value;
    c.referenceNote = a.referenceNote;
    return c;
}

// A supplier needs only id, name and createdAt.
SuppliersCompanion SuppliersCompanion::insert(const InsertArgs<SuppliersCompanion>& a) {
    SuppliersCompanion c;
    c.id = a.id.value;
    c.name = a.name.value;
    c.contactPerson = a.contactPerson;
    c.phone = a.phone;
    c.email = a.email;
    c.address = a.address;
    c.notes = a.notes;
    c.createdAt = a.createdAt.value;
    return c;
}

// A purchase order needs its number, supplier id and name, and orderedAt; status, total and notes
// are optional.
PurchaseOrdersCompanion PurchaseOrdersCompanion::insert(
    const InsertArgs<PurchaseOrdersCompanion>& a) {
    PurchaseOrdersCompanion c;
    c.id = a.id.value;
    c.orderNumber = a.orderNumber.value;
    c.supplierId = a.supplierId.value;
    c.supplierName = a.supplierName.value;
    c.status = a.status;
    c.totalAmountKobo = a.totalAmountKobo;
    c.orderedAt = a.orderedAt.value;
    c.notes = a.notes;
    return c;
}

// quantityReceived is the only optional field of a purchase order line.
PurchaseOrderLinesCompanion PurchaseOrderLinesCompanion::insert(
    const InsertArgs<PurchaseOrderLinesCompanion>& a) {
    PurchaseOrderLinesCompanion c;
    c.id = a.id.value;
    c.purchaseOrderId = a.purchaseOrderId.value;
    c.productId = a.productId.value;
    c.productName = a.productName.value;
    c.quantityOrdered = a.quantityOrdered.value;
    c.quantityReceived = a.quantityReceived;
    c.unitCostKobo = a.unitCostKobo.value;
    c.lineTotalKobo = a.lineTotalKobo.value;
    return c;
}

// A promotion needs its id, name, promo and target type, and createdAt. The target id, every
// discount and threshold, both dates and isActive may be left unset.
PromotionsCompanion PromotionsCompanion::insert(const InsertArgs<PromotionsCompanion>& a) {
    PromotionsCompanion c;
    c.id = a.id.value;
    c.name = a.name.value;
    c.promoType = a.promoType.value;
    c.targetType = a.targetType.value;
    c.targetId = a.targetId;
    c.discountPercent = a.discountPercent;
    c.discountAmountKobo = a.discountAmountKobo;
    c.buyQuantity = a.buyQuantity;
    c.getQuantity = a.getQuantity;
    c.minimumSpendKobo = a.minimumSpendKobo;
    c.minimumQuantity = a.minimumQuantity;
    c.startDate = a.startDate;
    c.endDate = a.endDate;
    c.isActive = a.isActive;
    c.createdAt = a.createdAt.value;
    return c;
}

// saleId is optional. pointsDelta and balanceAfter are both supplied by the caller; the balance is
// not derived from the delta here.
LoyaltyPointsLedgerCompanion LoyaltyPointsLedgerCompanion::insert(
    const InsertArgs<LoyaltyPointsLedgerCompanion>& a) {
    LoyaltyPointsLedgerCompanion c;
    c.id = a.id.value;
    c.customerId = a.customerId.value;
    c.saleId = a.saleId;
    c.pointsDelta = a.pointsDelta.value;
    c.balanceAfter = a.balanceAfter.value;
    c.reason = a.reason.value;
    c.occurredAt = a.occurredAt.value;
    return c;
}

// The original sale and receipt, customer, shift and cashier are optional, so a return can be
// built without an originating sale. Totals, refund method, reason and createdAt are required.
ReturnsCompanion ReturnsCompanion::insert(const InsertArgs<ReturnsCompanion>& a) {
    ReturnsCompanion c;
    c.id = a.id.value;
    c.returnNumber = a.returnNumber.value;
    c.originalSaleId = a.originalSaleId;
    c.originalReceiptNumber = a.originalReceiptNumber;
    c.customerId = a.customerId;
    c.customerName = a.customerName;
    c.shiftId = a.shiftId;
    c.cashierName = a.cashierName;
    c.subtotalKobo = a.subtotalKobo.value;
    c.vatKobo = a.vatKobo.value;
    c.totalRefundKobo = a.totalRefundKobo.value;
    c.refundMethod = a.refundMethod.value;
    c.reason = a.reason.value;
    c.notes = a.notes;
    c.createdAt = a.createdAt.value;
    c.salesTaxKobo = a.salesTaxKobo;
    return c;
}

// restockAction is required for each returned line; reason and salesTaxKobo are optional.
ReturnLinesCompanion ReturnLinesCompanion::insert(const InsertArgs<ReturnLinesCompanion>& a) {
    ReturnLinesCompanion c;
    c.id = a.id.value;
    c.returnId = a.returnId.value;
    c.productId = a.productId.value;
    c.productName = a.productName.value;
    c.quantity = a.quantity.value;
    c.unitPriceKobo = a.unitPriceKobo.value;
    c.lineTotalKobo = a.lineTotalKobo.value;
    c.vatKobo = a.vatKobo.value;
    c.restockAction = a.restockAction.value;
    c.reason = a.reason;
    c.salesTaxKobo = a.salesTaxKobo;
    return c;
}

// A batch needs its product, number, received and remaining quantities, cost, expiryDate,
// receivedAt and createdAt. Supplier, purchase order and notes are optional.
ProductBatchesCompanion ProductBatchesCompanion::insert(
    const InsertArgs<ProductBatchesCompanion>& a) {
    ProductBatchesCompanion c;
    c.id = a.id.value;
    c.productId = a.productId.value;
    c.batchNumber = a.batchNumber.value;
    c.quantityReceived = a.quantityReceived.value;
    c.quantityRemaining = a.quantityRemaining.value;
    c.costPriceKobo = a.costPriceKobo.value;
    c.expiryDate = a.expiryDate.value;
    c.receivedAt = a.receivedAt.value;
    c.supplierId = a.supplierId;
    c.purchaseOrderId = a.purchaseOrderId;
    c.notes = a.notes;
    c.createdAt = a.createdAt.value;
    return c;
}

BranchesCompanion BranchesCompanion::insert(const InsertArgs<BranchesCompanion>& a) {
    BranchesCompanion c;
    c.id = a.id.value;
    c.name = a.name.value;
    c.code = a.code.value;
    c.address = a.address;
    c.phone = a.phone;
    c.isHeadquarters = a.isHeadquarters;
    c.isCurrentStore = a.isCurrentStore;
    // A new branch is always active; the headquarters and current-store flags still come from the
    // arguments.
    c.isActive = true;
    c.createdAt = a.createdAt.value;
    c.updatedAt = a.updatedAt.value;
    return c;
}

// Both branch ids and names are required. Status and the dispatch details (time, person, courier,
// vehicle) are optional.
StockTransfersCompanion StockTransfersCompanion::insert(
    const InsertArgs<StockTransfersCompanion>& a) {
    StockTransfersCompanion c;
    c.id = a.id.value;
    c.transferNumber = a.transferNumber.value;
    c.sourceBranchId = a.sourceBranchId.value;
    c.sourceBranchName = a.sourceBranchName.value;
    c.destinationBranchId = a.destinationBranchId.value;
    c.destinationBranchName = a.destinationBranchName.value;
    c.status = a.status;
    c.dispatchedAt = a.dispatchedAt;
    c.dispatchedBy = a.dispatchedBy;
    c.courierOrDriver = a.courierOrDriver;
    c.vehicleNumber = a.vehicleNumber;
    c.notes = a.notes;
    c.createdAt = a.createdAt.value;
    c.updatedAt = a.updatedAt.value;
    return c;
}

// quantityRequested and quantityDispatched are required. Received quantity, transit loss, unit
// cost and batch are optional.
StockTransferLinesCompanion StockTransferLinesCompanion::insert(
    const InsertArgs<StockTransferLinesCompanion>& a) {
    StockTransferLinesCompanion c;
    c.id = a.id.value;
    c.transferId = a.transferId.value;
    c.productId = a.productId.value;
    c.productName = a.productName.value;
    c.quantityRequested = a.quantityRequested.value;
    c.quantityDispatched = a.quantityDispatched.value;
    c.quantityReceived = a.quantityReceived;
    c.quantityTransitLoss = a.quantityTransitLoss;
    c.unitCostKobo = a.unitCostKobo;
    c.batchId = a.batchId;
    c.batchNumber = a.batchNumber;
    return c;
}

// quantity is the only optional field of a bundle item.
ProductBundleItemsCompanion ProductBundleItemsCompanion::insert(
    const InsertArgs<ProductBundleItemsCompanion>& a) {
    ProductBundleItemsCompanion c;
    c.id = a.id.value;
    c.bundleProductId = a.bundleProductId.value;
    c.componentProductId = a.componentProductId.value;
    c.quantity = a.quantity;
    return c;
}

CloudLinksCompanion CloudLinksCompanion::insert(const InsertArgs<CloudLinksCompanion>& a) {
    CloudLinksCompanion c;
    // The id is fixed at default, so every cloud link built here shares one key.
    c.id = QStringLiteral("default");
    c.apiBaseUrl = a.apiBaseUrl.value;
    c.deviceToken = a.deviceToken.value;
    c.hardwareId = a.hardwareId.value;
    c.linkedAt = a.linkedAt.value;
    // pullCursor is set to nullopt here rather than taken from the arguments.
    c.pullCursor = std::nullopt;
    return c;
}

namespace {
// Turns an engaged optional into a present slot holding it, and an empty one into an absent slot.
// A null field is thus left out of the change set instead of being set to null.
template <typename T>
Slot<std::optional<T>> unlessNull(const std::optional<T>& value) {
    return value ? Slot<std::optional<T>>(value) : Slot<std::optional<T>>::absent();
}
}  // namespace

// Every non-optional field is always set. Each optional one goes through unlessNull, so a
// Promotion with no endDate leaves that column out rather than writing NULL. In validationProblems
// an absent column fails an insert only when it is requiredOnInsert, while a present null fails in
// a NOT NULL column.
PromotionsCompanion insertable(const Promotion& p) {
    PromotionsCompanion c;
    c.id = p.id;
    c.name = p.name;
    c.promoType = p.promoType;
    c.targetType = p.targetType;
    c.targetId = unlessNull(p.targetId);
    c.discountPercent = unlessNull(p.discountPercent);
    c.discountAmountKobo = unlessNull(p.discountAmountKobo);
    c.buyQuantity = unlessNull(p.buyQuantity);
    c.getQuantity = unlessNull(p.getQuantity);
    c.minimumSpendKobo = unlessNull(p.minimumSpendKobo);
    c.minimumQuantity = unlessNull(p.minimumQuantity);
    c.startDate = unlessNull(p.startDate);
    c.endDate = unlessNull(p.endDate);
    c.isActive = p.isActive;
    c.createdAt = p.createdAt;
    return c;
}

}  // namespace quillo
