#pragma once

#include <qcoro/qcorotask.h>
#include <QObject>

namespace quillo {

class BackupMaintenance;
class CheckoutPorts;
class CheckoutSession;
class SalesRepository;
class StaffRepository;
class StaffSession;

// What staff do at the receipt printer between sales: print the last receipt again, and open
// the cash drawer (which hangs on the printer) for no sale. Both leave a record of who did it.
class PrinterActions : public QObject {
    Q_OBJECT
public:
    // The repositories and services are owned by the composition root and outlive this.
    PrinterActions(CheckoutSession& session, CheckoutPorts& ports, StaffSession& staffSession,
                   BackupMaintenance& maintenance, StaffRepository& staff, SalesRepository& sales);

    QCoro::Task<> reprintLastReceipt();
    QCoro::Task<> openDrawerNoSale();

private:
    CheckoutSession& session_;
    CheckoutPorts& ports_;
    StaffSession& staffSession_;
    BackupMaintenance& maintenance_;
    StaffRepository& staff_;
    SalesRepository& sales_;
};

}  // namespace quillo
