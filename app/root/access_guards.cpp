#include "root/access_guards.h"

#include "core/backup/backup_maintenance.h"
#include "features/auth/domain/staff_permission.h"
#include "shell/models/till_services.h"

#include <qcoro/qcorofuture.h>

namespace quillo {

namespace {

using Guard = std::function<QCoro::Task<>()>;
using P = StaffPermission;

enum class Check {
    // The maintenance lock, then the signed-in member's own permission.
    access,
    // The permission alone: the backup's own check, made while it holds the lock.
    permission,
    // The maintenance lock, then the member's permission or a supervisor's approval.
    approval,
    // The approval alone: the sale's discount, checked after the sale's own access.
    approvalOnly,
};

struct Row {
    Guard& (*slot)(TillServices&);
    StaffPermission permission;
    Check check;
};

// clang-format off
const Row kRows[] = {
    {[](TillServices& s) -> Guard& { return s.repositories.products.accessGuard; }, P::catalogue, Check::access},
    {[](TillServices& s) -> Guard& { return s.repositories.categories.accessGuard; }, P::catalogue, Check::access},
    {[](TillServices& s) -> Guard& { return s.repositories.inventory.accessGuard; }, P::inventory, Check::access},
    {[](TillServices& s) -> Guard& { return s.repositories.batches.accessGuard; }, P::inventory, Check::access},
    {[](TillServices& s) -> Guard& { return s.repositories.transfers.accessGuard; }, P::transfers, Check::access},
    {[](TillServices& s) -> Guard& { return s.repositories.purchasing.accessGuard; }, P::purchasing, Check::access},
    {[](TillServices& s) -> Guard& { return s.repositories.promotions.accessGuard; }, P::promotions, Check::access},
    {[](TillServices& s) -> Guard& { return s.repositories.customers.accessGuard; }, P::customers, Check::access},
    {[](TillServices& s) -> Guard& { return s.repositories.registerShifts.accessGuard; }, P::register_, Check::access},
    {[](TillServices& s) -> Guard& { return s.storeSettings.accessGuard; }, P::settings, Check::access},
    // A return written after a restore was staged would be lost at restart: the lock first.
    {[](TillServices& s) -> Guard& { return s.repositories.returns.accessGuard; }, P::returns, Check::approval},
    {[](TillServices& s) -> Guard& { return s.repositories.checkout.accessGuard; }, P::checkout, Check::access},
    {[](TillServices& s) -> Guard& { return s.repositories.holdCarts.accessGuard; }, P::checkout, Check::access},
    {[](TillServices& s) -> Guard& { return s.repositories.checkout.discountGuard; }, P::discounts, Check::approvalOnly},
    {[](TillServices& s) -> Guard& { return s.repositories.checkout.customerGuard; }, P::customers, Check::access},
    {[](TillServices& s) -> Guard& { return s.localBackup.authorize; }, P::backups, Check::permission},
    {[](TillServices& s) -> Guard& { return s.sync.accessGuard; }, P::sync, Check::access},
    {[](TillServices& s) -> Guard& { return s.sampleCatalogue.accessGuard; }, P::catalogue, Check::access},
};
// clang-format on

// Parameters by value: the guard's captures may be replaced while this waits.
QCoro::Task<> check(TillServices* services, StaffPermission permission, Check kind) {
    if (kind == Check::access || kind == Check::approval)
        services->localBackup.maintenance().requireNormalAccess();
    if (kind == Check::approval || kind == Check::approvalOnly) {
        auto approving = services->signedIn.approve(permission);
        co_await approving;
        co_return;
    }
    auto checking =
        services->repositories.staff.requirePermission(services->signedIn.id(), permission);
    co_await checking;
}

}  // namespace

AccessGuards::AccessGuards(TillServices& services) : services_(services) {
    for (const Row& row : kRows) {
        TillServices* s = &services_;
        row.slot(services_) = [s, permission = row.permission, kind = row.check] {
            return check(s, permission, kind);
        };
    }
}

AccessGuards::~AccessGuards() {
    for (const Row& row : kRows) row.slot(services_) = {};
}

}  // namespace quillo
