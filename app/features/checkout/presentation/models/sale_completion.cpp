/*
 * Runs a sale from the cart to the receipt page as one coroutine. It makes sure a shift is open
 * and the credit or split tender is in order, builds a CheckoutCommand from the host's cart,
 * pricing and customer, and awaits the repository's charge. After the charge it starts loyalty
 * recording and the hardware work as tasks it does not await, asks sync to run, thanks the
 * customer and moves to the next sale. A QPointer is checked after each await, and processing_
 * brackets the work so the screen can show it.
 */
#include "features/checkout/presentation/models/sale_completion.h"

#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/hardware/pos_hardware.h"
#include "core/sync/sync_service.h"
#include "features/checkout/application/checkout_repository.h"
#include "features/checkout/presentation/checkout_ports.h"
#include "features/checkout/presentation/models/customer_display_feed.h"
#include "features/loyalty/application/loyalty_service.h"
#include "features/sales/application/receipt_printing_service.h"
#include "features/sales/application/sales_repository.h"

#include <qcoro/qcorofuture.h>
#include <QPointer>

namespace quillo {

namespace {}  // namespace

SaleCompletion::SaleCompletion(Host& sale, CheckoutPorts& ports, CustomerDisplayFeed& display,
                               CheckoutRepository& checkout, SalesRepository& sales,
                               LoyaltyService& loyalty, SyncService& sync)
    : sale_(sale),
      ports_(ports),
      display_(display),
      checkout_(checkout),
      sales_(sales),
      loyalty_(loyalty),
      sync_(sync) {}

// Each change is announced so the screen's busy state follows processing_.
void SaleCompletion::setProcessing(bool processing) {
    processing_ = processing;
    sale_.announceChange();
}

QCoro::Task<> SaleCompletion::completeSale() {
    // self turns null if this object is destroyed during an await; each resumption checks it
    // before touching members.
    QPointer<SaleCompletion> self(this);
    Host& session = sale_;
    if (!session.activeShift()) {
        auto prompting = session.promptOpenShiftIfNeeded();
        co_await prompting;
        if (!self || !ports_.isShown()) co_return;
        // The shift is checked again after the prompt, which may be cancelled or fail and leave no
        // shift open.
        if (!session.activeShift()) {
            // shiftUnread separates a failed live read from a till with no shift, so staff are not
            // told to open a shift that may already be open.
            ports_.showMessage(
                session.shiftUnread()
                    ? QStringLiteral("The open shift could not be read, so the sale was not "
                                     "completed.")
                    : QStringLiteral("Please open a register shift with float before checkout."),
                MessageKind::Warning);
            co_return;
        }
    }
    // Credit needs a customer account; this is refused before processing starts, so the screen
    // never shows busy for it.
    if (session.paymentMethod() == PaymentMethod::credit && !session.customer()) {
        ports_.showMessage(
            QStringLiteral("Please attach a registered customer account for credit purchases."),
            MessageKind::Error);
        co_return;
    }
    setProcessing(true);
    try {
        // Cart and evaluation are copied before any await, so the command charges what was priced
        // here even if the cart changes while the split dialog is open.
        const std::vector<CheckoutLine> lines = session.cart();
        const PromotionEvaluation evaluation = session.evaluateCart();
        const qint64 amountDue = session.amountDueKobo(evaluation);

        if (session.paymentMethod() == PaymentMethod::split) {
            const std::optional<std::vector<PaymentLine>>& split = session.splitPayments();
            // Existing tenders are reused only when they sum to the amount due: tenders of 3000
            // and 2000 kobo against 5500 due allocate 5000, so the dialog opens again for 5500.
            qint64 allocated = 0;
            if (split)
                for (const PaymentLine& tender : *split) allocated += tender.amountKobo;
            if (!split || split->empty() || allocated != amountDue) {
                auto allocating = ports_.allocateSplit(session.customer(), amountDue);
                const std::optional<std::vector<PaymentLine>> tenders = co_await allocating;
                if (!self) co_return;
                // A cancelled dialog gives no tenders; it, or a hidden screen, ends the sale
                // without charging.
                if (!tenders || !ports_.isShown()) {
                    setProcessing(false);
                    co_return;
                }
                session.setSplitPayments(tenders);
            }
        }

        const PaymentMethod method = session.paymentMethod();
        // Only a split sale carries tender lines; any other method sends an empty list.
        const std::vector<PaymentLine> tenders =
            method == PaymentMethod::split
                ? session.splitPayments().value_or(std::vector<PaymentLine>{})
                : std::vector<PaymentLine>{};
        CheckoutCommand command;
        command.lines = lines;
        command.paymentMethod = method;
        command.payments = tenders;
        command.shiftId = session.shiftId();
        command.taxInclusive = session.taxInclusive();
        command.vatBasisPoints = session.vatBasisPoints();
        command.salesTaxBasisPoints = session.salesTaxBasisPoints();
        if (const std::optional<Customer>& customer = session.customer()) {
            command.customerId = customer->id;
            command.customerName = customer->fullName;
        }
        command.discountKobo = evaluation.discountKobo;
        command.loyaltyPointsRedeemed = evaluation.pointsRedeemed;
        command.loyaltyPointsEarned = evaluation.pointsEarned;
        // promoNotes stays unset when the evaluation has no notes.
        if (!evaluation.notes.isEmpty()) command.promoNotes = evaluation.notes;
        if (session.currentStaff()) command.cashierName = session.currentStaff()->fullName;

        // A throw from the charge goes to the catch below, so the cart is not reset and the
        // next-sale steps are skipped.
        auto completing = checkout_.completeSale(command);
        const CompletedSale sale = co_await completing;
        if (!self) co_return;

        const std::optional<Customer>& customer = session.customer();
        // Points are recorded only for a customer sale that moved points; the task is not awaited,
        // so the receipt page does not wait on it.
        if (customer && (evaluation.pointsRedeemed > 0 || evaluation.pointsEarned > 0))
            recordSalePoints(customer->id, evaluation.pointsEarned, evaluation.pointsRedeemed,
                             sale.saleId);
        // Sync is asked for even when the screen is no longer shown.
        sync_.syncNow();

        // The till-side steps need the screen; when it is hidden the charged sale stands but
        // hardware, thanks and receipt are skipped.
        if (ports_.isShown()) {
            // Also not awaited: printing or the drawer does not hold up the receipt page, and its
            // failure reports itself.
            dispatchSaleHardware(method, tenders, sale.saleId);
            display_.thank(evaluation);
            // The session moves to the next sale before the receipt page opens, so the request
            // reads shift and cashier after that reset.
            session.startNextSale();
            const std::optional<StaffUser>& cashier = session.currentStaff();
            auto showing = ports_.openReceipt(CheckoutPorts::ReceiptRequest{
                .saleId = sale.saleId,
                .shiftId = session.shiftId(),
                .cashierName = cashier ? std::optional(cashier->fullName) : std::nullopt,
                .allowReturns = session.hasPermission(StaffPermission::returns)});
            co_await showing;
            if (!self) co_return;
        }
    } catch (const std::exception& error) {
        // With the object gone there is nowhere to show the error.
        if (!self) co_return;
        ports_.showMessage(staffTextOf(error), MessageKind::Error);
    }
    // Processing ends here after a shown receipt and after a failed charge alike.
    if (ports_.isShown()) setProcessing(false);
}

// Not awaited by the sale; a failure means the customer's points were not recorded, which staff
// must hear of, since nothing else would tell them.
QCoro::Task<> SaleCompletion::recordSalePoints(QString customerId, qint64 earned, qint64 redeemed,
                                               QString saleId) {
    // Parameters are taken by value so they stay in the coroutine frame after the caller has moved
    // on.
    QPointer<SaleCompletion> self(this);
    try {
        auto recording = loyalty_.recordSalePoints(customerId, earned, redeemed, saleId);
        co_await recording;
    } catch (const std::exception& error) {
        // The failure is logged even when the object is gone; only the bar needs self.
        qCWarning(lcQuillo) << "Loyalty points of a sale were not recorded:"
                            << displayTextOf(error);
        if (self)
            ports_.showMessage(QStringLiteral("Sale saved, but the loyalty points were not "
                                              "recorded: ") +
                                   staffTextOf(error),
                               MessageKind::Warning, kAfterSaleWarning);
    }
}

QCoro::Task<> SaleCompletion::dispatchSaleHardware(PaymentMethod method,
                                                   std::vector<PaymentLine> tenders,
                                                   QString saleId) {
    QPointer<SaleCompletion> self(this);
    PosHardware* hardware = ports_.hardware();
    // With no hardware attached there is nothing to print or open.
    if (!hardware) co_return;
    const std::optional<StoreConfig>& config = sale_.config();
    const bool autoPrint = config && config->autoPrintReceipt;
    QStringList tenderMethods;
    for (const PaymentLine& tender : tenders) tenderMethods << tender.method.name();
    // The hardware decides from the sale's method and from each split tender's method whether the
    // drawer opens.
    const bool openDrawer = hardware->shouldOpenDrawerFor(method.name(), tenderMethods);
    if (!autoPrint && !openDrawer) co_return;
    try {
        if (autoPrint) {
            const ReceiptPrintingService printing(sales_, hardware->printer(),
                                                  sale_.configLoader());
            ReceiptPrintOptions options;
            // When printing, the drawer kick travels in the print options rather than as a
            // separate open call.
            if (openDrawer) options.drawerKick = hardware->drawerKick();
            if (sale_.currentStaff()) options.cashierName = sale_.currentStaff()->fullName;
            auto printingReceipt = printing.printReceipt(saleId, options);
            co_await printingReceipt;
        } else {
            auto opening = hardware->openDrawer();
            co_await opening;
        }
    } catch (const std::exception& error) {
        if (!self) co_return;
        // The message names which step failed, for example "Sale saved, but the drawer did not
        // open: " followed by the error's staff text.
        ports_.showMessage(QStringLiteral("Sale saved, but ") +
                               (autoPrint ? QStringLiteral("the receipt did not print")
                                          : QStringLiteral("the drawer did not open")) +
                               QStringLiteral(": ") + staffTextOf(error),
                           MessageKind::Warning, kAfterSaleWarning);
    }
}

}  // namespace quillo
