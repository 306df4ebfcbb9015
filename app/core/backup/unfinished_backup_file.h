#pragma once

#include "core/platform/locked_file.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace quillo {

// A backup file on its way to its target: its bytes go to a hidden temporary file beside the
// target (".quillo-" + a random UUID v4 + ".tmp"), flushed, and that file is then moved over the
// target. From their creation until after the move, the temporary file and the target's first,
// empty file are held with an exclusive lock, which the operating system drops when the process
// ends, however it ends. So another export into the same folder, of this till or of another that
// shares the folder, tells a file still being finished from what a killed export left.
class UnfinishedBackupFile {
public:
    // Creates the temporary file beside `target`, its owner's alone from its creation whatever the
    // umask. Where the folder refuses every lock, as held elsewhere, it goes on unguarded, as
    // where no lock can be taken. Throws StateError.
    explicit UnfinishedBackupFile(QString target);
    // Removes the temporary file unless it was moved, and lets go of its lock.
    ~UnfinishedBackupFile();
    UnfinishedBackupFile(const UnfinishedBackupFile&) = delete;
    UnfinishedBackupFile& operator=(const UnfinishedBackupFile&) = delete;

    // Writes the bytes and forces them to disk. Throws StateError.
    void write(const QByteArray& bytes);
    // Creates the target exclusively (anything that appeared there meanwhile, even a dangling
    // link, fails it), renames the temporary file over it and forces the folder to disk. It goes
    // on only while it holds the created file's lock (unless the file system keeps no locks): a
    // file another till's clean-up took first is left to that clean-up, and the move fails. A
    // target that the failed rename left empty is removed again. Throws StateError.
    void moveOverTarget();

    // Removes from `folder` what a killed export left: the temporary files, and the files
    // `alsoUnfinished` names by path, that no export holds; nothing else. Each removal, or why a
    // file stays, is told on standard output; where no lock can be taken, or every lock is
    // refused, all stay, told in one line.
    static void removeAbandoned(
        const QString& folder, const std::function<bool(const QString& path)>& alsoUnfinished = {});

private:
    QString target_;
    QString temporary_;
    LockedFile file_;
    // The folder refuses every lock: written as where no lock can be taken.
    bool unguarded_ = false;
    bool moved_ = false;
};

}  // namespace quillo
