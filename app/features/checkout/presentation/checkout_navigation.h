#pragma once

#include "features/auth/domain/staff_permission.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace quillo {

class CheckoutHomeScreen;
class StoreHubContext;

// The selling screen's navigation actions. The function keys, the shortcut bar, the header's
// quick buttons and the store hub's entries all run these, so each place opens the same thing.
class CheckoutNavigation {
public:
    using Open = QCoro::Task<> (*)(StoreHubContext);

    // Opens the store hub drawer when it is closed, closes it when it is open.
    static void toggleStoreHub(CheckoutHomeScreen& home);
    static QCoro::Task<> openCustomers(StoreHubContext hub);
    static QCoro::Task<> openSalesHistory(StoreHubContext hub);
    // Not behind a permission gate: the returns repository's own guard asks for approval.
    static QCoro::Task<> openReturns(StoreHubContext hub);

    // Runs one action for whoever is signed in now.
    static void run(CheckoutHomeScreen& home, Open open);
    // Runs the pre-check when there is one (a refusal opens nothing), then the action; a failure
    // goes to the message bar and the log.
    static void run(StoreHubContext context, std::optional<StaffPermission> preCheck, Open open);
};

}  // namespace quillo
