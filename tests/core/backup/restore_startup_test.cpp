/*
 * Tests RestoreStartup::apply against a support folder. At start-up it either does nothing,
 * finishes or rolls back a swap recorded in restore_journal.json, or applies a restore handed over
 * by pending_restore.json. RestoreSwapTest builds by hand what an interrupted swap leaves on disk:
 * the old target set, a staged new set, an empty rollback folder, a journal in a chosen phase and
 * the first N of seven moves. RestoreApplyTest builds a live store and real backup bytes with
 * fixture helpers and runs apply end to end, sometimes with a move observer that inspects the
 * stage or throws part way. Each case works in its own runN subfolder made by fresh(), so one
 * table row never sees the leftovers of another.
 */
#include "core/backup/restore_startup.h"

#include "attribute_watch.h"
#include "backup_fixture.h"
#include "restore_fixture.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace quillo;
using namespace quillo::test;

namespace {

// One identifier is shared by the rollback folder, the stage folder and the journal, so the
// folders buildSwap creates are the ones the journal names.
const QString kId = QStringLiteral("0b7e4a53-2c4d-4b1a-9f3e-5d6c7b8a9e0f");
const QString kRollback = QStringLiteral("restore-rollback-") + kId;
const QString kStage = QStringLiteral("restore-stage-") + kId;
// The exact text apply returns after rolling an interrupted swap back; the tests compare it whole.
const QString kRolledBack = QStringLiteral(
    "An interrupted restore was rolled back. Your previous store data was recovered; recovery "
    "files were retained.");
// The text apply returns after finishing a committed swap; it names the rollback folder in which
// the old files stay.
const QString kCompleted =
    QStringLiteral("Restore completed. Previous files remain in ") + kRollback + ".";

// Names map to contents, and a trailing slash marks a folder with empty content. The old set has a
// write-ahead log that the new set lacks, so a rollback must bring that log back and a finished
// swap must leave none.
const TargetFiles kOldSet{{"quillo.sqlite", "old database"},
                          {"quillo.sqlite-wal", "old log"},
                          {"product_images/", ""},
                          {"product_images/a.png", "old a"},
                          {"store_settings_config.json", "old config"}};
const TargetFiles kNewSet{{"quillo.sqlite", "new database"},
                          {"product_images/", ""},
                          {"product_images/b.png", "new b"},
                          {"store_settings_config.json", "new config"}};

// Creates a folder for each name ending in '/' and writes every other name as a file with its
// bytes.
void writeSet(const QString& folder, const TargetFiles& files) {
    for (const auto& [name, bytes] : files) {
        if (name.endsWith('/'))
            QDir(folder).mkpath(name);
        else
            writeFile(QDir(folder).filePath(name), bytes);
    }
}

// The existed argument goes in unquoted as raw JSON, so callers can pass a non-object such as "[]"
// to test type checks.
QString journalText(const char* phase, const QString& existed) {
    return QStringLiteral(R"({"phase":"%1","rollback":"%2","stage":"%3","existed":%4})")
        .arg(QLatin1String(phase), kRollback, kStage, existed);
}

// Records which of the five managed names existed before the swap. The shared-memory file is false
// because kOldSet has none.
const QString kExisted =
    QStringLiteral(R"({"quillo.sqlite":true,"quillo.sqlite-wal":true,"quillo.sqlite-shm":false,)"
                   R"("product_images":true,"store_settings_config.json":true})");

class RestoreSwapTest : public ::testing::Test {
public:
    // Makes run1, so every test starts in a folder of its own.
    void SetUp() override { fresh(); }
    // A new, empty support folder for the next case of a table.
    void fresh() {
        ++run_;
        QDir(folder_.path()).mkpath(QStringLiteral("run%1").arg(run_));
    }
    // Derived from run_, so support(), path() and exists() always point at the folder of the
    // latest fresh().
    QString support() const { return folder_.file(QStringLiteral("run%1").arg(run_)); }
    QString path(const QString& name) const { return QDir(support()).filePath(name); }
    bool exists(const QString& name) const {
        // QFileInfo::exists follows links and reports a dangling link as missing; the isSymLink
        // check makes such a link count as present.
        return QFileInfo::exists(path(name)) || QFileInfo(path(name)).isSymLink();
    }
    std::optional<QString> apply(const RestoreStartup::MoveObserver& observer = {}) {
        return RestoreStartup::apply(support(), kConfigReader, observer);
    }
    // Returns the failure text from the fixture's failureOf; success gives an empty string.
    QString failureOfApply() {
        return failureOf([&] { apply(); });
    }

