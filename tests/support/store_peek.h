#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

#include <sqlite3.h>

namespace quillo::test {

// Runs a query on a running till's store file from outside; none while the file or table is
// missing. The file is read as immutable, taking no lock: a reader's lock at the wrong moment
// would make the till's own writes fail. A half-written file just gives no answer yet.
inline std::optional<qint64> queryStore(const QString& file, const QByteArray& sql) {
    sqlite3* db = nullptr;
    std::optional<qint64> value;
    const QByteArray uri =
        QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded).toUtf8() + "?immutable=1";
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

}  // namespace quillo::test
