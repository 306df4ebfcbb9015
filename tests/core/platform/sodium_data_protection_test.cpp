/*
 * Tests SodiumDataProtection, which seals bytes under a 32-byte key kept in a file and opens only
 * values that key sealed and that are unaltered. The first sealing creates the key file with mode
 * 0600 inside a folder set to 0700, and later instances on the same path share that key. Unsealing
 * never creates a key. When the key is missing, sealing throws StateError, while unsealing returns
 * nullopt and logs a single warning. A damaged key file is never replaced. defaultKeyFilePath uses
 * XDG_CONFIG_HOME only when it holds an absolute path.
 */
#include "core/platform/sodium_data_protection.h"
#include "core/domain/errors.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <cerrno>
#include <cstring>

using namespace quillo;
using namespace quillo::test;

namespace {

// Returns the permission bits together with setuid, setgid and sticky (mask 07777), or -1 when
// stat fails, so a missing path never equals an expected mode.
int modeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return -1;
    return static_cast<int>(info.st_mode & 07777);
}

// Sets an environment variable for one test and puts the old value back afterwards.
class EnvOverride {
public:
    // old_ records whether the variable was set at all. On exit an unset variable is unset again
    // rather than restored as an empty value.
    EnvOverride(const char* name, std::optional<QByteArray> value)
        : name_(name),
          old_(qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name))
                                               : std::nullopt) {
        value ? qputenv(name, *value) : qunsetenv(name);
    }
    ~EnvOverride() { old_ ? qputenv(name_, *old_) : qunsetenv(name_); }

private:
    const char* name_;
    std::optional<QByteArray> old_;
};

}  // namespace

TEST(SodiumDataProtectionTest, SealsUnderANewPrivateKeyFileThatLaterInstancesShare) {
    TempFolder home;
    const QString keyFile =
        home.file(QStringLiteral("config/Quillo Retail/quillo_desktop/device.key"));
    const QByteArray secret("tok_live_8f2e0c");

    SodiumDataProtection first(keyFile);
    const QByteArray sealed = first.protect(secret);
    EXPECT_FALSE(sealed.contains(secret));
    // Whatever the input length, the sealed form is exactly 40 bytes longer.
    EXPECT_EQ(sealed.size(), secret.size() + 24 + 16);
    EXPECT_NE(first.protect(secret), sealed);  // a fresh nonce every time

    // The key is exactly 32 bytes, readable and writable by its owner only, inside a folder that
    // only the owner can enter.
    EXPECT_EQ(QFileInfo(keyFile).size(), 32);
    EXPECT_EQ(modeOf(keyFile), 0600);
    EXPECT_EQ(modeOf(QFileInfo(keyFile).absolutePath()), 0700);
    // Hidden files are listed too, so a temporary file or any other leftover beside the key would
    // show up here.
    EXPECT_EQ(QDir(QFileInfo(keyFile).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("device.key")});

    SodiumDataProtection later(keyFile);
    EXPECT_EQ(later.unprotect(sealed), std::optional<QByteArray>(secret));
    // An empty input round-trips to an empty value, not to nullopt.
    EXPECT_EQ(later.unprotect(later.protect(QByteArray())),
              std::optional<QByteArray>(QByteArray()));
}

TEST(SodiumDataProtectionTest, RefusesWhatItDidNotSealUnaltered) {
    TempFolder home;
    SodiumDataProtection protection(home.file(QStringLiteral("a/device.key")));
    SodiumDataProtection other(home.file(QStringLiteral("b/device.key")));
    const QByteArray sealed = protection.protect("secret-token");

    QByteArray flipped = sealed;
    // A single flipped bit is enough to make unprotect refuse the whole value.
    flipped[30] = static_cast<char>(flipped[30] ^ 0x01);
    // The cases are a changed bit, a value one byte short, 39 bytes (one less than the 40 bytes
    // that even an empty input seals to), the plain text, an empty value, and a value sealed under
    // a different key file.
    const QByteArray cases[] = {
        flipped,      sealed.left(sealed.size() - 1), sealed.left(39), QByteArray("secret-token"),
        QByteArray(), other.protect("secret-token"),
    };
    for (const QByteArray& value : cases)
        EXPECT_EQ(protection.unprotect(value), std::nullopt) << value.toHex().toStdString();
}

