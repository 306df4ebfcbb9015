#pragma once

#include "features/auth/domain/staff_permission.h"

#include <qcoro/qcorotask.h>

#include <functional>

#include <optional>

class QWidget;

namespace quillo {

class StoreHubContext;

// The pages the selling screen opens. The function keys, the shortcut bar, the header's quick
// buttons and the store hub's entries all run these, so each place opens the same thing.
class CheckoutNavigation {
public:
    using Open = QCoro::Task<> (*)(StoreHubContext);

    // Closes the store hub drawer open over the screen, or opens one when none is.
    static void toggleStoreHub(QWidget& home, const std::function<void()>& openHub);
    static QCoro::Task<> openCustomers(StoreHubContext hub);
    static QCoro::Task<> openSalesHistory(StoreHubContext hub);
    // Not behind a permission gate: the returns repository's own guard asks for approval.
    static QCoro::Task<> openReturns(StoreHubContext hub);

    // Runs the pre-check when there is one (a refusal opens nothing), then the action; a failure
    // goes to the message bar and the log.
    static void run(StoreHubContext context, std::optional<StaffPermission> preCheck, Open open);
};

}  // namespace quillo
