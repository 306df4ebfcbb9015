/*
 * Implements the selling screen's shared navigation actions. toggleStoreHub closes the hub drawers
 * that are showing, or opens the hub when none is showing. The open functions read services and
 * signed-in details from a StoreHubContext, then either push a screen behind a permission gate or
 * open the returns entry directly. run() wraps any such action in runChecked. That wrapper applies
 * an optional permission pre-check first, and it turns a thrown failure into a log line and a
 * message bar.
 */
#include "features/checkout/presentation/checkout_navigation.h"

#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/widgets/messenger.h"
#include "features/checkout/presentation/checkout_home_screen.h"
#include "features/checkout/presentation/store_hub_context.h"
#include "features/checkout/presentation/store_hub_drawer.h"
#include "features/customers/presentation/customers_screen.h"
#include "features/sales/presentation/process_return_entry.h"
#include "features/sales/presentation/sales_history_screen.h"

namespace quillo {

namespace {

using P = StaffPermission;

// The context is taken by value, so it lives in the coroutine frame for the whole action, across
// both awaits.
QCoro::Task<> runChecked(StoreHubContext context, std::optional<StaffPermission> preCheck,
                         CheckoutNavigation::Open open) {
    try {
        if (preCheck) {
            // A refused pre-check ends the action here. It opens nothing and throws nothing.
            auto checking = context.mayAccess(*preCheck);
            const bool allowed = co_await checking;
            if (!allowed) co_return;
        }
        auto opening = open(context);
        co_await opening;
    } catch (const std::exception& error) {
        // The failure is logged. It also reaches a failure bar when the context has an anchor
        // widget with a Messenger above it.
        qCWarning(lcQuillo).noquote() << "Opening a screen failed:" << displayTextOf(error);
        if (QWidget* anchor = context.anchor())
            if (Messenger* messenger = Messenger::of(anchor)) messenger->showFailure(error);
    }
}

}  // namespace

void CheckoutNavigation::toggleStoreHub(CheckoutHomeScreen& home) {
    bool closedOne = false;
    // Only direct children count. Every visible drawer is closed, and a new hub opens only when
    // none was visible.
    for (StoreHubDrawer* drawer :
         home.findChildren<StoreHubDrawer*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!drawer->isVisible()) continue;
        drawer->close();
        closedOne = true;
    }
    if (!closedOne) home.openHub();
}

QCoro::Task<> CheckoutNavigation::openCustomers(StoreHubContext hub) {
    const CheckoutHomeScreen::Services& s = hub.services();
    // The customers screen gets only the repositories it needs, and it is pushed behind the
    // customers permission.
    hub.pushGated(P::customers, new CustomersScreen({.customers = s.customers,
                                                     .shifts = s.registerShifts,
                                                     .loyalty = s.loyalty}));
    co_return;
}

QCoro::Task<> CheckoutNavigation::openSalesHistory(StoreHubContext hub) {
    const CheckoutHomeScreen::Services& s = hub.services();
    hub.pushGated(
        P::sales,
        new SalesHistoryScreen(
            {.sales = s.sales, .returns = s.returns, .configLoader = hub.session().configLoader()},
            hub.shiftId(), hub.staffName(), hub.held(P::returns)));
    co_return;
}

QCoro::Task<> CheckoutNavigation::openReturns(StoreHubContext hub) {
    ProcessReturnEntry::open(hub.anchor(), hub.services().returns, std::nullopt, hub.shiftId(),
                             hub.staffName());
    co_return;
}

void CheckoutNavigation::run(CheckoutHomeScreen& home, Open open) {
    // The context is built from the home screen at this moment, so the action runs for whoever is
    // signed in now. It has no pre-check.
    run(StoreHubContext(home), std::nullopt, open);
}

void CheckoutNavigation::run(StoreHubContext context, std::optional<StaffPermission> preCheck,
                             Open open) {
    // The returned task is not awaited. runChecked catches its own failures, so none escapes to
    // the caller.
    runChecked(std::move(context), preCheck, open);
}

}  // namespace quillo
