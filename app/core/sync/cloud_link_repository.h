#pragma once

#include "core/database/cloud_link_store.h"
#include "core/domain/clock.h"
#include "core/domain/stream.h"

#include <QFuture>
#include <QString>

#include <memory>
#include <optional>

namespace quillo {

class AppDatabase;
class DataProtection;

// The till's link to the cloud service as the sync code sees it: the one row "default" with the
// service's address, the device token, the hardware id and the pull cursor. The rows pass
// through the link store, which keeps the token protected at rest.
class CloudLinkRepository {
public:
    // `protection` outlives the repository.
    CloudLinkRepository(AppDatabase& db, const DataProtection& protection,
                        std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>());

    QFuture<std::optional<CloudLink>> load() const;
    // Live: the row or nothing, again after every committed write to the table.
    Stream<std::optional<CloudLink>> watch() const;
    // Links (or relinks) the till now, with the three texts as given and no pull cursor, so the
    // first pull of a new link starts from the beginning. Pass an address from normalizeApiBase.
    QFuture<void> save(const QString& apiBaseUrl, const QString& deviceToken,
                       const QString& hardwareId) const;
    // Writes nothing while the till is not linked.
    QFuture<void> savePullCursor(const QString& cursor) const;

    // The base address to store: always ends in "/api/v1", with "https://" in front when the
    // text names no http or https scheme.
    static QString normalizeApiBase(const QString& text);

private:
    std::shared_ptr<const Clock> clock_;
    CloudLinkStore store_;
};

}  // namespace quillo
