#pragma once

#include "core/database/rows.h"
#include "core/domain/catalogue_rows.h"
#include "core/domain/checkout_line.h"
#include "core/domain/clock.h"
#include "core/domain/payment_method.h"
#include "core/domain/stream.h"
#include "features/checkout/domain/payment_line.h"
#include "features/promotions/domain/promotion_evaluation.h"

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>
#include <QTime>

#include <memory>
#include <optional>
#include <vector>

namespace quillo {

class CartPanelPorts;
class CheckoutSession;
class HoldCartRepository;

// The rules of the selling screen's cart column: what its header, customer strip, lines, priced
// summary, tender chips, split summary and charge button show, and what their controls do. It
// reads and changes the selling session; the widget only draws what it says.
class CartPanelModel : public QObject {
    Q_OBJECT
public:
    enum class RowKind { Plain, Discount, Total };
    struct SummaryRow {
        QString key;  // stable name for the widget: subtotal, vat, salesTax, discount, total
        QString label;
        QString value;
        RowKind kind = RowKind::Plain;
    };
    struct Tender {
        PaymentMethod method;
        QString label;
    };

    CartPanelModel(CheckoutSession& session, HoldCartRepository& holdCarts, CartPanelPorts& ports,
                   std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>(),
                   QObject* parent = nullptr);

    // Rates print bare when whole ("8%") and otherwise in their shortest decimal form ("7.5%").
    static QString formatRate(double percent);
    static QString taxModeText(bool vatEnabled, double vatRatePercent, bool salesTaxEnabled,
                               double salesTaxRatePercent, const QString& salesTaxLabel);
    // The one promotion's own label, else the collective one.
    static QString discountLabel(const PromotionEvaluation& evaluation);
    // "Customer #" with the minute and second, without leading zeros; the hour never shows.
    static QString defaultHoldLabel(const QTime& localTime);
    // The parked lines added onto the cart at the catalogue's current prices: lines of products
    // no longer in the catalogue are skipped, an existing line keeps its place, no stock limit.
    static std::vector<CheckoutLine> mergeResumed(std::vector<CheckoutLine> cart,
                                                  const std::vector<HeldOrderLine>& lines,
                                                  const CatalogueRows& catalogue);
    // The split lines as one line of text: "CASH: ₦4,000.00 + CARD: ₦6,000.00".
    static QString splitSummaryText(const std::vector<PaymentLine>& lines);

    CheckoutSession& session() const { return session_; }
    PromotionEvaluation evaluation() const;
    qint64 amountDueKobo() const;

    // Header.
    qint64 itemCount() const;
    // The held chip's text, or empty before the first list and while nothing is parked.
    QString heldChipText() const;
    bool hasLines() const;

    // Customer strip.
    QString customerTitle() const;
    QString customerDetail() const;

    bool canIncrement(const CheckoutLine& line) const {
        return line.quantity < line.product.stockOnHand;
    }

    // Summary card.
    QString taxModeText() const;
    std::vector<SummaryRow> summaryRows() const;
    // The loyalty strip: shown only for a customer holding points.
    bool showsLoyalty() const;
    QString loyaltyText() const;
    QString loyaltyAction() const;
    // The points this sale earns; empty when none.
    QString earnText() const;

    // Tenders.
    std::vector<Tender> tenders() const;
    PaymentMethod selectedTender() const;
    // The split summary's text; empty while no split lines are chosen.
    QString splitSummary() const;

    // What staff must know while a live read of the selling screen fails, a line for each;
    // empty while every read holds.
    QString readNotice() const;

    // Charge button.
    QString chargeText() const;
    bool chargeEnabled() const;
    bool isProcessing() const;

    // Commands.
    void toggleTaxInclusive();
    void toggleRedemption();
    void detachCustomer();
    QCoro::Task<> selectTender(PaymentMethod method);
    QCoro::Task<> pickCustomer();
    QCoro::Task<> editSplit();
    QCoro::Task<> holdCurrentCart();
    QCoro::Task<> openHeldOrders();

signals:
    void changed();

private:
    QCoro::Task<> chooseSplit();

    CheckoutSession& session_;
    HoldCartRepository& holdCarts_;
    CartPanelPorts& ports_;
    std::shared_ptr<const Clock> clock_;
    std::optional<int> heldCount_;
    Subscription heldSubscription_;
};

}  // namespace quillo
