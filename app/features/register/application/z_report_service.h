#pragma once

#include "core/database/app_database.h"
#include "core/domain/clock.h"
#include "features/register/domain/z_report.h"

#include <QFuture>
#include <QString>

#include <memory>

namespace quillo {

// Gathers the figures of one shift's X or Z report. A pure reader: no access guard, no writes.
class ZReportService {
public:
    explicit ZReportService(AppDatabase& db,
                            std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>());

    // The report of the shift, open or closed; a state failure "Shift <id> was not found." when
    // no shift has the id. Every read runs in one job, so a sale completed meanwhile is wholly
    // in the report or wholly out of it.
    QFuture<ZReport> build(QString shiftId) const;

    // Synchronous core; generatedAt is the caller's.
    static ZReport build(Conn& conn, const QString& shiftId, const QDateTime& generatedAt);

private:
    AppDatabase* db_;
    std::shared_ptr<const Clock> clock_;
};

}  // namespace quillo
