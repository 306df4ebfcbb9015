#pragma once

#include "core/database/app_database.h"
#include "core/domain/clock.h"
#include "core/platform/data_protection.h"

#include <QFuture>
#include <QString>

#include <optional>

namespace quillo {

// The till's link to the cloud service: the one row "default" of cloud_links.
//
// The device token never rests in the clear: the column holds it protected for this user, as
// base64 text, and rows come back with the token itself. A stored value that does not unprotect
// (written by hand, or protected elsewhere) is taken as the token unchanged. When protection is
// unavailable, linking fails and nothing is written. Write cloud_links only through this class.
class CloudLinkStore {
public:
    static inline const QString kRowId = QStringLiteral("default");

    // `protection` and `clock` outlive the store; the worker uses them.
    CloudLinkStore(AppDatabase& db, const DataProtection& protection, const Clock& clock)
        : db_(db), protection_(protection), clock_(clock) {}

    // The change set of the link row as it is written: the token protected. Throws StateError
    // when protection is unavailable.
    static CloudLinksCompanion forStorage(const CloudLinksCompanion& link,
                                          const DataProtection& protection);
    // The row as areas use it: the stored token unprotected, or unchanged when it does not.
    static CloudLink fromStorage(CloudLink stored, const DataProtection& protection);

    // Links (or relinks) the till: replaces the four values and clears the pull cursor.
    static void link(Conn& conn, const DataProtection& protection, const QString& apiBaseUrl,
                     const QString& deviceToken, const QString& hardwareId,
                     const QDateTime& linkedAt);
    static std::optional<CloudLink> read(Conn& conn, const DataProtection& protection);
    // Changes nothing while the till is not linked; returns the rows changed.
    static qint64 storePullCursor(Conn& conn, const QString& cursor);

    // linkedAt is now, in UTC.
    QFuture<void> link(const QString& apiBaseUrl, const QString& deviceToken,
                       const QString& hardwareId) const;
    QFuture<std::optional<CloudLink>> read() const;
    QFuture<qint64> storePullCursor(const QString& cursor) const;
    // Live: the row or nothing, again after every committed write to the table.
    Stream<std::optional<CloudLink>> watch() const;

private:
    AppDatabase& db_;
    const DataProtection& protection_;
    const Clock& clock_;
};

}  // namespace quillo
