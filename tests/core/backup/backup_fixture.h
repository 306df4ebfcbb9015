#pragma once

#include "core/backup/backup_codec.h"
#include "core/database/conn.h"
#include "core/database/schema_migrations.h"
#include "core/database/table_info.h"
#include "core/domain/errors.h"
#include "features/settings/domain/store_config.h"

#include <sqlite3.h>
#include <QCryptographicHash>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <memory>
#include <optional>

namespace quillo::test {

// A database file opened directly, to build backup fixtures and look inside packed ones.
class RawDatabase {
public:
    explicit RawDatabase(const QString& path) {
        sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr);
        conn_ = std::make_unique<Conn>(db_);
        // Fixtures need no durability; this keeps the many small files quick to build.
        conn_->executeScript(QStringLiteral("PRAGMA synchronous = OFF;"));
    }
    ~RawDatabase() {
        conn_.reset();
        sqlite3_close_v2(db_);
    }
    Conn& conn() { return *conn_; }
    QString text(const QString& sql, const SqlParams& params = {}) {
        const auto value = conn_->queryValue(sql, params);
        return value ? sqlToText(*value) : QStringLiteral("<null>");
    }

private:
    sqlite3* db_ = nullptr;
    std::unique_ptr<Conn> conn_;
};

// A store file at the current version with its tables empty.
inline void createStoreFile(const QString& path) {
    RawDatabase db(path);
    db.conn().executeScript(QStringLiteral("BEGIN;"));
    createSchema(db.conn());
    db.conn().executeScript(QStringLiteral("PRAGMA user_version = 18; COMMIT;"));
}

// The same file as an older version left it: the later tables and columns taken away again.
inline void downgradeStoreFile(const QString& path, int version) {
    RawDatabase db(path);
    for (const TableInfo* table : tableRegistry()) {
        if (table->since > version) {
            db.conn().executeScript(
                QStringLiteral("DROP TABLE \"%1\";").arg(QLatin1String(table->sqlName)));
            continue;
        }
        for (const ColumnInfo& column : table->columns)
            if (column.since > version)
                db.conn().executeScript(
                    QStringLiteral("ALTER TABLE \"%1\" DROP COLUMN \"%2\";")
                        .arg(QLatin1String(table->sqlName), QLatin1String(column.sqlName)));
    }
    db.conn().executeScript(QStringLiteral("PRAGMA user_version = %1;").arg(version));
}

inline void insertProduct(Conn& c, const QString& id, const std::optional<QString>& imagePath) {
    c.execute(
        QStringLiteral("INSERT INTO products (id, name, image_path, cost_price_kobo, "
                       "selling_price_kobo, created_at, updated_at) VALUES (?, ?, ?, 100, 150, "
                       "1767225600, 1767225600)"),
        {id, QStringLiteral("Product ") + id,
         imagePath ? SqlParam(*imagePath) : SqlParam(std::nullopt)});
}

inline QByteArray readAll(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

inline QString sha256Of(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Holds a file against deletion (or lets it go again), where the file system allows it; false
// when it does not, and the test that needs it is skipped.
inline bool setImmutable(const QString& path, bool on) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

// The entry point's reader: the store configuration's own parser.
inline QString storeNameFromConfig(const nlohmann::ordered_json& json) {
    return StoreConfig::fromJson(json).storeName;
}

inline const BackupCodec::StoreConfigReader kConfigReader = storeNameFromConfig;

// The display text of what `fn` throws, or "" when it succeeds.
template <typename F>
QString failureOf(F fn) {
    try {
        fn();
    } catch (const QuilloError& error) {
        return error.displayText();
    } catch (const std::exception& error) {
        return QStringLiteral("foreign: ") + QString::fromUtf8(error.what());
    }
    return {};
}

// A manifest that describes `entries` truthfully, for hand-made archives.
inline nlohmann::ordered_json manifestFor(
    const BackupEntries& entries, qint64 products = 0,
    nlohmann::ordered_json photos = nlohmann::ordered_json::array()) {
    nlohmann::ordered_json files = nlohmann::ordered_json::object();
    for (const auto& [name, bytes] : entries)
        files[name.toStdString()] = {{"size", bytes.size()},
                                     {"sha256", sha256Of(bytes).toStdString()}};
    return {{"format", "quillo-local-backup"},
            {"version", 1},
            {"schemaVersion", 14},
            {"createdAt", "2026-02-01T09:30:00.250Z"},
            {"storeName", "Hand Made"},
            {"counts", {{"products", products}, {"sales", 0}, {"staff_users", 0}}},
            {"photos", std::move(photos)},
            {"onlineImages", 0},
            {"files", std::move(files)}};
}

}  // namespace quillo::test
