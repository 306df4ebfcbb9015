/*
 * Deletes restore and export leftovers in the support folder according to a fixed table of kinds.
 * Each kind gives a folder, a name pattern, an entry type, a number of newest entries to keep and
 * a minimum age. pruneAt does nothing while a hand-over or journal exists. Otherwise, for each
 * kind it lists matching entries, sorts them newest first by lstat modification time, and removes
 * those beyond the kept count that are old enough. prune runs the same on a worker against the
 * current UTC time, and exportSnapshotTemplate names the folder whose process id shields this
 * process's own export.
 */
#include "core/backup/restore_leftovers.h"

#include "core/backup/restore_startup.h"
#include "core/platform/entry_type.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPromise>
#include <QRegularExpression>
#include <QtConcurrent>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace quillo {

namespace {

Q_LOGGING_CATEGORY(lcLeftovers, "quillo.backup.leftovers")

constexpr qint64 kThirtyDays = 2'592'000;
constexpr qint64 kOneDay = 86'400;
// Lower-case hex in groups of 8-4-4-4-12; names with upper-case hex never match and are left
// alone.
const QString kId = QStringLiteral("[a-f0-9]{8}-[a-f0-9]{4}-[a-f0-9]{4}-[a-f0-9]{4}-[a-f0-9]{12}");

// One kind of leftover; keep is the number of newest matching entries never removed, and
// minimumAgeSeconds spares younger ones beyond that count.
struct Kind {
    QString folder;  // relative to the support folder
    QString pattern;
    EntryType type;
    int keep;
    qint64 minimumAgeSeconds;
    // The pattern's first group holds a process id; this process's own entries are left alone.
    bool namedByProcess = false;
};

const QString kExportSnapshotPrefix = QStringLiteral("export-snapshot-");

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all{
        {QStringLiteral("backups"),
         QStringLiteral("^recovery-") + kId + QStringLiteral("\\.vornbackup$"), EntryType::File, 2,
         kThirtyDays},
        {QStringLiteral("backups"),
         QStringLiteral("^incoming-") + kId + QStringLiteral("\\.vornbackup$"), EntryType::File, 2,
         kThirtyDays},
        {QString(), QStringLiteral("^restore-rollback-") + kId + QStringLiteral("$"),
         EntryType::Folder, 2, kThirtyDays},
        {QString(), QStringLiteral("^cancelled-restore-") + kId + QStringLiteral("\\.json$"),
         EntryType::File, 2, kThirtyDays},
        {QString(), QStringLiteral("^restore-stage-") + kId + QStringLiteral("$"),
         EntryType::Folder, 0, kOneDay},
        // A whole copy of the store: an export killed half-way leaves it, and only an export of
        // a process that has ended can have. One till runs on a support folder at a time.
        {QString(),
         QStringLiteral("^") + kExportSnapshotPrefix + QStringLiteral("([0-9]+)-[A-Za-z0-9]{6}$"),
         EntryType::Folder, 0, 0, true},
    };
    return all;
}

struct Candidate {
    QString path;
    qint64 modifiedSeconds;
};

// Modification time without following links.
qint64 modifiedSeconds(const QString& path) {
    // lstat judges a link by its own time. A failed lstat yields 0, which sorts as oldest and is
    // past any minimum age.
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return 0;
    return static_cast<qint64>(info.st_mtime);
}

// A deletion that the file system refuses is left for a later start.
bool remove(const Candidate& candidate, EntryType type) {
    std::error_code error;
    const std::filesystem::path path(candidate.path.toStdU16String());
    // With an error_code, neither call throws; remove_all deletes a folder with its contents.
    if (type == EntryType::Folder)
        std::filesystem::remove_all(path, error);
    else
        std::filesystem::remove(path, error);
    if (error) {
        qCInfo(lcLeftovers) << "Could not remove" << candidate.path << ":"
                            << QString::fromLocal8Bit(error.message());
        return false;
    }
    return true;
}

}  // namespace

// With process id 4321, for example, this gives "<support>/export-snapshot-4321-XXXXXX".
QString RestoreLeftovers::exportSnapshotTemplate(const QString& supportFolder) {
    return QDir(supportFolder)
        .filePath(kExportSnapshotPrefix + QString::number(QCoreApplication::applicationPid()) +
                  QStringLiteral("-XXXXXX"));
}

RestoreCleanupResult RestoreLeftovers::pruneAt(const QString& supportFolder, const QDateTime& now) {
    const QDir support(supportFolder);
    RestoreCleanupResult result;
    // Either hand-over file present returns an empty result before any listing.
    for (const char* handOver : {RestoreStartup::kPendingRestoreFile, RestoreStartup::kJournalFile})
        if (entryTypeOf(support.filePath(QString::fromLatin1(handOver))) != EntryType::Missing)
            return result;
    const qint64 nowSeconds = now.toSecsSinceEpoch();

    for (const Kind& kind : kinds()) {
        const QString folder =
            kind.folder.isEmpty() ? support.path() : support.filePath(kind.folder);
        if (entryTypeOf(folder) != EntryType::Folder) continue;
        const QRegularExpression pattern(kind.pattern);
        std::vector<Candidate> candidates;
        // Hidden and System entries are listed too, so dot-named or special entries are still
        // seen.
        const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                         QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : names) {
            const QString path = QDir(folder).filePath(name);
            const QRegularExpressionMatch match = pattern.match(name);
            // The entry must also be of the kind's type, so a link, or a file bearing a folder
            // kind's name, is skipped.
            if (!match.hasMatch() || entryTypeOf(path) != kind.type) continue;
            if (kind.namedByProcess &&
                match.captured(1) == QString::number(QCoreApplication::applicationPid()))
                continue;
            candidates.push_back({path, modifiedSeconds(path)});
        }
        // Stable sort, newest first; equal times keep the listing's order.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) {
                             return a.modifiedSeconds > b.modifiedSeconds;
                         });
        // Example with keep 2 and 30 days: recovery files aged 1, 40 and 50 days keep the first
        // two, including the 40-day one, and remove the 50-day one.
        for (std::size_t i = static_cast<std::size_t>(kind.keep); i < candidates.size(); ++i) {
            // Entries younger than the minimum age survive even beyond the kept count.
            if (nowSeconds - candidates[i].modifiedSeconds < kind.minimumAgeSeconds) continue;
            // Only successful removals are reported; refused ones stay for a later start.
            if (remove(candidates[i], kind.type)) result.removed << candidates[i].path;
        }
    }
    return result;
}

QFuture<RestoreCleanupResult> RestoreLeftovers::prune(const QString& supportFolder) {
    // Exceptions are stored in the future and raised again where it is awaited.
    return QtConcurrent::run([supportFolder](QPromise<RestoreCleanupResult>& promise) {
        try {
            promise.addResult(pruneAt(supportFolder, QDateTime::currentDateTimeUtc()));
        } catch (...) {
            promise.setException(std::current_exception());
        }
    });
}

}  // namespace quillo
