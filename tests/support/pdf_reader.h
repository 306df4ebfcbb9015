#pragma once

// Reading a PDF the till made as a person would: its text laid out (poppler's pdftotext, pages
// split by form feeds), its info block (pdfinfo), and its pages as pictures (pdftoppm).

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

namespace quillo::test {

inline QString runTool(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(60'000)) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct PdfReading {
    QString text;
    QString info;

    QStringList pages() const {
        QStringList all = text.split(QLatin1Char('\f'));
        if (!all.isEmpty() && all.last().trimmed().isEmpty()) all.removeLast();
        return all;
    }
};

inline PdfReading readPdfFile(const QString& file) {
    return {runTool(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), file, QStringLiteral("-")}),
            runTool(QStringLiteral("pdfinfo"), {file})};
}

// `shot` names the PNGs of the pages in the screenshots folder; empty saves none.
inline PdfReading readPdf(const QByteArray& pdf, const QString& shot = {}) {
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("document.pdf"));
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(pdf);
    out.close();
    if (!shot.isEmpty()) {
        QDir().mkpath(QStringLiteral(QUILLO_BUILD_DIR "/screenshots"));
        runTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("90"), QStringLiteral("-png"), file,
                 QStringLiteral(QUILLO_BUILD_DIR "/screenshots/") + shot});
    }
    return readPdfFile(file);
}

}  // namespace quillo::test
