#pragma once

#include "core/backup/backup_summary.h"

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

namespace quillo {

// Archive entries by name, in archive order.
using BackupEntries = std::vector<std::pair<QString, QByteArray>>;

// A backup file that passed every check: safe to restore.
struct VerifiedBackup {
    // Every entry but the manifest; quillo.sqlite holds the upgraded database when it was older.
    BackupEntries files;
    nlohmann::ordered_json manifest;
    BackupSummary summary;
};

}  // namespace quillo
