/*
 * Maps each StaffPermission value to its stored name, display label and description through one
 * table indexed by the enum value, and lists all values in declaration order. fromName is a linear
 * reverse lookup over the same table.
 */
#include "features/auth/domain/staff_permission.h"

namespace quillo {

namespace {

// One row per permission: the name is the key written to override JSON and matched by fromName;
// the label and description are shown to users.
struct PermissionTexts {
    const char* name;
    const char* label;
    const char* description;
};

// Indexed by StaffPermission::Value.
constexpr std::array<PermissionTexts, StaffPermission::kCount> kTexts{{
    {"checkout", "Complete sales", "Sell products at the register."},
    {"customers", "Customers & credit", "Manage customer accounts and credit ledgers."},
    {"sales", "Sales history", "View transactions and reprint receipts."},
    {"returns", "Returns & refunds", "Process returns and issue refunds."},
    {"discounts", "Discounted sales", "Complete sales with promotions or discounts."},
    {"voids", "Void items", "Remove scanned items or clear a cart before payment."},
    {"catalogue", "Product catalogue", "Create, edit and import products and categories."},
    {"inventory", "Inventory & batches", "Adjust stock, manage batches and write-offs."},
    {"purchasing", "Purchasing & suppliers", "Manage purchase orders and goods received."},
    {"transfers", "Stock transfers", "Dispatch and receive branch transfers."},
    {"promotions", "Promotions", "Create and change promotional pricing."},
    {"reports", "Reports & analytics", "View financial and operational reports."},
    {"settings", "Store settings", "Change receipt, tax and checkout rules."},
    {"backups", "Backup & restore", "Export all store data and restore trusted local backups."},
    {"staff", "Staff & permissions", "Manage accounts, roles, permissions and PINs."},
    {"register", "Register shifts", "Open and close shifts and record cash movements."},
    {"cashDrawer", "Open cash drawer", "Open the cash drawer without a sale (\"No sale\")."},
    {"sync", "Cloud sync monitor", "Inspect and retry synchronization."},
}};

// Indexes the table by the enum's underlying value, so rows must stay in the order of
// StaffPermission::Value and values(); a moved row would give a permission another's name and
// misread stored overrides.
const PermissionTexts& textsOf(StaffPermission p) {
    return kTexts[static_cast<std::size_t>(StaffPermission::Value(p))];
}

}  // namespace

const std::array<StaffPermission, StaffPermission::kCount>& StaffPermission::values() {
    // Built once on first use; this order drives PermissionSet::all and the loops in
    // permission_rules, so it sets the order of written override keys.
    static const std::array<StaffPermission, kCount> all{
        checkout,  customers, sales,      returns,   discounts,  voids,
        catalogue, inventory, purchasing, transfers, promotions, reports,
        settings,  backups,   staff,      register_, cashDrawer, sync,
    };
    return all;
}

std::optional<StaffPermission> StaffPermission::fromName(const QString& name) {
    for (StaffPermission p : values()) {
        // Exact, case-sensitive match: "Checkout" or " checkout" gives nothing.
        if (name == QLatin1String(textsOf(p).name)) return p;
    }
    return std::nullopt;
}

QString StaffPermission::name() const {
    return QString::fromUtf8(textsOf(*this).name);
}

QString StaffPermission::label() const {
    return QString::fromUtf8(textsOf(*this).label);
}

QString StaffPermission::description() const {
    return QString::fromUtf8(textsOf(*this).description);
}

QString StaffPermission::toString() const {
    // Prefixed with the type name, as in "StaffPermission.voids", unlike the bare name stored in
    // JSON.
    return QStringLiteral("StaffPermission.") + name();
}

}  // namespace quillo
