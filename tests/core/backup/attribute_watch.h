#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

namespace quillo::test {

// Tells which files of some folders had their mode (or another attribute) changed while it
// watched. A file created for its owner alone never shows here; one created readable by others
// and narrowed afterwards does, however soon after its creation that happened.
class AttributeWatch {
public:
    explicit AttributeWatch(const QStringList& folders) {
        for (const QString& folder : folders) {
            const int watch =
                ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_ATTRIB);
            if (watch >= 0) folders_[watch] = folder;
        }
    }
    ~AttributeWatch() { ::close(fd_); }
    AttributeWatch(const AttributeWatch&) = delete;
    AttributeWatch& operator=(const AttributeWatch&) = delete;

    // The paths of the files changed since the watch began, one for each change.
    QStringList changed() {
        QStringList paths;
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t length = ::read(fd_, buffer, sizeof buffer);
            if (length <= 0) break;
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && folders_.count(event->wd) > 0)
                    paths << folders_.at(event->wd) + u'/' + QString::fromLocal8Bit(event->name);
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
        return paths;
    }

private:
    int fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    std::map<int, QString> folders_;
};

// The process's umask for a scope.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t previous_;
};

// The permission bits of the file at `path`.
inline unsigned permissionBits(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return 0;
    return info.st_mode & 0777;
}

}  // namespace quillo::test
