/*
 * Tests supportFolder, which builds the app's data folder under XDG_DATA_HOME when that holds an
 * absolute path, and under .local/share in HOME otherwise. By default it only works out the path.
 * With CreateIfMissing it makes every missing folder along the way with mode 0700. It narrows an
 * existing wider folder back to 0700 but keeps a narrower one. A regular file in the way raises a
 * StateError that names the path. ScopedEnv pins HOME and XDG_DATA_HOME for each case, and modeOf
 * reads back the permission bits.
 */
#include "core/platform/support_folder.h"

#include "core/domain/errors.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace quillo {
namespace {

// The suffix added to the data home in every expected path.
const QString kTail = QStringLiteral("/Quillo Retail/quillo_desktop");

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<QByteArray>& value)
        : name_(name),
          old_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt) {
        set(value);
    }
    // Restoring goes through set, so a variable that was unset beforehand is removed again rather
    // than left as an empty value.
    ~ScopedEnv() { set(old_); }

private:
    void set(const std::optional<QByteArray>& value) {
        if (value)
            qputenv(name_, *value);
        else
            qunsetenv(name_);
    }
    const char* name_;
    std::optional<QByteArray> old_;
};

int modeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return -1;
    return static_cast<int>(info.st_mode & 07777);
}

TEST(SupportFolder, LiesUnderTheDataHomeOrItsDefault) {
    test::TempFolder home;
    // HOME points into a temporary folder, so the fallback paths can be predicted and nothing is
    // created in the real home.
    const QByteArray homePath = home.path().toUtf8();
    ScopedEnv homeEnv("HOME", homePath);
    struct Case {
        const char* what;
        std::optional<QByteArray> dataHome;
        QString expected;
    };
    const Case cases[] = {
        {"absolute XDG_DATA_HOME", QByteArray("/srv/till data"), QStringLiteral("/srv/till data")},
        {"unset", std::nullopt, home.path() + QStringLiteral("/.local/share")},
        {"empty", QByteArray(""), home.path() + QStringLiteral("/.local/share")},
        {"relative, which the rules call invalid", QByteArray("data"),
         home.path() + QStringLiteral("/.local/share")},
    };
    for (const Case& c : cases) {
        ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(supportFolder(), c.expected + kTail) << c.what;
    }
    // Without CreateIfMissing the call only computes the path; not even .local gets created.
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/.local"))) << "path only";
}

TEST(SupportFolder, CreatesEveryMissingFolderPrivateToTheUser) {
    test::TempFolder home;
    ScopedEnv homeEnv("HOME", home.path().toUtf8());
    ScopedEnv dataHome("XDG_DATA_HOME", std::nullopt);
    // With umask 0, any folder the code left to the default mode would come out wider than 0700.
    // oldMask is put back right after the call.
    const mode_t oldMask = ::umask(0);  // the folders must be private whatever the caller's umask

    const QString folder = supportFolder(SupportFolderMode::CreateIfMissing);
    ::umask(oldMask);

    EXPECT_EQ(folder, home.path() + QStringLiteral("/.local/share") + kTail);
    // Every level that was created must be 0700, not only the last one.
    for (const QString& created :
         {QStringLiteral("/.local"), QStringLiteral("/.local/share"),
          QStringLiteral("/.local/share/Quillo Retail"), QStringLiteral("/.local/share") + kTail})
        EXPECT_EQ(modeOf(home.path() + created), 0700) << created.toStdString();

    // Asking again keeps what the folder holds, and makes it private again when it was opened
    // up; a folder of ours that is only narrower stays as it is.
    QFile marker(folder + QStringLiteral("/marker"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(supportFolder(SupportFolderMode::CreateIfMissing), folder);
    EXPECT_TRUE(marker.exists());
    EXPECT_EQ(modeOf(folder), 0700);
    ::chmod(QFile::encodeName(folder).constData(), 0500);
    // 0500 is narrower than 0700, so it stays as it is. The chmod back to 0700 afterwards lets the
    // temporary folder delete the marker.
    supportFolder(SupportFolderMode::CreateIfMissing);
    EXPECT_EQ(modeOf(folder), 0500);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
}

TEST(SupportFolder, AFileInTheWayIsAClearFailure) {
    test::TempFolder dataHome;
    ScopedEnv env("XDG_DATA_HOME", dataHome.path().toUtf8());
    // A regular file sits where the first folder under the data home belongs, so creating the
    // chain fails.
    QFile blocker(dataHome.file(QStringLiteral("Quillo Retail")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        supportFolder(SupportFolderMode::CreateIfMissing);
        FAIL() << "expected a StateError";
    } catch (const StateError& error) {
        // The message names the full folder that was asked for, not only the file in the way.
        EXPECT_TRUE(error.message().contains(dataHome.path() + kTail)) << error.what();
        EXPECT_TRUE(error.message().contains(QStringLiteral("is not a folder"))) << error.what();
    }
}

}  // namespace
}  // namespace quillo
