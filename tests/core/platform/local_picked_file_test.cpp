/*
 * Checks that LocalPickedFile gives the bare file name of the picked path and reads a regular file
 * only when its size is within the given limit. It also checks that a folder, a named pipe, a
 * missing path and a file with no read permission all come back as Unreadable, without blocking or
 * throwing.
 */
#include "core/platform/local_picked_file.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include <sys/stat.h>

using namespace quillo;
using namespace quillo::test;
using Status = PickedFileContent::Status;

namespace {

// Writes bytes to a new file. ASSERT_TRUE in a void helper returns only from this helper, so a
// failed open lets the calling test carry on without the file.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

TEST(LocalPickedFileTest, ReadsRegularFilesUpToTheLimit) {
    TempFolder folder;
    write(folder.file("Shelf Photo.PNG"), QByteArray(10, 'x'));
    LocalPickedFile file(folder.file("Shelf Photo.PNG"));
    EXPECT_EQ(file.fileName(), "Shelf Photo.PNG");

    const PickedFileContent whole = file.read(10);
    EXPECT_EQ(whole.status, Status::Read);
    EXPECT_EQ(whole.bytes, QByteArray(10, 'x'));
    // The limit is inclusive. Ten bytes read whole under a limit of 10, but under 9 they are one
    // byte over, which gives TooLarge and no bytes at all.
    const PickedFileContent over = file.read(9);
    EXPECT_EQ(over.status, Status::TooLarge);
    EXPECT_TRUE(over.bytes.isEmpty());
}

TEST(LocalPickedFileTest, AnythingButAReadableRegularFileIsUnreadable) {
    TempFolder folder;
    QDir(folder.path()).mkdir("folder.png");
    const QString pipe = folder.file("pipe.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    write(folder.file("locked.png"), "x");
    // Clearing every permission bit leaves the file unreadable to any user but root.
    QFile::setPermissions(folder.file("locked.png"), QFileDevice::Permissions());

    // A pipe would block a plain open until a writer comes; it must not even be opened.
    for (const QString name : {"folder.png", "pipe.png", "missing.png", "locked.png"}) {
        if (name == "locked.png" && ::geteuid() == 0) continue;  // root reads it anyway
        EXPECT_EQ(LocalPickedFile(folder.file(name)).read(100).status, Status::Unreadable)
            << name.toStdString();
    }
}
