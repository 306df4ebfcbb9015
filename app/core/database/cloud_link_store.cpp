/*
 * Keeps the till's one cloud link row, protecting the device token on its way into the database
 * and unprotecting it on its way out. The static cores take a Conn& so they can run inside a
 * caller's transaction. The instance methods queue those same cores on the database worker through
 * db_.run. watch declares the CloudLink table as read and runs read again for every result it
 * yields.
 */
#include "core/database/cloud_link_store.h"

namespace quillo {

CloudLinksCompanion CloudLinkStore::forStorage(const CloudLinksCompanion& link,
                                               const DataProtection& protection) {
    CloudLinksCompanion stored = link;
    // Only a present token is protected; when it is absent it stays absent in the copy, and the
    // column is left out of the write.
    if (link.deviceToken.isPresent()) {
        QByteArray sealed;
        try {
            sealed = protection.protect(link.deviceToken.value().toUtf8());
        } catch (const StateError& e) {
            // The error is rethrown with context before insertOrUpdate is ever called, so a failed
            // protection writes nothing.
            throw StateError(QStringLiteral("The cloud link was not saved: ") + e.message());
        }
        // The sealed bytes are binary, so they are stored as base64 text, which is plain ASCII and
        // round-trips through Latin-1 unchanged.
        stored.deviceToken = QString::fromLatin1(sealed.toBase64());
    }
    return stored;
}

CloudLink CloudLinkStore::fromStorage(CloudLink stored, const DataProtection& protection) {
    // Aborting on decoding errors makes a value that is not valid base64 yield no bytes, so it is
    // returned as the token unchanged.
    const auto decoded = QByteArray::fromBase64Encoding(stored.deviceToken.toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (decoded) {
        if (const auto plain = protection.unprotect(*decoded))
            stored.deviceToken = QString::fromUtf8(*plain);
    }
    return stored;
}

void CloudLinkStore::link(Conn& conn, const DataProtection& protection, const QString& apiBaseUrl,
                          const QString& deviceToken, const QString& hardwareId,
                          const QDateTime& linkedAt) {
    // The change set is protected before the upsert is built, so the plain token is never bound to
    // a statement.
    conn.insertOrUpdate(forStorage(CloudLinksCompanion::insert({.apiBaseUrl = apiBaseUrl,
                                                                .deviceToken = deviceToken,
                                                                .hardwareId = hardwareId,
                                                                .linkedAt = linkedAt}),
                                   protection));
}

std::optional<CloudLink> CloudLinkStore::read(Conn& conn, const DataProtection& protection) {
    auto row = conn.findById<CloudLink>(kRowId);
    if (!row) return std::nullopt;
    return fromStorage(std::move(*row), protection);
}

qint64 CloudLinkStore::storePullCursor(Conn& conn, const QString& cursor) {
    CloudLinksCompanion c;
    c.pullCursor = std::optional<QString>(cursor);
    // Only pullCursor is present in the change set, so no other column changes; with no "default"
    // row the update matches nothing and returns 0.
    return conn.updateById(c, kRowId);
}

QFuture<void> CloudLinkStore::link(const QString& apiBaseUrl, const QString& deviceToken,
                                   const QString& hardwareId) const {
    const DataProtection* protection = &protection_;
    // The time is taken on the calling thread when link is called, not later when the worker runs
    // the queued write.
    const QDateTime linkedAt = clock_.now().toUTC();
    return db_.run([protection, apiBaseUrl, deviceToken, hardwareId, linkedAt](Conn& c) {
        link(c, *protection, apiBaseUrl, deviceToken, hardwareId, linkedAt);
    });
}

QFuture<std::optional<CloudLink>> CloudLinkStore::read() const {
    const DataProtection* protection = &protection_;
    return db_.run([protection](Conn& c) { return read(c, *protection); });
}

QFuture<qint64> CloudLinkStore::storePullCursor(const QString& cursor) const {
    return db_.run([cursor](Conn& c) { return storePullCursor(c, cursor); });
}

Stream<std::optional<CloudLink>> CloudLinkStore::watch() const {
    const DataProtection* protection = &protection_;
    return db_.watch<std::optional<CloudLink>>(
        reads<CloudLink>(), [protection](Conn& c) { return read(c, *protection); });
}

}  // namespace quillo
