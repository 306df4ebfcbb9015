#pragma once

#include "core/database/rows.h"
#include "core/domain/checkout_line.h"
#include "features/auth/domain/staff_permission.h"
#include "features/checkout/domain/payment_line.h"
#include "features/promotions/domain/promotion_evaluation.h"
#include "features/settings/domain/store_config.h"

#include <qcoro/qcorotask.h>
#include <QFuture>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace quillo {

class CheckoutPorts;
class CheckoutRepository;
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

    // The sale being completed: what it holds, how it is priced, and the few changes completing
    // it makes.
    class Host {
    public:
        virtual ~Host() = default;
        virtual const std::vector<CheckoutLine>& cart() const = 0;
        virtual const std::optional<RegisterShift>& activeShift() const = 0;
        virtual std::optional<QString> shiftId() const = 0;
        // The open shift's live read failed: no shift in hand does not mean none is open.
        virtual bool shiftUnread() const = 0;
        virtual const std::optional<StaffUser>& currentStaff() const = 0;
        virtual bool hasPermission(StaffPermission permission) const = 0;
        virtual const std::optional<Customer>& customer() const = 0;
        virtual PaymentMethod paymentMethod() const = 0;
        virtual const std::optional<std::vector<PaymentLine>>& splitPayments() const = 0;
        virtual const std::optional<StoreConfig>& config() const = 0;
        virtual std::function<QFuture<std::optional<StoreConfig>>()> configLoader() const = 0;
        virtual bool taxInclusive() const = 0;
        virtual qint64 vatBasisPoints() const = 0;
        virtual qint64 salesTaxBasisPoints() const = 0;
        virtual PromotionEvaluation evaluateCart() const = 0;
        virtual qint64 amountDueKobo(const PromotionEvaluation& evaluation) const = 0;

        virtual QCoro::Task<> promptOpenShiftIfNeeded() = 0;
        virtual void setSplitPayments(std::optional<std::vector<PaymentLine>> payments) = 0;
        virtual void startNextSale() = 0;
        // Processing began or ended: the screen hears of it.
        virtual void announceChange() = 0;
    };

    // The repositories and services are owned by the composition root and outlive this.
    SaleCompletion(Host& sale, CheckoutPorts& ports, CustomerDisplayFeed& display,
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

    Host& sale_;
    CheckoutPorts& ports_;
    CustomerDisplayFeed& display_;
    CheckoutRepository& checkout_;
    SalesRepository& sales_;
    LoyaltyService& loyalty_;
    SyncService& sync_;
    bool processing_ = false;
};

}  // namespace quillo
