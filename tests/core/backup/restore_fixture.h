/*
 * Builds what the restore tests work on: a packed backup made from a fresh snapshot, a live store
 * to restore over, and a pending restore that names the backup file and its digest. targetFilesIn
 * reads the managed targets of a store folder into one map. A test can then compare that map
 * before and after a restore.
 */
#pragma once

#include "core/backup/backup_codec.h"
#include "core/domain/id_generator.h"

#include "backup_fixture.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <map>

namespace quillo::test {

// What the live store folder holds of the files a restore replaces, by relative path; a folder
// shows as its name with a trailing "/".
using TargetFiles = std::map<QString, QByteArray>;

// The database with its two side files, the picture folder and the configuration; targetFilesIn
// reads nothing else in the store folder.
inline const QStringList kManagedTargets{"quillo.sqlite", "quillo.sqlite-wal", "quillo.sqlite-shm",
                                         "product_images", "store_settings_config.json"};

inline TargetFiles targetFilesIn(const QString& folder) {
    TargetFiles files;
    const QDir dir(folder);
    for (const QString& target : kManagedTargets) {
        const QFileInfo info(dir.filePath(target));
        // Checked before isDir, so a link to a folder is recorded as a marker and never followed.
        if (info.isSymLink()) {
            files[target] = "<link>";
        } else if (info.isDir()) {
            files[target + "/"] = QByteArray();
            // Files only, hidden ones included, so a subfolder holding no files leaves no key;
            // old.png, for example, gives the keys product_images/ and product_images/old.png.
            QDirIterator it(info.filePath(), QDir::Files | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                files[target + "/" + QDir(info.filePath()).relativeFilePath(path)] = readAll(path);
            }
        } else if (info.exists()) {
            files[target] = readAll(info.filePath());
        }
    }
    return files;
}

// A real backup file: one product "restored" with one local picture, and a configuration when
// `storeName` is given.
inline QByteArray makeBackupBytes(const QString& scratch, const std::optional<QString>& storeName) {
    QDir(scratch).mkpath(QStringLiteral("pack/product_images"));
    const QString snapshot = QDir(scratch).filePath(QStringLiteral("pack-snapshot.sqlite"));
    // Removed first, so no earlier snapshot is carried into this one.
    QFile::remove(snapshot);
    createStoreFile(snapshot);
    const QString picture = QDir(scratch).filePath(QStringLiteral("pack/product_images/front.png"));
    // Eight header bytes followed by 56 filler bytes, 64 bytes in all.
    writeFile(picture, QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(56, 'n'));
    const QString config =
        QDir(scratch).filePath(QStringLiteral("pack/store_settings_config.json"));
    // Also removed first, so a call without storeName packs no configuration left by an earlier
    // call.
    QFile::remove(config);
    if (storeName)
        writeFile(config, QStringLiteral(R"({"storeName":"%1"})").arg(*storeName).toUtf8());
    {
        RawDatabase db(snapshot);
        insertProduct(db.conn(), QStringLiteral("restored"), picture);
    }
    return BackupCodec::packSnapshot(snapshot, QDir(scratch).filePath(QStringLiteral("pack")),
                                     kConfigReader,
                                     QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9), Qt::UTC));
}

// A live store: one product "live", a picture and a configuration.
inline void makeLiveStore(const QString& support) {
    createStoreFile(QDir(support).filePath(QStringLiteral("quillo.sqlite")));
    {
        RawDatabase db(QDir(support).filePath(QStringLiteral("quillo.sqlite")));
        insertProduct(db.conn(), QStringLiteral("live"), std::nullopt);
    }
    QDir(support).mkpath(QStringLiteral("product_images"));
    writeFile(QDir(support).filePath(QStringLiteral("product_images/old.png")), "old picture");
    writeFile(QDir(support).filePath(QStringLiteral("store_settings_config.json")),
              R"({"storeName":"Live Shop"})");
}

// Stages `backup` as the staging of the backup service leaves it; returns the incoming name.
inline QString stagePending(const QString& support, const QByteArray& backup) {
    QDir(support).mkpath(QStringLiteral("backups"));
    // A new name on each call, so repeated staging never reuses an incoming file name.
    const QString incoming =
        QStringLiteral("incoming-") + newUuidV4() + QStringLiteral(".vornbackup");
    writeFile(QDir(support).filePath(QStringLiteral("backups/") + incoming), backup);
    writeFile(
        QDir(support).filePath(QStringLiteral("pending_restore.json")),
        QStringLiteral(R"({"incoming":"%1","digest":"%2","recovery":"/saved/recovery.vornbackup"})")
            .arg(incoming, sha256Of(backup))
            .toUtf8());
    return incoming;
}

}  // namespace quillo::test
