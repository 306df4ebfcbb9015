#pragma once

#include "core/sync/sync_models.h"

#include <qcoro/qcorotask.h>
#include <QString>

#include <optional>

namespace quillo {

// The two requests the till makes of the cloud service. Network trouble and refusals come back
// as failed results; anything unexpected is thrown.
class SyncClient {
public:
    virtual ~SyncClient() = default;

    virtual QCoro::Task<SyncPushResult> pushBatch(SyncBatchRequest request) = 0;
    // With no cursor the pull starts from the beginning.
    virtual QCoro::Task<SyncPullResult> pullDownstreamUpdates(std::optional<QString> since) = 0;
};

}  // namespace quillo
