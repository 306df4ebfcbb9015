#include "features/loyalty/application/loyalty_service.h"

#include "core/domain/errors.h"
#include "features/promotions/domain/customer_tier.h"

namespace quillo {
namespace {

const QString kRedeemedAtCheckout = QStringLiteral("REDEEMED_AT_CHECKOUT");
const QString kSaleEarned = QStringLiteral("SALE_EARNED");

// What one sale did to a customer's points, with the ids its ledger rows will take.
struct SalePoints {
    QString customerId;
    QString saleId;
    qint64 earned = 0;
    qint64 redeemed = 0;
    QString redemptionId;
    QString earningId;
    QDateTime at;
};

void storeSalePoints(Conn& conn, const SalePoints& points) {
    const std::optional<Customer> customer = conn.findById<Customer>(points.customerId);
    if (!customer) return;

    qint64 balance = customer->loyaltyPoints;
    qint64 lifetime = customer->totalPointsEarned;
    const auto ledgerRow = [&](const QString& id, qint64 delta, const QString& reason) {
        conn.insert(LoyaltyPointsLedgerCompanion::insert({.id = id,
                                                          .customerId = customer->id,
                                                          .saleId = points.saleId,
                                                          .pointsDelta = delta,
                                                          .balanceAfter = balance,
                                                          .reason = reason,
                                                          .occurredAt = points.at}));
    };
    if (points.redeemed > 0) {
        if (balance < points.redeemed) {
            throw StateError(QStringLiteral("Cannot redeem %1 points: customer has only %2 points.")
                                 .arg(points.redeemed)
                                 .arg(balance));
        }
        balance -= points.redeemed;
        ledgerRow(points.redemptionId, -points.redeemed, kRedeemedAtCheckout);
    }
    if (points.earned > 0) {
        balance += points.earned;
        lifetime += points.earned;
        ledgerRow(points.earningId, points.earned, kSaleEarned);
    }

    // Written even when nothing moved, so the tier always follows the lifetime points.
    CustomersCompanion change;
    change.loyaltyPoints = balance;
    change.loyaltyTier = CustomerTier::forLifetimePoints(lifetime).code();
    change.totalPointsEarned = lifetime;
    change.updatedAt = points.at;
    conn.updateById(change, customer->id);
}

}  // namespace

LoyaltyService::LoyaltyService(AppDatabase& db, std::unique_ptr<IdGenerator> ids,
                               std::shared_ptr<const Clock> clock)
    : db_(db), ids_(std::move(ids)), clock_(std::move(clock)) {}

QFuture<void> LoyaltyService::recordSalePoints(QString customerId, qint64 pointsEarned,
                                               qint64 pointsRedeemed, QString saleId) {
    SalePoints points;
    points.customerId = std::move(customerId);
    points.saleId = std::move(saleId);
    points.earned = pointsEarned;
    points.redeemed = pointsRedeemed;
    points.at = clock_->now().toUTC();
    // Ids are drawn here, on the caller's thread, which is the only one the generator serves.
    if (pointsRedeemed > 0) points.redemptionId = ids_->next();
    if (pointsEarned > 0) points.earningId = ids_->next();
    // The read, the check and the writes are one job, so two sales of one customer cannot
    // overwrite each other's balance.
    return db_.transaction([points](Conn& conn) { storeSalePoints(conn, points); });
}

Stream<std::vector<LoyaltyPointsLedgerData>> LoyaltyService::watchCustomerLedger(
    QString customerId) const {
    return db_.watch<std::vector<LoyaltyPointsLedgerData>>(
        reads<LoyaltyPointsLedgerData>(), [customerId](Conn& conn) {
            // Rows of one sale share their time; the later-written row counts as the newer.
            return conn.select<LoyaltyPointsLedgerData>(
                QStringLiteral("WHERE \"customer_id\" = ? ORDER BY \"occurred_at\" DESC, "
                               "rowid DESC"),
                {customerId});
        });
}

}  // namespace quillo
