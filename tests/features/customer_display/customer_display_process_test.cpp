/*
 * Runs the real desktop executable as the customer display and checks how it starts and ends. One
 * test starts it directly with a closed port. The others give the host a launcher that wraps the
 * real process in KeptDisplayProcess, which ignores the host's kill and records the exit in a
 * DisplayOutcome, so the test sees the display end by itself. Variables set through ScopedVariable
 * and the standard error redirected through CapturedStandardError are inherited by the child when
 * it is launched, so they must be in place before open.
 */
#include "core/backup/app_instance_lock.h"
#include "features/customer_display/application/customer_display_host.h"
#include "root/till_fixture.h"
#include "support/await.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

namespace quillo {
namespace {

using test::pumpUntil;

// Sets environment variables for the processes this test starts, as the till's own environment.
class ScopedVariable {
public:
    // A null previous value means the variable was unset, and the destructor unsets it again;
    // name_ keeps only the pointer, so name must outlive the object.
    ScopedVariable(const char* name, const QByteArray& value)
        : name_(name), before_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedVariable() {
        if (before_.isNull())
            qunsetenv(name_);
        else
            qputenv(name_, before_);
    }

private:
    const char* name_;
    QByteArray before_;
};

// Points this process's standard error at a file while the display starts, so that what the
// display writes there (it inherits the stream) can be read back.
class CapturedStandardError {
public:
    explicit CapturedStandardError(const QString& path) : path_(path) {
        // Flushing first sends already buffered output to the old target before fd 2 is swapped.
        std::fflush(stderr);
        // The saved copy of the old stderr lets restore put it back.
        saved_ = ::dup(2);
        // O_CLOEXEC covers only this descriptor; the copy made on fd 2 by dup2 has no such flag,
        // so a child started meanwhile inherits the file as its stderr.
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~CapturedStandardError() { restore(); }
    void restore() {
        // Runs once: saved_ becomes -1 afterwards, so the destructor does nothing after an
        // explicit restore.
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    QByteArray text() const {
        QFile file(path_);
        // An unopenable file reads as empty, which simply keeps a waiting condition false.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QString path_;
    int saved_ = -1;
};

// What the test saw of the real display process; it outlives the host's handle of it.
struct DisplayOutcome {
    qint64 processId = 0;
    bool ended = false;
    bool normalExit = false;
    int exitCode = -1;
};

// The real display process, kept running when the host asks to kill it, so that the test sees
// how the display ends by itself when its link ends.
class KeptDisplayProcess final : public CustomerDisplayProcess {
public:
    // outcome must outlive this wrapper; the pid is taken at construction and the exit is both
    // recorded and forwarded, so the host still learns of it.
    KeptDisplayProcess(std::unique_ptr<CustomerDisplayProcess> real, DisplayOutcome* outcome)
        : real_(std::move(real)) {
        outcome->processId = real_->processId();
        connect(real_.get(), &CustomerDisplayProcess::exited, this,
                [this, outcome](int code, bool normal) {
                    outcome->exitCode = code;
                    outcome->normalExit = normal;
                    outcome->ended = true;
                    emit exited(code, normal);
                });
    }
    // Ignored on purpose, so only the display's own exit ends it.
    void kill() override {}
    qint64 processId() const override { return real_->processId(); }

private:
    std::unique_ptr<CustomerDisplayProcess> real_;
};

QCoro::Task<std::unique_ptr<CustomerDisplayProcess>> launchKept(DisplayOutcome* outcome,
                                                                quint16 port, QByteArray token) {
    auto launch = CustomerDisplayHost::launcherFor(QStringLiteral(QUILLO_DESKTOP_PATH));
    auto starting = launch(port, std::move(token));
    auto real = co_await starting;
    auto kept = std::make_unique<KeptDisplayProcess>(std::move(real), outcome);
    co_return kept;
}

CustomerDisplayState saleState() {
    CustomerDisplayState state;
    state.mode = CustomerDisplayMode::sale;
    state.storeName = QStringLiteral("Corner Shop");
    state.lines = {{QStringLiteral("Bread"), 1, 90000}};
    state.totalKobo = 90000;
    return state;
}

TEST(CustomerDisplayProcess, AClosedPortEndsTheDisplayWithCodeZeroAndTouchesNoFile) {
    test::TempFolder dataHome;
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    // A port that was free a moment ago and now has no listener.
    const quint16 closedPort = probe.serverPort();
    probe.close();

    QProcess display;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUILLO_CUSTOMER_DISPLAY_PORT"), QString::number(closedPort));
    display.setProcessEnvironment(env);
    display.start(QStringLiteral(QUILLO_DESKTOP_PATH), {});
    ASSERT_TRUE(display.waitForFinished(5000));
    EXPECT_EQ(display.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(display.exitCode(), 0);
    // A display that cannot reach its host must leave the data folder empty.
    EXPECT_TRUE(QDir(dataHome.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST(CustomerDisplayProcess, TheStartedDisplayShowsTheLastStateAndEndsWhenTheHostCloses) {
    test::TempFolder dataHome;
    test::ScopedDataHome home(dataHome.path());
    ScopedVariable platform("QT_QPA_PLATFORM", "offscreen");
    ScopedVariable rules("QT_LOGGING_RULES", "quillo.customer_display.client.debug=true");
    ScopedVariable toStderr("QT_FORCE_STDERR_LOGGING", "1");

    DisplayOutcome display;
    CustomerDisplayHost host([&display](quint16 port, QByteArray token) {
        return launchKept(&display, port, std::move(token));
    });
    // Shown before open, so the display must get it as the replayed last state.
    host.show(saleState());
    {
        // Stderr is redirected only while open launches the child, then restored at once so the
        // test's own output goes back to the console.
        CapturedStandardError errors(dataHome.file(QStringLiteral("display.log")));
        test::await(host.open());
        errors.restore();
        // The line comes from the debug category enabled above, forced to stderr, and shows the
        // display received the sale.
        pumpUntil([&] { return errors.text().contains("showing a state of mode sale"); });
    }
    EXPECT_EQ(host.displayCount(), 1);
    EXPECT_FALSE(display.ended);

    // The host drops the link (its kill is held back here): the display ends by itself.
    host.close();
    pumpUntil([&] { return display.ended; });
    EXPECT_TRUE(display.normalExit);
    EXPECT_EQ(display.exitCode, 0);
    // The display never creates the support folder.
    EXPECT_FALSE(QFileInfo::exists(test::supportFolderUnder(dataHome.path())));
}

// flock -n exits 1 when another holder has the lock and 0 when it gets it; -1 means it did not
// finish within ten seconds.
int shellFlock(const QString& path) {
    QProcess flock;
    flock.start(QStringLiteral("flock"), {QStringLiteral("-n"), path, QStringLiteral("true")});
    if (!flock.waitForFinished(10000)) return -1;
    return flock.exitCode();
}

TEST(CustomerDisplayProcess, TheDisplayHoldsNoDescriptorOfTheTillsLock) {
    test::TempFolder dataHome;
    ScopedVariable platform("QT_QPA_PLATFORM", "offscreen");
    auto lock = AppInstanceLock::acquire(dataHome.file(QStringLiteral("support")));
    const QString lockPath = QFileInfo(lock->path()).canonicalFilePath();

    DisplayOutcome display;
    CustomerDisplayHost host([&display](quint16 port, QByteArray token) {
        return launchKept(&display, port, std::move(token));
    });
    test::await(host.open());
    // Stops on either outcome so a display that died at once fails the assertion instead of
    // stalling.
    pumpUntil([&] { return host.displayCount() == 1 || display.ended; });
    ASSERT_FALSE(display.ended);
    const QString fds = QStringLiteral("/proc/%1/fd").arg(display.processId);
    const QStringList entries =
        QDir(fds).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    ASSERT_FALSE(entries.isEmpty());
    // No descriptor of the display may point at the lock file, or the lock would outlive the till.
    for (const QString& entry : entries)
        EXPECT_NE(QFileInfo(QDir(fds).filePath(entry)).symLinkTarget(), lockPath)
            << entry.toStdString();

    // The till lets go of its lock (as when it is killed) while the display still runs.
    EXPECT_EQ(shellFlock(lockPath), 1);
    // Dropping the lock releases it while the display keeps running.
    lock.reset();
    EXPECT_TRUE(host.isRunning());
    // The lock is now free, so the display held no copy of it.
    EXPECT_EQ(shellFlock(lockPath), 0);
    host.dispose();
    pumpUntil([&] { return display.ended; });
}

}  // namespace
}  // namespace quillo
