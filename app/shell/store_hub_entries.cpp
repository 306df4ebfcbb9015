/*
 * Builds the store hub's fixed table of entries and the coroutines those entries open. Each row
 * gives its section caption, texts, key hint, icon, the permission that shows it, an optional
 * pre-check and an Open function taking a StoreHubContext, and the view model and drawer refer to
 * rows by their index in this table. Most openers read services from the context and push a newly
 * built screen through pushGated with one permission. Some first stop with a logged warning when
 * platform file dialogs or sound are absent. The register, reprint and display openers act on the
 * selling session or do nothing, and the sync opener shows a modal instead.
 */
#include "shell/store_hub_entries.h"

#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/widgets/line_icons.h"
#include "features/auth/presentation/staff_permissions_screen.h"
#include "features/catalog/presentation/catalog_home.h"
#include "features/catalog/presentation/catalog_import_screen.h"
#include "features/catalog/presentation/categories_screen.h"
#include "features/checkout/presentation/models/checkout_session.h"
#include "features/inventory/presentation/batch_expiry_screen.h"
#include "features/inventory/presentation/inventory_screen.h"
#include "features/promotions/presentation/promotions_screen.h"
#include "features/purchasing/presentation/purchasing_screen.h"
#include "features/reports/presentation/reports_screen.h"
#include "features/settings/presentation/settings_screen.h"
#include "features/sync/presentation/sync_monitor_modal.h"
#include "features/transfers/presentation/transfers_screen.h"
#include "shell/checkout_navigation.h"
#include "shell/models/shortcut_keys.h"
#include "shell/store_hub_context.h"

#include <qcoro/qcorofuture.h>
#include <QPointer>

