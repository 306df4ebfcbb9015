#include "core/platform/locked_file.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <QFile>

#include <fcntl.h>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace quillo {
namespace {

// Two holders in one process exclude each other as two processes do: what lets two services of
// one test, or one till's own parts, tell a file another holder is still using.
TEST(LockedFileTest, ASecondOpenInTheSameProcessIsRefusedUntilTheFirstCloses) {
    test::TempFolder temp;
    const QString path = temp.file(QStringLiteral("held"));
    LockedFile first(path, O_WRONLY | O_CREAT | O_EXCL);
    ASSERT_TRUE(first.isLocked());
    EXPECT_EQ(first.error(), 0);

    LockedFile second(path, O_RDONLY);
    EXPECT_TRUE(second.isOpen());
    EXPECT_FALSE(second.isLocked());
    EXPECT_TRUE(second.isLockedElsewhere());

    LockedFile moved = std::move(first);
    EXPECT_TRUE(LockedFile(path, O_RDONLY).isLockedElsewhere()) << "the lock moves with the file";
    moved.close();
    moved.close();
    EXPECT_TRUE(LockedFile(path, O_RDONLY).isLocked());

    const LockedFile missing(temp.file(QStringLiteral("missing")), O_RDONLY);
    EXPECT_FALSE(missing.isOpen());
    EXPECT_FALSE(missing.isLockedElsewhere());
    EXPECT_EQ(missing.error(), ENOENT);
}

// A file renamed keeps its lock under the new name; its old name, removed or taken by another
// file, no longer names it.
TEST(LockedFileTest, IsAtTellsTheHeldFileFromAnotherInItsPlace) {
    test::TempFolder temp;
    const QString path = temp.file(QStringLiteral("a"));
    const QString renamed = temp.file(QStringLiteral("b"));
    LockedFile held(path, O_WRONLY | O_CREAT | O_EXCL);
    ASSERT_TRUE(held.isLocked());
    EXPECT_TRUE(held.isAt(path));

    ASSERT_EQ(
        std::rename(QFile::encodeName(path).constData(), QFile::encodeName(renamed).constData()),
        0);
    EXPECT_FALSE(held.isAt(path));
    EXPECT_TRUE(held.isAt(renamed));
    EXPECT_TRUE(LockedFile(renamed, O_RDONLY).isLockedElsewhere());

    const LockedFile newcomer(path, O_WRONLY | O_CREAT | O_EXCL);
    ASSERT_TRUE(newcomer.isLocked());
    EXPECT_FALSE(held.isAt(path));
    EXPECT_TRUE(newcomer.isAt(path));
}

}  // namespace
}  // namespace quillo
