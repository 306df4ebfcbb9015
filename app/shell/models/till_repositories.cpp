/*
 * Builds every repository of the till against the one database. Each newIds() call makes a fresh
 * generator, so no two repositories share one.
 */
#include "shell/models/till_repositories.h"

namespace quillo {

TillRepositories::TillRepositories(AppDatabase& db, const IdGenerators& newIds,
                                   std::shared_ptr<const Clock> clock)
    : batches(db, newIds(), clock),
      transfers(db, newIds(), batches),
      categories(db, newIds(), clock),
      products(db, newIds(), clock),
      checkout(db, newIds(), clock),
      sales(db),
      inventory(db, newIds(), clock),
      reports(db, clock),
      tillAudit(db),
      returns(db, newIds(), clock),
      staff(db, newIds(), clock, DefaultStaffPins::fromEnvironment()),
      registerShifts(db, newIds(), clock),
      holdCarts(db, newIds(), clock),
      customers(db, newIds(), clock),
      purchasing(db, newIds(), clock),
      promotions(db, newIds(), clock) {}

}  // namespace quillo
