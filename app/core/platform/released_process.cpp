#include "core/platform/released_process.h"

#include <QFile>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace quillo {

namespace {

// Enough for any opener's complaint; a viewer left running may go on writing long after.
constexpr off_t kErrorOutputShown = 16 * 1024;

// Moved above the standard descriptors, so that no redirection of the child's overwrites it when
// this process runs without them.
int aboveStandard(int descriptor) {
    if (descriptor < 0 || descriptor > STDERR_FILENO) return descriptor;
    const int moved = ::fcntl(descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return moved;
}

QString processErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

ReleasedProcess::ReleasedProcess(const QString& program, const QStringList& arguments) {
    const int nullDevice = aboveStandard(::open("/dev/null", O_RDWR | O_CLOEXEC));
    if (nullDevice < 0) {
        startError_ = program + QStringLiteral(": ") + processErrorText(errno);
        return;
    }
    // In memory and unnamed: it goes with the last of its readers and writers.
    errorFile_ = aboveStandard(::memfd_create("quillo-opener-errors", MFD_CLOEXEC));
    if (errorFile_ < 0) {
        startError_ = program + QStringLiteral(": ") + processErrorText(errno);
        ::close(nullDevice);
        return;
    }
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString& argument : arguments) words.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, nullDevice, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&files, nullDevice, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&files, errorFile_, STDERR_FILENO);
    // Signals as a freshly started program expects them, whatever this process blocks or
    // ignores; a session of its own keeps the terminal's hang-up and interrupt away from it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    pid_t pid = -1;
    const int error = ::posix_spawnp(&pid, argv.front(), &files, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    ::close(nullDevice);
    if (error != 0) {
        startError_ = program + QStringLiteral(": ") + processErrorText(error);
        return;
    }
    pid_ = pid;
}

ReleasedProcess::~ReleasedProcess() {
    if (errorFile_ >= 0) ::close(errorFile_);
    if (!isStarted() || poll()) return;
    try {
        std::thread([pid = pid_] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the program runs on all the same, and leaves a zombie at its end.
    }
}

std::optional<int> ReleasedProcess::poll() {
    if (ended_ || !isStarted()) return ended_;
    int status = 0;
    pid_t reaped;
    do {
        reaped = ::waitpid(pid_, &status, WNOHANG);
    } while (reaped < 0 && errno == EINTR);
    if (reaped == pid_) ended_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Reaped elsewhere (nothing here ignores SIGCHLD, but a library could): it has ended, how is
    // not known, so no failure can be told.
    else if (reaped < 0)
        ended_ = 0;
    return ended_;
}

QString ReleasedProcess::errorOutput() const {
    if (errorFile_ < 0) return {};
    QByteArray text;
    char buffer[4096];
    for (off_t at = 0; at < kErrorOutputShown;) {
        const ssize_t read = ::pread(errorFile_, buffer, sizeof buffer, at);
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) break;
        text.append(buffer, read);
        at += read;
    }
    return QString::fromLocal8Bit(text).trimmed();
}

}  // namespace quillo
