// Opening the store at start: what start-up learns before the first sale, and how the
// connection meets another process that holds the file.

#include "core/database/app_database.h"
#include "support/test_store.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QFile>

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <thread>

using namespace quillo;
using namespace quillo::test;

namespace {

// Hashes the whole file with SHA-256 so a test can tell whether opening changed any byte; a file
// that cannot be opened gives an empty array.
QByteArray digestOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

}  // namespace

TEST(StoreOpeningTest, TheWriteCheckOfAHealthyStoreLeavesEveryByte) {
    TempFolder folder;
    {
        auto first = AppDatabase::inFolder(folder.path());
        // The empty run forces the store to be created and opened; the scope closes it again
        // before the bytes are hashed.
        await(first->run([](Conn&) {}));
    }
    const QString file = folder.file(QStringLiteral("quillo.sqlite"));
    const QByteArray before = digestOf(file);
    auto db = AppDatabase::inFolder(folder.path());
    // The write check must pass on a healthy store without leaving a trace: an unchanged digest
    // and no rollback journal left behind.
    EXPECT_NO_THROW(await(db->openForWriting()));
    EXPECT_EQ(db->state(), AppDatabase::State::Open);
    EXPECT_EQ(digestOf(file), before);
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-journal")));
}

TEST(StoreOpeningTest, AFileThatIsNoDatabaseFailsTheWriteCheckWithSqlitesCode) {
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("quillo.sqlite"));
    {
        QFile garbage(file);
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        // 8192 bytes with no SQLite header, so SQLite rejects the file as not a database instead
        // of treating it as a new empty one.
        garbage.write(QByteArray(8192, 'q'));
    }
    const QByteArray before = digestOf(file);
    auto db = AppDatabase::inFolder(folder.path());
    try {
        await(db->openForWriting());
        FAIL() << "the write check passed";
    } catch (const DatabaseError& error) {
        // The failure must surface SQLite's extended code, the store must end up Failed, and the
        // file must keep every byte.
        EXPECT_EQ(error.extendedCode(), SQLITE_NOTADB);
    }
    EXPECT_EQ(db->state(), AppDatabase::State::Failed);
    EXPECT_EQ(digestOf(file), before);
}

// A backup tool or an administrator's sqlite3 holding the file makes a write wait, not fail.
TEST(StoreOpeningTest, AnotherConnectionHoldingTheFileDelaysAWriteInsteadOfFailingIt) {
    TempFolder folder;
    auto db = AppDatabase::inFolder(folder.path());
    await(db->run([](Conn&) {}));
    // A second raw connection takes an exclusive lock on the same file, so the store's write
    // cannot proceed until it commits.
    sqlite3* other = nullptr;
    ASSERT_EQ(
        sqlite3_open(folder.file(QStringLiteral("quillo.sqlite")).toUtf8().constData(), &other),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The lock is released after 300 ms; the test passes only if the store's connection waits on a
    // busy file at least that long instead of failing at once.
    std::thread holder([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    QFuture<void> write = db->transaction([](Conn& c) {
        c.execute(QStringLiteral(
            "INSERT INTO stock_movements (id, product_id, movement_type, quantity_delta, "
            "reference_type, reference_id, occurred_at) "
            "VALUES ('m1', 'p1', 'IN', 5, 'OPENING_STOCK', 'p1', 0)"));
    });
    EXPECT_NO_THROW(await(write));
    // Join before closing the handle so the thread's COMMIT has finished using it.
    holder.join();
    sqlite3_close(other);
    EXPECT_EQ(await(db->run([](Conn& c) {
                  return c.queryInteger(QStringLiteral("SELECT count(*) FROM stock_movements"));
              })),
              1);
}

// Other users of the machine read none of the trade: a store file, its journal, and one that the
// process's umask or an older build left readable, are narrowed to their owner at the open.
TEST(StoreOpeningTest, TheStoreFileAndItsJournalAreTheOwnersAlone) {
    // Keeps only the permission bits, or nullopt when the path does not exist, which the journal
    // check at the end relies on.
    auto modeOf = [](const QString& path) -> std::optional<mode_t> {
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
        return info.st_mode & 0777;
    };
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("quillo.sqlite"));
    const QString journal = file + QStringLiteral("-journal");
    // Under umask 022 new files would be readable by group and others, so a 0600 mode must come
    // from the store itself.
    const mode_t umaskBefore = ::umask(022);
    {
        auto created = AppDatabase::inFolder(folder.path());
        await(created->run([](Conn&) {}));
    }
    EXPECT_EQ(modeOf(file), mode_t(0600)) << "a new store";
    // Widen the store and a leftover empty journal to 0644 to stand for files left readable by an
    // earlier open.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    QFile left(journal);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();
    ASSERT_EQ(::chmod(QFile::encodeName(journal).constData(), 0644), 0);

    auto db = AppDatabase::inFolder(folder.path());
    await(db->run([](Conn&) {}));
    ::umask(umaskBefore);
    EXPECT_EQ(modeOf(file), mode_t(0600));
    // The journal may be gone after the open; only if it still exists must it have been narrowed
    // too.
    if (modeOf(journal)) {
        EXPECT_EQ(modeOf(journal), mode_t(0600));
    }
}
