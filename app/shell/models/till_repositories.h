#pragma once

#include "core/domain/clock.h"
#include "core/domain/id_generator.h"
#include "features/auth/application/staff_repository.h"
#include "features/catalog/application/category_repository.h"
#include "features/catalog/application/product_repository.h"
#include "features/checkout/application/checkout_repository.h"
#include "features/checkout/application/hold_cart_repository.h"
#include "features/customers/application/customer_repository.h"
#include "features/inventory/application/batch_repository.h"
#include "features/inventory/application/inventory_repository.h"
#include "features/promotions/application/promotions_repository.h"
#include "features/purchasing/application/purchasing_repository.h"
#include "features/register/application/register_shift_repository.h"
#include "features/reports/application/reports_repository.h"
#include "features/reports/application/till_audit_report.h"
#include "features/returns/application/returns_repository.h"
#include "features/sales/application/sales_repository.h"
#include "features/transfers/application/transfers_repository.h"

#include <functional>
#include <memory>

namespace quillo {

class AppDatabase;

// Every repository of a running till, each with its own id generator and the program's clock.
// The composition root owns one and shuts the store's worker down before it goes.
struct TillRepositories {
    using IdGenerators = std::function<std::unique_ptr<IdGenerator>()>;

    TillRepositories(AppDatabase& db, const IdGenerators& newIds,
                     std::shared_ptr<const Clock> clock);
    TillRepositories(const TillRepositories&) = delete;
    TillRepositories& operator=(const TillRepositories&) = delete;

    BatchRepository batches;
    TransfersRepository transfers;
    CategoryRepository categories;
    ProductRepository products;
    CheckoutRepository checkout;
    SalesRepository sales;
    InventoryRepository inventory;
    ReportsRepository reports;
    // The voids and discounted sales of the reports screen; reads only.
    TillAuditReport tillAudit;
    ReturnsRepository returns;
    StaffRepository staff;
    RegisterShiftRepository registerShifts;
    HoldCartRepository holdCarts;
    CustomerRepository customers;
    PurchasingRepository purchasing;
    PromotionsRepository promotions;
};

}  // namespace quillo
