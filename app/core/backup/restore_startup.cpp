/*
 * Applies at start a restore that the backup service staged, or recovers from one that was
 * interrupted. apply first looks for a journal: "committed" leaves only the clean-up, while
 * "prepared" means the swap may be half done, so it is rolled back from the rollback folder.
 * Without a journal, apply reads the hand-over, verifies the incoming backup against its digest,
 * fills and checks a stage folder, and records which targets existed. It then writes a "prepared"
 * journal, moves each live target into the rollback folder and each staged one into place, and
 * writes "committed". finish removes the hand-over and then the journal, and cancelUnapplied sets
 * an unapplied hand-over aside.
 */
#include "core/backup/restore_startup.h"

#include "core/backup/snapshot_connection.h"
#include "core/database/conn.h"
#include "core/domain/errors.h"
#include "core/domain/id_generator.h"
#include "core/platform/durable_file.h"
#include "core/platform/entry_type.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quillo {

namespace {

Q_LOGGING_CATEGORY(lcRestore, "quillo.backup.restore")

using Json = nlohmann::ordered_json;

// The files and folders a restore replaces, always handled in this order. The store's rollback
// journal ("-journal") is deliberately absent: a hot journal must never meet a restored file.
const QStringList& managedTargets() {
    // apply and rollBack both walk this list in order, and the journal's "existed" map must hold
    // exactly these five keys.
    static const QStringList targets{
        QStringLiteral("quillo.sqlite"), QStringLiteral("quillo.sqlite-wal"),
        QStringLiteral("quillo.sqlite-shm"), QStringLiteral("product_images"),
        QStringLiteral("store_settings_config.json")};
    return targets;
}

const QString kDatabase = QStringLiteral("quillo.sqlite");
const QString kImages = QStringLiteral("product_images");
const QString kConfig = QStringLiteral("store_settings_config.json");
const QString kHotJournal = QStringLiteral("quillo.sqlite-journal");

// Journal: phase is "prepared" or "committed"; rollback and stage are folder names relative to the
// support folder; existed tells, per managed target, whether it was present before the swap.
struct Journal {
    QString phase;
    QString rollback;
    QString stage;
    std::map<QString, bool> existed;
};

// Any entry counts, a symbolic link included.
bool exists(const QString& path) {
    return entryTypeOf(path) != EntryType::Missing;
}

QByteArray readFile(const QString& path, const QString& what) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw StateError(QStringLiteral("Could not read %1: %2").arg(what, file.errorString()));
    return file.readAll();
}

QString utf8(const Json& value) {
    // get<std::string> throws on a non-string, so callers check the JSON type first.
    return QString::fromStdString(value.get<std::string>());
}

[[noreturn]] void typeFailure(const QString& what) {
    throw FormatError(what + QStringLiteral(" has the wrong JSON type."));
}

Json parseObject(const QByteArray& bytes, const QString& what) {
    // With exceptions turned off, bad input gives a discarded value instead of throwing.
    Json json = Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (json.is_discarded()) throw FormatError(what + QStringLiteral(" is not valid JSON."));
    if (!json.is_object()) typeFailure(what);
    return json;
}

Json journalJson(const Journal& journal) {
    Json existed = Json::object();
    for (const QString& target : managedTargets())
        existed[target.toStdString()] = journal.existed.at(target);
    return Json{{"phase", journal.phase.toStdString()},
                {"rollback", journal.rollback.toStdString()},
                {"stage", journal.stage.toStdString()},
                {"existed", std::move(existed)}};
}

void writeJournal(const QDir& support, const Journal& journal) {
    writeFileDurably(support.filePath(QString::fromLatin1(RestoreStartup::kJournalFile)),
                     QByteArray::fromStdString(journalJson(journal).dump()));
}

