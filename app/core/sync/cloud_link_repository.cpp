/*
 * A thin layer over CloudLinkStore: load, watch, save and the pull cursor pass straight through.
 * normalizeApiBase shapes typed text into the address to store.
 */
#include "core/sync/cloud_link_repository.h"

namespace quillo {

CloudLinkRepository::CloudLinkRepository(AppDatabase& db, const DataProtection& protection,
                                         std::shared_ptr<const Clock> clock)
    : clock_(std::move(clock)), store_(db, protection, *clock_) {}

QFuture<std::optional<CloudLink>> CloudLinkRepository::load() const {
    return store_.read();
}

Stream<std::optional<CloudLink>> CloudLinkRepository::watch() const {
    return store_.watch();
}

QFuture<void> CloudLinkRepository::save(const QString& apiBaseUrl, const QString& deviceToken,
                                        const QString& hardwareId) const {
    return store_.link(apiBaseUrl, deviceToken, hardwareId);
}

QFuture<void> CloudLinkRepository::savePullCursor(const QString& cursor) const {
    // The store's qint64 result is dropped, leaving a future that only reports completion.
    return store_.storePullCursor(cursor).then([](qint64) {});
}

QString CloudLinkRepository::normalizeApiBase(const QString& text) {
    QString base = text.trimmed();
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    if (!base.startsWith(QLatin1String("http://")) && !base.startsWith(QLatin1String("https://")))
        base.prepend(QLatin1String("https://"));
    if (const qsizetype api = base.indexOf(QLatin1String("/api/")); api >= 0)
        return base.left(api) + QLatin1String("/api/v1");
    if (base.endsWith(QLatin1String("/api"))) return base + QLatin1String("/v1");
    return base + QLatin1String("/api/v1");
}

}  // namespace quillo
