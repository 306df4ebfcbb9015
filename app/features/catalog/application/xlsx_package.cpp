#include "features/catalog/application/xlsx_package.h"

#include "core/domain/errors.h"
#include "core/domain/log.h"

#include <zip.h>

#include <memory>

namespace quillo {

namespace {

[[noreturn]] void unreadable(const QString& detail) {
    qCWarning(lcQuillo) << "workbook package refused:" << detail;
    throw FormatError(QStringLiteral("The file is not a readable Excel workbook."));
}

// How many entries of a ZIP directory the bytes could hold, counted up to one past `most`: each
// entry begins with this signature, and bytes that only look like one make the count larger.
qsizetype directoryEntriesAtMost(const QByteArray& bytes, qsizetype most) {
    const QByteArrayView signature("PK\x01\x02", 4);
    qsizetype count = 0;
    for (qsizetype at = bytes.indexOf(signature); at >= 0 && count <= most;
         at = bytes.indexOf(signature, at + signature.size()))
        ++count;
    return count;
}

struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

XlsxPackage::XlsxPackage(QByteArray bytes) : bytes_(std::move(bytes)) {
    if (directoryEntriesAtMost(bytes_, kMaxEntries) > kMaxEntries)
        unreadable(QStringLiteral("more than %1 directory entries").arg(kMaxEntries));
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(
        bytes_.constData(), static_cast<zip_uint64_t>(bytes_.size()), 0, &error);
    if (!source) {
        const QString detail = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        unreadable(detail);
    }
    zip_ = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!zip_) {
        zip_source_free(source);
        const QString detail = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        unreadable(detail);
    }
    zip_error_fini(&error);
}

XlsxPackage::~XlsxPackage() {
    if (zip_) zip_discard(zip_);
}

std::optional<QByteArray> XlsxPackage::part(const QString& name) const {
    QString path = QString(name).replace(u'\\', u'/');
    while (path.startsWith(u'/')) path.remove(0, 1);
    zip_int64_t index = zip_name_locate(zip_, path.toUtf8().constData(), ZIP_FL_NOCASE);
    // Some writers store their parts with "\" between folders.
    if (index < 0 && path.contains(u'/'))
        index = zip_name_locate(zip_, QString(path).replace(u'/', u'\\').toUtf8().constData(),
                                ZIP_FL_NOCASE);
    if (index < 0) return std::nullopt;

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
        unreadable(QStringLiteral("no directory entry for ") + path);
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > zip_uint64_t(kMaxPartBytes))
        throw FormatError(QStringLiteral("The workbook is too large to read."));

    std::unique_ptr<zip_file_t, ZipFileCloser> file(
        zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0));
    if (!file) unreadable(QString::fromUtf8(zip_strerror(zip_)) + QStringLiteral(" for ") + path);

    // The recorded size may lie: the expansion itself is held to the limit.
    QByteArray content;
    // Grown to the recorded size at once: doubling a buffer of tens of megabytes would hold two.
    if (stat.valid & ZIP_STAT_SIZE) content.reserve(static_cast<qsizetype>(stat.size) + 1);
    constexpr qint64 kChunk = 64 * 1024;
    for (;;) {
        const qint64 at = content.size();
        content.resize(at + kChunk);
        const zip_int64_t read =
            zip_fread(file.get(), content.data() + at, static_cast<zip_uint64_t>(kChunk));
        if (read < 0) {
            unreadable(QString::fromUtf8(zip_file_strerror(file.get())) + QStringLiteral(" in ") +
                       path);
        }
        content.resize(at + read);
        if (content.size() > kMaxPartBytes)
            throw FormatError(QStringLiteral("The workbook is too large to read."));
        if (read == 0) break;
    }
    return content;
}

}  // namespace quillo
