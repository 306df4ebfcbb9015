/*
 * Checks PdfFiles. save writes bytes to a chosen path, adding .pdf when the name lacks that
 * extension in any letter case, and saveTemporary writes into a private folder under the user's
 * cache. open hands a path to a UrlOpener and turns a refusal into StateError, and dateStamp
 * formats a date. Files go into a TempFolder, and ScopedCacheHome redirects the cache for one
 * test.
 */
#include "core/pdf/pdf_files.h"
#include "core/domain/errors.h"

#include "support/await.h"
#include "support/fake_url_opener.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace quillo;
using namespace quillo::test;

namespace {

// Gives an empty array when the file cannot be opened, so a missing file fails the comparison
// instead of throwing.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Points the per-user cache at a throwaway folder for the length of a test.
class ScopedCacheHome {
public:
    // The previous value is kept for the destructor; a null array means the variable was unset, so
    // it is removed again rather than set empty.
    explicit ScopedCacheHome(const QString& path) : before_(qgetenv("XDG_CACHE_HOME")) {
        qputenv("XDG_CACHE_HOME", QFile::encodeName(path));
    }
    ~ScopedCacheHome() {
        if (before_.isNull())
            qunsetenv("XDG_CACHE_HOME");
        else
            qputenv("XDG_CACHE_HOME", before_);
    }

private:
    QByteArray before_;
};

}  // namespace

TEST(PdfFilesTest, SaveAppendsTheExtensionOnlyWhenItIsMissing) {
    TempFolder temp;
    struct Case {
        QString given;
        QString written;
    };
    // The extension check ignores case, and only the final suffix counts, so report.pdf.txt gains
    // .pdf.
    const Case cases[] = {
        {temp.file("report"), temp.file("report.pdf")},
        {temp.file("report.pdf"), temp.file("report.pdf")},
        {temp.file("LABELS.PDF"), temp.file("LABELS.PDF")},
        {temp.file("sheet.Pdf"), temp.file("sheet.Pdf")},
        {temp.file("report.pdf.txt"), temp.file("report.pdf.txt.pdf")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PdfFiles::save("%PDF-1.4 " + c.given.toUtf8(), c.given), c.written);
        EXPECT_EQ(contentOf(c.written), "%PDF-1.4 " + c.given.toUtf8());
    }
    // An existing file is replaced whole.
    PdfFiles::save("%PDF short", temp.file("report"));
    // The name report resolves to report.pdf again, and the shorter content must leave none of the
    // old bytes behind.
    EXPECT_EQ(contentOf(temp.file("report.pdf")), QByteArray("%PDF short"));
}

TEST(PdfFilesTest, SaveFailuresReachTheCaller) {
    TempFolder temp;
    // The parent folders do not exist, and save is expected to throw StateError.
    EXPECT_THROW(PdfFiles::save("%PDF", temp.file("missing/folder/report")), StateError);
}

TEST(PdfFilesTest, TemporaryFilesGoToAFolderOnlyTheUserCanEnter) {
    TempFolder temp;
    ScopedCacheHome cache(temp.path());
    const QString saved = PdfFiles::saveTemporary("%PDF labels", QStringLiteral("labels.pdf"));
    // The folder is the cache home plus the organization, application and temporary folders, and
    // it must have mode 0700.
    const QString folder = temp.file(QStringLiteral("Quillo Retail/quillo_desktop/temporary"));
    EXPECT_EQ(saved, QDir(folder).filePath(QStringLiteral("labels.pdf")));
    EXPECT_EQ(contentOf(saved), QByteArray("%PDF labels"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Names that would leave the folder or name no file are rejected with ArgumentError.
    for (const char* name : {"../escape.pdf", "sub/name.pdf", "", ".."})
        EXPECT_THROW(PdfFiles::saveTemporary("%PDF", QString::fromUtf8(name)), ArgumentError)
            << name;
}

// The fake opener returns an exit code and a reason. Code 0 counts as opened, while code 3 must
// become a StateError whose text names the saved path and quotes the reason.
TEST(PdfFilesTest, OpeningHandsTheFileToTheDesktopAndReportsItsRefusal) {
    auto viewer = std::make_shared<FakeUrlOpener>(UrlOpener::Outcome{0, {}});
    await(PdfFiles::open(QStringLiteral("/tmp/z-report.pdf"), viewer));
    EXPECT_EQ(viewer->opened, QStringList{QStringLiteral("/tmp/z-report.pdf")});

    auto none = std::make_shared<FakeUrlOpener>(
        UrlOpener::Outcome{3, QStringLiteral("no method available for opening it")});
    try {
        await(PdfFiles::open(QStringLiteral("/tmp/z-report.pdf"), none));
        FAIL() << "a refused open passed";
    } catch (const StateError& error) {
        EXPECT_EQ(error.displayText(),
                  QStringLiteral("Bad state: Saved /tmp/z-report.pdf but could not open it (no "
                                 "method available for opening it)."));
    }
}

TEST(PdfFilesTest, DateStampUsesTheDateAsHeld) {
    EXPECT_EQ(PdfFiles::dateStamp(QDateTime(QDate(2025, 3, 7), QTime(9, 0))),
              QStringLiteral("2025-03-07"));
    // Late in the evening in UTC is the next day in Kiritimati; the stamp does not convert.
    EXPECT_EQ(PdfFiles::dateStamp(QDateTime(QDate(2025, 3, 7), QTime(23, 30), QTimeZone::utc())),
              QStringLiteral("2025-03-07"));
    // The year is zero-padded to four digits.
    EXPECT_EQ(PdfFiles::dateStamp(QDateTime(QDate(987, 12, 31), QTime(0, 0))),
              QStringLiteral("0987-12-31"));
}

TEST(PdfFilesTest, TheDesktopOpenerPassesOnWhyItCouldNotOpen) {
    try {
        // Uses the real desktop opener on a path that cannot exist; only the start of the message
        // and the reason's wording are checked.
        await(PdfFiles::open(QStringLiteral("/nonexistent/report.pdf")));
        FAIL() << "a missing file was opened";
    } catch (const StateError& error) {
        EXPECT_TRUE(error.message().startsWith(
            QStringLiteral("Saved /nonexistent/report.pdf but could not open it (")))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QStringLiteral("does not exist")))
            << error.message().toStdString();
    }
}
