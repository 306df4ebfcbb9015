#pragma once

#include "core/backup/verified_backup.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>

namespace quillo {

// Writes a backup file from a database snapshot and reads one back, refusing anything unsafe,
// incomplete or foreign before any of it is used. Stateless and synchronous: runs on background
// workers and exchanges only values. Every refusal is a FormatError.
class BackupCodec {
public:
    // Reads a store configuration file's JSON and returns its store name (the reader's default
    // when the file names none); throws when it rejects the configuration. The configuration
    // type lives above core, so the entry point hands its reader in.
    using StoreConfigReader = std::function<QString(const nlohmann::ordered_json&)>;

    static constexpr const char* kDatabaseEntry = "quillo.sqlite";
    static constexpr const char* kConfigEntry = "store_settings_config.json";
    static constexpr const char* kManifestEntry = "manifest.json";
    static constexpr qint64 kMaxArchiveBytes = 536'870'912;
    static constexpr qint64 kMaxPictureBytes = 8'388'608;
    static constexpr qint64 kMaxConfigBytes = 1'048'576;
    static constexpr qint64 kMaxPackedBytes = 511LL * 1'048'576;
    static constexpr std::size_t kMaxPackedEntries = 10'000;
    static constexpr std::size_t kMaxReadEntries = 10'002;

    // Packs the snapshot (a private copy of the store, changed in place) with the pictures it
    // names and the configuration file in `supportFolder`. `exportTime` stamps the manifest
    // and the entries.
    static QByteArray packSnapshot(const QString& snapshotPath, const QString& supportFolder,
                                   const StoreConfigReader& readConfig,
                                   const QDateTime& exportTime);
    // The entries in order, then manifest.json.
    static QByteArray encode(const BackupEntries& entries, const nlohmann::ordered_json& manifest);

    static VerifiedBackup inspectFile(const QString& path, const StoreConfigReader& readConfig);
    static VerifiedBackup inspectBytes(const QByteArray& bytes,
                                       const StoreConfigReader& readConfig);

    // Brings a backup's database from an older version up to the current one in one
    // transaction. True when it upgraded the file, false when it already was current.
    static bool upgradeSnapshot(const QString& databasePath);
    // The upgrade steps by the version they start from, derived from the schema description.
    static const std::map<int, QStringList>& schemaUpgrades();
    // The read-only checks of a backup's database against the schema description and the
    // manifest.
    static void validateDatabase(const QString& databasePath,
                                 const nlohmann::ordered_json& manifest,
                                 const BackupEntries& entries);
};

}  // namespace quillo
