// The format check runs over a small tree with the repository's .clang-format: files laid out as
// it says, files that are not, and one under tests/data, which the check leaves alone.

#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace {

const QString kRepository = QStringLiteral(QUILLO_TEST_DATA_DIR "/../..");

const QByteArray kTidy = "int answer() {\n    return 42;\n}\n";
// The same function as kTidy with its spacing and braces changed, so fixing this file is expected
// to give exactly kTidy, as the check on host/untidy.cpp after --fix asserts.
const QByteArray kUntidy = "int  answer( ) {return 42;}\n";

struct FormatRun {
    int exitCode = -1;
    QStringList lines;
};

// Waits up to 60 seconds; if the script has not finished by then, exitCode stays -1 and lines
// stays empty, so the expectations fail instead of the test hanging. Standard output is split into
// lines with empty ones dropped.
FormatRun checkFormat(const QStringList& arguments) {
    QProcess process;
    process.start(kRepository + QStringLiteral("/scripts/check-format"), arguments);
    FormatRun run;
    if (!process.waitForFinished(60000)) return run;
    run.exitCode = process.exitCode();
    run.lines = QString::fromUtf8(process.readAllStandardOutput())
                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

void write(const QString& root, const QString& path, const QByteArray& text) {
    const QString file = root + QLatin1Char('/') + path;
    // mkpath creates nested folders such as app/core before the file is opened.
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
}

QByteArray read(const QString& root, const QString& path) {
    QFile in(root + QLatin1Char('/') + path);
    // A file that cannot be opened reads as an empty array, which equals neither kTidy nor
    // kUntidy.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

}  // namespace

TEST(FormatCheckTest, NamesEachUntidyFileOnceAndFixLaysThemOut) {
    quillo::test::TempFolder tree;
    const QString root = tree.path();
    // The configuration sits at the tree's root so the check run on that root lays files out by
    // it.
    ASSERT_TRUE(QFile::copy(kRepository + QStringLiteral("/.clang-format"),
                            tree.file(QStringLiteral(".clang-format"))));
    write(root, QStringLiteral("app/core/tidy.cpp"), kTidy);
    write(root, QStringLiteral("app/core/untidy.h"), kUntidy);
    write(root, QStringLiteral("host/untidy.cpp"), kUntidy);
    write(root, QStringLiteral("bench/tidy_bench.cpp"), kTidy);
    // Many differences in one file still name it once.
    write(root, QStringLiteral("tests/many_test.cpp"), kUntidy + "int  a( ) ;\nint  b( ) ;\n");
    write(root, QStringLiteral("tests/data/untidy.cpp"), kUntidy);

    // Exit code 1 marks a tree with untidy files. Only the three untidy files outside tests/data
    // are listed, in path order, and many_test.cpp appears once despite several differing lines.
    const FormatRun before = checkFormat({root});
    EXPECT_EQ(before.exitCode, 1);
    EXPECT_EQ(before.lines,
              (QStringList{QStringLiteral("app/core/untidy.h"), QStringLiteral("host/untidy.cpp"),
                           QStringLiteral("tests/many_test.cpp")}));

    // --fix rewrites the untidy files and exits 0; the file under tests/data keeps its untidy
    // text.
    EXPECT_EQ(checkFormat({QStringLiteral("--fix"), root}).exitCode, 0);
    EXPECT_EQ(read(root, QStringLiteral("host/untidy.cpp")), kTidy);
    EXPECT_EQ(read(root, QStringLiteral("tests/data/untidy.cpp")), kUntidy);

    const FormatRun after = checkFormat({root});
    EXPECT_EQ(after.exitCode, 0);
    // Five counts the tidy and fixed files outside tests/data; the planted file under tests/data
    // is not counted.
    EXPECT_EQ(after.lines,
              QStringList{QStringLiteral("check-format: 5 files as .clang-format says")});
}