// Wrong JSON types are refused first with the type message; then the phase, the presence of both
// names and their patterns are checked, and last the map.
Journal readJournal(const QDir& support) {
    const QString what = QStringLiteral("The restore journal");
    const Json json = parseObject(
        readFile(support.filePath(QString::fromLatin1(RestoreStartup::kJournalFile)), what), what);
    static const QRegularExpression rollbackName(
        QStringLiteral("^restore-rollback-[a-f0-9-]{36}$"));
    static const QRegularExpression stageName(QStringLiteral("^restore-stage-[a-f0-9-]{36}$"));
    const QString invalid = QStringLiteral("Invalid restore journal. Store data was not opened.");
    for (const char* key : {"rollback", "stage"})
        if (json.contains(key) && !json.at(key).is_string()) typeFailure(what);
    if (json.contains("existed") && !json.at("existed").is_object()) typeFailure(what);

    Journal journal;
    // An absent phase gives a null value here, which fails the string check.
    const Json phase = json.value("phase", Json());
    if (!phase.is_string()) throw FormatError(invalid);
    journal.phase = utf8(phase);
    if (journal.phase != QLatin1String("prepared") && journal.phase != QLatin1String("committed"))
        throw FormatError(invalid);
    if (!json.contains("rollback") || !json.contains("stage")) throw FormatError(invalid);
    journal.rollback = utf8(json.at("rollback"));
    journal.stage = utf8(json.at("stage"));
    if (!rollbackName.match(journal.rollback).hasMatch() ||
        !stageName.match(journal.stage).hasMatch())
        throw FormatError(invalid);

    const QString invalidMap = QStringLiteral("Invalid restore recovery map.");
    if (!json.contains("existed")) throw FormatError(invalidMap);
    const Json& existed = json.at("existed");
    // The map needs exactly five entries, so extra keys are refused even when all five targets are
    // present.
    if (existed.size() != static_cast<std::size_t>(managedTargets().size()))
        throw FormatError(invalidMap);
    for (const QString& target : managedTargets()) {
        const auto it = existed.find(target.toStdString());
        if (it == existed.end() || !it->is_boolean()) throw FormatError(invalidMap);
        journal.existed[target] = it->get<bool>();
    }
    return journal;
}

class Mover {
public:
    // Only a reference to the observer is kept, so it must outlive the Mover.
    explicit Mover(const RestoreStartup::MoveObserver& afterMove) : afterMove_(afterMove) {}

    // A folder by a folder rename, a file by a file rename; nothing else is ever moved.
    void move(const QString& from, const QString& to) const {
        const EntryType type = entryTypeOf(from);
        // Missing entries and links (Other) are refused before any rename.
        if (type != EntryType::File && type != EntryType::Folder)
            throw StateError(QStringLiteral("Unexpected restore file type: ") +
                             QFileInfo(from).fileName());
        if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) !=
            0) {
            throw StateError(
                QStringLiteral("Could not move %1: %2")
                    .arg(QFileInfo(from).fileName(), QString::fromLocal8Bit(std::strerror(errno))));
        }
        // The observer runs after each successful move only.
        if (afterMove_) afterMove_();
    }

private:
    const RestoreStartup::MoveObserver& afterMove_;
};

QString rejectedName(const QString& target) {
    // For example "rejected-<uuid>-quillo.sqlite"; the fresh id keeps repeated roll-backs from
    // colliding.
    return QStringLiteral("rejected-") + newUuidV4() + QLatin1Char('-') + target;
}

// Per target: a saved copy goes back, with any live entry first set aside as rejected; with no
// saved copy, a live entry that did not exist before came from the stage and is set aside. A rerun
// after a partial roll-back finds moved-back targets with no saved copy that existed before, so it
// leaves them alone.
void rollBack(const QDir& support, const Journal& journal, const Mover& mover) {
    const QString rollbackPath = support.filePath(journal.rollback);
    if (entryTypeOf(rollbackPath) != EntryType::Folder)
        throw StateError(QStringLiteral(
            "Restore recovery directory is unavailable. Store data was not opened."));
    const QDir rollback(rollbackPath);
    for (const QString& target : managedTargets()) {
        const QString live = support.filePath(target);
        const QString saved = rollback.filePath(target);
        if (exists(saved)) {
            if (exists(live)) mover.move(live, rollback.filePath(rejectedName(target)));
            mover.move(saved, live);
        } else if (!journal.existed.at(target) && exists(live)) {
            mover.move(live, rollback.filePath(rejectedName(target)));
        }
    }
    syncToDisk(rollbackPath);
    syncToDisk(support.path());
}

