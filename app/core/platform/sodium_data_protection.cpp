/*
 * Seals values with libsodium's secretbox under a 32-byte key read from a per-user file. protect
 * and unprotect hold the mutex and call loadKey, which reads the file once and keeps the key in
 * key_. Only protect may create the key file. It writes a fresh key under a random private name,
 * hard-links it to the key path and reopens that path, so whichever key is linked first is the one
 * used.
 */
#include "core/platform/sodium_data_protection.h"

#include "core/domain/log.h"
#include "core/platform/private_folder.h"
#include "core/platform/user_folders.h"

#include <QtGlobal>

// POSIX files; Windows uses its own data protection instead.
#ifndef Q_OS_WIN

#include "core/domain/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace quillo {
namespace {

// The program's one category, under the name these warnings have always used here.
const QLoggingCategory& lcProtection() {
    return lcQuillo();
}

constexpr qsizetype kKeyBytes = crypto_secretbox_KEYBYTES;
constexpr qsizetype kNonceBytes = crypto_secretbox_NONCEBYTES;
constexpr qsizetype kMacBytes = crypto_secretbox_MACBYTES;
// The key arrays in this file and the header are sized 32 by hand; this ties them to libsodium's
// key size.
static_assert(kKeyBytes == 32);

QByteArray nativePath(const QString& path) {
    return QFile::encodeName(path);
}

// Takes the error number, not errno: the log stream may change errno before it reads it.
QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

bool restrictKeyFolder(const QString& folder) {
    const int failure = restrictOwnFolder(folder);
    if (failure != 0)
        qCWarning(lcProtection) << "cannot restrict the key folder" << folder << errorText(failure);
    return failure == 0;
}

// Creates every missing level of `folder` as 0700 and takes group and other access from the last
// level: the folder holds nothing but this user's key.
bool ensurePrivateFolder(const QString& folder) {
    const QString clean = QDir::cleanPath(folder);
    QString built;
    for (const QString& part : clean.split(QLatin1Char('/'))) {
        // Example: "/a/b" splits into "", "a", "b". built becomes "/", then "/a/", then "/a/b/",
        // and each non-empty level is made in turn; a level that exists (EEXIST) is passed over.
        built += part.isEmpty() && built.isEmpty() ? QStringLiteral("/") : part + QLatin1Char('/');
        if (part.isEmpty()) continue;
        if (::mkdir(nativePath(built).constData(), 0700) != 0 && errno != EEXIST) {
            const int error = errno;
            qCWarning(lcProtection) << "cannot create the key folder" << built << errorText(error);
            return false;
        }
    }
    struct stat info {};
    // The last level must itself be a folder, not a link to one.
    if (::lstat(nativePath(clean).constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        qCWarning(lcProtection) << "the key folder is not a folder:" << clean;
        return false;
    }
    return restrictKeyFolder(clean);
}

// Loops over short writes and retries on EINTR; any other error returns false with errno left for
// the caller.
bool writeAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Syncs the folder so the new link survives a crash; failures here are ignored, as the key file is
// already in place.
void syncFolder(const QString& folder) {
    const int fd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

SodiumDataProtection::SodiumDataProtection(QString keyFilePath)
    : keyFilePath_(std::move(keyFilePath)) {}

SodiumDataProtection::~SodiumDataProtection() {
    // Wipes the key whether or not it was ever loaded.
    sodium_memzero(key_.data(), key_.size());
}

QString SodiumDataProtection::defaultKeyFilePath() {
    return applicationFolderIn(xdgBaseFolder("XDG_CONFIG_HOME", QStringLiteral(".config"))) +
           QStringLiteral("/device.key");
}

// Once keyLoaded_ is set the file is not read again; a failed load is tried afresh on the next
// call.
bool SodiumDataProtection::loadKey(KeyUse use) const {
    if (keyLoaded_) return true;
    if (sodium_init() < 0) {
        qCWarning(lcProtection) << "libsodium could not be initialised";
        return false;
    }
    const QByteArray path = nativePath(keyFilePath_);
    // A key folder of ours that was opened up (by hand, by a copy) is made private again.
    restrictKeyFolder(QFileInfo(keyFilePath_).absolutePath());
    // O_NOFOLLOW makes open fail on a link at the key path instead of reading its target. That
    // error is not ENOENT, so no key is created over the link.
    int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && use == KeyUse::ReadOrCreate) {
        const QString folder = QFileInfo(keyFilePath_).absolutePath();
        if (!ensurePrivateFolder(folder)) return false;
        // Written in full under a private temporary name, then linked into place: a reader
        // never sees a partial key, and when two processes race, the first key in place wins.
        std::array<unsigned char, 32> fresh{};
        crypto_secretbox_keygen(fresh.data());
        // O_EXCL below refuses an existing name, so a file already at this random name fails the
        // attempt rather than being written through.
        const QByteArray temp = nativePath(folder + QStringLiteral("/.device.key.") +
                                           QString::number(randombytes_uniform(0x7fffffff), 36));
        const int out =
            ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        int failure = out >= 0 ? 0 : errno;
        // fchmod sets exactly 0600, whatever the umask did to open's mode.
        bool written = out >= 0 && ::fchmod(out, 0600) == 0 &&
                       writeAll(out, fresh.data(), fresh.size()) && ::fsync(out) == 0;
        // failure takes errno from whichever of fchmod, write or fsync failed.
        if (out >= 0 && !written) failure = errno;
        if (out >= 0 && ::close(out) != 0 && written) {
            failure = errno;
            written = false;
        }
        bool linked = false;
        if (written) {
            // EEXIST means another process linked its key first. That counts as success: the key
            // then read is the other one, and this fresh key is dropped.
            linked = ::link(temp.constData(), path.constData()) == 0 || errno == EEXIST;
            if (!linked) failure = errno;
        }
        if (!linked)
            qCWarning(lcProtection)
                << "cannot create the key file" << keyFilePath_ << errorText(failure);
        ::unlink(temp.constData());
        sodium_memzero(fresh.data(), fresh.size());
        if (!linked) return false;
        syncFolder(folder);
        fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) {
        const int failure = errno;
        if (failure != ENOENT)
            qCWarning(lcProtection)
                << "cannot open the key file" << keyFilePath_ << errorText(failure);
        return false;
    }
    // Exactly one key and nothing else; a damaged key file is reported, never replaced, since
    // replacing it would orphan every value protected under it.
    std::array<unsigned char, 33> buffer{};
    std::size_t total = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data() + total, buffer.size() - total);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        total += static_cast<std::size_t>(n);
        if (total == buffer.size()) break;
    }
    ::close(fd);
    if (total != static_cast<std::size_t>(kKeyBytes)) {
        qCWarning(lcProtection) << "the key file is damaged:" << keyFilePath_;
        sodium_memzero(buffer.data(), buffer.size());
        return false;
    }
    std::memcpy(key_.data(), buffer.data(), key_.size());
    sodium_memzero(buffer.data(), buffer.size());
    keyLoaded_ = true;
    return true;
}

