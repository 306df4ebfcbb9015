#pragma once

#include "core/database/app_database.h"
#include "core/domain/clock.h"
#include "core/domain/id_generator.h"
#include "core/domain/permission_enforcement.h"
#include "features/returns/domain/original_sale_lookup.h"
#include "features/returns/domain/process_return_command.h"
#include "features/returns/domain/return_record.h"

#include <qcoro/qcorotask.h>
#include <QFuture>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quillo {

// Goods coming back from a completed sale. A return is stored whole or not at all: the return
// and its lines, the stock movements, the cash out of the drawer or the store credit, and its
// outbox event share one transaction. The access guard runs before processReturn only.
class ReturnsRepository : public PermissionEnforcement {
public:
    ReturnsRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids,
                      std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>());
    ReturnsRepository(const ReturnsRepository&) = delete;
    ReturnsRepository& operator=(const ReturnsRepository&) = delete;

    // The sale whose receipt number or id is the trimmed query, with the units already returned;
    // nothing for a blank query (without touching the store) or no match.
    QFuture<std::optional<OriginalSaleLookup>> getSaleForReturn(const QString& query) const;

    QCoro::Task<ReturnRecord> processReturn(ProcessReturnCommand command);

    // Every stored return, newest first, each with its lines.
    Stream<std::vector<ReturnRecord>> watchReturns() const;

    // Synchronous cores, usable inside another operation's transaction.
    static std::optional<OriginalSaleLookup> saleForReturn(Conn& conn, const QString& query);
    // Units of each product already returned against the sale.
    static std::map<QString, qint64> returnedUnits(Conn& conn, const QString& saleId);
    static std::vector<ReturnRecord> allReturns(Conn& conn);

private:
    ReturnRecord store(Conn& conn, const ProcessReturnCommand& command, const QDateTime& at);

    AppDatabase& database_;
    std::unique_ptr<IdGenerator> ids_;
    std::shared_ptr<const Clock> clock_;
};

}  // namespace quillo
