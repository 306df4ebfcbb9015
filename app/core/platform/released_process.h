#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <optional>

namespace quillo {

// A program the till starts and then leaves to itself. It runs in a session of its own, so that
// neither the till's end nor its terminal's ends it, and nothing here ever stops it. Its standard
// error goes to an unnamed file in memory, read only when asked: a pipe would break the program's
// next complaint once the till had stopped reading it.
class ReleasedProcess {
public:
    // Starts `program`, looked up on PATH, with `arguments` passed as they are, never through a
    // shell; its input and output are the null device.
    ReleasedProcess(const QString& program, const QStringList& arguments);
    // Lets go of the program. One still running is left running; a thread of its own waits for
    // its end, so that it leaves no zombie behind.
    ~ReleasedProcess();
    ReleasedProcess(const ReleasedProcess&) = delete;
    ReleasedProcess& operator=(const ReleasedProcess&) = delete;

    bool isStarted() const { return pid_ > 0; }
    // Why it did not start; empty when it did.
    const QString& startError() const { return startError_; }
    pid_t pid() const { return pid_; }
    // Whether it has ended, without waiting: its exit code, or -1 when a signal ended it; nothing
    // while it runs.
    std::optional<int> poll();
    // What it wrote to its standard error so far, its first 16 KiB, trimmed.
    QString errorOutput() const;

private:
    pid_t pid_ = -1;
    std::optional<int> ended_;
    int errorFile_ = -1;
    QString startError_;
};

}  // namespace quillo
