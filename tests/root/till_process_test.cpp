#include "support/await.h"
#include "till_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUrl>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

using namespace quillo::test;

namespace {

// One run of the real program, on the offscreen platform, over a private data home.
class TillProcess {
public:
    TillProcess(const QString& dataHome, const QString& displayPort = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("QUILLO_CUSTOMER_DISPLAY_PORT"));
        if (!displayPort.isNull())
            env.insert(QStringLiteral("QUILLO_CUSTOMER_DISPLAY_PORT"), displayPort);
        process_.setProcessEnvironment(env);
        process_.setProgram(QStringLiteral(QUILLO_DESKTOP_PATH));
        process_.start();
    }
    ~TillProcess() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }

    bool isRunning() const { return process_.state() == QProcess::Running; }
    // Pumps until the program has written the text to its error output.
    QString awaitErrorOutput(const QString& text) {
        pumpUntil([&] {
            errors_ += QString::fromLocal8Bit(process_.readAllStandardError());
            return errors_.contains(text) || process_.state() == QProcess::NotRunning;
        });
        errors_ += QString::fromLocal8Bit(process_.readAllStandardError());
        return errors_;
    }
    void stop() {
        process_.terminate();
        process_.waitForFinished(10000);
    }

private:
    QProcess process_;
    QString errors_;
};

// Runs a query on the store file from outside the till; none while the file or table is missing.
// The file is read as immutable, taking no lock: a reader's lock at the wrong moment would make
// the till's own first writes fail. A half-written file just gives no answer yet.
std::optional<qint64> queryStore(const QString& file, const char* sql) {
    sqlite3* db = nullptr;
    std::optional<qint64> value;
    const QByteArray uri =
        QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded).toUtf8() + "?immutable=1";
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

void awaitStoreReady(const QString& folder) {
    const QString store = QDir(folder).filePath(QStringLiteral("quillo.sqlite"));
    // The settings row is the last write of start-up; without a journal it is committed.
    pumpUntil([&] {
        return QFileInfo::exists(store) &&
               queryStore(store, "SELECT count(*) FROM store_settings WHERE id = 'primary'") == 1 &&
               !QFileInfo::exists(store + QStringLiteral("-journal"));
    });
}

int shellFlock(const QString& path) {
    QProcess flock;
    flock.start(QStringLiteral("flock"), {QStringLiteral("-n"), path, QStringLiteral("true")});
    if (!flock.waitForFinished(10000)) return -1;
    return flock.exitCode();
}

// Every file of the folder with a digest of its bytes.
QMap<QString, QByteArray> snapshot(const QString& folder) {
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
    const auto before = snapshot(folder);

    TillProcess second(dataHome.path());
    const QString errors = second.awaitErrorOutput(QStringLiteral("Startup needs attention"));
    EXPECT_TRUE(errors.contains(QStringLiteral(
        "Startup needs attention: Bad state: Another QUILLO instance is using this store. Close "
        "it before reopening the app.")))
        << errors.toStdString();
    EXPECT_TRUE(second.isRunning()) << "the failure screen stays until staff close it";
    EXPECT_TRUE(first.isRunning());
    EXPECT_EQ(snapshot(folder), before);
}

TEST(TillProcessTest, ADisplayPortThatIsNoIntegerStartsTheTill) {
    TempFolder dataHome;
    const QString folder = supportFolderUnder(dataHome.path());
    TillProcess till(dataHome.path(), QStringLiteral("abc"));
    awaitStoreReady(folder);
    EXPECT_EQ(shellFlock(QDir(folder).filePath(QStringLiteral(".quillo-instance.lock"))), 1);
    EXPECT_TRUE(till.isRunning());
}
