#pragma once

#include "features/customer_display/application/customer_display_host.h"
#include "features/customer_display/domain/customer_display_state.h"
#include "features/promotions/domain/promotion_evaluation.h"

#include <qcoro/qcorotask.h>
#include <QObject>

#include <memory>

namespace quillo {

class CheckoutPorts;
class CheckoutSession;

// What the customer's screen shows of the sale: the store's name while the cart is empty, the
// lines and totals while it fills, and a thank-you after a completed sale.
class CustomerDisplayFeed : public QObject {
    Q_OBJECT
public:
    CustomerDisplayFeed(CheckoutSession& session, CheckoutPorts& ports);

    // The host starts with the session: before it there is no display to feed.
    void start();
    void dispose();
    CustomerDisplayHost& host() { return *host_; }

    QCoro::Task<> toggle();
    // Starts the display; a failure shows in a bar whose "Try again" starts it once more.
    QCoro::Task<> open();
    // Shows the session's cart, unless the display is closed or still thanking for an empty one.
    void publish();
    // The sale just completed, until the display returns to idle.
    void thank(const PromotionEvaluation& evaluation);

    CustomerDisplayState idleState() const;
    CustomerDisplayState saleState(const PromotionEvaluation& evaluation) const;

signals:
    // The display opened or closed.
    void runningChanged();

private:
    CheckoutSession& session_;
    CheckoutPorts& ports_;
    std::unique_ptr<CustomerDisplayHost> host_;
};

}  // namespace quillo
