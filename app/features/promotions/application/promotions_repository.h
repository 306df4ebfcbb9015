#pragma once

#include "core/database/app_database.h"
#include "core/domain/clock.h"
#include "core/domain/id_generator.h"
#include "core/domain/permission_enforcement.h"
#include "core/domain/stream.h"
#include "features/promotions/domain/promotion_draft.h"

#include <qcoro/qcorotask.h>
#include <QString>

#include <memory>
#include <vector>

namespace quillo {

// The promotion rules the promotion engine prices carts with. Every write is one transaction
// with its outbox event and runs the access guard first; reads are not guarded.
class PromotionsRepository : public PermissionEnforcement {
public:
    PromotionsRepository(AppDatabase& db, std::unique_ptr<IdGenerator> ids,
                         std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>());
    PromotionsRepository(const PromotionsRepository&) = delete;
    PromotionsRepository& operator=(const PromotionsRepository&) = delete;

    // Newest first.
    Stream<std::vector<Promotion>> watchAllPromotions() const;
    // The switched-on promotions, newest first, without those whose validity window excludes
    // the moment of this call. That moment stays fixed for every later emission; the engine
    // checks the window again at each evaluation.
    Stream<std::vector<Promotion>> watchActivePromotions() const;

    // Stored switched on, with no validity window.
    QCoro::Task<Promotion> createPromotion(PromotionDraft draft);
    // Sets the flag to the given value; an id that matches nothing is a state failure.
    QCoro::Task<> togglePromotion(QString id, bool isActive);
    QCoro::Task<> deletePromotion(QString id);

private:
    AppDatabase& db_;
    std::unique_ptr<IdGenerator> ids_;
    std::shared_ptr<const Clock> clock_;
};

}  // namespace quillo
