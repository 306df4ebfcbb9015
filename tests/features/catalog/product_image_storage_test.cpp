/*
 * Tests ProductImageStorage, which asks the fake dialogs for one file and copies it into a
 * product_images folder inside a temporary support folder. Each test queues a FakePickedFile
 * through pick, then runs pickAndStore on a fresh storage object and awaits its asynchronous
 * result. The tests then inspect the returned path and the folder's contents. refusal turns a
 * thrown FormatError into its message so refusals can be compared as text. The cases cover naming,
 * repeated picks, path containment, cancellation, type refusal and the size limit.
 */
#include "features/catalog/application/product_image_storage.h"

#include "core/domain/errors.h"
#include "support/await.h"
#include "support/fake_file_dialogs.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace quillo;
using namespace quillo::test;

namespace {

class ProductImageStorageTest : public ::testing::Test {
protected:
    // Sets dialogs.nextPick so the next pickAndStore receives this file, and returns it so a test
    // can check contentReads. With readable false, the storage cannot open the file.
    std::shared_ptr<FakePickedFile> pick(const QString& name, QByteArray content,
                                         bool readable = true) {
        auto file = std::make_shared<FakePickedFile>(name, std::move(content), readable);
        dialogs.nextPick = file;
        return file;
    }
    std::optional<QString> pickAndStore() {
        // A new storage is built on every call, but all of them share the fixture's dialogs and
        // support folder, so copies from earlier calls stay visible to storedFiles.
        ProductImageStorage storage(dialogs, support.path());
        return await(storage.pickAndStore());
    }
    QString refusal() {
        try {
            pickAndStore();
        } catch (const FormatError& error) {
            return error.message();
        }
        // Returns an empty string when nothing is thrown, so a test that expects a refusal fails
        // on the text comparison. Exceptions other than FormatError propagate.
        return {};
    }
    QStringList storedFiles() const {
        return QDir(support.file(QStringLiteral("product_images"))).entryList(QDir::Files);
    }

    TempFolder support;
    FakeFileDialogs dialogs;
};

// Matches a lower-case hex UUID of version 7 (the fixed 7 and the [89ab] variant digit) followed
// by .jpg.
const QRegularExpression kStoredName(
    QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.jpg$"));

TEST_F(ProductImageStorageTest, CopiesThePickUnderANewNameWithTheLowerCaseExtension) {
    pick(QStringLiteral("Photo.JPG"), QByteArray("jpeg bytes"));

    const std::optional<QString> stored = pickAndStore();

    ASSERT_TRUE(stored.has_value());
    const QFileInfo info(*stored);
    EXPECT_TRUE(info.isAbsolute());
    EXPECT_EQ(info.absolutePath(), QDir(support.file("product_images")).absolutePath());
    EXPECT_TRUE(kStoredName.match(info.fileName()).hasMatch()) << info.fileName().toStdString();
    QFile copy(*stored);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("jpeg bytes"));

    ASSERT_EQ(dialogs.requests.size(), 1u);
    // The dialog is asked exactly once, and these four extensions are its filter.
    EXPECT_EQ(dialogs.requests[0].extensions, QStringList({"jpg", "jpeg", "png", "webp"}));
}

TEST_F(ProductImageStorageTest, PickingTheSameFileTwiceKeepsTwoCopies) {
    pick(QStringLiteral("shelf.webp"), QByteArray("webp"));
    // The same queued pick serves both calls, so each copy must get a fresh name.
    const QString first = pickAndStore().value();
    const QString second = pickAndStore().value();
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.endsWith(".webp"));
    EXPECT_EQ(storedFiles().size(), 2);
}

TEST_F(ProductImageStorageTest, ThePickedNameNeverShapesTheStoredPath) {
    // Parent-directory segments in the picked name must neither move the copy out of
    // product_images nor appear in its name; only the lower-cased extension survives.
    pick(QStringLiteral("../../outside.PNG"), QByteArray("png"));
    const QString stored = pickAndStore().value();
    EXPECT_EQ(QFileInfo(stored).absolutePath(),
              QDir(support.file("product_images")).absolutePath());
    EXPECT_FALSE(stored.contains("outside"));
    EXPECT_TRUE(stored.endsWith(".png"));
}

TEST_F(ProductImageStorageTest, CancellingStoresNothing) {
    dialogs.nextPick = nullptr;
    EXPECT_EQ(pickAndStore(), std::nullopt);
    // A cancelled pick must not even create the folder.
    EXPECT_FALSE(QFileInfo::exists(support.file("product_images")));
}

TEST_F(ProductImageStorageTest, RefusesOtherTypesBeforeReadingTheFile) {
    // None of these names ends in an accepted extension: a gif, no extension, .exe after .png, a
    // trailing dot, a dotfile. contentReads of 0 shows the refusal is decided from the name alone.
    for (const QString name : {"photo.gif", "photo", "photo.png.exe", "photo.jpg.", ".bashrc"}) {
        auto file = pick(name, QByteArray("bytes"));
        EXPECT_EQ(refusal(), "Choose a JPG, PNG, or WebP image.") << name.toStdString();
        EXPECT_EQ(file->contentReads, 0);
    }
    EXPECT_FALSE(QFileInfo::exists(support.file("product_images")));
}

TEST_F(ProductImageStorageTest, RefusesEmptyUnreadableAndOversizedFiles) {
    pick(QStringLiteral("empty.png"), QByteArray());
    EXPECT_EQ(refusal(), "The selected image could not be read.");
    pick(QStringLiteral("locked.png"), QByteArray("png"), false);
    EXPECT_EQ(refusal(), "The selected image could not be read.");

    // One byte over kMaxImageBytes is refused without the content being read.
    auto tooLarge =
        pick(QStringLiteral("big.jpeg"), QByteArray(ProductImageStorage::kMaxImageBytes + 1, 'x'));
    EXPECT_EQ(refusal(), "Product images must be 8 MB or smaller.");
    EXPECT_EQ(tooLarge->contentReads, 0);
    EXPECT_TRUE(storedFiles().isEmpty());

    // Exactly kMaxImageBytes is accepted, so the limit is inclusive.
    pick(QStringLiteral("limit.jpeg"), QByteArray(ProductImageStorage::kMaxImageBytes, 'x'));
    const QString stored = pickAndStore().value();
    EXPECT_EQ(QFileInfo(stored).size(), ProductImageStorage::kMaxImageBytes);
}

}  // namespace
