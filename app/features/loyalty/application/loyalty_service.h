#pragma once

#include "core/database/app_database.h"
#include "core/domain/clock.h"
#include "core/domain/id_generator.h"
#include "core/domain/stream.h"

#include <QFuture>
#include <QString>

#include <memory>
#include <vector>

namespace quillo {

// Records the loyalty points a stored sale earned or redeemed: the points ledger, the customer's
// balance, lifetime points and tier. The points themselves come from pricing. Not guarded: the
// sale that caused them already passed the checkout's checks.
class LoyaltyService {
public:
    LoyaltyService(AppDatabase& db, std::unique_ptr<IdGenerator> ids,
                   std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>());

    // One transaction: a redemption the balance cannot cover fails with a state failure and
    // writes nothing; a customer that does not exist writes nothing and is no failure. Completes
    // after the commit.
    QFuture<void> recordSalePoints(QString customerId, qint64 pointsEarned, qint64 pointsRedeemed,
                                   QString saleId);

    // Newest first.
    Stream<std::vector<LoyaltyPointsLedgerData>> watchCustomerLedger(QString customerId) const;

private:
    AppDatabase& db_;
    std::unique_ptr<IdGenerator> ids_;
    std::shared_ptr<const Clock> clock_;
};

}  // namespace quillo
