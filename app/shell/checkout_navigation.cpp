/*
 * Opens the selling screen's pages through one wrapper. run starts runChecked, which awaits an
 * optional permission check, then the opener's task, and sends any std::exception to the log and
 * to the anchor's message bar. The openers build their pages from the StoreHubContext's services
 * and push them behind a permission gate, except returns, which opens its entry flow directly.
 * toggleStoreHub works on the home widget's direct drawer children instead of going through a
 * context.
 */
#include "shell/checkout_navigation.h"

#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/widgets/messenger.h"
#include "features/checkout/presentation/models/checkout_session.h"
#include "features/customers/presentation/customers_screen.h"
#include "features/sales/presentation/process_return_entry.h"
#include "features/sales/presentation/sales_history_screen.h"
#include "shell/store_hub_context.h"
#include "shell/store_hub_drawer.h"

namespace quillo {

namespace {

using P = StaffPermission;

// The context is taken by value, so the coroutine keeps its own copy across suspensions.
QCoro::Task<> runChecked(StoreHubContext context, std::optional<StaffPermission> preCheck,
                         CheckoutNavigation::Open open) {
    try {
        if (preCheck) {
            auto checking = context.mayAccess(*preCheck);
            const bool allowed = co_await checking;
            // A refused check ends the coroutine before the opener is ever called.
            if (!allowed) co_return;
        }
        auto opening = open(context);
        co_await opening;
    } catch (const std::exception& error) {
        qCWarning(lcQuillo).noquote() << "Opening a screen failed:" << displayTextOf(error);
        // With no anchor, or no message bar above it, the failure is only logged.
        if (QWidget* anchor = context.anchor())
            if (Messenger* messenger = Messenger::of(anchor)) messenger->showFailure(error);
    }
}

}  // namespace

void CheckoutNavigation::toggleStoreHub(QWidget& home, const std::function<void()>& openHub) {
    bool closedOne = false;
    // Only direct children are searched, and every visible drawer is closed; a new hub opens only
    // when none was visible.
    for (StoreHubDrawer* drawer :
         home.findChildren<StoreHubDrawer*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!drawer->isVisible()) continue;
        drawer->close();
        closedOne = true;
    }
    if (!closedOne) openHub();
}

QCoro::Task<> CheckoutNavigation::openCustomers(StoreHubContext hub) {
    TillServices& s = hub.services();
    // The screen is built before the gate; pushGated receives the customers permission along with
    // the page.
    hub.pushGated(P::customers, new CustomersScreen({.customers = s.repositories.customers,
                                                     .shifts = s.repositories.registerShifts,
                                                     .loyalty = s.loyalty}));
    co_return;
}

QCoro::Task<> CheckoutNavigation::openSalesHistory(StoreHubContext hub) {
    TillServices& s = hub.services();
    // Whether the history page offers returns depends on whether the current staff holds the
    // returns permission.
    hub.pushGated(P::sales,
                  new SalesHistoryScreen({.sales = s.repositories.sales,
                                          .returns = s.repositories.returns,
                                          .configLoader = hub.session().configLoader()},
                                         hub.shiftId(), hub.staffName(), hub.held(P::returns)));
    co_return;
}

QCoro::Task<> CheckoutNavigation::openReturns(StoreHubContext hub) {
    ProcessReturnEntry::open(hub.anchor(), hub.services().repositories.returns, std::nullopt,
                             hub.shiftId(), hub.staffName());
    co_return;
}

void CheckoutNavigation::run(StoreHubContext context, std::optional<StaffPermission> preCheck,
                             Open open) {
    // No handle to the coroutine is kept, so failures are dealt with inside runChecked rather than
    // reported to the caller.
    runChecked(std::move(context), preCheck, open);
}

}  // namespace quillo
