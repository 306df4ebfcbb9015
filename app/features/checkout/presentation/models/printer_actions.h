#pragma once

#include "core/database/rows.h"
#include "features/settings/domain/store_config.h"

#include <qcoro/qcorotask.h>
#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace quillo {

class BackupMaintenance;
class CheckoutPorts;
class SalesRepository;
class StaffRepository;
class StaffSession;

// What staff do at the receipt printer between sales: print the last receipt again, and open
// the cash drawer (which hangs on the printer) for no sale. Both leave a record of who did it.
class PrinterActions : public QObject {
    Q_OBJECT
public:
    // Who is at the till, in which shift, and the configuration the receipt is printed with.
    class Host {
    public:
        virtual ~Host() = default;
        virtual const std::optional<StaffUser>& currentStaff() const = 0;
        virtual std::optional<QString> shiftId() const = 0;
        virtual std::function<QFuture<std::optional<StoreConfig>>()> configLoader() const = 0;
    };

    // The repositories and services are owned by the composition root and outlive this.
    PrinterActions(Host& till, CheckoutPorts& ports, StaffSession& staffSession,
                   BackupMaintenance& maintenance, StaffRepository& staff, SalesRepository& sales);

    QCoro::Task<> reprintLastReceipt();
    QCoro::Task<> openDrawerNoSale();

private:
    Host& till_;
    CheckoutPorts& ports_;
    StaffSession& staffSession_;
    BackupMaintenance& maintenance_;
    StaffRepository& staff_;
    SalesRepository& sales_;
};

}  // namespace quillo
