#pragma once

#include "features/checkout/domain/payment_line.h"

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>

#include <chrono>
#include <vector>

namespace quillo {

class CheckoutPorts;
class CheckoutRepository;
class CheckoutSession;
class CustomerDisplayFeed;
class LoyaltyService;
class SalesRepository;
class SyncService;

// Completing the session's sale: the open shift and the tender it needs, the charge, and what
// follows it on the till (loyalty points, sync, receipt and drawer, the customer's thanks) up to
// the receipt page.
class SaleCompletion : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kAfterSaleWarning{6000};

    // The repositories and services are owned by the composition root and outlive this.
    SaleCompletion(CheckoutSession& session, CheckoutPorts& ports, CustomerDisplayFeed& display,
                   CheckoutRepository& checkout, SalesRepository& sales, LoyaltyService& loyalty,
                   SyncService& sync);

    bool isProcessing() const { return processing_; }
    QCoro::Task<> completeSale();

private:
    void setProcessing(bool processing);
    QCoro::Task<> recordSalePoints(QString customerId, qint64 earned, qint64 redeemed,
                                   QString saleId);
    QCoro::Task<> dispatchSaleHardware(PaymentMethod method, std::vector<PaymentLine> tenders,
                                       QString saleId);

    CheckoutSession& session_;
    CheckoutPorts& ports_;
    CustomerDisplayFeed& display_;
    CheckoutRepository& checkout_;
    SalesRepository& sales_;
    LoyaltyService& loyalty_;
    SyncService& sync_;
    bool processing_ = false;
};

}  // namespace quillo
