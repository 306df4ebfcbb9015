#include "core/platform/url_opener.h"

#include "support/await.h"
#include "support/temp_folder.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>

#include <memory>
#include <optional>

using namespace quillo;
using namespace quillo::test;

namespace {

// Puts a stand-in xdg-open, a shell script, first on PATH while it lives.
class StandInOpener {
public:
    explicit StandInOpener(const QByteArray& script) : savedPath_(qgetenv("PATH")) {
        QFile file(folder_.file(QStringLiteral("xdg-open")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + script + '\n');
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(folder_.path()) + ':' + savedPath_);
    }
    ~StandInOpener() { qputenv("PATH", savedPath_); }
    StandInOpener(const StandInOpener&) = delete;
    StandInOpener& operator=(const StandInOpener&) = delete;
    QString file(const QString& name) const { return folder_.file(name); }

private:
    TempFolder folder_;
    QByteArray savedPath_;
};

// Alive and not merely a zombie waiting to be reaped.
bool isRunning(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray fields = stat.readAll();
    const qsizetype afterName = fields.lastIndexOf(')');
    return afterName > 0 && fields.mid(afterName + 2, 1) != "Z";
}

}  // namespace

// Without a desktop environment xdg-open runs the viewer in the foreground until it is closed:
// the opening is done once the opener has run a moment without failing, and what it started is
// left running, whatever becomes of the opener.
TEST(DesktopUrlOpenerTest, AnOpeningIsDoneWhenTheOpenerEndsOrHasAViewerUp) {
    const struct {
        const char* opener;
        QByteArray script;
        int exitCode;
        QString errorOutput;
    } rows[] = {
        {"exits 0 at once", "exit 0", 0, {}},
        {"exits 3 with words at once", "echo 'no method available for opening it' >&2\nexit 3", 3,
         QStringLiteral("no method available for opening it")},
        {"exits 3 after 1 s", "sleep 1\necho 'the viewer failed to start' >&2\nexit 3", 3,
         QStringLiteral("the viewer failed to start")},
        {"stays running 30 s", "echo $$ > \"$(dirname \"$0\")/pid\"\nexec sleep 30", 0, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.opener);
        const StandInOpener standIn(row.script);
        auto opener = std::make_unique<DesktopUrlOpener>();
        QElapsedTimer took;
        took.start();
        const UrlOpener::Outcome outcome = await(opener->open(QStringLiteral("/tmp/labels.pdf")));
        EXPECT_LT(took.elapsed(), 10'000) << "waited on the viewer";
        EXPECT_EQ(outcome.exitCode, row.exitCode);
        EXPECT_EQ(outcome.errorOutput.toStdString(), row.errorOutput.toStdString());

        QFile pidFile(standIn.file(QStringLiteral("pid")));
        if (!pidFile.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(row.script.contains("pid")) << "the stand-in wrote no pid";
            continue;
        }
        const pid_t viewer = pidFile.readAll().trimmed().toInt();
        ASSERT_GT(viewer, 0);
        EXPECT_TRUE(isRunning(viewer)) << "after the opening";
        opener.reset();
        EXPECT_TRUE(isRunning(viewer)) << "after the opener went";
        ::kill(viewer, SIGTERM);
    }
}

// A missing opener is a failure the caller reports, never a hang nor a throw.
TEST(DesktopUrlOpenerTest, AnOpenerThatCannotStartIsAFailure) {
    const QByteArray savedPath = qgetenv("PATH");
    const TempFolder empty;
    qputenv("PATH", QFile::encodeName(empty.path()));
    const UrlOpener::Outcome outcome =
        await(DesktopUrlOpener().open(QStringLiteral("/tmp/labels.pdf")));
    qputenv("PATH", savedPath);
    EXPECT_EQ(outcome.exitCode, -1);
    EXPECT_EQ(outcome.errorOutput.toStdString(), "xdg-open: No such file or directory");
}