    // The swap as a start cut short leaves it: the old set in place, the new one staged, the
    // journal written and the first `moves` moves done.
    void buildSwap(const char* phase, int moves, bool handOver) {
        writeSet(support(), kOldSet);
        writeSet(path(kStage), kNewSet);
        QDir(support()).mkdir(kRollback);
        // The journal is written before any move, so even moves = 0 leaves a journal that the next
        // start must act on.
        writeFile(path("restore_journal.json"), journalText(phase, kExisted).toUtf8());
        // handOver decides whether pending_restore.json is still there; the tests expect it gone
        // afterwards either way.
        if (handOver) writeFile(path("pending_restore.json"), "{}");
        const QString out = path(kRollback) + "/";
        const QString in = path(kStage) + "/";
        const QString live = support() + "/";
        // Each live target moves out to the rollback folder before its staged counterpart moves
        // in. The log has only an out move because the new set has none, and the shared-memory
        // file has no move because it never existed, which gives seven moves.
        const std::vector<std::pair<QString, QString>> swap{
            {live + "quillo.sqlite", out + "quillo.sqlite"},
            {in + "quillo.sqlite", live + "quillo.sqlite"},
            {live + "quillo.sqlite-wal", out + "quillo.sqlite-wal"},
            {live + "product_images", out + "product_images"},
            {in + "product_images", live + "product_images"},
            {live + "store_settings_config.json", out + "store_settings_config.json"},
            {in + "store_settings_config.json", live + "store_settings_config.json"},
        };
        // buildSwap indexes swap[i], so moves must not exceed seven. The streamed i names the move
        // that failed.
        for (int i = 0; i < moves; ++i)
            ASSERT_TRUE(QFile::rename(swap[i].first, swap[i].second)) << i;
    }

