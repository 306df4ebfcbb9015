#pragma once

#include "core/platform/url_opener.h"

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

namespace quillo {

// Saving PDF documents that the till produces (reports, label sheets) and opening them.
class PdfFiles {
public:
    // Appends ".pdf" unless the path already ends so in any letter case, writes the bytes over
    // the file and flushes them to disk. Returns the path written. Throws StateError with the
    // file system's reason when the file cannot be written.
    static QString save(const QByteArray& bytes, const QString& path);

    // save() into the user's private temporary folder under the given plain file name (no
    // folder part); throws ArgumentError for a name with one.
    static QString saveTemporary(const QByteArray& bytes, const QString& fileName);

    // Opens the saved file with the desktop's PDF viewer. Throws StateError "Saved <path> but
    // could not open it (<the opener's error output>)." when that fails.
    static QCoro::Task<> open(QString file, std::shared_ptr<UrlOpener> opener = desktopUrlOpener());

    // 2025-03-07: the date as it is held, with no conversion to local time.
    static QString dateStamp(const QDateTime& instant);
};

}  // namespace quillo