QByteArray SodiumDataProtection::protect(const QByteArray& plain) const {
    std::lock_guard lock(mutex_);
    if (!loadKey(KeyUse::ReadOrCreate))
        throw StateError(QStringLiteral(
            "Data protection is unavailable on this computer: the protection key could not be "
            "created or read."));
    // Example: a 5-byte value seals to 24 nonce bytes, 16 MAC bytes and 5 cipher bytes, 45 in all.
    QByteArray sealed(kNonceBytes + kMacBytes + plain.size(), Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    // A fresh random nonce on each call, so sealing the same value twice gives different bytes.
    randombytes_buf(out, kNonceBytes);
    crypto_secretbox_easy(out + kNonceBytes,
                          reinterpret_cast<const unsigned char*>(plain.constData()),
                          static_cast<unsigned long long>(plain.size()), out, key_.data());
    return sealed;
}

std::optional<QByteArray> SodiumDataProtection::unprotect(const QByteArray& sealed) const {
    // Anything shorter than nonce plus MAC cannot be a box and is refused before locking.
    if (sealed.size() < kNonceBytes + kMacBytes) return std::nullopt;
    std::lock_guard lock(mutex_);
    // Read only: a missing key file makes unprotect return nothing rather than create a key that
    // could not open the value.
    if (!loadKey(KeyUse::Read)) return std::nullopt;
    const auto* in = reinterpret_cast<const unsigned char*>(sealed.constData());
    QByteArray plain(sealed.size() - kNonceBytes - kMacBytes, Qt::Uninitialized);
    // Fails, giving nothing, when the MAC does not match the key and bytes.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), in + kNonceBytes,
                                   static_cast<unsigned long long>(sealed.size() - kNonceBytes), in,
                                   key_.data()) != 0)
        return std::nullopt;
    return plain;
}

std::unique_ptr<DataProtection> makePlatformDataProtection() {
    return std::make_unique<SodiumDataProtection>(SodiumDataProtection::defaultKeyFilePath());
}

}  // namespace quillo

#endif