    TempFolder folder_;
    int run_ = 0;
};

// Equals the number of entries in buildSwap's swap list.
constexpr int kStartupSwapMoves = 7;

// With neither a journal nor a hand-over, apply returns no message and leaves every file as it
// was.
TEST_F(RestoreSwapTest, NothingStagedIsNothingToDo) {
    writeSet(support(), kOldSet);
    EXPECT_EQ(apply(), std::nullopt);
    EXPECT_EQ(targetFilesIn(support()), kOldSet);
}

TEST_F(RestoreSwapTest, AnInterruptedSwapRollsBackToTheWholeOldSet) {
    // Eight move counts times two hand-over states give sixteen cases. With moves = 2, for
    // example, the old database sits in the rollback folder and the new one is live, so only the
    // database has to be moved back.
    for (int moves = 0; moves <= kStartupSwapMoves; ++moves) {
        for (bool handOver : {true, false}) {
            SCOPED_TRACE(testing::Message() << moves << " moves, hand-over " << handOver);
            fresh();
            buildSwap("prepared", moves, handOver);
            EXPECT_EQ(apply(), kRolledBack);
            EXPECT_EQ(targetFilesIn(support()), kOldSet);
            EXPECT_FALSE(exists("restore_journal.json"));
            EXPECT_FALSE(exists("pending_restore.json"));
            // The rollback folder is kept, which matches "recovery files were retained" in
            // kRolledBack.
            EXPECT_TRUE(exists(kRollback));
            // The journal and hand-over are gone, so a second start has nothing to do and leaves
            // the old set as it is.
            EXPECT_EQ(apply(), std::nullopt);
            EXPECT_EQ(targetFilesIn(support()), kOldSet);
        }
    }
}

TEST_F(RestoreSwapTest, ACommittedSwapOnlyFinishes) {
    for (bool handOver : {true, false}) {
        SCOPED_TRACE(handOver);
        fresh();
        // In the committed phase, apply leaves the new set live and the old set in the rollback
        // folder. It moves nothing back.
        buildSwap("committed", kStartupSwapMoves, handOver);
        EXPECT_EQ(apply(), kCompleted);
        EXPECT_EQ(targetFilesIn(support()), kNewSet);
        EXPECT_EQ(targetFilesIn(path(kRollback)), kOldSet);
        EXPECT_FALSE(exists("restore_journal.json"));
        EXPECT_FALSE(exists("pending_restore.json"));
        EXPECT_EQ(apply(), std::nullopt);
        EXPECT_EQ(targetFilesIn(support()), kNewSet);
    }
}

TEST_F(RestoreSwapTest, AFailedRollBackKeepsItsJournalForTheNextStart) {
    // The rollback folder is gone: nothing can be recovered, nothing is touched.
    buildSwap("prepared", 2, true);
    // A snapshot after two moves (old database out, new database in), so the test can show that
    // the failing apply moves nothing.
    const TargetFiles cut = targetFilesIn(support());
    ASSERT_TRUE(QDir(path(kRollback)).removeRecursively());
    // Two starts in a row fail the same way. The journal and hand-over survive each failure, so
    // the next start keeps refusing rather than opening a half-swapped store.
    for (int start = 0; start < 2; ++start) {
        EXPECT_EQ(
            failureOfApply(),
            "Bad state: Restore recovery directory is unavailable. Store data was not opened.");
        EXPECT_EQ(targetFilesIn(support()), cut);
        EXPECT_TRUE(exists("restore_journal.json"));
        EXPECT_TRUE(exists("pending_restore.json"));
    }

    // A roll-back stopped part way by an entry it may not move resumes once that is gone.
    fresh();
    // All seven moves are done, so a rollback must move the new configuration out of the live
    // folder before the old one can come back.
    buildSwap("prepared", 7, true);
    ASSERT_TRUE(QFile::remove(path("store_settings_config.json")));
    // The link points at a path that does not exist. exists() still reports it through isSymLink,
    // and apply refuses to move it.
    ASSERT_EQ(
        ::symlink("/nowhere", QFile::encodeName(path("store_settings_config.json")).constData()),
        0);
    EXPECT_EQ(failureOfApply(),
              "Bad state: Unexpected restore file type: store_settings_config.json");
    EXPECT_TRUE(exists("restore_journal.json"));
    EXPECT_TRUE(exists("pending_restore.json"));
    // Once the link is removed, the live configuration name is free and the resumed rollback can
    // restore the whole old set.
    ASSERT_TRUE(QFile::remove(path("store_settings_config.json")));
    EXPECT_EQ(apply(), kRolledBack);
    EXPECT_EQ(targetFilesIn(support()), kOldSet);
}

TEST_F(RestoreSwapTest, AnUnusableJournalOpensNothing) {
    // These three variants add a sixth key, drop the configuration key and make one value a
    // string. Each must fail as an invalid recovery map.
    const QString existedSix = QString(kExisted).replace("}", R"(,"extra":true})");
    const QString existedMissing = QStringLiteral(
        R"({"quillo.sqlite":true,"quillo.sqlite-wal":true,"quillo.sqlite-shm":false,"product_images":true})");
    const QString existedText =
        QString(kExisted).replace(R"("product_images":true)", R"("product_images":"yes")");
    const QString invalid = "FormatException: Invalid restore journal. Store data was not opened.";
    const QString invalidMap = "FormatException: Invalid restore recovery map.";
    // The rejected journals are: the unknown phase "finished", a rollback name with a path step, a
    // stage name without the "restore-stage-" prefix, the three bad existed maps, a top-level
    // array, a rollback given as a number, and existed given as an array.
    const struct {
        QString journal;
        QString failure;
    } cases[] = {
        {journalText("finished", kExisted), invalid},
        {QString(journalText("prepared", kExisted)).replace(kRollback, "restore-rollback-../x"),
         invalid},
        {QString(journalText("prepared", kExisted)).replace(kStage, "stage-" + kId), invalid},
        {journalText("prepared", existedSix), invalidMap},
        {journalText("prepared", existedMissing), invalidMap},
        {journalText("prepared", existedText), invalidMap},
        {"[]", "FormatException: The restore journal has the wrong JSON type."},
        {QString(journalText("prepared", kExisted)).replace("\"" + kRollback + "\"", "7"),
         "FormatException: The restore journal has the wrong JSON type."},
        {journalText("prepared", "[]"),
         "FormatException: The restore journal has the wrong JSON type."},
    };
    for (const auto& c : cases) {
        fresh();
        // Each case starts with three moves done, so any move made despite the refusal shows up
        // against cut.
        buildSwap("prepared", 3, true);
        const TargetFiles cut = targetFilesIn(support());
        // Overwrites the valid journal that buildSwap wrote with the case's journal.
        writeFile(path("restore_journal.json"), c.journal.toUtf8());
        EXPECT_EQ(failureOfApply(), c.failure) << c.journal.toStdString();
        EXPECT_EQ(targetFilesIn(support()), cut);
        // The bad journal stays in place, so every later start refuses again instead of opening
        // the store.
        EXPECT_TRUE(exists("restore_journal.json"));
    }
}

class RestoreApplyTest : public RestoreSwapTest {
public:
    // Replaces the base SetUp. It calls fresh(), so tests that call SetUp() in a loop get a new
    // runN each time, while scratch_ is shared and only the backup bytes are rebuilt.
    void SetUp() override {
        fresh();
        makeLiveStore(support());
        backup_ = makeBackupBytes(scratch_.path(), QStringLiteral("Backup Shop"));
        // The live set as built, before any restore, so tests can check that a refused or failed
        // apply leaves it unchanged.
        oldSet_ = targetFilesIn(support());
    }
    QString liveText(const QString& sql) {
        RawDatabase db(path("quillo.sqlite"));
        return db.text(sql);
    }
    QString onlyEntry(const char* prefix) {
        const QStringList names = QDir(support()).entryList({QLatin1String(prefix) + "*"});
        // An empty string means there was not exactly one match: none or several.
        return names.size() == 1 ? names.front() : QString();
    }

