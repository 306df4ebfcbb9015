#include "core/backup/restore_leftovers.h"

#include <QFuture>

namespace quillo {

QFuture<RestoreCleanupResult> RestoreLeftovers::prune(const QString& /*supportFolder*/) {
    return QtFuture::makeReadyFuture(RestoreCleanupResult{});
}

}  // namespace quillo
