/*
 * Runs the built till binary as a child process on Qt's offscreen platform over a throwaway data
 * home, then checks its effects from outside. The lock is probed with the flock tool, the store
 * with direct SQLite queries and file digests, and the failure screen through the program's
 * standard error. TillProcess owns one run and kills it on destruction if it is still running.
 * awaitStoreReady waits for start-up's final writes to be committed.
 */
#include "features/catalog/domain/default_category.h"
#include "support/await.h"
#include "support/private_home.h"
#include "support/store_peek.h"
#include "till_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUrl>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace quillo::test;

namespace {

// One run of the real program, on the offscreen platform, over a private data home, and with home
// and settings folders of its own so that it never sees the developer's.
class TillProcess {
public:
    // With `fileModes`, the till honours file modes even when the tests run as root: it starts
    // without the capabilities that override them.
    enum class Modes { AsUser, Honoured };

    TillProcess(const QString& dataHome, const QString& displayPort = {},
                Modes fileModes = Modes::AsUser) {
        // Starts from the test's environment and overrides only what isolates the run: data home,
        // private home folders, platform and display port.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        home_.pinIn(env);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Removing the variable first stops an inherited value leaking in. A null displayPort
        // leaves it unset, but any non-null string, even an empty one, is passed on.
        env.remove(QStringLiteral("QUILLO_CUSTOMER_DISPLAY_PORT"));
        if (!displayPort.isNull())
            env.insert(QStringLiteral("QUILLO_CUSTOMER_DISPLAY_PORT"), displayPort);
        process_.setProcessEnvironment(env);
        // The setpriv wrapper is needed only as root; for an ordinary user file modes already
        // apply, so the binary runs directly.
        if (fileModes == Modes::Honoured && ::geteuid() == 0) {
            process_.setProgram(QStringLiteral("setpriv"));
            process_.setArguments({QStringLiteral("--bounding-set"),
                                   QStringLiteral("-dac_override,-dac_read_search"),
                                   QStringLiteral("--"), QStringLiteral(QUILLO_DESKTOP_PATH)});
        } else {
            process_.setProgram(QStringLiteral(QUILLO_DESKTOP_PATH));
        }
        process_.start();
    }
    ~TillProcess() {
        // A run still alive is killed and reaped within 10 seconds, so no till outlives its test
        // or holds the next test's lock.
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }

    bool isRunning() const { return process_.state() == QProcess::Running; }
    // Pumps until the program has written the text to its error output.
    QString awaitErrorOutput(const QString& text) {
        // Standard error is appended on each poll so nothing is lost, and the wait also ends if
        // the process exits without printing the text.
        pumpUntil([&] {
            errors_ += QString::fromLocal8Bit(process_.readAllStandardError());
            return errors_.contains(text) || process_.state() == QProcess::NotRunning;
        });
        // Collects anything written after the last poll.
        errors_ += QString::fromLocal8Bit(process_.readAllStandardError());
        return errors_;
    }
    void stop() {
        process_.terminate();
        process_.waitForFinished(10000);
    }

private:
    PrivateHome home_;
    QProcess process_;
    QString errors_;
};

void awaitStoreReady(const QString& folder) {
    const QString store = QDir(folder).filePath(QStringLiteral("quillo.sqlite"));
    // The default categories are the last writes of start-up, made once the selling screen's
    // first frame is up; once all are there and no journal is left they are committed.
    const qint64 standard = qint64(quillo::defaultCategories().size());
    // Ready means the primary settings row exists, every default category is present and no
    // rollback journal remains.
    pumpUntil([&] {
        return QFileInfo::exists(store) &&
               queryStore(store, "SELECT count(*) FROM store_settings WHERE id = 'primary'") == 1 &&
               queryStore(store, "SELECT count(*) FROM categories") == standard &&
               !QFileInfo::exists(store + QStringLiteral("-journal"));
    });
}

// Runs flock non-blocking with `true`. 0 means the lock was free, 1 means another process holds
// it, and -1 means the tool did not finish within 10 seconds.
int shellFlock(const QString& path) {
    QProcess flock;
    flock.start(QStringLiteral("flock"), {QStringLiteral("-n"), path, QStringLiteral("true")});
    if (!flock.waitForFinished(10000)) return -1;
    return flock.exitCode();
}

// Every file of the folder with a digest of its bytes.
QMap<QString, QByteArray> snapshot(const QString& folder) {
    // Includes hidden files so the lock file and any journal count. Keys are file names only, so
    // subfolders are not compared.
    QMap<QString, QByteArray> files;
    for (const QFileInfo& info :
         QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFile file(info.filePath());
        file.open(QIODevice::ReadOnly);
        files.insert(info.fileName(),
                     QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return files;
}

}  // namespace

TEST(TillProcessTest, AFirstStartTakesTheLockAndMakesTheStoreButNoConfiguration) {
    TempFolder dataHome;
    const QString folder = supportFolderUnder(dataHome.path());
    TillProcess till(dataHome.path());
    awaitStoreReady(folder);

    const QString lock = QDir(folder).filePath(QStringLiteral(".quillo-instance.lock"));
    ASSERT_TRUE(QFileInfo::exists(lock));
    EXPECT_EQ(QFileInfo(lock).size(), 0);
    EXPECT_EQ(shellFlock(lock), 1) << "the running till holds the lock";
    const QString store = QDir(folder).filePath(QStringLiteral("quillo.sqlite"));
    EXPECT_EQ(queryStore(store, "PRAGMA user_version"), 18);
    EXPECT_FALSE(
        QFileInfo::exists(QDir(folder).filePath(QStringLiteral("store_settings_config.json"))));
    EXPECT_TRUE(till.isRunning());

    till.stop();
    EXPECT_EQ(shellFlock(lock), 0) << "the lock ends with the process";
}

TEST(TillProcessTest, ASecondInstanceStopsAtTheFailureScreenAndLeavesTheStoreAlone) {
    TempFolder dataHome;
    const QString folder = supportFolderUnder(dataHome.path());
    TillProcess first(dataHome.path());
    awaitStoreReady(folder);
    // Taken once the first till is ready, so any byte the second instance changes would show.
    const auto before = snapshot(folder);

    TillProcess second(dataHome.path());
    const QString errors = second.awaitErrorOutput(QStringLiteral("Startup needs attention"));
    EXPECT_TRUE(errors.contains(QStringLiteral(
        "Startup needs attention: Another QUILLO instance is using this store. Close "
        "it before reopening the app.")))
        << errors.toStdString();
    // The log keeps the failure's kind.
    EXPECT_TRUE(errors.contains(QStringLiteral("Startup failed: Bad state: Another QUILLO")))
        << errors.toStdString();
    EXPECT_TRUE(second.isRunning()) << "the failure screen stays until staff close it";
    EXPECT_TRUE(first.isRunning());
    EXPECT_EQ(snapshot(folder), before);
}

TEST(TillProcessTest, ADisplayPortThatIsNoIntegerStartsTheTill) {
    TempFolder dataHome;
    const QString folder = supportFolderUnder(dataHome.path());
    // "abc" is not an integer, yet the till must still start, take the lock and make the store.
    TillProcess till(dataHome.path(), QStringLiteral("abc"));
    awaitStoreReady(folder);
    EXPECT_EQ(shellFlock(QDir(folder).filePath(QStringLiteral(".quillo-instance.lock"))), 1);
    EXPECT_TRUE(till.isRunning());
}

namespace {

// Returns an empty array when the file cannot be opened, which the caller's ASSERT treats as a
// missing store.
QByteArray digestOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A store made by a first run of the till, which has then been stopped.
QString storeOfAFinishedRun(const QString& dataHome) {
    const QString folder = supportFolderUnder(dataHome);
    // The stopped run has finished its start-up writes, so a complete store is left on disk.
    TillProcess first(dataHome);
    awaitStoreReady(folder);
    first.stop();
    return QDir(folder).filePath(QStringLiteral("quillo.sqlite"));
}

void changeStore(const QString& store, const char* sql) {
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE, a missing store fails here instead of being created empty.
    ASSERT_EQ(sqlite3_open_v2(store.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    // sqlite3_exec runs each semicolon-separated statement in turn, so one call applies several
    // changes.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

}  // namespace

// A store that cannot be used stops the start at the failure screen, in staff words with the
// detail in the log, and the file keeps every byte: nothing is repaired or replaced.
TEST(TillProcessTest, AStoreThatCannotBeUsedStopsAtTheFailureScreenAndStaysAsItWas) {
    struct Case {
        const char* what;
        std::function<void(const QString& dataHome, const QString& store)> spoil;
        QString staffText;
        QString logged;
    };
    const QString damaged =
        QStringLiteral("The store database file is damaged and cannot be used.");
    const QString readOnly = QStringLiteral(
        "The store database cannot be written: the app may not change its data folder.");
    const Case cases[] = {
        {"random bytes",
         [](const QString&, const QString& store) {
             // 64 KiB of a fixed byte pattern where the store should be: the file exists but is
             // not a database.
             QByteArray bytes(64 * 1024, '\0');
             for (qsizetype i = 0; i < bytes.size(); ++i)
                 bytes[i] = static_cast<char>((i * 7919 + i / 251) % 256);
             writeFile(store, bytes);
         },
         damaged, QStringLiteral("file is not a database")},
        {"truncated store",
         [](const QString& dataHome, const QString& store) {
             storeOfAFinishedRun(dataHome);
             QFile file(store);
             // Halving the file keeps its start but loses later pages, which SQLite reports as
             // malformed.
             ASSERT_TRUE(file.resize(file.size() / 2));
         },
         damaged, QStringLiteral("malformed")},
        {"folder made read-only after the first run",
         [](const QString& dataHome, const QString& store) {
             // Mode 0500 leaves the folder readable and searchable but not writable, so nothing
             // new can be created beside the store.
             storeOfAFinishedRun(dataHome);
             ::chmod(QFile::encodeName(QFileInfo(store).absolutePath()).constData(), 0500);
         },
         readOnly, QStringLiteral("readonly")},
        {"store file made read-only",
         [](const QString& dataHome, const QString& store) {
             // Mode 0400 makes the store file read-only for its owner.
             storeOfAFinishedRun(dataHome);
             ::chmod(QFile::encodeName(store).constData(), 0400);
         },
         readOnly, QStringLiteral("readonly")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dataHome;
        const QString folder = supportFolderUnder(dataHome.path());
        const QString store = QDir(folder).filePath(QStringLiteral("quillo.sqlite"));
        c.spoil(dataHome.path(), store);
        // Taken after spoiling and before the run, so any write by the till, even a repair,
        // changes it.
        const QByteArray before = digestOf(store);
        ASSERT_FALSE(before.isEmpty());
        {
            // Honoured modes are needed because under root the chmod cases would otherwise have no
            // effect.
            TillProcess till(dataHome.path(), {}, TillProcess::Modes::Honoured);
            const QString errors = till.awaitErrorOutput(QStringLiteral("Startup needs attention"));
            EXPECT_TRUE(errors.contains(QStringLiteral("Startup needs attention: ") + c.staffText))
                << errors.toStdString();
            EXPECT_TRUE(errors.contains(c.logged, Qt::CaseInsensitive)) << errors.toStdString();
            EXPECT_TRUE(till.isRunning()) << "the failure screen stays until staff close it";
            till.stop();
        }
        EXPECT_EQ(digestOf(store), before);
        // A leftover rollback journal beside the store would mean the till began a write.
        EXPECT_FALSE(QFileInfo::exists(store + QStringLiteral("-journal")));
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
}

// A store from a newer build opens and sells, and keeps its schema and its version.
TEST(TillProcessTest, ANewerStoreOpensRunsNoSchemaStatementAndKeepsItsVersion) {
    TempFolder dataHome;
    const QString store = storeOfAFinishedRun(dataHome.path());
    // The newer build added a column; this start has a settings row to write again.
    changeStore(store,
                "ALTER TABLE \"products\" ADD COLUMN \"shelf_code\" TEXT NULL; "
                "PRAGMA user_version = 20; DELETE FROM store_settings;");
    // schema_version is SQLite's count of schema changes; it would move if the till ran any
    // CREATE, ALTER or DROP.
    const std::optional<qint64> cookie = queryStore(store, "PRAGMA schema_version");
    ASSERT_TRUE(cookie.has_value());

    TillProcess till(dataHome.path());
    awaitStoreReady(supportFolderUnder(dataHome.path()));
    EXPECT_TRUE(till.isRunning());
    // The version stays at 20, above the 18 a fresh store gets, so a newer store is not
    // downgraded.
    EXPECT_EQ(queryStore(store, "PRAGMA user_version"), 20);
    EXPECT_EQ(queryStore(store, "PRAGMA schema_version"), cookie);
    till.stop();
}