namespace quillo {

namespace {

using P = StaffPermission;

// These are references to the section captions, not copies. The view model puts an entry under a
// section only when the entry's section string equals that section's caption, so a row carrying
// any other string is never shown.
const QString& kPointOfSale = StoreHubSection::kPointOfSale;
const QString& kCatalogue = StoreHubSection::kCatalogue;
const QString& kInventory = StoreHubSection::kInventory;
const QString& kBusiness = StoreHubSection::kBusiness;

// Backs the row for the screen already showing: it finishes at once and opens nothing, so choosing
// it leaves the selling screen as it is.
QCoro::Task<> stayOnRegister(StoreHubContext) {
    co_return;
}

// Finishes only when the session's reprint does, so whatever awaits this task waits for the
// printing to end. The context is taken by value, as in every opener here, because a coroutine's
// by-value parameters live in its frame and stay valid across the co_await.
QCoro::Task<> reprintLastReceipt(StoreHubContext hub) {
    auto reprinting = hub.session().reprintLastReceipt();
    co_await reprinting;
}

// The drawer's title for this row follows the display state passed to the view model, so the next
// drawer built after this toggle shows the other title.
QCoro::Task<> toggleCustomerDisplay(StoreHubContext hub) {
    auto toggling = hub.session().toggleCustomerDisplay();
    co_await toggling;
}

QCoro::Task<> openProductCatalogue(StoreHubContext hub) {
    TillServices& s = hub.services();
    // Without the platform's file dialogs nothing opens, and the warning goes only to the log.
    if (!s.platform.fileDialogs) {
        qCWarning(lcQuillo) << "The product catalogue needs the file dialogs of the platform.";
        co_return;
    }
    // The check above is what lets the file dialogs be dereferenced into the screen's services.
    hub.pushGated(P::catalogue, new CatalogHome({.products = s.repositories.products,
                                                 .categories = s.repositories.categories,
                                                 .sampleCatalogue = s.sampleCatalogue,
                                                 .fileDialogs = *s.platform.fileDialogs,
                                                 .http = *s.platform.http,
                                                 .supportFolder = s.supportFolder,
                                                 .clock = s.platform.clock,
                                                 .urlOpener = s.platform.urlOpener,
                                                 .documentFolder = s.platform.documentFolder}));
}

QCoro::Task<> openCategories(StoreHubContext hub) {
    hub.pushGated(P::catalogue,
                  new CategoriesScreen({.categories = hub.services().repositories.categories}));
    // The trailing co_return makes this a coroutine, so it returns QCoro::Task<> and fits
    // StoreHubEntry::Open even though nothing is awaited; the other push-only openers end the same
    // way.
    co_return;
}

QCoro::Task<> openCatalogueImport(StoreHubContext hub) {
    TillServices& s = hub.services();
    if (!s.platform.fileDialogs) {
        qCWarning(lcQuillo) << "The catalogue import needs the file dialogs of the platform.";
        co_return;
    }
    hub.pushGated(P::catalogue, new CatalogImportScreen({.products = s.repositories.products,
                                                         .fileDialogs = *s.platform.fileDialogs}));
}

QCoro::Task<> openPromotions(StoreHubContext hub) {
    hub.pushGated(P::promotions,
                  new PromotionsScreen({.promotions = hub.services().repositories.promotions}));
    co_return;
}

// Shared by the inventory and batch screens, so both read the same repositories and the same clock
// from the till services.
InventoryScreen::Services stockServices(TillServices& s) {
    return {.inventory = s.repositories.inventory,
            .batches = s.repositories.batches,
            .products = s.repositories.products,
            .purchasing = s.repositories.purchasing,
            .clock = *s.platform.clock};
}

QCoro::Task<> openInventory(StoreHubContext hub) {
    hub.pushGated(P::inventory, new InventoryScreen(stockServices(hub.services())));
    co_return;
}

QCoro::Task<> openBatches(StoreHubContext hub) {
    hub.pushGated(P::inventory, new BatchExpiryScreen(stockServices(hub.services())));
    co_return;
}

QCoro::Task<> openTransfers(StoreHubContext hub) {
    TillServices& s = hub.services();
    hub.pushGated(P::transfers, new TransfersScreen({.transfers = s.repositories.transfers,
                                                     .products = s.repositories.products}));
    co_return;
}

QCoro::Task<> openPurchasing(StoreHubContext hub) {
    TillServices& s = hub.services();
    hub.pushGated(P::purchasing, new PurchasingScreen({.purchasing = s.repositories.purchasing,
                                                       .products = s.repositories.products}));
    co_return;
}

// Besides the staff repository, the screen receives the context's staffId().
QCoro::Task<> openStaff(StoreHubContext hub) {
    hub.pushGated(P::staff, new StaffPermissionsScreen({.staff = hub.services().repositories.staff},
                                                       hub.staffId()));
    co_return;
}

QCoro::Task<> openReports(StoreHubContext hub) {
    TillServices& s = hub.services();
    if (!s.platform.fileDialogs) {
        qCWarning(lcQuillo) << "The reports screen needs the file dialogs of the platform.";
        co_return;
    }
    hub.pushGated(P::reports, new ReportsScreen({.reports = s.repositories.reports,
                                                 .audit = s.repositories.tillAudit,
                                                 .zReports = s.zReports,
                                                 .configLoader = hub.session().configLoader(),
                                                 .fileDialogs = *s.platform.fileDialogs,
                                                 .urlOpener = s.platform.urlOpener}));
}

QCoro::Task<> openSettings(StoreHubContext hub) {
    TillServices& s = hub.services();
    // Settings needs two platform parts, and either one missing stops it with a single warning.
    if (!s.platform.sound || !s.platform.fileDialogs) {
        qCWarning(lcQuillo) << "The settings screen needs the sound and file dialogs of the "
                               "platform.";
        co_return;
    }
    // Both flags are read as the page is built, not when the drawer was.
    const std::optional<StaffUser>& staff = hub.session().currentStaff();
    // isAdmin holds only for the exact role string admin. A manager, whom
    // StoreHubViewModel::staffIsAdministrator does count, gets false here, and so does a session
    // with no signed-in staff.
    const SettingsScreen::Access access{
        .canManageBackups = hub.session().hasPermission(P::backups),
        .isAdmin = staff && staff->role == QLatin1String("admin"),
    };
    hub.pushGated(P::settings, new SettingsScreen({.settings = s.storeSettings,
                                                   .backups = s.localBackup,
                                                   .scheduler = s.autoBackup,
                                                   .sound = *s.platform.sound,
                                                   .fileDialogs = *s.platform.fileDialogs},
                                                  access));
}

// The monitor's manual run asks the sync's guard again: the staff member may have changed since
// it opened.
QCoro::Task<> openSyncMonitor(StoreHubContext hub) {
    // Without an anchor widget to show the modal over, nothing opens.
    if (!hub.anchor()) co_return;
    // The guard captures a pointer to the sync service rather than the context and calls
    // enforceAccess each time it runs. This coroutine then waits until the modal closes.
    SyncService* sync = &hub.services().sync;
    auto closing =
        SyncMonitorModal::show(hub.anchor(), *sync, [sync] { return sync->enforceAccess(); });
    co_await closing;
}

}  // namespace

// clang-format off
const std::vector<StoreHubEntry>& storeHubEntries() {
    // Built once, on the first call, and kept for the program's life, which keeps valid the
    // pointer the view model holds to it. Indexes into this vector are what the view model's
    // sections and the drawer's openEntry carry, so reordering rows changes which index means
    // which entry. Fields follow StoreHubEntry's order, and rows with no key pass an empty key
    // cap. Only the register row sets active. No Point of Sale row, nor Product Catalogue or
    // Categories, has a pre-check, while from Import CSV / Excel on each row pre-checks the same
    // permission it is shown with.
    static const std::vector<StoreHubEntry> entries{
        {kPointOfSale, QStringLiteral("POS Register"), QStringLiteral("Active Checkout Counter"), QStringLiteral("Esc"), &LineIcons::cart, P::checkout, std::nullopt, &stayOnRegister, {}, true},
        {kPointOfSale, QStringLiteral("Customers & Credit"), QStringLiteral("Customer directory & debt ledgers"), keyCapOf(&NavigationActions::openCustomers), &LineIcons::people, P::customers, std::nullopt, &CheckoutNavigation::openCustomers},
        {kPointOfSale, QStringLiteral("Sales History"), QStringLiteral("Receipt lookup & transaction logs"), keyCapOf(&NavigationActions::openSalesHistory), &LineIcons::receipt, P::sales, std::nullopt, &CheckoutNavigation::openSalesHistory},
        {kPointOfSale, QStringLiteral("Reprint Last Receipt"), QStringLiteral("Prints a copy marked REPRINT"), keyCapOf(&NavigationActions::reprintLastReceipt), &LineIcons::printer, P::checkout, std::nullopt, &reprintLastReceipt},
        {kPointOfSale, QStringLiteral("Customer Display"), QStringLiteral("Cart and total on a second monitor"), {}, &LineIcons::monitor, P::checkout, std::nullopt, &toggleCustomerDisplay, QStringLiteral("Close Customer Display")},
        {kPointOfSale, QStringLiteral("Returns & Refunds"), QStringLiteral("Process customer returns"), keyCapOf(&NavigationActions::openReturns), &LineIcons::undo, P::returns, std::nullopt, &CheckoutNavigation::openReturns},
        {kCatalogue, QStringLiteral("Product Catalogue"), QStringLiteral("Pricing, barcodes & profit margins"), {}, &LineIcons::box, P::catalogue, std::nullopt, &openProductCatalogue},
        {kCatalogue, QStringLiteral("Categories"), QStringLiteral("Create & manage product categories"), {}, &LineIcons::tag, P::catalogue, std::nullopt, &openCategories},
        {kCatalogue, QStringLiteral("Import CSV / Excel"), QStringLiteral("Bulk import catalogue price lists"), {}, &LineIcons::upload, P::catalogue, P::catalogue, &openCatalogueImport},
        {kCatalogue, QStringLiteral("Promotions & Discounts"), QStringLiteral("BOGO, percentage & volume promos"), {}, &LineIcons::percent, P::promotions, P::promotions, &openPromotions},
        {kInventory, QStringLiteral("Inventory & Stock"), QStringLiteral("Stock on hand & ledger adjustments"), {}, &LineIcons::layers, P::inventory, P::inventory, &openInventory},
        {kInventory, QStringLiteral("Batches & Expiry (FEFO)"), QStringLiteral("Track expiring stock & write-offs"), {}, &LineIcons::calendar, P::inventory, P::inventory, &openBatches},
        {kInventory, QStringLiteral("Stock Transfers"), QStringLiteral("Inter-branch dispatch & waybills"), {}, &LineIcons::truck, P::transfers, P::transfers, &openTransfers},
        {kInventory, QStringLiteral("Purchasing & Suppliers"), QStringLiteral("Purchase orders & Goods Received (GRN)"), {}, &LineIcons::clipboard, P::purchasing, P::purchasing, &openPurchasing},
        {kBusiness, QStringLiteral("Staff & Permissions"), QStringLiteral("Staff accounts, roles, PINs & access"), {}, &LineIcons::shield, P::staff, P::staff, &openStaff},
        {kBusiness, QStringLiteral("Reports & Analytics"), QStringLiteral("P&L, EOD Z-Report & Sales Rankings"), {}, &LineIcons::chart, P::reports, P::reports, &openReports},
        {kBusiness, QStringLiteral("Store Settings"), QStringLiteral("Store profile, receipt header & tax"), {}, &LineIcons::gear, P::settings, P::settings, &openSettings},
        {kBusiness, QStringLiteral("Cloud Sync Monitor"), QStringLiteral("View queue, status & sync history"), {}, &LineIcons::cloud, P::sync, P::sync, &openSyncMonitor},
    };
    // Returned by reference, so every caller shares this one table.
    return entries;
}
// clang-format on

}  // namespace quillo
