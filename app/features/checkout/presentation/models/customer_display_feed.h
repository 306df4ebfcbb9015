#pragma once

#include "core/database/rows.h"
#include "core/domain/checkout_line.h"
#include "core/domain/timer_factory.h"
#include "features/checkout/domain/sale_calculation.h"
#include "features/customer_display/application/customer_display_host.h"
#include "features/customer_display/domain/customer_display_state.h"
#include "features/promotions/domain/promotion_evaluation.h"
#include "features/settings/domain/store_config.h"

#include <qcoro/qcorotask.h>
#include <QObject>

#include <memory>
#include <optional>
#include <vector>

namespace quillo {

class CheckoutPorts;

// What the customer's screen shows of the sale: the store's name while the cart is empty, the
// lines and totals while it fills, and a thank-you after a completed sale.
class CustomerDisplayFeed : public QObject {
    Q_OBJECT
public:
    // What the feed reads of the sale it shows.
    class Host {
    public:
        virtual ~Host() = default;
        virtual const std::optional<StoreConfig>& config() const = 0;
        virtual const std::vector<CheckoutLine>& cart() const = 0;
        virtual const std::optional<Customer>& customer() const = 0;
        virtual PromotionEvaluation evaluateCart() const = 0;
        virtual SaleCalculation storedAmounts() const = 0;
    };

    CustomerDisplayFeed(Host& sale, CheckoutPorts& ports, CustomerDisplayHost::Launcher launcher,
                        std::shared_ptr<TimerFactory> timers);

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
    Host& sale_;
    CheckoutPorts& ports_;
    CustomerDisplayHost::Launcher launcher_;
    std::shared_ptr<TimerFactory> timers_;
    std::unique_ptr<CustomerDisplayHost> host_;
};

}  // namespace quillo