// The hand-over goes first: with only the journal left, the next start merely finishes again,
// while a hand-over left without its journal would apply the restore a second time.
void finish(const QDir& support) {
    for (const char* name : {RestoreStartup::kPendingRestoreFile, RestoreStartup::kJournalFile}) {
        const QString path = support.filePath(QString::fromLatin1(name));
        // Missing files are skipped, so finishing twice does no harm.
        if (!exists(path)) continue;
        if (::unlink(QFile::encodeName(path).constData()) != 0)
            throw StateError(
                QStringLiteral("Could not delete %1: %2")
                    .arg(QString::fromLatin1(name), QString::fromLocal8Bit(std::strerror(errno))));
    }
    syncToDisk(support.path());
}

// Created for the owner alone, whatever the umask: the store holds PIN digests and takes its
// place without being opened first.
void writeFlushed(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // NewOnly fails on an existing file, and fsync runs on the handle before the file is closed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0)
        throw StateError(QStringLiteral("Could not prepare %1: %2")
                             .arg(QFileInfo(path).fileName(), file.errorString()));
}

void fillStage(const QDir& stage, const VerifiedBackup& backup) {
    // The pictures folder is always made, even when empty, so a restore always replaces the live
    // one.
    if (!QDir(stage.path()).mkdir(kImages))
        throw StateError(QStringLiteral("Could not prepare the product pictures folder."));
    const QDir images(stage.filePath(kImages));
    // Only the database, the config and images/ entries are written, so the stage never holds -wal
    // or -shm files; the live ones are moved out and nothing takes their place.
    for (const auto& [name, bytes] : backup.files) {
        if (name == kDatabase)
            writeFlushed(stage.filePath(kDatabase), bytes);
        else if (name == kConfig)
            writeFlushed(stage.filePath(kConfig), bytes);
        else if (name.startsWith(QLatin1String("images/")))
            writeFlushed(images.filePath(name.mid(7)), bytes);
    }
}

