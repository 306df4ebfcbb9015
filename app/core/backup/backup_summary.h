#pragma once

#include <QDateTime>
#include <QString>

namespace quillo {

// What the backup panel shows of a verified backup file.
struct BackupSummary {
    QDateTime createdAt;  // an instant, shown in local time
    QString storeName;
    qint64 products = 0;
    qint64 sales = 0;
    qint64 staffUsers = 0;
    qint64 photos = 0;  // local pictures packed
    qint64 onlineImages = 0;
    QString digest;  // lower-case hex SHA-256 of the whole file

    bool operator==(const BackupSummary&) const = default;
};

}  // namespace quillo