    TempFolder scratch_;
    QByteArray backup_;
    TargetFiles oldSet_;
};

TEST_F(RestoreApplyTest, AStagedRestoreReplacesEveryTarget) {
    // A stale log is added before the snapshot, so oldSet_ includes it and the test checks that it
    // is set aside too.
    writeFile(path("quillo.sqlite-wal"), "stale log");
    oldSet_ = targetFilesIn(support());
    stagePending(support(), backup_);

    const std::optional<QString> message = apply();
    // The rollback folder's name holds an identifier chosen during the restore, so the test finds
    // it by prefix.
    const QString rollback = onlyEntry("restore-rollback-");
    EXPECT_EQ(message,
              "Restored Backup Shop. Recovery backup: /saved/recovery.vornbackup. "
              "Previous files: " +
                  rollback + ".");
    // Opening the old store to read its cloud link may leave a shared-memory file beside its
    // stale log; it goes into the rollback folder with the rest.
    TargetFiles setAside = targetFilesIn(path(rollback));
    setAside.erase("quillo.sqlite-shm");
    EXPECT_EQ(setAside, oldSet_);
    // The restored set has no log, so none may remain live.
    EXPECT_FALSE(exists("quillo.sqlite-wal"));
    EXPECT_EQ(readAll(path("store_settings_config.json")), R"({"storeName":"Backup Shop"})");
    const QStringList pictures = QDir(path("product_images")).entryList(QDir::Files);
    // The backup holds one picture. The restored product's image_path must be rewritten to that
    // picture's native path in the live folder.
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(liveText("SELECT group_concat(id) FROM products"), "restored");
    EXPECT_EQ(liveText("SELECT image_path FROM products"),
              QDir::toNativeSeparators(path("product_images/" + pictures.front())));
    // The live store had no cloud link, so the restored store has none either, whatever the backup
    // held.
    EXPECT_EQ(liveText("SELECT count(*) FROM cloud_links"), "0");
    EXPECT_FALSE(exists("pending_restore.json"));
    EXPECT_FALSE(exists("restore_journal.json"));
    // The stage folder remains after a successful restore; only the journal and hand-over are
    // removed.
    EXPECT_TRUE(exists(onlyEntry("restore-stage-")));

    const TargetFiles restored = targetFilesIn(support());
    // A second start finds nothing pending and changes nothing.
    EXPECT_EQ(apply(), std::nullopt);
    EXPECT_EQ(targetFilesIn(support()), restored);
}

// The store holds PIN digests: it takes its place readable by its owner alone, not only once it
// is opened, and so do the configuration and the pictures.
TEST_F(RestoreApplyTest, TheRestoredFilesAreTheOwnersAloneFromTheirCreation) {
    stagePending(support(), backup_);
    std::map<QString, unsigned> staged;
    // The live store and configuration must not be listed by watch.changed(), so their modes were
    // already final when they took their place.
    AttributeWatch watch({support()});
    {
        // Under umask 022 a file created with default mode would get 0644. Reading 0600 therefore
        // shows the restore sets the mode itself.
        const ScopedUmask permissive(022);
        // At the first move the stage is whole and nothing in it is touched again.
        apply([&] {
            // Records modes only on the first observer call; later calls return at once.
            if (!staged.empty()) return;
            const QDir stage(path(onlyEntry("restore-stage-")));
            QStringList names{"quillo.sqlite", "store_settings_config.json"};
            for (const QString& picture :
                 QDir(stage.filePath("product_images")).entryList(QDir::Files))
                names << "product_images/" + picture;
            for (const QString& name : names) staged[name] = permissionBits(stage.filePath(name));
        });
    }
    // Three entries: the database, the configuration and the one picture.
    ASSERT_EQ(staged.size(), 3u);
    for (const auto& [name, mode] : staged) {
        EXPECT_EQ(mode, 0600u) << name.toStdString();
        EXPECT_EQ(permissionBits(path(name)), 0600u) << name.toStdString();
    }
    const QStringList changed = watch.changed();
    for (const char* name : {"quillo.sqlite", "store_settings_config.json"})
        EXPECT_FALSE(changed.contains(path(name))) << name;
}

// A cloud link in the live store must end up in the restored store with every column unchanged. A
// null pull_cursor is compared as 'null' through ifnull.
TEST_F(RestoreApplyTest, TheTillKeepsItsOwnCloudLink) {
    {
        RawDatabase live(path("quillo.sqlite"));
        live.conn().execute(
            "INSERT INTO cloud_links (id, api_base_url, device_token, hardware_id, linked_at, "
            "pull_cursor) VALUES ('default', 'https://cloud.example', 'token', 'hw-1', 1767225600, "
            "NULL)");
    }
    stagePending(support(), backup_);
    ASSERT_TRUE(apply().has_value());
    EXPECT_EQ(liveText("SELECT id || '|' || api_base_url || '|' || device_token || '|' || "
                       "hardware_id || '|' || linked_at || '|' || ifnull(pull_cursor, 'null') "
                       "FROM cloud_links"),
              "default|https://cloud.example|token|hw-1|1767225600|null");
}

// A live store with no cloud_links table is not a failure: the restored store just has no link.
TEST_F(RestoreApplyTest, ALiveStoreWithoutTheLinkTableBringsNoLink) {
    {
        RawDatabase live(path("quillo.sqlite"));
        live.conn().execute("DROP TABLE cloud_links");
    }
    stagePending(support(), backup_);
    ASSERT_TRUE(apply().has_value());
    EXPECT_EQ(liveText("SELECT count(*) FROM cloud_links"), "0");
}

// When the backup has no configuration, no configuration is left live, and the old one stays in
// the rollback folder.
TEST_F(RestoreApplyTest, ABackupWithoutConfigurationLeavesNone) {
    stagePending(support(), makeBackupBytes(scratch_.path(), std::nullopt));
    const std::optional<QString> message = apply();
    ASSERT_TRUE(message.has_value());
    EXPECT_TRUE(message->startsWith("Restored ")) << message->toStdString();
    EXPECT_FALSE(exists("store_settings_config.json"));
    EXPECT_EQ(readAll(path(onlyEntry("restore-rollback-") + "/store_settings_config.json")),
              R"({"storeName":"Live Shop"})");
}

TEST_F(RestoreApplyTest, RefusalsBeforeTheSwapChangeNothing) {
    const QString unchanged = QStringLiteral(" No store data was changed.");
    // stageLeft says whether a stage folder survives the refusal. It does for the two refusals
    // that come after staging (the linked folder and the unsettled journal).
    const struct {
        const char* name;
        std::function<void(RestoreApplyTest&)> arrange;
        QString failure;
        bool stageLeft;
    } cases[] = {
        {"absolute incoming",
         [](RestoreApplyTest& t) {
             // The incoming name must be a bare file name. An absolute path and a name inside a
             // folder are both refused, and "incoming not text" fails on type, with no suffix in
             // its message.
             writeFile(
                 t.path("pending_restore.json"),
                 QStringLiteral(
                     R"({"incoming":"/tmp/incoming-%1.vornbackup","digest":"x","recovery":"r"})")
                     .arg(kId)
                     .toUtf8());
         },
         "FormatException: Invalid pending restore path." + unchanged, false},
        {"foldered incoming",
         [](RestoreApplyTest& t) {
             writeFile(t.path("pending_restore.json"),
                       QStringLiteral(
                           R"({"incoming":"x/incoming-%1.vornbackup","digest":"x","recovery":"r"})")
                           .arg(kId)
                           .toUtf8());
         },
         "FormatException: Invalid pending restore path." + unchanged, false},
        {"incoming not text",
         [](RestoreApplyTest& t) {
             writeFile(t.path("pending_restore.json"),
                       R"({"incoming":5,"digest":"x","recovery":"r"})");
         },
         "FormatException: The pending restore has the wrong JSON type.", false},
        {"changed after confirmation",
         [](RestoreApplyTest& t) {
             // stagePending returns a name inside backups/. Replacing that file with another
             // backup's bytes makes its digest differ from the confirmed one.
             const QString incoming = stagePending(t.support(), t.backup_);
             const QByteArray other =
                 makeBackupBytes(t.scratch_.path(), QStringLiteral("Other Shop"));
             writeFile(t.path("backups/" + incoming), other);
         },
         "FormatException: Pending restore changed after confirmation." + unchanged, false},
        {"linked pictures folder",
         [](RestoreApplyTest& t) {
             stagePending(t.support(), t.backup_);
             // product_images becomes a link to the scratch folder, and apply refuses it before
             // any move.
             ASSERT_TRUE(QDir(t.path("product_images")).removeRecursively());
             ASSERT_EQ(::symlink(QFile::encodeName(t.scratch_.path()).constData(),
                                 QFile::encodeName(t.path("product_images")).constData()),
                       0);
         },
         "Bad state: A managed restore target is a symbolic link." + unchanged, true},
        {"journal SQLite cannot settle",
         [](RestoreApplyTest& t) {
             stagePending(t.support(), t.backup_);
             // A folder holding an entry stands where SQLite's rollback journal file would be, so
             // the database cannot settle before the swap.
             QDir(t.support()).mkpath("quillo.sqlite-journal/held");
         },
         "Bad state: The store database has an unfinished transaction." + unchanged, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.arrange(*this);
        const TargetFiles before = targetFilesIn(support());
        // The hand-over bytes are read before apply, so the test can show that a refusal leaves
        // pending_restore.json exactly as it was.
        const QByteArray handOver = readAll(path("pending_restore.json"));
        EXPECT_EQ(failureOfApply(), c.failure);
        EXPECT_EQ(targetFilesIn(support()), before);
        EXPECT_EQ(readAll(path("pending_restore.json")), handOver);
        EXPECT_FALSE(exists("restore_journal.json"));
        // A refusal before the swap creates no rollback folder and no journal.
        EXPECT_TRUE(onlyEntry("restore-rollback-").isEmpty());
        EXPECT_EQ(!onlyEntry("restore-stage-").isEmpty(), c.stageLeft);
    }
}

TEST_F(RestoreApplyTest, AHotJournalIsRolledBackBeforeTheStoreIsSetAside) {
    // A transaction cut off mid-way: the store file and its journal as the crash left them.
    const QString scratchStore = scratch_.file("crashed.sqlite");
    QFile::copy(path("quillo.sqlite"), scratchStore);
    {
        RawDatabase writer(scratchStore);
        // With a one-page cache, the uncommitted inserts spill into the database file while the
        // transaction is open. The file then holds pages that only its rollback journal can undo.
        writer.conn().executeScript("PRAGMA cache_size = 1; BEGIN;");
        // Two hundred rows of 500 bytes each are far more than one page, so the spill happens.
        for (int i = 0; i < 200; ++i)
            insertProduct(writer.conn(), QStringLiteral("uncommitted-%1").arg(i),
                          QString(500, 'x'));
        // In rollback-journal mode the journal file exists only while the write transaction is
        // open; the assertion checks it exists before the copy.
        ASSERT_TRUE(QFile::exists(scratchStore + "-journal"));
        // QFile::copy does not overwrite an existing file, so the live store is removed first.
        QFile::remove(path("quillo.sqlite"));
        ASSERT_TRUE(QFile::copy(scratchStore, path("quillo.sqlite")));
        ASSERT_TRUE(QFile::copy(scratchStore + "-journal", path("quillo.sqlite-journal")));
        // Rolling back after the copies leaves the scratch file whole, while the live folder keeps
        // the crashed state.
        writer.conn().executeScript("ROLLBACK;");
    }
    stagePending(support(), backup_);

    ASSERT_TRUE(apply().has_value());
    EXPECT_FALSE(exists("quillo.sqlite-journal"));
    const QString rollback = onlyEntry("restore-rollback-");
    RawDatabase previous(path(rollback + "/quillo.sqlite"));
    // The store set aside must hold only the committed "live" rows and pass integrity_check. So
    // the hot journal was rolled back before the move, not carried along with it.
    EXPECT_EQ(previous.text("SELECT group_concat(id) FROM products"), "live");
    EXPECT_EQ(previous.text("PRAGMA integrity_check"), "ok");
}

TEST_F(RestoreApplyTest, AFailedSwapRollsBackAtOnce) {
    // The observer throws at the failAt-th call, for calls one through six. Each time, apply rolls
    // back at once instead of leaving the work for the next start.
    for (int failAt = 1; failAt <= 6; ++failAt) {
        SCOPED_TRACE(failAt);
        SetUp();
        stagePending(support(), backup_);
        int moves = 0;
        const QString failure = failureOf([&] {
            apply([&] {
                if (++moves == failAt) throw StateError(QStringLiteral("Disk pulled."));
            });
        });
        EXPECT_EQ(failure, "Bad state: Disk pulled.");
        EXPECT_EQ(targetFilesIn(support()), oldSet_);
        // After an immediate rollback neither the hand-over nor the journal remains, so the next
        // apply does nothing.
        EXPECT_FALSE(exists("pending_restore.json"));
        EXPECT_FALSE(exists("restore_journal.json"));
        EXPECT_EQ(apply(), std::nullopt);
    }
}

TEST_F(RestoreApplyTest, AStagingCutShortOrAnEarlierApplyCutShortIsAppliedAfresh) {
    // The staging stopped before its hand-over was in place.
    QDir(support()).mkpath("backups");
    writeFile(path("backups/incoming-" + kId + ".vornbackup"), backup_);
    // A half-written temporary hand-over with no pending_restore.json beside it means nothing was
    // handed over. apply ignores it and the incoming backup.
    writeFile(path("pending_restore.json.tmp"), "{\"incom");
    EXPECT_EQ(apply(), std::nullopt);
    EXPECT_EQ(targetFilesIn(support()), oldSet_);

    // An apply that stopped after creating its folders but before its journal.
    stagePending(support(), backup_);
    // Folders with the journal's identifier exist but no journal does, as if an earlier apply
    // stopped before writing its journal.
    QDir(support()).mkpath(kStage + "/product_images");
    QDir(support()).mkpath(kRollback);
    const std::optional<QString> message = apply();
    ASSERT_TRUE(message.has_value());
    EXPECT_TRUE(message->startsWith("Restored Backup Shop.")) << message->toStdString();
    EXPECT_EQ(liveText("SELECT group_concat(id) FROM products"), "restored");
    // kRollback stays empty, so the new apply set the old files aside somewhere other than these
    // leftover folders.
    EXPECT_TRUE(QDir(path(kRollback)).isEmpty());
}

}  // namespace