TEST(SodiumDataProtectionTest, UnprotectingWithoutAKeyCreatesNone) {
    TempFolder home;
    const QString keyFile = home.file(QStringLiteral("conf/device.key"));
    SodiumDataProtection sealer(home.file(QStringLiteral("elsewhere/device.key")));
    SodiumDataProtection protection(keyFile);
    // The sealer's key lives in another folder, so this instance has no key. It returns nullopt
    // and does not even create the folder for its key.
    EXPECT_EQ(protection.unprotect(sealer.protect("x")), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(keyFile).absolutePath()));
}

TEST(SodiumDataProtectionTest, UnavailableKeyFailsSealingAndNeverReplacesADamagedKey) {
    TempFolder home;
    // The key folder would have to be made inside a regular file.
    QFile blocker(home.file(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // No folder can be made beneath a regular file, so there is nowhere to create the key, and
    // sealing throws.
    SodiumDataProtection blocked(home.file(QStringLiteral("not-a-folder/x/device.key")));
    EXPECT_THROW(blocked.protect("secret"), StateError);

    const QString damagedPath = home.file(QStringLiteral("damaged/device.key"));
    QDir().mkpath(QFileInfo(damagedPath).absolutePath());
    QFile damaged(damagedPath);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(31, 'k'));
    damaged.close();
    // 31 bytes is one short of a key. Sealing throws, and the file still holds its 31 bytes
    // afterwards, so it was not replaced by a fresh key.
    SodiumDataProtection protection(damagedPath);
    EXPECT_THROW(protection.protect("secret"), StateError);
    EXPECT_EQ(QFileInfo(damagedPath).size(), 31);
}

TEST(SodiumDataProtectionTest, MakesAnExistingKeyFolderPrivate) {
    TempFolder home;
    const QString folder = home.file(QStringLiteral("shared"));
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    SodiumDataProtection protection(folder + QStringLiteral("/device.key"));
    const QByteArray sealed = protection.protect("secret");
    EXPECT_EQ(modeOf(folder), 0700);

    // Opened up again after the key was made: the next process that reads the key closes it.
    ::chmod(QFile::encodeName(folder).constData(), 0775);
    // A fresh instance that only reads the existing key narrows the folder back to 0700 as well,
    // not just the instance that created it.
    SodiumDataProtection later(folder + QStringLiteral("/device.key"));
    EXPECT_EQ(later.unprotect(sealed), QByteArray("secret"));
    EXPECT_EQ(modeOf(folder), 0700);
}

// The warning names the error of the call that failed, not whatever errno the log left.
TEST(SodiumDataProtectionTest, AKeyThatCannotBeOpenedIsLoggedWithItsOwnError) {
    TempFolder home;
    QFile blocker(home.file(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // qInstallMessageHandler needs a plain function pointer, so the lambda cannot capture anything
    // and writes to a static list instead. Clearing the list keeps repeated runs apart.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; });
    SodiumDataProtection protection(blocker.fileName() + QStringLiteral("/device.key"));
    // The key path runs through a regular file, so opening it fails with ENOTDIR, and exactly one
    // warning must quote that error's own text.
    EXPECT_EQ(protection.unprotect(QByteArray(64, 'x')), std::nullopt);
    qInstallMessageHandler(previous);
    ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(warnings.front().contains(QStringLiteral("cannot open the key file")));
    EXPECT_TRUE(warnings.front().contains(QString::fromLocal8Bit(std::strerror(ENOTDIR))))
        << warnings.front().toStdString();
}

TEST(SodiumDataProtectionTest, KeyFileLivesInTheUsersConfigurationFolder) {
    {
        // The inner braces end this override before the fallback cases begin.
        EnvOverride xdg("XDG_CONFIG_HOME", QByteArray("/srv/cfg"));
        EXPECT_EQ(SodiumDataProtection::defaultKeyFilePath(),
                  QStringLiteral("/srv/cfg/Quillo Retail/quillo_desktop/device.key"));
    }
    const QString fallback =
        QDir::homePath() + QStringLiteral("/.config/Quillo Retail/quillo_desktop/device.key");
    // An unset, an empty and a relative value all fall back to .config under the home folder.
    for (const auto& value : {std::optional<QByteArray>(), std::optional<QByteArray>(""),
                              std::optional<QByteArray>("relative/cfg")}) {
        EnvOverride xdg("XDG_CONFIG_HOME", value);
        EXPECT_EQ(SodiumDataProtection::defaultKeyFilePath(), fallback);
    }
}