// A hot journal beside the live store belongs to its last unfinished transaction; SQLite rolls
// it back when the file is opened for writing and read once.
void settleHotJournal(const QDir& support) {
    if (!exists(support.filePath(kHotJournal))) return;
    if (exists(support.filePath(kDatabase))) {
        try {
            // A failure here is only logged; the existence check that follows decides.
            SnapshotConnection live(support.filePath(kDatabase),
                                    SnapshotConnection::Mode::ReadWrite);
            live.conn().queryInteger(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        } catch (const QuilloError& error) {
            qCWarning(lcRestore) << "Rolling back the store's unfinished transaction failed:"
                                 << error.message();
        }
    }
    // A journal that is still there refuses the restore before any live file has moved.
    if (exists(support.filePath(kHotJournal)))
        throw StateError(QStringLiteral(
            "The store database has an unfinished transaction. No store data was changed."));
}

// Copies every row of the live store's cloud_links table, column by name, into the staged
// database. Nothing is copied when the live store is not a file, has no such table or has no rows.
void carryCloudLink(Conn& staged, const QString& livePath) {
    if (entryTypeOf(livePath) != EntryType::File) return;
    SnapshotConnection live(livePath, SnapshotConnection::Mode::ReadOnly);
    const QueryResult tables =
        live.conn().query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    bool hasLinks = false;
    for (const auto& row : tables.rows())
        if (sqlToText(row.at(0)) == QLatin1String("cloud_links")) hasLinks = true;
    if (!hasLinks) return;
    const QueryResult links = live.conn().query(QStringLiteral("SELECT * FROM cloud_links"));
    if (links.empty()) return;
    QStringList quoted;
    QStringList marks;
    for (const QString& column : links.columns()) {
        // Each column name is double-quoted with inner quotes doubled.
        quoted << QLatin1Char('"') +
                      QString(column).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                      QLatin1Char('"');
        marks << QStringLiteral("?");
    }
    const QString insert = QStringLiteral("INSERT INTO cloud_links (%1) VALUES (%2)")
                               .arg(quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    for (const auto& row : links.rows()) {
        SqlParams params;
        for (const SqlValue& value : row) params.emplace_back(value);
        staged.execute(insert, params);
    }
}

void prepareDatabase(const QDir& support, const QDir& stage, const VerifiedBackup& backup) {
    SnapshotConnection staged(stage.filePath(kDatabase), SnapshotConnection::Mode::ReadWrite);
    Conn& conn = staged.conn();
    const QDir images(support.filePath(kImages));
    // Each photo's image_path is set to where the picture will stand after the swap, e.g. entry
    // "images/p1.jpg" gives "<support>/product_images/p1.jpg" in native separators.
    for (const Json& photo : backup.manifest.at("photos")) {
        const QString entry = utf8(photo.at("entry"));
        conn.execute(QStringLiteral("UPDATE products SET image_path = ? WHERE id = ?"),
                     {QDir::toNativeSeparators(images.filePath(QFileInfo(entry).fileName())),
                      utf8(photo.at("productId"))});
    }
    carryCloudLink(conn, support.filePath(kDatabase));
    const QueryResult integrity = conn.query(QStringLiteral("PRAGMA integrity_check"));
    // The integrity check passes only as a single row reading "ok", and the foreign key check only
    // with no rows.
    const bool intact =
        integrity.size() == 1 && sqlToText(integrity.rows().front().at(0)) == QLatin1String("ok");
    if (!intact || !conn.query(QStringLiteral("PRAGMA foreign_key_check")).empty())
        throw StateError(QStringLiteral("Prepared restore failed integrity validation."));
    // The staged database is closed before its file is synced and moved.
    staged.close();
}

struct HandOver {
    QString incoming;
    QString digest;
    QString recovery;
};

HandOver readHandOver(const QDir& support) {
    const QString what = QStringLiteral("The pending restore");
    const Json json = parseObject(
        readFile(support.filePath(QString::fromLatin1(RestoreStartup::kPendingRestoreFile)), what),
        what);
    // All three keys must be strings; only incoming is checked further, against a bare-name
    // pattern, so the file read always lies in the backups folder.
    for (const char* key : {"incoming", "digest", "recovery"})
        if (!json.contains(key) || !json.at(key).is_string()) typeFailure(what);
    HandOver handOver{utf8(json.at("incoming")), utf8(json.at("digest")),
                      utf8(json.at("recovery"))};
    static const QRegularExpression incomingName(
        QStringLiteral("^incoming-[a-f0-9-]{36}\\.vornbackup$"));
    if (!incomingName.match(handOver.incoming).hasMatch())
        throw FormatError(
            QStringLiteral("Invalid pending restore path. No store data was changed."));
    return handOver;
}

}  // namespace

std::optional<QString> RestoreStartup::apply(const QString& supportFolder,
                                             const BackupCodec::StoreConfigReader& readConfig,
                                             const MoveObserver& afterMove) {
    const QDir support(supportFolder);
    const Mover mover(afterMove);

    // A journal wins over a hand-over because it means the swap had begun.
    if (exists(support.filePath(QString::fromLatin1(kJournalFile)))) {
        const Journal journal = readJournal(support);
        if (journal.phase == QLatin1String("committed")) {
            finish(support);
            return QStringLiteral("Restore completed. Previous files remain in ") +
                   journal.rollback + QLatin1Char('.');
        }
        // A "prepared" journal is rolled back, and finish then removes the hand-over too, so the
        // restore is not tried again.
        rollBack(support, journal, mover);
        finish(support);
        return QStringLiteral(
            "An interrupted restore was rolled back. Your previous store data was recovered; "
            "recovery files were retained.");
    }
    if (!exists(support.filePath(QString::fromLatin1(kPendingRestoreFile)))) return std::nullopt;

    const HandOver handOver = readHandOver(support);
    // The incoming copy is read and verified again, and its digest ties it to the file confirmed
    // in the preview.
    const VerifiedBackup backup = BackupCodec::inspectFile(
        QDir(support.filePath(QStringLiteral("backups"))).filePath(handOver.incoming), readConfig);
    if (backup.summary.digest != handOver.digest)
        throw FormatError(QStringLiteral(
            "Pending restore changed after confirmation. No store data was changed."));

    // One id names the rollback and stage folders of this attempt.
    const QString id = newUuidV4();
    Journal journal{QStringLiteral("prepared"),
                    QStringLiteral("restore-rollback-") + id,
                    QStringLiteral("restore-stage-") + id,
                    {}};
    // Up to the journal, a failure leaves the live files untouched; a stage folder left behind is
    // pruned after a day.
    if (!support.mkdir(journal.stage))
        throw StateError(QStringLiteral("Could not create the restore stage folder."));
    for (const QString& target : managedTargets())
        if (entryTypeOf(support.filePath(target)) == EntryType::Other)
            throw StateError(QStringLiteral(
                "A managed restore target is a symbolic link. No store data was changed."));

    const QDir stage(support.filePath(journal.stage));
    fillStage(stage, backup);
    // A hot journal is settled before prepareDatabase reads the live store for its cloud links.
    settleHotJournal(support);
    prepareDatabase(support, stage, backup);
    syncToDisk(stage.filePath(kDatabase));
    syncToDisk(stage.filePath(kImages));
    syncToDisk(stage.path());

    // Whether each target exists is recorded only once the stage is complete, just before the
    // journal records it.
    for (const QString& target : managedTargets())
        journal.existed[target] = exists(support.filePath(target));
    if (!support.mkdir(journal.rollback))
        throw StateError(QStringLiteral("Could not create the restore rollback folder."));
    // The rollback folder's entry is synced before the journal names it, since rollBack refuses
    // when the folder is absent.
    syncToDisk(support.path());
    // From here on, a crash leaves a "prepared" journal, and the next start rolls back.
    writeJournal(support, journal);

    const QDir rollback(support.filePath(journal.rollback));
    try {
        for (const QString& target : managedTargets()) {
            // The live target is moved out before the staged one comes in, so the name is free;
            // targets absent from the stage are only moved out.
            if (journal.existed.at(target))
                mover.move(support.filePath(target), rollback.filePath(target));
            if (exists(stage.filePath(target)))
                mover.move(stage.filePath(target), support.filePath(target));
        }
        syncToDisk(stage.path());
        syncToDisk(rollback.path());
        syncToDisk(support.path());
        // The committed journal is written only after everything is synced; a crash after this
        // point only finishes.
        journal.phase = QStringLiteral("committed");
        writeJournal(support, journal);
    } catch (const std::exception& swapFailure) {
        qCWarning(lcRestore) << "The restore swap failed:" << swapFailure.what();
        // Finished only when the roll-back worked; otherwise the journal stays for the next start.
        try {
            // If the roll-back throws, its exception goes on and the journal stays; otherwise
            // finish runs and the swap failure is raised again.
            rollBack(support, journal, mover);
        } catch (const std::exception& rollbackFailure) {
            qCWarning(lcRestore) << "Rolling back the restore failed:" << rollbackFailure.what();
            throw;
        }
        finish(support);
        throw;
    }

    finish(support);
    return QStringLiteral("Restored ") + backup.summary.storeName +
           QStringLiteral(". Recovery backup: ") + handOver.recovery +
           QStringLiteral(". Previous files: ") + journal.rollback + QLatin1Char('.');
}

// Refused while a journal exists. Otherwise an existing hand-over is renamed to
// cancelled-restore-<uuid>.json, a name RestoreLeftovers keeps the newest two of for at least 30
// days. Without a hand-over, nothing happens.
void RestoreStartup::cancelUnapplied(const QString& supportFolder) {
    const QDir folder(supportFolder);
    if (exists(folder.filePath(QString::fromLatin1(kJournalFile))))
        throw StateError(QStringLiteral("Recovery must finish before cancelling a restore."));
    const QString pending = folder.filePath(QString::fromLatin1(kPendingRestoreFile));
    if (!exists(pending)) return;
    const QString target = folder.filePath(QStringLiteral("cancelled-restore-") + newUuidV4() +
                                           QStringLiteral(".json"));
    if (std::rename(QFile::encodeName(pending).constData(),
                    QFile::encodeName(target).constData()) != 0) {
        throw StateError(QStringLiteral("Cannot set the pending restore aside: %1")
                             .arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
}

}  // namespace quillo
