#include "core/backup/auto_backup_scheduler.h"

#include "core/backup/backup_maintenance.h"
#include "core/backup/local_backup_service.h"
#include "core/backup/stored_zip.h"
#include "core/backup/unfinished_backup_file.h"
#include "core/domain/console_line.h"
#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/domain/task_future.h"
#include "core/platform/durable_file.h"
#include "core/platform/entry_type.h"

#include <qcoro/qcorofuture.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <exception>

namespace quillo {

namespace {

const QString kStatusFile = QStringLiteral("auto_backup_status.json");

// Only names the scheduler itself writes; a manual backup or a hand-renamed copy never matches.
const QRegularExpression& automaticName() {
    static const QRegularExpression pattern(
        QStringLiteral("^quillo-auto-\\d{8}-\\d{6}\\.vornbackup$"));
    return pattern;
}

bool isLaterThan(const std::optional<QDateTime>& at, const QDateTime& now) {
    return at && *at > now;
}

// A time recorded under a clock that was set ahead and has since been put right. It is kept, but
// moved to just before the outcome being recorded, so that the newest attempt decides whether
// backups are failing.
std::optional<QDateTime> notAfter(const std::optional<QDateTime>& at, const QDateTime& now) {
    return isLaterThan(at, now) ? std::optional(now.addMSecs(-1)) : at;
}

// The log keeps the failure's kind; the status keeps what staff read.
QString loggedFailureText(const std::exception& error) {
    qCWarning(lcQuillo).noquote() << "An automatic backup failed:" << displayTextOf(error);
    return staffTextOf(error);
}

// Clears the run flag on every way out of a run, unless its owner is gone by then.
class RunFlag {
public:
    RunFlag(QObject* owner, bool& flag) : owner_(owner), flag_(&flag) { *flag_ = true; }
    ~RunFlag() {
        if (owner_) *flag_ = false;
    }
    RunFlag(const RunFlag&) = delete;
    RunFlag& operator=(const RunFlag&) = delete;

private:
    QPointer<QObject> owner_;
    bool* flag_;
};

}  // namespace

AutoBackupScheduler::AutoBackupScheduler(UserActivity& activity, LocalBackupService& backups,
                                         std::shared_ptr<const Clock> clock,
                                         std::shared_ptr<TimerFactory> timers, QObject* parent)
    : QObject(parent),
      activity_(&activity),
      backups_(&backups),
      clock_(std::move(clock)),
      timers_(std::move(timers)),
      lastActivityMs_(clock_->monotonicMs()) {
    listener_ = activity_->addListener([this] { lastActivityMs_ = clock_->monotonicMs(); });
}

AutoBackupScheduler::~AutoBackupScheduler() {
    activity_->removeListener(listener_);
}

QCoro::Task<> AutoBackupScheduler::start() {
    QPointer<AutoBackupScheduler> self(this);
    QFuture<QString> finding = backups_->supportDirectory();
    const QString support = co_await finding;
    if (!self) co_return;
    loadStatusOnce(support);
    if (!leftoversCleared_) {
        leftoversCleared_ = true;
        auto choosing = destination();
        const QString folder = co_await choosing;
        if (!self) co_return;
        // Recovery backups are written by the same export into the support folder's "backups".
        if (!running_ && !backups_->maintenance().busy())
            for (const QString& each : {folder, QDir(support).filePath(QStringLiteral("backups"))})
                removeUnfinished(each);
    }
    armCheck();
}

void AutoBackupScheduler::removeUnfinished(const QString& folder) {
    // Run at start only, when no export of this process is writing. The folder may be shared with
    // another till, whose running export holds its files locked: those stay.
    UnfinishedBackupFile::removeAbandoned(folder, [](const QString& path) {
        return automaticName().match(QFileInfo(path).fileName()).hasMatch() &&
               !StoredZip::looksWhole(path);
    });
}

void AutoBackupScheduler::armCheck() {
    // The timers are one-shot: each check arms the next one before it runs.
    check_ = timers_->singleShot(kCheckInterval, [this] {
        armCheck();
        runIfDue();
    });
}

QFuture<std::optional<QString>> AutoBackupScheduler::runIfDue() {
    return taskToFuture(runIfDueTask());
}

QCoro::Task<std::optional<QString>> AutoBackupScheduler::runIfDueTask() {
    const BackupMaintenance& maintenance = backups_->maintenance();
    if (running_ || !isDue() || !isIdle() || maintenance.busy() || maintenance.stagedRestore())
        co_return std::nullopt;
    auto running = runTask();
    std::optional<QString> file = co_await running;
    co_return file;
}

QFuture<std::optional<QString>> AutoBackupScheduler::runNow() {
    return taskToFuture(runTask());
}

bool AutoBackupScheduler::isIdle() const {
    const auto idleMs = std::chrono::duration_cast<std::chrono::milliseconds>(kIdleBeforeBackup);
    return clock_->monotonicMs() - lastActivityMs_ >= idleMs.count();
}

bool AutoBackupScheduler::isDue() const {
    if (!settings_.enabled()) return false;
    const QDateTime now = clock_->now();
    // Waiting for a time the clock has not reached would stop the backups until that date.
    if (isLaterThan(status_.lastSuccessAt, now) || isLaterThan(status_.lastFailureAt, now)) {
        if (!warnedOfFutureTimes_) {
            warnedOfFutureTimes_ = true;
            qCWarning(lcQuillo) << "The automatic backup status holds a time later than now"
                                << "(the clock was set back); a backup is due.";
        }
        return true;
    }
    const auto since = [&](const QDateTime& at) { return at.msecsTo(now); };
    const auto retryMs = std::chrono::duration_cast<std::chrono::milliseconds>(kRetryAfterFailure);
    if (status_.isFailing() && since(*status_.lastFailureAt) < retryMs.count()) return false;
    const auto intervalMs = std::chrono::duration_cast<std::chrono::milliseconds>(kBackupInterval);
    return !status_.lastSuccessAt || since(*status_.lastSuccessAt) >= intervalMs.count();
}

QCoro::Task<QString> AutoBackupScheduler::destination() {
    const QString folder = settings_.folder().trimmed();
    if (!folder.isEmpty()) co_return folder;
    QFuture<QString> finding = backups_->supportDirectory();
    const QString support = co_await finding;
    co_return QDir(support).filePath(QStringLiteral("backups/automatic"));
}

QString AutoBackupScheduler::fileNameFor(const QDateTime& at) {
    const QDateTime local = at.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    return QString::asprintf("quillo-auto-%04d%02d%02d-%02d%02d%02d.vornbackup", d.year(),
                             d.month(), d.day(), t.hour(), t.minute(), t.second());
}

QCoro::Task<std::optional<QString>> AutoBackupScheduler::runTask() {
    if (running_) co_return std::nullopt;
    RunFlag flag(this, running_);
    QPointer<AutoBackupScheduler> self(this);
    QFuture<QString> finding = backups_->supportDirectory();
    const QString support = co_await finding;
    if (!self) co_return std::nullopt;
    loadStatusOnce(support);
    const AutoBackupStatus previous = status_;

    std::exception_ptr failure;
    try {
        auto choosing = destination();
        const QString folder = co_await choosing;
        if (!self) co_return std::nullopt;
        if (!QDir().mkpath(folder))
            throw StateError(QStringLiteral("Could not create the backup folder ") + folder + '.');
        const QString file = QDir(folder).filePath(fileNameFor(clock_->now()));
        // A second run within the same second names the same file: the backup is already made.
        // While a staff backup or a restore holds the store, the run is postponed as ever.
        const BackupMaintenance& lock = backups_->maintenance();
        if (previous.lastFile == file && !previous.isFailing() && !lock.busy() &&
            !lock.stagedRestore() && entryTypeOf(file) == EntryType::File &&
            StoredZip::looksWhole(file))
            co_return file;

        std::exception_ptr exportFailure;
        try {
            auto exporting = backups_->exportUnattended(file);
            co_await exporting;
        } catch (const StateError&) {
            exportFailure = std::current_exception();
        }
        if (!self) co_return std::nullopt;
        if (exportFailure) {
            // A staff backup or a restore holds the store: not a failure, the next check tries
            // again. Told by the lock itself, so that no rewording of its text changes this.
            const BackupMaintenance& maintenance = backups_->maintenance();
            if (maintenance.busy() || maintenance.stagedRestore()) {
                try {
                    std::rethrow_exception(exportFailure);
                } catch (const std::exception& error) {
                    writeLine(stdout, QStringLiteral("Automatic backup postponed: ") +
                                          displayTextOf(error));
                }
                co_return std::nullopt;
            }
            std::rethrow_exception(exportFailure);
        }

        applyRetention(folder, settings_.keep(), file);
        const QDateTime now = clock_->now();
        AutoBackupStatus next = previous;
        next.lastFailureAt = notAfter(previous.lastFailureAt, now);
        next.lastSuccessAt = now;
        next.lastFile = file;
        saveStatus(next, support);
        co_return file;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return std::nullopt;
    const QDateTime now = clock_->now();
    AutoBackupStatus next = previous;
    next.lastSuccessAt = notAfter(previous.lastSuccessAt, now);
    next.lastFailureAt = now;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        next.lastError = loggedFailureText(error);
    } catch (...) {
        next.lastError = QStringLiteral("Unknown failure.");
    }
    saveStatus(next, support);
    co_return std::nullopt;
}

void AutoBackupScheduler::applyRetention(const QString& folder, int keep, const QString& spare) {
    QDir dir(folder);
    QStringList names;
    for (const QString& name :
         dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (automaticName().match(name).hasMatch() &&
            entryTypeOf(dir.filePath(name)) == EntryType::File)
            names << name;
    // An empty or cut file left by a killed export is no backup: counting it would delete a
    // good one in its place.
    names.removeIf([&](const QString& name) { return !StoredZip::looksWhole(dir.filePath(name)); });
    // The names carry the time, so the highest name is the newest file.
    std::sort(names.begin(), names.end(), std::greater<>());
    const QString spared = QFileInfo(spare).fileName();
    for (qsizetype i = std::max(keep, 1); i < names.size(); ++i) {
        if (names.at(i) == spared) continue;
        const QString path = dir.filePath(names.at(i));
        QFile old(path);
        if (!old.remove())
            writeLine(stdout, QStringLiteral("Could not remove old backup ") + path +
                                  QStringLiteral(": ") + old.errorString());
    }
}

void AutoBackupScheduler::loadStatusOnce(const QString& supportFolder) {
    if (statusLoaded_) return;
    statusLoaded_ = true;
    const QString path = QDir(supportFolder).filePath(kStatusFile);
    if (entryTypeOf(path) == EntryType::Missing) return;
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) throw StateError(file.errorString());
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) throw StateError(file.errorString());
        status_ = AutoBackupStatus::fromJson(nlohmann::ordered_json::parse(bytes.toStdString()));
    } catch (const std::exception& error) {
        writeLine(stdout,
                  QStringLiteral("Automatic backup status unreadable: ") + displayTextOf(error));
        status_ = {};
        return;
    }
    emit statusChanged(status_);
}

void AutoBackupScheduler::saveStatus(const AutoBackupStatus& status, const QString& supportFolder) {
    // Listeners see the outcome at once, whether or not the file can be written.
    status_ = status;
    emit statusChanged(status_);
    try {
        if (!QDir().mkpath(supportFolder))
            throw StateError(QStringLiteral("Could not create ") + supportFolder + '.');
        const std::string text = status.toJson().dump();
        writeFileDurably(QDir(supportFolder).filePath(kStatusFile),
                         QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    } catch (const std::exception& error) {
        writeLine(stdout, QStringLiteral("Could not save automatic backup status: ") +
                              displayTextOf(error));
    }
}

}  // namespace quillo
