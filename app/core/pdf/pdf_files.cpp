/*
 * Writes PDF bytes to disk and opens saved files. save adds the extension when missing, truncates
 * the target and forces the data to disk before returning; saveTemporary rejects any name with a
 * folder part and saves through save into the private temporary folder; open awaits the opener and
 * turns a nonzero exit code into an error.
 */
#include "core/pdf/pdf_files.h"

#include "core/domain/errors.h"
#include "core/platform/private_temporary_folder.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace quillo {

QString PdfFiles::save(const QByteArray& bytes, const QString& path) {
    QString target = path;
    // Example: report.PDF is kept as is; report becomes report.pdf.
    if (!target.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        target += QStringLiteral(".pdf");
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw StateError(QStringLiteral("Cannot write %1: %2").arg(target, file.errorString()));
    // fsync pushes the bytes to disk before the path is returned; a short write counts as failure.
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0)
        throw StateError(QStringLiteral("Cannot write %1: %2").arg(target, file.errorString()));
    file.close();
    return target;
}

QString PdfFiles::saveTemporary(const QByteArray& bytes, const QString& fileName) {
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) ||
        fileName.contains(QLatin1Char('\\')) || fileName == QStringLiteral(".") ||
        fileName == QStringLiteral(".."))
        throw ArgumentError(QStringLiteral("Must be a plain file name"), QStringLiteral("fileName"),
                            fileName);
    return save(bytes, QDir(privateTemporaryFolder()).filePath(fileName));
}

QCoro::Task<> PdfFiles::open(QString file, std::shared_ptr<UrlOpener> opener) {
    QCoro::Task<UrlOpener::Outcome> opening = opener->open(file);
    const UrlOpener::Outcome outcome = co_await opening;
    if (outcome.exitCode != 0)
        throw StateError(
            QStringLiteral("Saved %1 but could not open it (%2).").arg(file, outcome.errorOutput));
}

QString PdfFiles::dateStamp(const QDateTime& instant) {
    return instant.date().toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace quillo
